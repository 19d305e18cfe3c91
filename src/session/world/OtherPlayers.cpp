/*
 * Keeps the other players in view, from drop message to standing body. A drop stores its report in
 * _pcData and puts the player's id in a queue; once the world is ready, BuildPendingPcs takes ids
 * from it each frame and builds bodies from the records as they then are. A changed look or a
 * revival removes the body and queues the id again through Requeue. When MaxInView records are
 * held, a newcomer gets in only by displacing the farthest one. Allegiances live in the combat
 * state and are written and erased alongside the records.
 */
#include "session/world/OtherPlayers.h"

#include "base/Log.h"
#include "base/Text.h"
#include "character/CharacterAnimator.h"
#include "character/CharacterMaterials.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/WeaponMount.h"
#include "character/WornFx.h"
#include "engine/scene/SceneObject.h"
#include "fx/CharacterBuild.h"
#include "fx/PremiumAuras.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/core/MovementSync.h"
#include "session/world/ActorBodies.h"
#include "session/world/DropPcMessage.h"
#include "session/world/PcLooks.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace qel {
namespace {

/// A walking player is placed where the drop says when its body stands farther off than this.
constexpr float DropSnapDist = 30;

// Worn holds no key for an empty slot, so a missing one is turned back into NoItem here.
uint32_t WornId(const PendingPc& pc, WornSlot slot)
{
    const auto entry = pc.Worn.find(static_cast<int>(slot));
    return entry == pc.Worn.end() ? EquipmentLooks::NoItem : entry->second.Id;
}

// Lists slots 1 to 4 as slot:main/sub for the log; id 0x0003000A in slot 2 gives " 2:10/3".
std::string BodySummary(const PendingPc& pc)
{
    std::string summary;
    for (int slot = 1; slot <= 4; ++slot) {
        if (const auto entry = pc.Worn.find(slot); entry != pc.Worn.end())
            summary += fmt::format(" {}:{}/{}", slot, entry->second.Id & 0xFFFF, entry->second.Id >> 16);
    }
    return summary;
}

// Compares what calls for a new body. A report that differs only in other fields, such as level or
// position, keeps the standing one.
bool SameLooks(const PendingPc& a, const PendingPc& b)
{
    return PcLooks::SameWorn(a.Worn, b.Worn) && a.Hair == b.Hair && a.Face == b.Face && a.HairColor == b.HairColor &&
           a.ClassIndex == b.ClassIndex && a.UseArmSub == b.UseArmSub && a.Vehicle == b.Vehicle;
}

} // namespace

OtherPlayers::OtherPlayers(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &OtherPlayers::OnDropPc);
}

// The pointer leads into _pcData and must not be used after Forget or ForgetPlayers has erased the
// record.
PendingPc* OtherPlayers::Record(uint32_t gaeaId)
{
    const auto record = _pcData.find(gaeaId);
    return record == _pcData.end() ? nullptr : &record->second;
}

// A map without a record counts as not peaceful.
bool OtherPlayers::PeaceMap() const
{
    const MapInfo* map = GameData::FindMap(_session.Map.Mid, _session.Map.Sid);
    return map && map->PeaceZone;
}

void OtherPlayers::OnDropPc(const DropPcMessage& msg)
{
    if (!msg.Layout) {
        _session.Messages.Refused(DropPcMessage::Type, msg.Length, "layout not recognised");
        return;
    }
    DropPcMessage drop = msg;
    PendingPc& pc = drop.Pc;
    auto& allegiances = _session.Get<CombatState>().Pvp.Allegiances;
    // For the own player only the allegiance is taken; no record is kept and no body queued.
    if (pc.GaeaId == _session.Actors.MyGaeaId) {
        allegiances[pc.GaeaId] = drop.Allegiance;
        return;
    }
    // Room is needed only for a new id, as a known one replaces its own record. This comes before
    // the allegiance is stored, so a refused player leaves nothing behind.
    if (!Record(pc.GaeaId) && !MakeRoom(pc.Pos)) {
        _session.Messages.Refused(DropPcMessage::Type, msg.Length,
                                  fmt::format("{} players in view already, all nearer", MaxInView));
        return;
    }
    allegiances[pc.GaeaId] = drop.Allegiance;
    if (_session.Notes.Count(DropPcMessage::Type))
        Log::Info("[LIVE] DROP_PC '{}' gaea={} class={} lv={} layout={} putOn@{} worn={} body=[{}] len={}",
                  WithoutControls(pc.Name), pc.GaeaId, pc.ClassIndex, pc.Level, drop.IsPacked ? "packed" : "aligned",
                  drop.PutOnAt, pc.Worn.size(), BodySummary(pc), drop.Length);

    const uint32_t id = pc.GaeaId;
    CrowActor* actor = _session.Actors.Pc(id);
    const PendingPc* kept = Record(id);
    // A player who lay dead and is reported alive must stand up again, even in the same clothes.
    const bool revived = actor && actor->Dead && !pc.Dead;
    const bool rebuild = !kept || !SameLooks(*kept, pc) || revived;
    // The drop does not tell the size; a change of it stays.
    if (kept)
        pc.Scale = kept->Scale;
    // `kept` points to the record overwritten here, so the looks and the scale had to be taken
    // from it first. From here on `pc` is moved from, and only `id` and the stored record are
    // used.
    _pcData[id] = std::move(pc);
    if (actor) {
        // Must come before Requeue, which copies the standing body's position into the record; the
        // new body then appears at the reported place.
        actor->Teleport(Ground::Snap(_pcData[id].Pos));
        if (rebuild)
            Requeue(id, true);
        return;
    }
    Enqueue(id);
}

