/*
 * Applies the server's reports about players to their bodies and kept records. The constructor
 * hooks the handlers into the session's message table, and each finds its player by gaea id, as a
 * body in the actor registry, as a record in OtherPlayers, or both. Movement, swings and health
 * act on the body at once, while a change of looks is written to the record and the body is built
 * again from it on a later frame. Looks reports for the own character go to the session's own
 * state instead and raise EquipDirty.
 */
#include "session/world/PlayerBroadcasts.h"

#include "base/RichText.h"
#include "base/Text.h"
#include "character/CharacterAnimator.h"
#include "character/WeaponMount.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MovementSync.h"
#include "session/world/OtherPlayers.h"
#include "session/world/PlayerBroadcastMessages.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"

#include <algorithm>

namespace qel {
namespace {

/// A stop closer than this to where the player stands is walked, not run to.
constexpr float StopNear = 1;
constexpr int GestureMain = 10;
constexpr int FirstUnusedSlot = 20;
constexpr float MinScale = 0.2f;
constexpr float MaxScale = 5;
constexpr uint32_t NoItem = 0xFFFFFFFF;

bool IsWornSlot(int32_t slot)
{
    return slot >= 0 && slot < FirstUnusedSlot;
}

} // namespace

PlayerBroadcasts::PlayerBroadcasts(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &PlayerBroadcasts::OnGotoBrd);
    table.On(this, &PlayerBroadcasts::OnAttackBrd);
    table.On(this, &PlayerBroadcasts::OnMoveStateBrd);
    table.On(this, &PlayerBroadcasts::OnAttackCancelBrd);
    table.On(this, &PlayerBroadcasts::OnSkillGoToIdleBrd);
    table.On(this, &PlayerBroadcasts::OnUpdateStateBrd);
    table.On(this, &PlayerBroadcasts::OnJumpPosBrd);
    table.On(this, &PlayerBroadcasts::OnPutonReleaseBrd);
    table.On(this, &PlayerBroadcasts::OnPutonUpdateBrd);
    table.On(this, &PlayerBroadcasts::OnPutonChange);
    table.On(this, &PlayerBroadcasts::OnPutonChangeBrd);
    table.On(this, &PlayerBroadcasts::OnLevelUpBrd);
    table.On(this, &PlayerBroadcasts::OnGestureBrd);
    table.On(this, &PlayerBroadcasts::OnHairBrd);
    table.On(this, &PlayerBroadcasts::OnHairColorBrd);
    table.On(this, &PlayerBroadcasts::OnFaceBrd);
    table.On(this, &PlayerBroadcasts::OnRenameBrd);
    table.On(this, &PlayerBroadcasts::OnScaleBrd);
}

bool PlayerBroadcasts::IsMe(uint32_t gaeaId) const
{
    return _session.Actors.IsMe(0, gaeaId);
}

// Looked up at each use, so the constructor does not have to reach for OtherPlayers.
OtherPlayers& PlayerBroadcasts::Players() const
{
    return _session.Get<OtherPlayers>();
}

// Called after a change to an actor's health or level; the target view is marked only when that
// actor is the current target.
void PlayerBroadcasts::RefreshTarget(const CrowActor& actor) const
{
    if (_session.Target() == &actor)
        _session.Mark(View::Target);
}

// Only asks. The weapon set in use changes when the server's answer reaches OnPutonChange.
void PlayerBroadcasts::SwapWeaponSet()
{
    _session.Send(ReqSlotChangeMsg{});
}

void PlayerBroadcasts::OnGotoBrd(const GotoBrdMsg& msg)
{
    CrowActor* actor = _session.Actors.Pc(msg.GaeaId);
    if (!actor)
        return;
    const Vec3 goal = Ground::Snap(msg.Tar);
    // A target less than 1 away counts as a stop, made at the reported position and not at the
    // target: 0.4 away stops, exactly 1 still moves. The goal is already on the ground here while
    // Cur is as sent, so a difference in height counts towards the distance.
    if (glm::distance(goal, msg.Cur) < StopNear)
        actor->StopSynced(Ground::Snap(msg.Cur));
    else
        actor->MoveToSynced(msg.Cur, goal, msg.Running);
}

void PlayerBroadcasts::OnAttackBrd(const AttackBrdMsg& msg)
{
    CrowActor* attacker = _session.Actors.Pc(msg.GaeaId);
    if (!attacker || attacker->Dead)
        return;
    // The registry answers for every crow type, the own avatar included.
    SceneObject* target = _session.Actors.CrowTransform(msg.CrowType, msg.TargetId);
    // The weapon goes to its attack mount before the swing starts. A body without an animator
    // skips this but still gets the attack.
    if (attacker->Anim.Get())
        WeaponMount::SetAttackMode(attacker->Object(), true);
    attacker->Attack(target);
}

