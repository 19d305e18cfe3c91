/*
 * Collects what the minimap shows: tinted dots for actors, as offsets from the avatar, and
 * labelled markers for party members, at world positions. Each update asks for a refresh, and the
 * minimap view is marked only when the lists were rebuilt, at most once per RefreshSeconds. A
 * rebuild starts from empty lists and handles the party first, because the actor pass leaves out
 * the players collected there.
 */
#include "session/core/MinimapFeed.h"

#include "base/Bounded.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/CrowInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "view/kit/UiKit.h"
#include "world/CrowActor.h"

#include <unordered_set>

namespace qel {

MinimapFeed::MinimapFeed(SessionContext& session) : _session(session) {}

void MinimapFeed::UpdateMinimapFeed()
{
    if (Refresh())
        _session.Mark(View::Minimap);
}

bool MinimapFeed::Refresh()
{
    // Without an avatar the old lists stay and the timer is not advanced.
    if (!_session.Actors.Avatar)
        return false;
    const float now = Time::Unscaled();
    if (now < _nextBlips)
        return false;
    _nextBlips = now + RefreshSeconds;
    Rebuild();
    return true;
}

void MinimapFeed::Rebuild()
{
    _blips.clear();
    _markers.clear();
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    const PlayerState& state = _session.State;
    const uint32_t me = _session.Actors.MyGaeaId;
    std::unordered_set<uint32_t> party;
    if (state.PartyId != 0 && !state.Party.empty()) {
        int number = 2;
        // The leader first as "P"; then the others by a running number, which the own character also takes.
        for (const bool leaders : {true, false}) {
            for (const PartyMember& member : state.Party) {
                const bool leader = member.GaeaId == state.PartyMasterId;
                if (leader != leaders)
                    continue;
                // The number is taken before any skip, so labels don't shift when a member has no
                // known place here. With leader A, the own character B and then C, A is "P", B
                // uses up 2 unseen and C shows "3".
                const std::string label = leader ? "P" : std::to_string(number++);
                if (member.GaeaId == me)
                    continue;
                party.insert(member.GaeaId);
                Vec3 at{};
                if (const CrowActor* actor = _session.Actors.Pc(member.GaeaId))
                    at = actor->Object().Position();
                else if (member.HasPos && ((member.MapMid == _session.Map.Mid && member.MapSid == _session.Map.Sid) ||
                                           member.MapMid == PartyMember::NoMap))
                    at = {member.PosX, 0, member.PosZ};
                else
                    continue;
                _markers.push_back({at, label, leader});
            }
        }
    }
    const Vec3 centre = avatar->Position();
    const CrowActor* target = _session.Target();
    for (const CrowActor* crow : _session.Actors.Crows()) {
        // An actor without Info matches no kind and stays red unless targeted.
        const std::optional<CrowKind> kind = crow->Info ? std::optional(crow->Info->Kind) : std::nullopt;
        if (kind == CrowKind::Pc && party.contains(crow->GlobId))
            continue;
        Color tint = UiKit::Red;
        if (crow == target)
            tint = Color::White;
        else if (kind == CrowKind::Npc)
            tint = UiKit::Blue;
        else if (kind == CrowKind::Pc)
            tint = UiKit::Gold;
        const Vec3 at = crow->Object().Position();
        // Ground plane only: avatar at x 10, z 20 and actor at x 13, z 24 give (3, 4).
        _blips.push_back({{at.x - centre.x, at.z - centre.z}, tint});
    }
    // A crowd shows the dots nearest to the player; the target's always.
    KeepLowest(_blips, MaxBlips, [](const Blip& blip) {
        // Squared distance is enough for ordering, (3, 4) giving 25; it is never negative, so -1
        // puts the white target first.
        return blip.Tint == Color::White ? -1.f : blip.Offset.x * blip.Offset.x + blip.Offset.y * blip.Offset.y;
    });
}

} // namespace qel