void OtherPlayers::Enqueue(uint32_t gaeaId)
{
    // The queue names whom to build; the record holds the latest report, so one entry is enough.
    if (!_pendingPcs.Contains(gaeaId))
        _pendingPcs.Push(gaeaId, gaeaId, MaxInView);
}

bool OtherPlayers::MakeRoom(Vec3 pos)
{
    if (_pcData.size() < MaxInView)
        return true;
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    // Without the avatar there is nothing to measure distances from, so the newcomer is refused.
    if (!avatar || avatar->IsDestroyed())
        return false;
    const Vec3 me = avatar->Position();
    // A place that is no point counts as endlessly far: such a newcomer is refused, such a kept one goes first.
    const auto away = [&](Vec3 at) {
        const float d = glm::distance(at, me);
        return d == d ? d : std::numeric_limits<float>::infinity();
    };
    uint32_t farthest = 0;
    // Below any distance, so the first record looked at is taken even at distance 0.
    float farthestAway = -1;
    for (const auto& [id, record] : _pcData) {
        const CrowActor* actor = _session.Actors.Pc(id);
        // A standing body may have walked on since its report, so its present position counts; the
        // record's serves only while no body stands.
        const float d = away(actor ? actor->Object().Position() : record.Pos);
        if (d > farthestAway) {
            farthest = id;
            farthestAway = d;
        }
    }
    // The newcomer must be strictly nearer: with the farthest at 80, one at 80 is refused and one
    // at 79 takes its place. Two endless distances are equal, so that newcomer is refused as well.
    if (!(away(pos) < farthestAway))
        return false;
    Forget(farthest, false);
    return true;
}