void PlayerBroadcasts::OnMoveStateBrd(const MoveStateBrdMsg& msg)
{
    // The record takes the flags even when there is no body yet, so a build still waiting starts
    // from the latest ones.
    if (PendingPc* record = Players().Record(msg.GaeaId))
        record->ActState = msg.Flags;
    CrowActor* actor = _session.Actors.Pc(msg.GaeaId);
    CharacterAnimator* anim = actor ? actor->Anim.Get() : nullptr;
    if (!anim)
        return;
    anim->Running = (msg.Flags & PendingPc::StateRunning) != 0;
    // A peace map overrides the player's own flag. Flags of 1 mean running with the weapon ready
    // on an ordinary map, but running with it at rest on a peace map; flags of 5 mean the latter
    // on both.
    anim->Peace = Players().PeaceMap() || (msg.Flags & PendingPc::StatePeace) != 0;
    WeaponMount::SetAttackMode(actor->Object(), !anim->Peace);
}

void PlayerBroadcasts::OnAttackCancelBrd(const AttackCancelBrdMsg& msg)
{
    OnPcStop(msg.GaeaId, true);
}

void PlayerBroadcasts::OnSkillGoToIdleBrd(const SkillGoToIdleBrdMsg& msg)
{
    OnPcStop(msg.GaeaId, false);
}

void PlayerBroadcasts::OnPcStop(uint32_t gaeaId, bool cancelSwing)
{
    CrowActor* actor = _session.Actors.Pc(gaeaId);
    if (!actor)
        return;
    CharacterAnimator* anim = actor->Anim.Get();
    // A cancelled swing ends only the one-shot animation and leaves the player's movement alone.
    // With nothing to cut, or when a skill ends, the body is put where it already stands, which
    // stops it without a change of place.
    if (cancelSwing && anim && anim->Busy()) {
        anim->CancelOneShot();
        return;
    }
    actor->Teleport(actor->Object().Position());
}

void PlayerBroadcasts::OnUpdateStateBrd(const UpdateStateBrdMsg& msg)
{
    CrowActor* actor = _session.Actors.Pc(msg.GaeaId);
    if (!actor)
        return;
    actor->HpNow = msg.HpNow;
    // A reported maximum of 0 is kept as 1, so a health share can be divided by it.
    actor->HpMax = std::max<int64_t>(1, msg.HpMax);
    RefreshTarget(*actor);
}

void PlayerBroadcasts::OnJumpPosBrd(const JumpPosBrdMsg& msg)
{
    const Vec3 p = Ground::Snap(msg.Pos);
    if (IsMe(msg.GaeaId)) {
        SceneObject* avatar = _session.Actors.Avatar.Get();
        if (!avatar || avatar->IsDestroyed())
            return;
        avatar->SetPosition(p);
        // The avatar's navigation is reset along with the move, so it does not carry on from the
        // place it has just left.
        if (auto* walk = avatar->Get<CharacterLocomotion>())
            walk->ResetNav();
        // Has to come after SetPosition, because the position handed to MovementSync is read back
        // from the avatar.
        _session.Get<MovementSync>().ResetServerPos(avatar->Position());
        return;
    }
    if (CrowActor* actor = _session.Actors.Pc(msg.GaeaId))
        actor->Teleport(p);
}

void PlayerBroadcasts::OnPutonReleaseBrd(const PutonReleaseBrdMsg& msg)
{
    PendingPc* record = IsMe(msg.GaeaId) ? nullptr : Players().Record(msg.GaeaId);
    if (!record)
        return;
    // No range check is needed here: erasing a slot the map does not hold does nothing.
    record->Worn.erase(msg.Slot);
    Players().RebuildPc(msg.GaeaId);
}

void PlayerBroadcasts::OnPutonUpdateBrd(const PutonUpdateBrdMsg& msg)
{
    PendingPc* record = IsMe(msg.GaeaId) ? nullptr : Players().Record(msg.GaeaId);
    if (!record)
        return;
    // Clearing comes before filling, so a message naming the same slot twice ends with the new
    // item in it; the other way round would lose it. With SlotClear -1 and SlotFill 5, only slot 5
    // changes.
    if (IsWornSlot(msg.SlotClear))
        record->Worn.erase(msg.SlotClear);
    if (IsWornSlot(msg.SlotFill)) {
        if (msg.ItemId == NoItem)
            record->Worn.erase(msg.SlotFill);
        else
            record->Worn[msg.SlotFill] = {.Id = msg.ItemId, .Disguise = msg.Disguise, .Grade = msg.Grade};
    }
    Players().RebuildPc(msg.GaeaId);
}

void PlayerBroadcasts::OnPutonChange(const PutonChangeMsg& msg)
{
    _session.Worn.UseArmSub = msg.UseArmSub;
    // The own body is not rebuilt here; the flag only records that its equipment has changed.
    _session.EquipDirty = true;
    // The Character tab's left-hand cell follows the set in hand.
    _session.Mark(View::MenuCharacter);
    _session.Say(msg.UseArmSub ? "Switched to your second weapon set." : "Switched to your main weapon set.");
}

