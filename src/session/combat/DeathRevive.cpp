#include "session/combat/DeathRevive.h"

#include "base/Log.h"
#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/MapInfo.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/DeathReviveMessages.h"
#include "session/combat/LastingEffects.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/StatusMessages.h"
#include "session/combat/StatusUpkeep.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MapTravel.h"
#include "session/core/MovementSync.h"
#include "session/core/VitalsMessages.h"
#include "session/social/WarMap.h"
#include "session/world/ActorWire.h"
#include "world/CharacterLocomotion.h"
#include "world/Ground.h"

namespace qel {

DeathRevive::DeathRevive(SessionContext& session, CombatState& combat, MeleeLoop& melee, StatusUpkeep& status,
                         StatusMessages& statusMessages)
    : _session(session), _combat(combat), _melee(melee), _status(status), _statusMessages(statusMessages)
{
    session.Messages.On(this, &DeathRevive::OnRebirthFb<ReqRebirthFbMsg>);
    session.Messages.On(this, &DeathRevive::OnRebirthFb<PvpCdmReviveFbMsg>);
    session.Messages.On(this, &DeathRevive::OnRebirthFb<PvpPbgReviveFbMsg>);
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
    _session.State.HpNow = 0;
    _session.Mark(View::Bars);
    if (CharacterAnimator* anim = _combat.PlayerAnim())
        anim->SetDead(true);
    // The blow slots stay until the revive; only their visuals go.
    _session.Get<LastingEffects>().ClearBlowFxMask(0, _session.Actors.MyGaeaId, 0xFF);
    if (const MapInfo* map = _combat.CurrentMap(); map && map->ResetSkillDelayOnDie) {
        _combat.SkillCool.Clear();
        _statusMessages.UpdateCooldownHud();
    }
    _session.Mark(View::Death);
    _session.Say("You have fallen.");
}

void DeathRevive::RequestRevive()
{
    // A war land's own revive comes first; the normal one only where none applies.
    if (_session.Get<WarMap>().TryEventRevive())
        return;
    _session.Send(ReqRebirthMsg{});
}

void DeathRevive::ClearDeadState()
{
    _session.Dead = false;
    _session.Mark(View::Death);
    if (CharacterAnimator* anim = _combat.PlayerAnim())
        anim->SetDead(false);
    _status.ClearStatus();
    if (CharacterLocomotion* move = _combat.Locomotion()) {
        move->Locked = false;
        move->SpeedScale = _combat.Status.MoveScale > 0 ? _combat.Status.MoveScale : 1;
    }
}

void DeathRevive::Revive(const RebirthAnswer& msg)
{
    _combat.SetGauges(msg.Hp, msg.Mp, msg.Sp);
    ClearDeadState();
    _combat.ItemCoolById.Clear();
    _combat.ItemCoolByType.Clear();
    _melee.StopAttack();
    _melee.EndChase();
    _melee.SelectTarget(nullptr);
    // Onto another map: that map is entered first; one missing from the data is refused there, and the avatar
    // still stands up where the answer says.
    if (msg.Mid != _session.Map.Mid || msg.Sid != _session.Map.Sid) {
        const bool sane = ActorWire::SanePos(msg.Position);
        _session.Get<MapTravel>().EnterMap(msg.Mid, msg.Sid, sane ? std::optional(msg.Position) : std::nullopt);
        if (sane)
            _session.Get<CharacterJoin>().SetSpawn(msg.Position);
    }
    if (SceneObject* avatar = _combat.Avatar()) {
        // A broken position keeps the avatar where it stands rather than losing it to NaN.
        if (ActorWire::SanePos(msg.Position))
            avatar->SetPosition(Ground::Snap(msg.Position));
        else
            Log::Warning("[LIVE] revive position refused: {} {} {}", msg.Position.x, msg.Position.y, msg.Position.z);
        _session.Get<MovementSync>().ResetServerPos(avatar->Position());
        if (CharacterAnimator* anim = _combat.PlayerAnim())
            anim->SetDead(false);
        if (CharacterLocomotion* move = _combat.Locomotion())
            move->ResetNav();
    }
    _melee.SetAttackMode(false);
    _session.Mark(View::Bars);
    _session.Send(ReviveLandinMsg{});
    _session.Send(ReviveReadyMsg{});
    _session.Get<MapTravel>().AfterLandReady();
    _session.Say("You have been revived.");
}

} // namespace qel
