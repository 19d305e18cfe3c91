/*
 * Keeps the player's buffs and status blows in step with the server and passes their results on to
 * movement, animation and the HUD. The handlers change the StatusModel in CombatState, adjust the
 * visuals through LastingEffects and finish with RefreshBuffs, which works out the speeds again
 * and marks the buff view. UpdateStatus does the same for effects that run out with time, and also
 * drives the slides, sweeps and prompt expiry of StatusMessages when that is linked. Buffs are
 * followed for the player alone, while blow visuals are handled for other actors too.
 */
#include "session/combat/StatusUpkeep.h"

#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/LastingEffects.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/StatusMessages.h"
#include "session/combat/StatusUpkeepMessages.h"
#include "session/core/MovementSync.h"
#include "session/social/Pets.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <array>
#include <vector>

namespace qel {

StatusUpkeep::StatusUpkeep(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
    MessageTable& table = session.Messages;
    table.On(this, &StatusUpkeep::OnSkillHold);
    table.On(this, &StatusUpkeep::OnSkillHoldReset);
    table.On(this, &StatusUpkeep::OnSkillHoldEx);
    table.On(this, &StatusUpkeep::OnBuffDuration);
    table.On(this, &StatusUpkeep::OnStateBlow);
    table.On(this, &StatusUpkeep::OnCureStateBlow);
}

LastingEffects& StatusUpkeep::Lasting() const
{
    return _session.Get<LastingEffects>();
}

void StatusUpkeep::OnSkillHold(const SkillHoldBrdMsg& msg)
{
    if (!_session.Actors.IsMe(msg.CrowKind, msg.Id))
        return;
    const float now = CombatState::Now();
    // The guard set by ClearBuffsOnMapChange can turn a hold away here, before the model or the
    // visuals are touched.
    if (_combat.Status.PeaceBuffGuard(_combat.MapPeace(), now))
        return;
    // A hold the model does not accept changes no visual and causes no refresh.
    if (_combat.Status.HoldBuff(msg.Slot, msg.SkillId, msg.Level, now)) {
        ShowHeld(msg.Slot, msg.SkillId);
        RefreshBuffs();
    }
}

void StatusUpkeep::ShowHeld(int slot, uint32_t skillId)
{
    // A removal takes away that slot's visual only: a cast's preview still waits for its own answer.
    if (skillId == StatusModel::RemoveSkill)
        Lasting().ClearBuffFx(slot);
    else
        Lasting().ApplyBuffFx(slot, skillId);
}

void StatusUpkeep::OnSkillHoldReset(const SkillHoldResetBrdMsg& msg)
{
    if (!_session.Actors.IsMe(msg.CrowKind, msg.Id))
        return;
    // The model reports which slots the flags emptied, so just those visuals are removed.
    for (int slot : _combat.Status.RemoveBuffs(msg.Flags))
        Lasting().ClearBuffFx(slot);
    RefreshBuffs();
}

void StatusUpkeep::OnSkillHoldEx(const SkillHoldExBrdMsg& msg)
{
    if (!_session.Actors.IsMe(msg.CrowKind, msg.Id))
        return;
    const float now = CombatState::Now();
    if (_combat.Status.PeaceBuffGuard(_combat.MapPeace(), now))
        return;
    // Differs from OnSkillHold in that the message itself brings the duration.
    if (_combat.Status.HoldBuffFor(msg.Slot, msg.SkillId, msg.Level, msg.Seconds, now)) {
        ShowHeld(msg.Slot, msg.SkillId);
        RefreshBuffs();
    }
}

void StatusUpkeep::OnBuffDuration(const BuffDurationBrdMsg& msg)
{
    if (!_session.Actors.IsMe(msg.CrowKind, msg.Id))
        return;
    _combat.Status.ExtendBuffs(msg.Flags, msg.Seconds);
    RefreshBuffs();
}

void StatusUpkeep::OnStateBlow(const StateBlowBrdMsg& msg)
{
    // Kinds run from 1 to BlowKindCount. Anything else, 0 included, is dropped before it reaches
    // the visuals or the model.
    const int32_t blow = msg.Blow;
    if (blow < 1 || blow > StatusModel::BlowKindCount)
        return;
    // Shown for whichever actor was hit, the player included, before the model decides whether the
    // player's blow takes hold.
    Lasting().ShowBlowFx(msg.CrowKind, msg.Id, blow, msg.Seconds);
    if (!_session.Actors.IsMe(msg.CrowKind, msg.Id)) {
        // Other actors have no entry in the status model, so a blow that stops them acts on the
        // actor directly: it is teleported to its own present position.
        const bool stops =
            blow == StatusModel::BlowStun || blow == StatusModel::BlowStone || blow == StatusModel::BlowFrozen;
        if (CrowActor* actor = _session.Actors.Anyone(msg.CrowKind, msg.Id); actor && stops)
            actor->Teleport(actor->Object().Position());
        return;
    }
    if (!_combat.Status.ApplyBlow(blow, msg.Seconds, msg.Var1, msg.Var2, CombatState::Now()))
        return;
    if (blow == StatusModel::BlowStun) {
        _melee.StopAttack();
        _session.Say("You are stunned.");
    }
    RefreshBuffs();
}

void StatusUpkeep::OnCureStateBlow(const CureStateBlowBrdMsg& msg)
{
    // Comes before the check for the player because visuals may sit on any actor, while the
    // model's blows are the player's own.
    Lasting().ClearBlowFxMask(msg.CrowKind, msg.Id, msg.KindMask);
    if (!_session.Actors.IsMe(msg.CrowKind, msg.Id))
        return;
    _combat.Status.CureBlows(msg.KindMask);
    RefreshBuffs();
}

// Works out the speeds from the player's state, worn items, bonuses and base run speed, then
// copies them to everything that uses them. The model must be updated before its MoveScale,
// Stunned and AttackScale are read below. The worn items are gathered afresh, so changed equipment
// counts from the next call.
void StatusUpkeep::ApplyBlows()
{
    const std::vector<const ItemInfo*> worn = StatusModel::SpeedItems(_session.Worn);
    const StatusModel::Inputs inputs{
        .Player = _session.State, .WornItems = worn, .Bonuses = _combat.Speed, .RunSpeed = MovementSync::RunSpeed()};
    StatusModel& status = _combat.Status;
    status.ApplyBlows(inputs);
    _session.Get<MovementSync>().MoveScale = status.MoveScale;
    // Without an avatar these may be null; the model keeps the values, and a later call hands them
    // over.
    if (CharacterLocomotion* move = _combat.Locomotion()) {
        move->Locked = status.Stunned;
        move->SpeedScale = status.MoveScale;
    }
    if (CharacterAnimator* anim = _combat.PlayerAnim()) {
        // The same MoveScale drives both the locomotion and the walking animation, which keeps the
        // steps in time with the speed.
        anim->AttackSpeed = status.AttackScale;
        anim->MoveSpeed = status.MoveScale;
    }
    UpdatePanting();
}

void StatusUpkeep::UpdatePanting()
{
    if (CharacterAnimator* anim = _combat.PlayerAnim()) {
        const PlayerState& state = _session.State;
        anim->Panting = _combat.Status.Panting(state.SpNow, state.SpMax, GameData::Rules().LowSpMotion);
    }
}

// The common end of each change to buffs or blows. The speeds are brought up to date before the
// pet skill HUD and the buff view are refreshed.
void StatusUpkeep::RefreshBuffs()
{
    ApplyBlows();
    _session.Get<Pets>().RefreshPetSkillHud();
    _session.Mark(View::Buffs);
}

// Drops blows and forced moves but leaves buffs running; ClearBuffsOnMapChange is the reverse and
// leaves blows alone.
void StatusUpkeep::ClearStatus()
{
    _combat.Status.ClearBlows();
    if (_messages)
        _messages->ClearSlides();
    RefreshBuffs();
}

void StatusUpkeep::ClearBuffsOnMapChange(bool guardStaleHolds)
{
    // With the guard on, holds can be refused for PeaceGuardSeconds from now, so that late ones do
    // not bring back buffs cleared here. A time of 0 lifts a guard set earlier.
    _combat.Status.GuardPeaceUntil(guardStaleHolds ? CombatState::Now() + StatusModel::PeaceGuardSeconds : 0);
    _combat.Status.ClearBuffs();
    Lasting().ClearAllBuffFx();
    RefreshBuffs();
}

void StatusUpkeep::UpdateStatus()
{
    const StatusModel::Expired expired = _combat.Status.Expire(CombatState::Now());
    for (int slot : expired.BuffSlots)
        Lasting().ClearBuffFx(slot);
    // Refreshes only when something ran out, so the speeds are not worked out again on each
    // update.
    if (expired.Blow || !expired.BuffSlots.empty())
        RefreshBuffs();
    // Runs even when nothing of the player's expired, since blow visuals on other actors are not
    // covered by the model's expiry.
    Lasting().UpdateBlowFx();
    if (_messages) {
        _messages->UpdateSlides();
        _messages->UpdateCooldownHud();
        _messages->ExpireCaptcha();
    }
    // The HUD's own status timers tick with the buff row's presenter.
}

} // namespace qel
