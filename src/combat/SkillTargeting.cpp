/*
 * Turns a skill's rules and the actor it was aimed at into a list of targets, an aim point and a
 * flag that says whether a pick was found. SelectSkillTargets handles skills against enemies and
 * hands the others to SelectOurTargets, which first settles whom a friendly skill is for.
 * Candidates are sorted nearest first before a cap cuts the list, so the farthest drop out.
 * ResolveSkillHitActors goes the other way, from list entries to live actors. The Scene is held by
 * reference and must outlive this object, and actors found by a search are pointers into its
 * Actors.
 */
#include "combat/SkillTargeting.h"

#include "combat/SkillExecution.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "model/PlayerRecords.h"

#include <algorithm>

namespace qel {
namespace {

using Exec = SkillExecution;

// Squared, so callers compare it with a squared reach and need no root.
float FlatDistanceSquared(Vec3 a, Vec3 b)
{
    return LengthSquared(Flat(a - b));
}

bool Alive(const CombatActor* actor)
{
    return actor && !actor->Dead;
}

} // namespace

std::vector<const CombatActor*> SkillTargeting::MobsNear(Vec3 center, float radius, int max) const
{
    struct Near {
        float DistanceSquared;
        const CombatActor* Actor;
    };
    std::vector<Near> found;
    for (const CombatActor& actor : _scene.Actors) {
        if (actor.Dead || !actor.Foe)
            continue;
        // The foe's own body widens the reach: radius 6 and a body of 2 give 8, and a foe at
        // exactly 8 still counts.
        const float reach = radius + BodyRadius(&actor);
        const float d2 = FlatDistanceSquared(actor.Position, center);
        if (d2 <= reach * reach)
            found.push_back({d2, &actor});
    }
    // Stable, so foes at equal distance keep their order in the scene and the pick does not
    // flicker between calls.
    std::ranges::stable_sort(found, {}, &Near::DistanceSquared);
    std::vector<const CombatActor*> actors;
    for (const Near& near : found) {
        if (static_cast<int>(actors.size()) >= max)
            break;
        actors.push_back(near.Actor);
    }
    return actors;
}

// Dead actors are returned too, so callers that need a live one check with Alive. The player's own
// id finds nothing, because the avatar is not in Actors.
const CombatActor* SkillTargeting::CrowById(WireCrow kind, uint32_t id) const
{
    for (const CombatActor& actor : _scene.Actors)
        if (actor.Kind == kind && actor.Id == id)
            return &actor;
    return nullptr;
}

// The cap counts what the list already holds. With the player listed and a cap of 1, nobody is
// added.
void SkillTargeting::AddPartyNear(Vec3 center, float radius, std::vector<SkillTarget>& list, int cap) const
{
    if (_scene.Party.empty() || static_cast<int>(list.size()) >= cap)
        return;
    struct Near {
        float DistanceSquared;
        uint32_t Id;
    };
    std::vector<Near> found;
    // A fixed 4 stands in for the body radius that MobsNear adds. SelectOurTargets passes
    // ApplyRange + 6, so an ApplyRange of 10 reaches 20 in all.
    const float reach = radius + 4;
    for (const PartyMember& member : _scene.Party) {
        // The caller decides whether the player is listed, so the own id is skipped here, as is a
        // member the caller has already put in.
        if (member.GaeaId == _scene.OwnId ||
            std::ranges::any_of(list, [&](const SkillTarget& t) { return t.Id == member.GaeaId; }))
            continue;
        const CombatActor* actor = CrowById(WireCrow::Pc, member.GaeaId);
        if (!Alive(actor))
            continue;
        const float d2 = FlatDistanceSquared(actor->Position, center);
        if (d2 <= reach * reach)
            found.push_back({d2, member.GaeaId});
    }
    std::ranges::stable_sort(found, {}, &Near::DistanceSquared);
    for (const Near& near : found) {
        if (static_cast<int>(list.size()) >= cap)
            break;
        list.push_back({WireCrow::Pc, near.Id});
    }
}

bool SkillTargeting::IsPartyPc(const CombatActor* actor) const
{
    return actor && actor->Info && actor->Info->Kind == CrowKind::Pc &&
           std::ranges::any_of(_scene.Party, [&](const PartyMember& m) { return m.GaeaId == actor->Id; });
}

// Measures the full distance, not the flat one of the area searches. The comparison is strict: a
// member at exactly `within` is left out, and of two equally near the earlier in the party wins.
const CombatActor* SkillTargeting::NearestPartyMember(float within) const
{
    if (!_scene.Avatar)
        return nullptr;
    const CombatActor* nearest = nullptr;
    float best = within * within;
    for (const PartyMember& member : _scene.Party) {
        if (member.GaeaId == _scene.OwnId)
            continue;
        const CombatActor* actor = CrowById(WireCrow::Pc, member.GaeaId);
        if (!Alive(actor))
            continue;
        const float d2 = LengthSquared(actor->Position - *_scene.Avatar);
        if (d2 < best) {
            best = d2;
            nearest = actor;
        }
    }
    return nearest;
}

// The aimed actor comes first, then the current selection, then the nearest member. A dead or
// non-party choice falls through to the next step instead of failing the skill.
const CombatActor* SkillTargeting::ResolvePartyTarget(const CombatActor* preferred) const
{
    if (IsPartyPc(preferred) && Alive(preferred))
        return preferred;
    if (IsPartyPc(_scene.Selected) && Alive(_scene.Selected))
        return _scene.Selected;
    return NearestPartyMember(PartyPickRange);
}

SkillTargeting::Focus SkillTargeting::ResolveOurFocus(const CombatActor* main) const
{
    if (const CombatActor* member = ResolvePartyTarget(main))
        return {true, member->Id, member->Position};
    // Found is false only when there is neither a usable member nor an avatar.
    return {_scene.Avatar.has_value(), _scene.OwnId, AvatarOrZero()};
}

SkillTargetPick SkillTargeting::SelectOurTargets(const SkillInfo& skill, const SkillLevel& row, const CombatActor* main,
                                                 int cap) const
{
    const float radius = static_cast<float>(row.ApplyRange) + 6;
    const bool zoneRealm = skill.ImpactRealm == Exec::RealmZone || skill.ImpactRealm == Exec::RealmKeepZone;
    SkillTargetPick pick{.Found = true, .Position = AvatarOrZero()};
    switch (skill.ImpactTar) {
    case Exec::TarZone: {
        // The focus moves only the centre; the player still takes the first place. The focused
        // member has to come in through AddPartyNear, so a cap of 1 names the player alone.
        const Focus focus = ResolveOurFocus(main);
        pick.Position = focus.Found ? focus.Position : AvatarOrZero();
        pick.Targets.push_back(Own());
        AddPartyNear(pick.Position, radius, pick.Targets, cap);
        return pick;
    }
    case Exec::TarSpec: {
        const Focus focus = ResolveOurFocus(main);
        if (!focus.Found)
            return {};
        pick.Position = focus.Position;
        // When the focus is another member, the player is not in the list, since AddPartyNear
        // skips the own id.
        pick.Targets.push_back({WireCrow::Pc, focus.Id});
        if (zoneRealm)
            AddPartyNear(focus.Position, radius, pick.Targets, cap);
        return pick;
    }
    case Exec::TarSelf:
        pick.Targets.push_back(Own());
        if (zoneRealm)
            AddPartyNear(AvatarOrZero(), radius, pick.Targets, cap);
        return pick;
    default:
        pick.Targets.push_back(Own());
        return pick;
    }
}

SkillTargetPick SkillTargeting::SelectSkillTargets(const SkillInfo& skill, const SkillLevel& row,
                                                   const CombatActor* main) const
{
    // A TarNum of 0 gives 1, and 40 gives 23.
    const int cap = Cap(row.TarNum);
    if (skill.ImpactSide != Exec::SideEnemy)
        return SelectOurTargets(skill, row, main, cap);

    SkillTargetPick pick{.Position = AvatarOrZero()};
    // Ignores an actor already listed or one past the limit, so callers can offer candidates
    // freely. The limit is a parameter because piercing skills use another count.
    const auto add = [&](const CombatActor* actor, int limit) {
        if (static_cast<int>(pick.Targets.size()) < limit &&
            std::ranges::find(pick.Targets, Entry(*actor)) == pick.Targets.end())
            pick.Targets.push_back(Entry(*actor));
    };
    const float applyRange = static_cast<float>(row.ApplyRange);
    const Vec3 avatar = AvatarOrZero();
    // Skills centred on the player need no aimed actor, so this comes before the check of `main`.
    if (skill.ImpactTar == Exec::TarSelf) {
        if (skill.ImpactRealm == Exec::RealmSelf) {
            pick.Targets.push_back(Own());
            pick.Found = true;
            return pick;
        }
        for (const CombatActor* foe : MobsNear(avatar, applyRange + 6, cap))
            add(foe, cap);
        pick.Found = !pick.Targets.empty();
        return pick;
    }
    // Without a live `main` the pick stays not found, with the avatar's position.
    if (!Alive(main))
        return pick;
    pick.Position = main->Position;
    pick.Found = true;
    switch (skill.ImpactTar) {
    case Exec::TarSpec: {
        // Goes in first so that nearer foes cannot use up the cap before the aimed one.
        add(main, cap);
        if (skill.ImpactRealm == Exec::RealmSelf)
            return pick;
        if (skill.ImpactRealm == Exec::RealmFanwize) {
            // Stretches the fan to just past the aimed actor's body. A body of 1 and an ApplyRange
            // of 10 give 17, to which MobsNear adds each foe's own body.
            const float reach = BodyRadius(main) + 4 + applyRange + 2;
            const Vec3 toMain = Flat(main->Position - avatar);
            const float halfAngle = static_cast<float>(row.ApplyAngle) / 2;
            // MaxNear is one more than MaxTargets: with `main` among the results and skipped, 23
            // others can still be offered.
            for (const CombatActor* foe : MobsNear(avatar, reach, MaxNear)) {
                if (foe == main)
                    continue;
                const Vec3 toFoe = Flat(foe->Position - avatar);
                // A foe standing on the player, or a `main` that does, gives no direction to
                // measure an angle from; such foes count as inside. An ApplyAngle of 0 also drops
                // the angle test, while 90 allows 45 to either side.
                const bool degenerate = LengthSquared(toMain) <= 0 || LengthSquared(toFoe) <= 0;
                if (row.ApplyAngle == 0 || degenerate || AngleBetween(toMain, toFoe) <= halfAngle)
                    add(foe, cap);
            }
        } else {
            for (const CombatActor* foe : MobsNear(main->Position, applyRange + 6, MaxNear))
                if (foe != main)
                    add(foe, cap);
        }
        return pick;
    }
    case Exec::TarSelfToSpec: {
        // The line is limited by PierceNum, not by TarNum.
        const int pierce = Cap(row.PierceNum);
        add(main, pierce);
        const Vec3 toMain = Flat(main->Position - avatar);
        // Within 0.1 of the player there is no usable direction, and dividing by the length could
        // give NaN, so only `main` is hit.
        if (LengthSquared(toMain) < 0.01f)
            return pick;
        const Vec3 dir = toMain / std::sqrt(LengthSquared(toMain));
        const float reach = BodyRadius(main) + 4 + applyRange + 2;
        for (const CombatActor* foe : MobsNear(avatar, reach, MaxNear)) {
            if (foe == main)
                continue;
            const Vec3 offset = Flat(foe->Position - avatar);
            // Splits the offset into a part along the line and a part across it. With the line
            // along x and an offset of 3 and 4, `along` is 3 and `across` is the root of 25 - 9,
            // which is 4. A negative `along` means the foe is behind the player.
            const float along = glm::dot(offset, dir);
            if (along < 0)
                continue;
            // Rounding can push the difference slightly below 0, and its root would be NaN.
            const float across = std::sqrt(std::max(0.0f, LengthSquared(offset) - along * along));
            if (across <= BodyRadius(foe) + applyRange)
                add(foe, pierce);
        }
        return pick;
    }
    case Exec::TarZone:
        // `main` gets no reserved place here; it is listed only if the search finds it as a foe.
        // Found is then set again from the result, so an empty area fails.
        for (const CombatActor* foe : MobsNear(main->Position, applyRange, cap))
            add(foe, cap);
        pick.Found = !pick.Targets.empty();
        return pick;
    default:
        add(main, cap);
        return pick;
    }
}

std::vector<const CombatActor*> SkillTargeting::ResolveSkillHitActors(std::span<const SkillTarget> list,
                                                                      const CombatActor* first) const
{
    std::vector<const CombatActor*> actors;
    // Goes in without a look at the list, so the aimed actor is kept even when the list does not
    // name it.
    if (Alive(first))
        actors.push_back(first);
    for (const SkillTarget& target : list) {
        if (target.Kind == WireCrow::Pc && target.Id == _scene.OwnId)
            continue;
        const CombatActor* actor = CrowById(target.Kind, target.Id);
        if (Alive(actor) && std::ranges::find(actors, actor) == actors.end())
            actors.push_back(actor);
    }
    return actors;
}

} // namespace qel
