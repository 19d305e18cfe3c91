#include "session/combat/DeathRevive.h"
#include "session/core/MapTravel.h"

#include "base/ByteReader.h"
#include "base/Log.h"
#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/MapInfo.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/combat/CombatTopics.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/StatusMessages.h"
#include "session/combat/StatusUpkeep.h"
#include "session/core/MovementSync.h"
#include "session/core/VitalsMessages.h"
#include "session/social/WarMap.h"
#include "session/world/ActorWire.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/PlayerFrame.h"
#include "ui/hud/TimedPanels.h"
#include "world/CharacterLocomotion.h"
#include "world/Ground.h"

namespace qel {
namespace {

constexpr size_t RebirthSize = 30;

} // namespace

DeathRevive::DeathRevive(SessionContext& session, CombatState& combat, MeleeLoop& melee, StatusUpkeep& status,
                         StatusMessages& statusMessages)
    : _session(session), _combat(combat), _melee(melee), _status(status), _statusMessages(statusMessages)
{
    session.Messages.On(NetConstants::GctrlReqRebirthFb, this, &DeathRevive::OnRebirthFb);
    session.Messages.On(NetConstants::GctrlPvpCdmReviveFb, this, &DeathRevive::OnRebirthFb);
    session.Messages.On(NetConstants::GctrlPvpPbgReviveFb, this, &DeathRevive::OnRebirthFb);
    session.Messages.Observe(this, &DeathRevive::OnUpdateState);
}

void DeathRevive::OnUpdateState(const UpdateStateMsg& msg)
{
    // Heard before the gauges take it: the dead state ends before the bars are drawn.
    if (_session.Dead && msg.HpNow > 0)
        ClearDeadState();
}

void DeathRevive::Die()
{
    if (_session.Dead)
        return;
    _session.Dead = true;
    _melee.StopAttack();
    PlayerState& state = _session.State;
    state.HpNow = 0;
    GameHud* hud = _combat.Hud();
    if (hud)
        hud->Player().SetHp(0, state.HpMax);
    if (CharacterAnimator* anim = _combat.PlayerAnim())
        anim->SetDead(true);
    // The blow slots stay until the revive; only their visuals go.
    _session.Combat().Lasting.ClearBlowFxMask(0, _session.Actors.MyGaeaId, 0xFF);
    if (const MapInfo* map = _combat.CurrentMap(); map && map->ResetSkillDelayOnDie) {
        _combat.SkillCool.Clear();
        _statusMessages.UpdateCooldownHud();
    }
    if (hud) {
        hud->Timed().ShowDeath(true);
        hud->AddSystem("You have fallen.");
    }
}

void DeathRevive::RequestRevive()
{
    // A war land's own revive comes first; the normal one only where none applies.
    if (_session.WarSide().TryEventRevive())
        return;
    if (LoginClient* login = _session.Login())
        login->SendAgent(PacketIO::WithHeader(NetConstants::GctrlReqRebirth, Bytes(1, 0)));
}

void DeathRevive::ClearDeadState()
{
    _session.Dead = false;
    if (GameHud* hud = _combat.Hud())
        hud->Timed().ShowDeath(false);
    if (CharacterAnimator* anim = _combat.PlayerAnim())
        anim->SetDead(false);
    _status.ClearStatus();
    if (CharacterLocomotion* move = _combat.Locomotion()) {
        move->Locked = false;
        move->SpeedScale = _combat.Status.MoveScale > 0 ? _combat.Status.MoveScale : 1;
    }
}

void DeathRevive::OnRebirthFb(ByteSpan message)
{
    if (message.size() < RebirthSize)
        return;
    const ByteReader r(message);
    const uint16_t mid = r.U16At(8);
    const uint16_t sid = r.U16At(10);
    const Vec3 position = r.V3At(12);
    PlayerState& state = _session.State;
    state.HpNow = r.U16At(24);
    state.MpNow = r.U16At(26);
    state.SpNow = r.U16At(28);
    ClearDeadState();
    _combat.ItemCoolById.Clear();
    _combat.ItemCoolByType.Clear();
    _melee.StopAttack();
    _melee.EndChase();
    _melee.SelectTarget(nullptr);
    // Onto another map: that map is entered first; one missing from the data is refused there, and the avatar
    // still stands up where the answer says.
    if (mid != _session.Map.Mid || sid != _session.Map.Sid)
        _session.Travel().EnterMap(mid, sid);
    SceneObject* avatar = _combat.Avatar();
    if (avatar) {
        // A broken position keeps the avatar where it stands rather than losing it to NaN.
        if (ActorWire::SanePos(position))
            avatar->SetPosition(Ground::Snap(position));
        else
            Log::Warning("[LIVE] revive position refused: {} {} {}", position.x, position.y, position.z);
        _session.Movement().ResetServerPos(avatar->Position());
        if (CharacterAnimator* anim = _combat.PlayerAnim())
            anim->SetDead(false);
        if (CharacterLocomotion* move = _combat.Locomotion())
            move->ResetNav();
    }
    _melee.SetAttackMode(false);
    if (GameHud* hud = _combat.Hud()) {
        hud->Player().SetHp(state.HpNow, state.HpMax);
        hud->Player().SetMp(state.MpNow, state.MpMax);
        hud->Player().SetSp(state.SpNow, state.SpMax);
    }
    if (LoginClient* login = _session.Login()) {
        login->SendAgent(PacketIO::WithHeader(NetConstants::GctrlReqLandin));
        login->SendAgent(PacketIO::WithHeader(NetConstants::GctrlReqReady));
    }
    _combat.Say("You have been revived.");
}

} // namespace qel
