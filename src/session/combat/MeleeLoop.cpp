/*
 * Turns button presses into state kept in CombatState (FightTarget, Attacking, PendingSkill,
 * Chasing) and works it off one step at a time in UpdateCombat. The tick goes down a fixed ladder:
 * dead or stunned, moving, talking, busy in a clip, casting, swinging; early returns keep a lower
 * rung from acting in the same tick. Talking, casting and swinging share Approach, which returns
 * false while it still steers or waits and true once the caller may act. Approach sets Chasing,
 * and EndChase clears it and tells the server to stop.
 */
#include "session/combat/MeleeLoop.h"
#include "session/core/OwnAvatar.h"
#include "session/social/PlayerMenu.h"

#include "base/Log.h"
#include "base/Time.h"
#include "character/CharacterAnimator.h"
#include "character/WeaponMount.h"
#include "combat/ChaseRules.h"
#include "combat/CombatReach.h"
#include "combat/FoeSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatRequests.h"
#include "session/combat/CombatState.h"
#include "session/combat/SkillUse.h"
#include "session/core/MovementSync.h"
#include "session/core/Stance.h"
#include "session/items/NpcDialogue.h"
#include "session/social/PlayerMenu.h"
#include "session/social/Vehicle.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/Ground.h"
#include "world/NavQuery.h"

#include <algorithm>
#include <cmath>

