/*
 * Reports the avatar's walking to the field server and replays each goto in a local estimate,
 * moving in a straight line at the speed sent. SyncMovement sends through SendGotoTracked, which
 * sets the goal and speed that UpdateServerPos then follows frame by frame. A correction or a
 * rebuilt avatar goes through ResetServerPos, which ends the replay at the new place.
 */
#include "session/core/MovementSync.h"

#include "base/Log.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "session/core/MovementMessages.h"
#include "session/social/Follow.h"
#include "session/social/Friends.h"
#include "session/world/ActorWire.h"
#include "world/CharacterLocomotion.h"
#include "world/Ground.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// Height is left out: from (0, 50, 0) to (3, 0, 4) is 5.
float FlatDistance(Vec3 a, Vec3 b)
{
    return std::hypot(b.x - a.x, b.z - a.z);
}

// A waiting buddy transmission survives a brief twitch of the stick.
constexpr float FriendMoveGrace = 0.3f;

} // namespace

MovementSync::MovementSync(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &MovementSync::OnPositionCorrection);
}

float MovementSync::WalkSpeed()
{
    return GameData::Rules().CharWalkVelo;
}

float MovementSync::RunSpeed()
{
    return GameData::Rules().CharRunVelo;
}

void MovementSync::SendGotoTracked(Vec3 from, Vec3 to)
{
    FieldClient* field = _session.Field();
    if (!field)
        return;
    const uint32_t state = RunFlag();
    field->SendGoto(from, to, state);
    // Only the first goto without an estimate starts it at the avatar. Later ones leave it where
    // it has got to, so a new goal turns its course without a jump.
    if (!_srvKnown) {
        _srvPos = from;
        _srvKnown = true;
    }
    _srvGoal = to;
    _srvSpeed = state == 1 ? RunSpeed() : WalkSpeed();
}

void MovementSync::ResetServerPos(std::optional<Vec3> avatar)
{
    _srvKnown = avatar.has_value();
    if (!avatar)
        return;
    // The goal moves too, or the next UpdateServerPos would walk the estimate off towards the old
    // one.
    _srvPos = _srvGoal = *avatar;
    // A path planned from where the avatar stood before leads nowhere from here.
    _session.Get<CombatState>().Chase.Reset();
    _session.Get<Follow>().ForgetPath();
}

void MovementSync::UpdateServerPos()
{
    if (!_srvKnown)
        return;
    // The scale is read each frame, so a status effect counts in the middle of a goto: speed 40 at
    // scale 0.5 over 0.05 s gives a step of 1. A negative product stands still.
    const float step = Time::Delta() * std::max(0.f, _srvSpeed * MoveScale);
    const float distance = FlatDistance(_srvPos, _srvGoal);
    // Also catches a distance of 0, which would divide by zero below. Height changes only here, on
    // arrival.
    if (distance <= step) {
        _srvPos = _srvGoal;
        return;
    }
    _srvPos.x += (_srvGoal.x - _srvPos.x) / distance * step;
    _srvPos.z += (_srvGoal.z - _srvPos.z) / distance * step;
}

void MovementSync::SyncMovement()
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar || !_session.Field())
        return;
    const CharacterLocomotion* move = avatar->Get<CharacterLocomotion>();
    const Vec3 here = avatar->Position();
    if (!move || !move->IsMoving()) {
        // A goto from a point to itself is the stop, sent once because the flag falls right after.
        if (_wasMoving)
            SendGotoTracked(ToServer(here), ToServer(here));
        _wasMoving = false;
        return;
    }
    const float now = Time::Game();
    if (Friends* friends = _session.Find<Friends>();
        friends && friends->FriendMoveWaiting() && now - friends->FriendMoveSince() > FriendMoveGrace)
        friends->CancelFriendMove("Buddy transmission cancelled because you moved.");
    if (now >= _nextGoto) {
        // At speed 50 this is 50 * 0.35 * 2 = 35 units ahead, so the goal is not yet reached when
        // the next goto is due.
        const Vec3 ahead = here + avatar->Forward() * (move->MoveSpeed * GotoInterval * 2);
        SendGotoTracked(ToServer(here), ToServer(ahead));
        _nextGoto = now + GotoInterval;
    }
    _wasMoving = true;
}

void MovementSync::OnPositionCorrection(const PositionCorrectionMsg& message)
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar)
        return;
    const Vec3 position = message.Position;
    // Snapped before the reset, so that the estimate starts from the place where the avatar really
    // stands.
    avatar->SetPosition(Ground::Snap(position));
    ResetServerPos(avatar->Position());
    if (CharacterLocomotion* move = avatar->Get<CharacterLocomotion>())
        move->ResetNav();
    _session.Notes.Write(PositionCorrectionMsg::Type, "[LIVE] server corrected our position to ({}, {}, {})",
                         position.x, position.y, position.z);
}

float MovementSync::ServerDistTo(Vec3 point, std::optional<Vec3> avatar) const
{
    if (_srvKnown)
        return FlatDistance(point, _srvPos);
    return avatar ? FlatDistance(point, *avatar) : 0;
}

} // namespace qel
