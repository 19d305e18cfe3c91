/*
 * Both walk starters store a ground-snapped target in the shared CombatState, and the per-frame
 * update spends it one step at a time. Each update first clears a stale map marker and closes the
 * own shop if the player moves, then checks whether something else claims the avatar, and only
 * then arrives or steps. An empty WalkPoint means that no walk is running, so other code ends a
 * walk by resetting it. The quiet flag, the arrival text and the map flag lie beside it in
 * CombatState.
 */
#include "session/items/WalkPoint.h"

#include "base/Math.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "engine/scene/SceneObject.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/MovementSync.h"
#include "session/items/PrivateShop.h"
#include "world/CharacterLocomotion.h"
#include "world/Ground.h"
#include "world/NavQuery.h"

#include <algorithm>

namespace qel {

WalkPoint::WalkPoint(SessionContext& session) : _session(session)
{
    // A walk toward the old map's coordinates would lead nowhere on the new one.
    session.MapLeft.Connect([this] {
        CombatState& combat = _session.Get<CombatState>();
        combat.WalkPoint.reset();
        combat.WalkQuiet = false;
        combat.WalkArrival.reset();
        ClearMarker();
    });
}

bool WalkPoint::MapWalk() const
{
    return _session.Get<CombatState>().MapWalk;
}

void WalkPoint::ClearMarker()
{
    _session.Get<CombatState>().MapWalk = false;
    _session.Mark(View::MapDestination);
}

void WalkPoint::WalkToShop(const MarketSearch::SearchResult* hit)
{
    // A point that is not a number would carry the avatar and every goto with it.
    if (!hit || !_session.Actors.Avatar || !IsFinite(hit->Pos))
        return;
    if (_session.Menu)
        _session.Menu->Close();
    _session.Get<MeleeLoop>().StopAttack();
    CombatState& combat = _session.Get<CombatState>();
    combat.WalkPoint = Ground::Snap(hit->Pos);
    combat.WalkQuiet = false;
    combat.WalkArrival.reset();
    // The title is another player's words.
    _session.Say("Walking to " + RichText::Escape(hit->Shop) + "...");
}

void WalkPoint::WalkToMapPoint(float x, float z)
{
    // The map gives no height, so the avatar's own y is where the snap starts. The path is tested
    // before anything is changed, which leaves a running fight or walk untouched when the tap is
    // refused. Without a loaded mesh there is no test and the walk starts.
    const SceneObject* avatar = _session.Actors.Avatar.Get();
    if (!avatar || _session.Dead)
        return;
    const Vec3 from = avatar->Position();
    const Vec3 target = Ground::Snap({x, from.y, z});
    if (const auto mesh = NavQuery::Current;
        mesh && !NavQuery::FindPath(*mesh, from, target, NavQuery::StandardBudget)) {
        _session.Say("You can't walk there.");
        return;
    }
    MeleeLoop& melee = _session.Get<MeleeLoop>();
    melee.StopAttack();
    melee.EndChase();
    CombatState& combat = _session.Get<CombatState>();
    combat.WalkPoint = target;
    combat.WalkQuiet = true;
    // This text is said although WalkQuiet is set; in Arrive the flag only mutes the hint about
    // the seller.
    combat.WalkArrival = "You've arrived.";
    combat.MapWalk = true;
    _session.Mark(View::MapDestination);
}

// Leaves MapWalk set: the next update finds the flag without a target and removes the marker.
void WalkPoint::Arrive()
{
    CombatState& combat = _session.Get<CombatState>();
    combat.WalkPoint.reset();
    _session.Get<MeleeLoop>().EndChase();
    if (combat.WalkArrival)
        _session.Say(*combat.WalkArrival);
    else if (!combat.WalkQuiet)
        _session.Say("You've arrived -- tap the seller twice to see their shop.");
    combat.WalkQuiet = false;
    combat.WalkArrival.reset();
}

void WalkPoint::UpdateWalkPoint()
{
    CombatState& combat = _session.Get<CombatState>();
    MeleeLoop& melee = _session.Get<MeleeLoop>();
    if (combat.MapWalk && !combat.WalkPoint)
        ClearMarker();
    CharacterLocomotion* move = combat.Locomotion();
    // Stands before the return for a missing target, so moving by hand closes the shop as well.
    if (_session.State.MyShopOpen && move && move->IsMoving())
        _session.Get<PrivateShop>().CloseMyShop();
    SceneObject* avatar = combat.Avatar();
    if (!combat.WalkPoint || !avatar)
        return;
    if (_session.Dead || combat.Attacking || combat.PendingSkill) {
        melee.CancelWalkPoint();
        return;
    }
    if (move && move->IsMoving()) {
        melee.CancelWalkPoint();
        return;
    }
    CharacterAnimator* anim = combat.PlayerAnim();
    // Unlike the cancels above, this keeps WalkPoint, so the walk goes on in the first frame in
    // which none of these holds.
    if (combat.Status.Stunned || (move && move->IsStanding()) || (anim && anim->Busy())) {
        melee.EndChase();
        return;
    }
    const Vec3 goal = *combat.WalkPoint;
    const Vec3 at = avatar->Position();
    // Height is ignored: 8 by 8 units away is about 11.3 and arrives, 9 by 9 is about 12.7 and
    // walks on.
    if (glm::length(Flat(goal - at)) < ArriveRange) {
        Arrive();
        return;
    }
    float speed = move ? move->MoveSpeed * move->SpeedScale : MovementSync::RunSpeed() * combat.Status.MoveScale;
    speed = std::max(speed, MinSpeed);
    bool corner = false;
    const Vec3 waypoint = melee.ChaseWaypoint(at, goal, corner);
    Vec3 direction = Flat(waypoint - at);
    float b = glm::length(direction);
    // A waypoint under the avatar has no usable direction, and dividing by its length could give
    // NaN. The goal is at least ArriveRange away here, so its direction can be divided.
    if (b <= 0.01f) {
        direction = Flat(goal - at);
        direction /= glm::length(direction);
        b = 0.01f;
    } else {
        direction /= b;
    }
    // Capped at the waypoint so that a long frame can't overshoot a corner: speed 40 over 0.05 s
    // is 2 units, but a waypoint 1.5 away gives 1.5.
    const float step = std::min(speed * Time::Delta(), b);
    const Vec3 next = at + direction * step;
    if (move)
        move->MoveTo(next);
    else
        avatar->SetPosition(Ground::Snap(next));
    avatar->SetRotation(LookRotation(direction));
    if (anim)
        anim->MovingOverride = true;
    combat.Chasing = true;
    combat.ChaseBy = CombatState::Steer::Walk;
    const float now = Time::Game();
    // The server is sent the final goal, not the next corner, and no more often than GotoInterval.
    // Without a field link the timer isn't advanced, so the request goes out as soon as there is
    // one.
    if (now >= _nextChaseGoto && _session.Field()) {
        _session.Get<MovementSync>().SendGotoTracked(avatar->Position(), goal);
        _nextChaseGoto = now + _session.Get<MovementSync>().GotoInterval;
    }
}

} // namespace qel