namespace qel {
MeleeLoop::MeleeLoop(SessionContext& session, CombatState& combat) : _session(session), _combat(combat) {}

void MeleeLoop::OnAttackPressed()
{
    if (!_combat.Avatar() || _session.Dead)
        return;
    CrowActor* selected = _session.Target();
    // Talking comes before the peace check, so the button still works on an NPC in a peaceful
    // zone.
    if (selected && selected->Info && selected->Info->Kind == CrowKind::Npc) {
        TalkTo(*selected);
        return;
    }
    if (_combat.MapPeace()) {
        _session.Say("You can't fight in a peaceful zone.");
        return;
    }
    CrowActor* target = selected;
    // A selection that is dead or no foe is passed over for the nearest foe within
    // AttackAutoPickRange, which then becomes the selection too.
    if (!CombatState::Alive(target) || !_combat.IsFoe(target)) {
        const CombatState::Views views = _combat.Crows();
        target = views.At(
            FoeSearch::NearestFoe(views.Combat, _combat.Avatar()->Position(), CombatReach::AttackAutoPickRange));
        if (!target) {
            _session.Say(_combat.PkOn ? "No target nearby." : "No monster nearby.");
            return;
        }
        SelectTarget(target);
    }
    BeginAttack(*target);
}

void MeleeLoop::BeginAttack(CrowActor& target)
{
    // The walk ends first, while Chasing still belongs to it; otherwise the walk and the fight
    // would both steer the avatar.
    CancelWalkPoint();
    _session.Get<Vehicle>().EnsureOffVehicleForCombat();
    _combat.FightTarget = target;
    _combat.Attacking = true;
    // A pending skill ranks above swings in UpdateCombat, so a leftover one would be cast before
    // the first swing.
    _combat.PendingSkill = nullptr;
    EnterBattle();
    // Pressing attack again can't shorten the wait between swings. At time 10, a NextSwing of 10.8
    // stays, while 9.2 becomes 10.
    _combat.NextSwing = std::max(_combat.NextSwing, CombatState::Now());
}

void MeleeLoop::TakeStanceOnFoot()
{
    if (CharacterAnimator* anim = _combat.PlayerAnim()) {
        const ItemInfo* right = _combat.RightHand();
        const ItemInfo* left = _session.Get<OwnAvatar>().WornItemInfo(_session.Get<OwnAvatar>().ActiveLeftSlot());
        anim->BoardRiding = false;
        anim->WeaponSub = CharacterAnimator::CheckAniSub(right, left);
        anim->AttackSub = CharacterAnimator::CheckAttackAniSub(right, left);
    }
    if (SceneObject* avatar = _combat.Avatar())
        WeaponMount::SetAttackMode(*avatar, !_combat.MapPeace() && _session.AttackMode);
}

void MeleeLoop::StopAttack()
{
    // Tested before the flags are cleared, so the server gets a cancel only when an attack or a
    // chase was running. FightTarget is kept.
    if (_combat.Attacking || _combat.Chasing) {
        _session.Send(AttackCancelMsg{});
    }
    _combat.Attacking = false;
    _combat.PendingSkill = nullptr;
    EndChase();
}

void MeleeLoop::EndChase()
{
    // Callers may call this every frame: without a chase it sends nothing.
    if (!_combat.Chasing)
        return;
    _combat.Chasing = false;
    _combat.ChaseBy = CombatState::Steer::Fight;
    if (CharacterAnimator* anim = _combat.PlayerAnim())
        anim->MovingOverride.reset();
    // A goto to where the avatar stands makes the server stop the character there.
    if (SceneObject* avatar = _combat.Avatar(); avatar && _session.Field())
        _session.Get<MovementSync>().SendGotoTracked(avatar->Position(), avatar->Position());
}

void MeleeLoop::CancelWalkPoint()
{
    // A chase steered by the fight has neither of these set and goes on untouched.
    if (!_combat.WalkPoint && !_combat.MapWalk)
        return;
    _combat.WalkPoint.reset();
    _combat.WalkQuiet = false;
    _combat.WalkArrival.reset();
    if (_combat.MapWalk) {
        _combat.MapWalk = false;
        _session.Mark(View::MapDestination);
    }
    EndChase();
}

void MeleeLoop::EnterBattle()
{
    // The local stance and the stance last told to the server are checked apart: with AttackMode
    // already on, the server may still hold the character at peace.
    if (!_session.AttackMode)
        SetAttackMode(true);
    if (_combat.ServerPeace)
        SendActState(false);
}

void MeleeLoop::SetAttackMode(bool on)
{
    _session.AttackMode = on;
    _session.Get<Stance>().ApplyPeace();
    // Only the change to peace is sent from here; the change to battle is sent by EnterBattle.
    if (!on && !_combat.ServerPeace && _session.Login())
        SendActState(true);
}

void MeleeLoop::SendActState(bool peace)
{
    // Stance and run switch share one word, so each send must carry both: running in battle is 1,
    // walking at peace 4, running at peace 5.
    uint32_t bits = peace ? EmActPeaceMode : 0;
    // The run switch: the movement runs unless the player chose to walk.
    if (_session.Get<MovementSync>().RunFlag() != 0)
        bits |= EmActRun;
    _session.Send(ActStateMsg{.Bits = bits});
    _combat.ServerPeace = peace;
}

void MeleeLoop::SendAttack(const CrowActor& target, int aniSel)
{
    _session.Send(AttackMsg{.Kind = static_cast<uint32_t>(CrowTypeOf(target.Info ? &*target.Info : nullptr)),
                            .TargetId = target.GlobId,
                            .AniSel = aniSel});
}

void MeleeLoop::SelectTarget(CrowActor* actor)
{
    _session.SelectTarget(actor);
}

void MeleeLoop::TalkTo(CrowActor& actor)
{
    // The attack stops before the talk begins. The dialogue itself opens later, in UpdateTalk,
    // once the avatar has walked into reach.
    StopAttack();
    _session.TalkTarget = actor;
}

void MeleeLoop::Face(Vec3 point)
{
    SceneObject* avatar = _combat.Avatar();
    if (!avatar)
        return;
    Vec3 to = point - avatar->Position();
    to.y = 0;
    // The height is left out so the avatar stays upright. Within 0.1 units (0.01 squared) there is
    // no usable direction, and the old rotation stays.
    if (to.x * to.x + to.z * to.z <= 0.01f)
        return;
    avatar->SetRotation(LookRotation(to));
}

void MeleeLoop::SwingAnswered(const CrowActor* actor)
{
    if (actor)
        _combat.Swings.Answered(actor->GlobId);
}

void MeleeLoop::UpdateCombat()
{
    SceneObject* avatar = _combat.Avatar();
    if (!avatar)
        return;
    CharacterLocomotion* move = _combat.Locomotion();
    CharacterAnimator* anim = _combat.PlayerAnim();
    if (move && !_combat.PendingSkill)
        move->SetHoldStill(false);
    // Steering stops, but Attacking and FightTarget are left alone, so the fight resumes when the
    // stun ends.
    if (_session.Dead || _combat.Status.Stunned) {
        EndChase();
        return;
    }
    const bool moving = move && move->IsMoving();
    if (moving && anim && anim->Attacking())
        anim->CancelOneShot();
    // Movement wins over a fight: the attack and the pending skill are both dropped rather than
    // resumed afterwards.
    if (moving && (_combat.Attacking || _combat.PendingSkill)) {
        StopAttack();
        return;
    }
    if (moving && _session.TalkTarget) {
        _session.TalkTarget = nullptr;
        EndChase();
        return;
    }
    if (_session.TalkTarget) {
        UpdateTalk();
        return;
    }
    // A waiting skill need not sit out the whole swing. Once the strike has passed, the rest of
    // the clip is cut, so the busy check below can let the cast through in this same tick.
    if (anim && anim->Busy() && _combat.PendingSkill && anim->Attacking() && anim->AttackPastStrike())
        anim->CancelOneShot();
    CrowActor* fight = _combat.FightTarget.Get();
    // No step is taken during a clip; the avatar only keeps turning with its target.
    if (anim && anim->Busy()) {
        EndFightChase();
        if (CombatState::Alive(fight))
            Face(fight->Object().Position());
        return;
    }
    if (const SkillInfo* pending = _combat.PendingSkill) {
        // Without a living target there is nothing to walk to, and the skill is cast from where
        // the avatar stands.
        if (CombatState::Alive(fight)) {
            const ItemInfo* right = _combat.RightHand();
            if (!Approach(*fight, CombatReach::SkillClientReach(pending, right),
                          CombatReach::SkillServerReach(pending, right, fight->Info ? &*fight->Info : nullptr)))
                return;
        }
        // Cleared before the cast, so a skill that the cast itself leaves pending would not be
        // wiped.
        _combat.PendingSkill = nullptr;
        if (_skills)
            _skills->CastSkill(*pending);
        return;
    }
    if (_combat.Attacking) {
        if (CombatState::Alive(fight) && _combat.IsFoe(fight)) {
            const float reach = CombatReach::AttackReach(_combat.RightHand(), fight->Info ? &*fight->Info : nullptr);
            if (!Approach(*fight, reach, reach + CombatReach::ServerAttackSlack))
                return;
            Face(fight->Object().Position());
            const float now = CombatState::Now();
            if (!anim || anim->Busy() || now < _combat.NextSwing)
                return;
            // Must come before the swing: on true the target has been removed and may not be used
            // again.
            if (GhostCheck(*fight))
                return;
            // The clip starts before the request, because the request carries the animator's
            // LastAttackSelect. If no clip plays, the delay is worked out without a clip length.
            const bool clip = anim->PlayAttack({});
            SendAttack(*fight, anim->LastAttackSelect);
            _combat.NextSwing = now + SwingWatch::NextSwingDelay(
                                          clip && anim->Busy() ? std::optional(anim->OneShotSeconds()) : std::nullopt);
            return;
        }
        // The target died or stopped being a foe. The attack ends here without a cancel message,
        // and the chase ends below.
        _combat.Attacking = false;
    }
    EndFightChase();
}

void MeleeLoop::EndFightChase()
{
    // A walk to a point or to a drop steers on its own and stops itself; ending it here would send a stop every
    // frame.
    if (_combat.ChaseBy == CombatState::Steer::Fight)
        EndChase();
}

void MeleeLoop::UpdateTalk()
{
    CrowActor* talk = _session.TalkTarget.Get();
    CharacterLocomotion* move = _combat.Locomotion();
    if (!talk || (move && move->IsMoving())) {
        _session.TalkTarget = nullptr;
        EndChase();
        return;
    }
    if (!Approach(*talk, TalkReach, ChaseRules::TalkServerReach))
        return;
    // Cleared before anything opens, so the menu or dialogue opens once and not again on the next
    // tick.
    _session.TalkTarget = nullptr;
    Face(talk->Object().Position());
    if (talk->Info && talk->Info->Kind == CrowKind::Pc)
        _session.Get<PlayerMenu>().OpenPlayerMenu(talk);
    else
        _session.Get<NpcDialogue>().OpenTalk(*talk);
}

bool MeleeLoop::Approach(CrowActor& target, float reach, float serverReach)
{
    SceneObject* avatar = _combat.Avatar();
    if (!avatar)
        return false;
    const float now = CombatState::Now();
    const Vec3 from = avatar->Position();
    const Vec3 to = target.Object().Position();
    const float d = CrowActor::HorizontalDist(from, to);
    reach = ChaseRules::EffectiveReach(reach, _combat.TightenReach);
    const ChaseRules::Arrival arrival{.Distance = d,
                                      .Reach = reach,
                                      .Tighten = false,
                                      .SameTarget = _combat.ArrivedTarget == &target,
                                      .SinceArrival = now - _combat.ArrivedAt};
    if (ChaseRules::InReach(arrival)) {
        // Only the end of a chase records an arrival, so ArrivedAt keeps the moment of arriving
        // instead of moving on with each frame in reach.
        if (_combat.Chasing) {
            EndChase();
            _combat.ArrivedTarget = target;
            _combat.ArrivedAt = now;
        }
        // The client may have arrived while the server's position still trails. Acting now could
        // be out of reach there, so the goto is repeated and the caller waits.
        if (_session.Get<MovementSync>().ServerDistTo(to, from) <= serverReach)
            return true;
        SendChaseGoto(from, to, reach);
        return false;
    }

    CharacterLocomotion* move = _combat.Locomotion();
    const float speed =
        ChaseRules::ChaseSpeed(move ? move->MoveSpeed : MovementSync::RunSpeed(), _combat.Status.MoveScale);
    const Vec3 aim = ChaseRules::LeadAim(to, target.Velocity(), d, speed);
    bool corner = false;
    const Vec3 waypoint = ChaseWaypoint(from, aim, corner);
    Vec3 dir{waypoint.x - from.x, 0, waypoint.z - from.z};
    float length = std::hypot(dir.x, dir.z);
    // The waypoint lies under the avatar, so its direction can't be normalized. The line to the
    // target is used instead, with the divisor kept at 0.01 or more.
    if (length <= 0.01f) {
        const float flat = std::max(d, 0.01f);
        dir = {(to.x - from.x) / flat, 0, (to.z - from.z) / flat};
    } else {
        dir = dir / length;
    }
    // On a straight way the walk stops half a reach short: an aim 50 away with reach 20 leaves 40
    // to go. A corner is walked in full, since stopping short of it could leave the wall in the
    // way.
    if (!corner)
        length = std::max(0.f, length - reach * 0.5f);
    float step = std::min(speed * Time::Delta(), length);
    // An aim led close to the avatar can leave no length while the target is still out of reach: 8
    // away with reach 20 gives 0. The step is then bounded by the target's distance, so the chase
    // doesn't stall.
    if (step <= 0)
        step = std::min(speed * Time::Delta(), d);
    const Vec3 next{from.x + dir.x * step, from.y, from.z + dir.z * step};
    if (move)
        move->MoveTo(next);
    else
        avatar->SetPosition(Ground::Snap(next));
    if (dir.x * dir.x + dir.z * dir.z > 0)
        avatar->SetRotation(LookRotation(dir));
    if (CharacterAnimator* anim = _combat.PlayerAnim())
        anim->MovingOverride = true;
    _combat.Chasing = true;
    _combat.ChaseBy = CombatState::Steer::Fight;
    SendChaseGoto(avatar->Position(), aim, reach);
    return false;
}

void MeleeLoop::SendChaseGoto(Vec3 from, Vec3 aim, float reach)
{
    const float now = CombatState::Now();
    // One timer limits the gotos from both branches of Approach to one per GotoInterval, although
    // Approach runs every frame.
    if (now < _combat.NextChaseGoto || !_session.Field())
        return;
    _session.Get<MovementSync>().SendGotoTracked(from, ChaseRules::PullBack(from, aim, reach));
    _combat.NextChaseGoto = now + ChaseRules::GotoInterval;
}

Vec3 MeleeLoop::ChaseWaypoint(Vec3 from, Vec3 aim, bool& corner)
{
    const auto mesh = NavQuery::Current;
    // Without a mesh the way counts as clear and the chase heads straight for the aim.
    const bool straight = !mesh || NavQuery::CanWalk(*mesh, from, aim);
    const ChasePath::Step step = _combat.Chase.Next(from, aim, straight, CombatState::Now(), [&mesh](Vec3 a, Vec3 b) {
        return NavQuery::FindPath(*mesh, a, b, NavQuery::StandardBudget);
    });
    corner = step.Routed;
    return step.Point;
}

bool MeleeLoop::GhostCheck(CrowActor& target)
{
    const float now = CombatState::Now();
    // A clear needs many swings at this same target, so the count before this one is its own.
    const int swings = _combat.Swings.Unanswered() + 1;
    switch (_combat.Swings.Swing(target.GlobId, CombatState::IsMob(&target), now)) {
    case SwingWatch::Verdict::Keep:
        return false;
    case SwingWatch::Verdict::ForgetArrival:
        // The target is kept, but its arrival is forgotten and the goto timer opened, so the next
        // approach can send a position at once.
        _combat.ArrivedTarget = nullptr;
        _combat.ArrivedAt = 0;
        _combat.NextChaseGoto = 0;
        return false;
    case SwingWatch::Verdict::Clear:
        break;
    }
    // Everything that reads the target, and every reference to it held here, is dealt with before
    // RemoveCrow; after that call it isn't touched.
    Log::Warning("[LIVE] ghost mob cleared: {} id={} ({} swings, no reply)", target.Info ? target.Info->Name() : "",
                 target.GlobId, swings);
    _combat.Swings.Reset();
    _combat.Attacking = false;
    _combat.FightTarget = nullptr;
    if (_session.Target() == &target)
        SelectTarget(nullptr);
    EndChase();
    _session.Actors.RemoveCrow(target.GlobId, true);
    _session.Say("That monster wasn't really there -- cleared.");
    return true;
}

} // namespace qel