void PlayerBroadcasts::OnPutonChangeBrd(const PutonChangeBrdMsg& msg)
{
    if (PendingPc* record = Players().Record(msg.GaeaId)) {
        record->UseArmSub = msg.UseArmSub;
        Players().RebuildPc(msg.GaeaId);
    }
}

void PlayerBroadcasts::OnLevelUpBrd(const LevelUpBrdMsg& msg)
{
    if (IsMe(msg.GaeaId))
        return;
    // Only a built player takes the news; one still waiting is built as it was reported.
    CrowActor* actor = _session.Actors.Pc(msg.GaeaId);
    if (!actor)
        return;
    // Body and record both take the level, so a later rebuild does not bring the old one back.
    if (PendingPc* record = Players().Record(msg.GaeaId))
        record->Level = msg.Level;
    if (actor->Info)
        actor->Info->Level = msg.Level;
    _session.Get<CombatState>().ShowDamage(ActorRegistry::HeadOf(*actor, actor->Height + 4), "LEVEL UP!", UiGold, 18,
                                           false);
    RefreshTarget(*actor);
}

void PlayerBroadcasts::OnGestureBrd(const GestureBrdMsg& msg)
{
    CrowActor* actor = _session.Actors.Pc(msg.GaeaId);
    CharacterAnimator* anim = actor ? actor->Anim.Get() : nullptr;
    // The gesture number comes from the message, so the animation set must hold at least one clip
    // for it; an unknown number plays nothing. The dead and those with weapons ready do not
    // gesture.
    if (!anim || actor->Dead || !anim->Peace || !anim->Set || anim->Set->Count(GestureMain, msg.Gesture) <= 0)
        return;
    anim->PlayOnce(GestureMain, msg.Gesture, 0, {}, 1);
}

void PlayerBroadcasts::OnHairBrd(const HairChangeBrdMsg& msg)
{
    OnLooksBrd(msg, true);
}

void PlayerBroadcasts::OnFaceBrd(const FaceChangeBrdMsg& msg)
{
    OnLooksBrd(msg, false);
}

void PlayerBroadcasts::OnLooksBrd(const LooksBrdMsg& msg, bool hair)
{
    if (IsMe(msg.GaeaId)) {
        if (hair)
            _session.Get<CharacterJoin>().SetHair(msg.Value);
        else
            _session.Get<CharacterJoin>().SetFace(msg.Value);
        _session.EquipDirty = true;
        return;
    }
    // The conditional yields the field itself and not a copy, so the assignment changes the
    // record. The rebuild then picks up the new value.
    if (PendingPc* record = Players().Record(msg.GaeaId)) {
        (hair ? record->Hair : record->Face) = msg.Value;
        Players().RebuildPc(msg.GaeaId);
    }
}

void PlayerBroadcasts::OnHairColorBrd(const HairColorChangeBrdMsg& msg)
{
    if (IsMe(msg.GaeaId)) {
        _session.Get<CharacterJoin>().SetHairColor(msg.Color);
        _session.EquipDirty = true;
        return;
    }
    if (PendingPc* record = Players().Record(msg.GaeaId)) {
        record->HairColor = msg.Color;
        Players().RebuildPc(msg.GaeaId);
    }
}

void PlayerBroadcasts::OnRenameBrd(const RenameBrdMsg& msg)
{
    if (IsMe(msg.GaeaId)) {
        // The name is escaped so that markup characters in it show as plain text in the message.
        _session.Say("Your name is now " + RichText::Escape(msg.Name) + ".");
        return;
    }
    // Only a built player takes the new name; one still waiting is built with the name it was reported with.
    CrowActor* actor = _session.Actors.Pc(msg.GaeaId);
    if (!actor)
        return;
    // The record is changed too, so a later rebuild keeps the new name. The rename itself needs no
    // rebuild, as the body's looks do not depend on it.
    if (PendingPc* record = Players().Record(msg.GaeaId))
        record->Name = msg.Name;
    if (actor->Info)
        actor->Info->LiteralName = msg.Name;
    actor->Object().SetName("PC_" + WithoutControls(msg.Name));
}

void PlayerBroadcasts::OnScaleBrd(const ScaleChangeBrdMsg& msg)
{
    // This has to come before the clamp, which needs a real number: a scale that is not finite
    // arrives as no value and leaves the size as it was.
    if (!msg.Scale)
        return;
    // The limits hold for the own character and for others alike: 10 becomes 5, and 0 becomes 0.2.
    const float scale = std::clamp(*msg.Scale, MinScale, MaxScale);
    if (IsMe(msg.GaeaId)) {
        _session.MyScale = scale;
        _session.EquipDirty = true;
        return;
    }
    if (PendingPc* record = Players().Record(msg.GaeaId)) {
        record->Scale = scale;
        Players().RebuildPc(msg.GaeaId);
    }
}

} // namespace qel
