#include "session/combat/StatusUpkeep.h"

#include "base/ByteReader.h"
#include "character/CharacterAnimator.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/CombatTopics.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/StatusMessages.h"
#include "session/core/MovementSync.h"
#include "session/social/Pets.h"
#include "ui/hud/BuffRow.h"
#include "ui/hud/GameHud.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <array>
#include <vector>

namespace qel {
namespace {

constexpr size_t HoldSize = 24;
constexpr size_t HoldResetSize = 30;
constexpr size_t HoldExSize = 30;
constexpr size_t DurationSize = 86;
constexpr size_t BlowSize = 32;
constexpr size_t CureSize = 20;

} // namespace

StatusUpkeep::StatusUpkeep(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlSkillHoldBrd, this, &StatusUpkeep::OnSkillHold);
    table.On(NetConstants::GctrlSkillHoldResetBrd, this, &StatusUpkeep::OnSkillHoldReset);
    table.On(NetConstants::GctrlSkillHoldExBrd, this, &StatusUpkeep::OnSkillHoldEx);
    table.On(NetConstants::GctrlBuffDurationBrd, this, &StatusUpkeep::OnBuffDuration);
    table.On(NetConstants::GctrlStateBlowBrd, this, &StatusUpkeep::OnStateBlow);
    table.On(NetConstants::GctrlCureStateBlowBrd, this, &StatusUpkeep::OnCureStateBlow);
}

LastingEffects& StatusUpkeep::Lasting() const
{
    return _session.Combat().Lasting;
}

bool StatusUpkeep::Own(ByteSpan message) const
{
    const ByteReader r(message);
    return _session.Actors.IsMe(r.I32At(8), r.U32At(12));
}

void StatusUpkeep::OnSkillHold(ByteSpan message)
{
    if (message.size() < HoldSize || !Own(message))
        return;
    const float now = CombatState::Now();
    if (_combat.Status.PeaceBuffGuard(_combat.MapPeace(), now))
        return;
    const ByteReader r(message);
    if (_combat.Status.HoldBuff(r.U16At(22), r.U32At(16), r.U16At(20), now)) {
        Lasting().ApplyBuffFx(r.U16At(22), r.U32At(16));
        RefreshBuffs();
    }
}

void StatusUpkeep::OnSkillHoldReset(ByteSpan message)
{
    if (message.size() < HoldResetSize || !Own(message))
        return;
    const ByteSpan flags = message.subspan(16, StatusModel::SkillFactSize);
    for (int slot : _combat.Status.RemoveBuffs(flags))
        Lasting().ClearBuffFx(slot);
    RefreshBuffs();
}

void StatusUpkeep::OnSkillHoldEx(ByteSpan message)
{
    if (message.size() < HoldExSize || !Own(message))
        return;
    const float now = CombatState::Now();
    if (_combat.Status.PeaceBuffGuard(_combat.MapPeace(), now))
        return;
    const ByteReader r(message);
    if (_combat.Status.HoldBuffFor(r.U16At(16), r.U32At(18), r.U16At(22), r.F32At(26), now)) {
        Lasting().ApplyBuffFx(r.U16At(16), r.U32At(18));
        RefreshBuffs();
    }
}

void StatusUpkeep::OnBuffDuration(ByteSpan message)
{
    if (message.size() < DurationSize || !Own(message))
        return;
    const ByteReader r(message);
    std::array<float, StatusModel::SkillFactSize> seconds{};
    for (int i = 0; i < StatusModel::SkillFactSize; ++i)
        seconds[i] = r.F32At(30 + 4 * i);
    _combat.Status.ExtendBuffs(message.subspan(16, StatusModel::SkillFactSize), seconds);
    RefreshBuffs();
}

void StatusUpkeep::OnStateBlow(ByteSpan message)
{
    if (message.size() < BlowSize)
        return;
    const ByteReader r(message);
    const int32_t kind = r.I32At(8);
    const uint32_t id = r.U32At(12);
    const int32_t blow = r.I32At(16);
    if (blow < 1 || blow > StatusModel::BlowKindCount)
        return;
    Lasting().ShowBlowFx(kind, id, blow, r.F32At(20));
    if (!_session.Actors.IsMe(kind, id)) {
        const bool stops =
            blow == StatusModel::BlowStun || blow == StatusModel::BlowStone || blow == StatusModel::BlowFrozen;
        if (CrowActor* actor = _session.Actors.Anyone(kind, id); actor && stops)
            actor->Teleport(actor->Object().Position());
        return;
    }
    if (!_combat.Status.ApplyBlow(blow, r.F32At(20), r.F32At(24), r.F32At(28), CombatState::Now()))
        return;
    if (blow == StatusModel::BlowStun) {
        _melee.StopAttack();
        _session.Say("You are stunned.");
    }
    RefreshBuffs();
}

void StatusUpkeep::OnCureStateBlow(ByteSpan message)
{
    if (message.size() < CureSize)
        return;
    const ByteReader r(message);
    Lasting().ClearBlowFxMask(r.I32At(8), r.U32At(12), r.U32At(16));
    if (!Own(message))
        return;
    _combat.Status.CureBlows(r.U32At(16));
    RefreshBuffs();
}

void StatusUpkeep::ApplyBlows()
{
    const std::vector<const ItemInfo*> worn = StatusModel::SpeedItems(_session.Worn);
    const StatusModel::Inputs inputs{
        .Player = _session.State, .WornItems = worn, .Bonuses = _combat.Speed, .RunSpeed = MovementSync::RunSpeed()};
    StatusModel& status = _combat.Status;
    status.ApplyBlows(inputs);
    _session.Movement().MoveScale = status.MoveScale;
    if (CharacterLocomotion* move = _combat.Locomotion()) {
        move->Locked = status.Stunned;
        move->SpeedScale = status.MoveScale;
    }
    if (CharacterAnimator* anim = _combat.PlayerAnim()) {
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

void StatusUpkeep::RefreshBuffs()
{
    ApplyBlows();
    _session.Pet().RefreshPetSkillHud();
    GameHud* hud = _combat.Hud();
    if (!hud)
        return;
    std::vector<BuffRow::Buff> buffs;
    for (const auto& buff : _combat.Status.Buffs)
        if (buff)
            buffs.push_back({.Info = buff->Info(), .EndTime = buff->EndsAt});
    std::vector<BuffRow::Blow> blows;
    for (const StatusModel::Blow& blow : _combat.Status.Blows)
        if (blow.Kind > 0)
            blows.push_back({.Kind = blow.Kind, .EndTime = blow.EndsAt});
    hud->Buffs().SetBuffs(buffs, blows);
    hud->Buffs().SetBuffsVisible(true);
}

void StatusUpkeep::ClearStatus()
{
    _combat.Status.ClearBlows();
    if (_messages)
        _messages->ClearSlides();
    RefreshBuffs();
}

void StatusUpkeep::ClearBuffsOnMapChange(bool guardStaleHolds)
{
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
    if (expired.Blow || !expired.BuffSlots.empty())
        RefreshBuffs();
    Lasting().UpdateBlowFx();
    if (_messages) {
        _messages->UpdateSlides();
        _messages->UpdateCooldownHud();
        _messages->ExpireCaptcha();
    }
    if (GameHud* hud = _combat.Hud())
        hud->TickStatus();
}

} // namespace qel
