/*
 * Steers the own avatar after a chosen player, one step per frame. Each update first checks the
 * reasons to give up, then decides between standing and chasing by distance, and finally moves the
 * avatar and reports the walk at intervals. The chasing flag links the frames: it selects the
 * distance that applies and tells the end of a chase whether the server must hear of a stop.
 */
#include "session/social/Follow.h"

#include "base/RichText.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "combat/ChaseRules.h"
#include "engine/input/MoveInput.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/CrowInfo.h"
#include "session/SessionContext.h"
#include "session/core/MovementSync.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"
#include "world/NavQuery.h"

#include <cmath>

namespace qel {
namespace {

float FlatDistance(Vec3 a, Vec3 b)
{
    return std::hypot(b.x - a.x, b.z - a.z);
}

/// Turns `avatar` to look along the flat direction.
void Face(SceneObject& avatar, Vec3 direction)
{
    // Dropping the height keeps the avatar from tilting. A direction no longer than 0.01 leaves
    // the rotation alone, since a zero vector cannot be normalized.
    direction.y = 0;
    if (glm::dot(direction, direction) > 0.01f * 0.01f)
        avatar.SetRotation(LookRotation(glm::normalize(direction)));
}

} // namespace

Follow::Follow(SessionContext& session) : _session(session) {}

void Follow::FollowPlayer(CrowActor* pc)
{
    // A refused target leaves a follow already under way untouched.
    if (!pc || !pc->Info || pc->Info->Kind != CrowKind::Pc) {
        _session.Say("Tap a player first.");
        return;
    }
    _target = pc;
    _following = true;
    // The new target is judged by the start distance, even if the previous one was being chased.
    _chasing = false;
    _session.Say("Following " + RichText::Escape(pc->Info->Name()) + ". Move to stop.");
}

void Follow::Drop(bool tell)
{
    _target = {};
    _following = false;
    EndFollowMove();
    if (tell)
        _session.Say("Stopped following.");
}

void Follow::UpdateFollow()
{
    if (!_following) {
        if (_chasing)
            EndFollowMove();
        return;
    }
    CrowActor* target = _target.Get();
    if (!target || target->Dead || !target->Object().IsActive()) {
        Drop(true);
        return;
    }
    // A fallen player follows nobody.
    if (_session.IsWorldReady && _session.State.HpNow <= 0) {
        Drop(true);
        return;
    }
    SceneObject* avatar = _session.Actors.Avatar.Get();
    CharacterLocomotion* locomotion = avatar ? avatar->Get<CharacterLocomotion>() : nullptr;
    if (locomotion) {
        if (const auto* stick = dynamic_cast<const MoveInput*>(locomotion->Joystick.Get())) {
            const Vec2 push = stick->MoveDirection();
            // Compares the squared length, so the stick must be pushed beyond 0.2: (0.1, 0.1)
            // gives 0.02 and is ignored, (0.3, 0) gives 0.09 and ends the follow without a
            // message.
            if (glm::dot(push, push) > 0.04f) {
                Drop(false);
                return;
            }
        }
    }
    if (!avatar)
        return;
    const Vec3 me = avatar->Position();
    const Vec3 them = target->Object().Position();
    const float dist = FlatDistance(me, them);
    // Two distances keep the avatar from flickering between standing and running: at 45 units a
    // standing avatar only turns, while a chasing one runs on until 36.
    if (!_chasing && dist <= StartDistance) {
        Face(*avatar, them - me);
        return;
    }
    if (_chasing && dist <= StopDistance) {
        EndFollowMove();
        return;
    }
    // A stunned or otherwise locked avatar stays where it is, but keeps its target.
    if (locomotion && locomotion->Locked)
        return;
    _chasing = true;
    const float speed = ChaseRules::ChaseSpeed(locomotion ? locomotion->MoveSpeed : MovementSync::RunSpeed(),
                                               _session.Get<MovementSync>().MoveScale);
    const Vec3 aim = ChaseRules::LeadAim(them, target->Velocity(), dist, speed);
    const auto mesh = NavQuery::Current;
    // Without a mesh the way counts as clear. The search callback dereferences the mesh, so it may
    // run only when the way is not straight.
    const bool straight = !mesh || NavQuery::CanWalk(*mesh, me, aim);
    const ChasePath::Step next = _chasePath.Next(me, aim, straight, Time::Game(), [&mesh](Vec3 a, Vec3 b) {
        return NavQuery::FindPath(*mesh, a, b, NavQuery::StandardBudget);
    });
    const float d = FlatDistance(me, next.Point);
    // The next point can lie almost underfoot; the direction then points at the target, which
    // avoids dividing by nearly 0.
    Vec3 direction = d > 0.01f ? Vec3(next.Point.x - me.x, 0, next.Point.z - me.z) / d
                               : Vec3(them.x - me.x, 0, them.z - me.z) / std::max(dist, 0.01f);
    const float frame = speed * Time::Delta();
    // A corner of a route is walked to fully, but the final aim is approached only to 18 units:
    // with 20 left and a frame step of 3, the step is 2.
    float step = std::min(frame, next.Routed ? d : std::max(d - KeepBack, 0.f));
    // The aim can be nearer than 18 units while the target is still beyond the stop distance. A
    // step of 0 would stall the chase there, so it moves on by the frame's length.
    if (step <= 0)
        step = std::min(frame, dist);
    const Vec3 to = me + direction * step;
    if (locomotion)
        locomotion->MoveTo(to);
    else
        avatar->SetPosition(Ground::Snap(to));
    Face(*avatar, direction);
    SetMoving(true);

    const float now = Time::Game();
    // Without a field link the timer is not advanced, so the first frame with a link reports at
    // once.
    if (now >= _nextGoto && _session.Field()) {
        const Vec3 back = Vec3(me.x - aim.x, 0, me.z - aim.z);
        const float backLength = std::hypot(back.x, back.z);
        // The reported goal lies up to 18 units short of the aim, on the avatar's side: from x 0
        // to an aim at x 100 it is x 82. It follows the aim, not the next corner.
        const Vec3 goal = backLength <= 0.1f ? aim : aim + back / backLength * std::min(KeepBack, backLength);
        _session.Get<MovementSync>().SendGotoTracked(avatar->Position(), goal);
        _nextGoto = now + _session.Get<MovementSync>().GotoInterval;
    }
}

void Follow::EndFollowMove()
{
    // Reading and clearing in one step means that a stop is reported once; a second call sends
    // nothing.
    const bool wasChasing = std::exchange(_chasing, false);
    _chasePath.Reset();
    SetMoving(false);
    SceneObject* avatar = _session.Actors.Avatar.Get();
    // The same point as start and goal tells the server that the avatar stands.
    if (wasChasing && avatar && _session.Field())
        _session.Get<MovementSync>().SendGotoTracked(avatar->Position(), avatar->Position());
}

void Follow::SetMoving(bool moving) const
{
    SceneObject* avatar = _session.Actors.Avatar.Get();
    CharacterAnimator* animator = avatar ? avatar->Get<CharacterAnimator>() : nullptr;
    if (!animator)
        return;
    // Standing removes the override rather than setting it to false, which hands the choice back
    // to the animator.
    if (moving)
        animator->MovingOverride = true;
    else if (animator->MovingOverride)
        animator->MovingOverride.reset();
}

} // namespace qel
