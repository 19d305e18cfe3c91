/*
 * Runs a hunt around a fixed anchor by choosing a target, a skill or a walk, and hands the choice
 * on through the shared CombatState and MeleeLoop. SetAutoHunt notes anchor, range and map and
 * tells the server; UpdateAutoHunt, called each frame, then decides at most once per ThinkSeconds.
 * A server verdict other than "on", a death or a map change ends the hunt.
 */
#include "session/combat/AutoHunt.h"

#include "base/NumberFormat.h"
#include "character/CharacterAnimator.h"
#include "combat/FoeSearch.h"
#include "combat/SkillBar.h"
#include "engine/scene/SceneObject.h"
#include "session/View.h"
#include "session/combat/AutoMessages.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/items/GroundLootTable.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr int32_t VerdictOff = 0;
constexpr int32_t VerdictOn = 2;
constexpr int32_t VerdictMapRefused = 3;

} // namespace

AutoHunt::AutoHunt(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
    session.Messages.On(this, &AutoHunt::OnAutoPilotFb<ReqAutoPilotSetFbMsg>);
    session.Messages.On(this, &AutoHunt::OnAutoPilotFb<ReqAutoPilotResetFbMsg>);
}

void AutoHunt::SetAutoHunt(bool on, float range)
{
    SceneObject* avatar = _combat.Avatar();
    if (!avatar)
        return;
    // Refused before any field changes, so a hunt already running keeps its anchor and range.
    // Switching off skips this check and works on peaceful maps too.
    if (on && _combat.MapPeace()) {
        _session.Say("You can't hunt in a peaceful zone.");
        return;
    }
    _autoRange = range;
    _autoHunt = on;
    _autoAnchor = avatar->Position();
    _autoMap = _session.Map;
    _session.Mark(View::AutoWindow);
    if (on) {
        _session.Send(ReqAutoPilotSetMsg{.Range = range});
        _session.Say(fmt::format("Auto-hunt on (range {}). Move the joystick to take over; tap AUTO to stop.",
                                 FormatFixed(range, 0)));
        return;
    }
    _session.Send(ReqAutoPilotResetMsg{});
    _melee.StopAttack();
    _session.Say("Auto-hunt off.");
}

// The message depends on _autoHunt: the answer to the player's own stop arrives with the flag
// already false and stays silent.
void AutoHunt::Verdict(const AutoPilotVerdict& msg)
{
    const int32_t result = msg.Result;
    // Results 0, 1 and 3 end the hunt, and 1 gets the same words as 0. A 2 confirms it, and a
    // value outside 0 to 3, such as 7, is ignored.
    if (result == VerdictOn || result < VerdictOff || result > VerdictMapRefused)
        return;
    if (_autoHunt)
        _session.Say(result == VerdictMapRefused ? "Auto-hunt isn't allowed on this map."
                                                 : "The server turned auto-hunt off.");
    // Cleared directly rather than through SetAutoHunt, which would send a stop request back to
    // the server.
    _autoHunt = false;
    _session.Mark(View::AutoWindow);
}

const SkillInfo* AutoHunt::AutoSkill() const
{
    return SkillBar::AutoSkill(
        _combat.BarPage(),
        {.Player = _session.State, .Worn = _session.Worn, .Cooldowns = _combat.SkillCool, .Now = CombatState::Now()});
}

void AutoHunt::UpdateAutoHunt()
{
    SceneObject* avatar = _combat.Avatar();
    if (!_autoHunt || !avatar)
        return;
    // Tested before the think timer, so death or a new map ends the hunt in the same frame. The
    // anchor is a position on the old map and means nothing on another.
    if (_session.Dead || _session.Map.Mid != _autoMap.Mid || _session.Map.Sid != _autoMap.Sid) {
        SetAutoHunt(false, _autoRange);
        return;
    }
    const float now = CombatState::Now();
    if (now < _nextAutoThink)
        return;
    // With a decision at 10.0 the next comes at 10.25 or later. The time is set before the busy
    // checks below, so a busy avatar also waits a full interval.
    _nextAutoThink = now + ThinkSeconds;

    const CharacterLocomotion* move = _combat.Locomotion();
    const CharacterAnimator* anim = _combat.PlayerAnim();
    GroundLootTable& loot = _session.Get<GroundLootTable>();
    // A sweep rests a moment after each pick-up before it walks to the next drop; a fight begun in that pause
    // would steer against the walk, and the avatar would stand between the two for good.
    if ((move && move->IsMoving()) || _combat.Status.Stunned || _combat.PendingSkill || loot.Target() ||
        loot.Sweeping() || _session.TalkTarget || (anim && anim->Busy()))
        return;

    CrowActor* monster = _combat.FightTarget.Get();
    // Distance is measured from the anchor, not the avatar, so a chase can't drag the hunt away.
    // At range 80 a current target is kept up to 100, which stops one at the edge from being
    // dropped and picked again.
    const bool keep = CombatState::Alive(monster) && CombatState::IsMob(monster) &&
                      CrowActor::HorizontalDist(monster->Object().Position(), _autoAnchor) <= _autoRange + KeepSlack;
    if (!keep) {
        // Drops nearby come first.
        if (loot.NearestLoot()) {
            loot.LootNearest(true);
            return;
        }
        const CombatState::Views views = _combat.Crows();
        monster = views.At(FoeSearch::NearestMobTo(views.Combat, _autoAnchor, _autoRange));
    }
    if (!monster) {
        WalkBackToAnchor(*avatar);
        return;
    }
    _melee.SelectTarget(monster);
    if (const SkillInfo* skill = AutoSkill()) {
        _melee.EnterBattle();
        _combat.Attacking = false;
        _combat.FightTarget = *monster;
        _combat.ResumeAttack = false;
        // The guard above returns while a skill is pending, so no second one is chosen over it.
        _combat.PendingSkill = skill;
        return;
    }
    // Skipped when this monster is already under attack, so that the attack isn't begun anew at
    // each decision.
    if (!_combat.Attacking || _combat.FightTarget != monster)
        _melee.BeginAttack(*monster);
}

void AutoHunt::WalkBackToAnchor(const SceneObject& avatar)
{
    // A chase or a walk already under way is left alone, so its destination isn't overwritten.
    if (CrowActor::HorizontalDist(avatar.Position(), _autoAnchor) <= ReturnDistance || _combat.Chasing ||
        _combat.WalkPoint)
        return;
    _combat.WalkPoint = _autoAnchor;
    _combat.WalkQuiet = true;
    _combat.WalkArrival.reset();
}

} // namespace qel