void OtherPlayers::BuildPendingPcs()
{
    // Nothing is taken from the queue before this point, so earlier reports wait in it.
    if (!_session.IsWorldReady)
        return;
    for (int built = 0; built < PcBuildsPerFrame;) {
        const std::optional<uint32_t> next = _pendingPcs.Take();
        if (!next)
            break;
        const uint32_t id = *next;
        const PendingPc* record = Record(id);
        // An entry whose player is gone or already stands costs nothing of the frame's budget.
        if (!record || _session.Actors.Pc(id))
            continue;
        ++built;
        const PendingPc& pc = *record;
        const std::string& chf = GameData::ClassSkin(pc.ClassIndex);
        SceneObject& root = _session.Actors.PcRoot();
        WornFx fx;
        const EquipmentLooks::Equipment equipment = PcLooks::PcEquipment(pc, &fx);
        SceneObject* model = nullptr;
        try {
            model = &CharacterBuild::Build(chf, &root, {}, equipment, CharacterMaterials::HairTint(pc.HairColor), &fx);
        } catch (const std::exception& error) {
            // The entry is already off the queue while the record stays, so this player is tried
            // again only after a new report or RebuildPc. The return ends the frame's building;
            // the other entries wait for the next call.
            _session.Warnings.Write(DropPcMessage::Type, "[LIVE] player '{}' ({}) build failed: {}",
                                    WithoutControls(pc.Name), chf, error.what());
            return;
        }
        SceneObject& body = *model;
        body.SetName("PC_" + WithoutControls(pc.Name));
        body.SetPosition(Ground::Snap(pc.Pos));
        ActorBodies::FaceAlong(body, pc.Dir);
        // Multiplies the scale the model already has instead of replacing it, and does so before
        // the pick collider is added and the height measured.
        if (std::abs(pc.Scale - 1) > 0.001f)
            body.SetLocalScale(body.LocalScale() * pc.Scale);
        ActorBodies::AddPickCollider(body);

        auto& actor = body.Add<CrowActor>();
        actor.Height = ActorBodies::ModelHeight(body);
        CrowInfo info;
        info.Kind = CrowKind::Pc;
        info.LiteralName = pc.Name;
        info.Level = pc.Level;
        info.WalkVelo = MovementSync::WalkSpeed();
        info.RunVelo = MovementSync::RunSpeed();
        actor.Info = std::move(info);
        actor.GlobId = id;
        actor.ClassIndex = pc.ClassIndex;
        // The drop gives no HP, so the actor stands at a full 1 of 1.
        actor.HpNow = actor.HpMax = 1;
        actor.Bright = pc.Bright;

        LegacyAnimator* player = CharacterPreview::SetUpAnimation(body);
        if (const auto* rig = body.Get<CharacterRig>(); player && rig) {
            CharacterAnimator& anim = CharacterAnimator::Attach(body, *player, rig->Chf);
            const int ci = std::clamp(pc.ClassIndex, 0, 15);
            // UseArmSub switches both hands together to the second weapon set, so right and left
            // come from the same pair of slots.
            const ItemInfo* right =
                EquipmentLooks::Lookup(WornId(pc, pc.UseArmSub ? WornSlot::WeaponSub : WornSlot::Weapon), ci);
            const ItemInfo* left =
                EquipmentLooks::Lookup(WornId(pc, pc.UseArmSub ? WornSlot::AmmoSub : WornSlot::Ammo), ci);
            const uint32_t rideId = WornId(pc, WornSlot::Vehicle);
            const ItemInfo* ride =
                rideId != 0 && rideId != EquipmentLooks::NoItem ? EquipmentLooks::Lookup(rideId, ci) : nullptr;
            const bool board = pc.Vehicle && PcLooks::IsBoardVehicle(ride, -1);
            anim.BoardRiding = board;
            // On a board the riding stance replaces the one the weapons would give, while the
            // attack animation below still follows the weapons.
            anim.WeaponSub = board ? CharacterAnimator::AniSubHoverboard : CharacterAnimator::CheckAniSub(right, left);
            anim.AttackSub = CharacterAnimator::CheckAttackAniSub(right, left);
            anim.Peace = PeaceMap() || (pc.ActState & PendingPc::StatePeace) != 0;
            anim.Running = (pc.ActState & PendingPc::StateRunning) != 0;
            // Weapons are held ready only off peaceful ground, out of the peace state and off a
            // vehicle.
            WeaponMount::SetAttackMode(body, !anim.Peace && !pc.Vehicle);
            actor.Anim = &anim;
        }
        if (pc.PremiumTier > 0)
            ApplyPcPremiumAura(&body, pc.PremiumTier);
        // From here Actors.Pc finds the player, which makes BuildPendingPcs skip a further entry
        // for the same id.
        _session.Actors.Register(ActorRegistry::PcKey(id), &actor);

        // Death is tested first because a requeued record can be dead while its action still says
        // moving. Requeue also sets the target to the position, so the distance is 0 and a rebuilt
        // body does not walk.
        if (pc.Dead)
            actor.Kill();
        else if (pc.Action == PendingPc::ActionMoving && glm::distance(pc.TarPos, pc.Pos) > 1)
            actor.MoveTo(pc.Pos, Ground::Snap(pc.TarPos), (pc.ActState & PendingPc::StateRunning) != 0, DropSnapDist);
    }
}

// No report is behind this rebuild, so the death state is taken from the standing actor.
void OtherPlayers::RebuildPc(uint32_t gaeaId)
{
    Requeue(gaeaId, false);
}

void OtherPlayers::Requeue(uint32_t gaeaId, bool fromReport)
{
    PendingPc* record = Record(gaeaId);
    if (gaeaId == _session.Actors.MyGaeaId || !record)
        return;
    if (CrowActor* actor = _session.Actors.Pc(gaeaId)) {
        // The new body stands where the old one stood, facing as it faced; the next move message sets it going.
        record->Pos = record->TarPos = actor->Object().Position();
        record->Dir = actor->Object().Forward();
        // A report says for itself whether the player lies dead, so that one reported alive stands up again.
        if (!fromReport)
            record->Dead = actor->Dead;
        // The old body has to go before the id is queued, or BuildPendingPcs would find it
        // standing and skip the entry.
        _session.Actors.RemoveCrow(ActorRegistry::PcKey(gaeaId), false);
    }
    Enqueue(gaeaId);
}

// Drops all records, queue entries and allegiances but the player's own; standing bodies are not
// removed here.
void OtherPlayers::ForgetPlayers()
{
    _pendingPcs.Clear();
    _pcData.clear();
    std::erase_if(_session.Get<CombatState>().Pvp.Allegiances,
                  [&](const auto& entry) { return entry.first != _session.Actors.MyGaeaId; });
}

void OtherPlayers::RemovePc(uint32_t gaeaId)
{
    Forget(gaeaId, true);
}

// Clears the record, the queue entry and the body together, so that no later build brings the
// player back. The own allegiance is kept even when the own id is passed.
void OtherPlayers::Forget(uint32_t gaeaId, bool fade)
{
    _pcData.erase(gaeaId);
    _pendingPcs.Erase(gaeaId);
    if (gaeaId != _session.Actors.MyGaeaId)
        _session.Get<CombatState>().Pvp.Allegiances.erase(gaeaId);
    _session.Actors.RemoveCrow(ActorRegistry::PcKey(gaeaId), fade);
}

} // namespace qel
