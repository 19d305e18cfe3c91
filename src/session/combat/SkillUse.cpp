/*
 * Takes a skill from the slot press to the request sent to the server. A press checks readiness,
 * settles whom the skill is for and leaves it in the shared combat state as PendingSkill with a
 * FightTarget. CastSkill reads that target back, checks the conditions that may have changed
 * since, then turns the avatar, plays clip and effects, sends the request and starts the cooldown.
 * Auto-attack is suspended at the press and taken up again at the end of the cast through
 * ResumeAttack.
 */
#include "session/combat/SkillUse.h"

#include "base/NumberFormat.h"
#include "character/CharacterAnimator.h"
#include "combat/CombatReach.h"
#include "combat/CooldownTable.h"
#include "combat/FoeSearch.h"
#include "combat/SkillExecution.h"
#include "combat/SkillExecutionController.h"
#include "combat/SkillReadiness.h"
#include "combat/WeaponRules.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatRequests.h"
#include "session/combat/CombatState.h"
#include "session/combat/MeleeLoop.h"
#include "session/combat/SkillEffects.h"
#include "session/social/Vehicle.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <algorithm>

namespace qel {
namespace {

/// The view of a live actor among the views; null for none or one that is not among them.
const CombatActor* ViewOf(const CombatState::Views& views, const CrowActor* actor)
{
    // Views.Actors and Views.Combat run in parallel, so the index found in one addresses the
    // other. The result points into the views and must not outlive them. A null actor ends the
    // loop before its first pass.
    for (size_t i = 0; actor && i < views.Actors.size(); ++i)
        if (views.Actors[i] == actor)
            return &views.Combat[i];
    return nullptr;
}

} // namespace

SkillUse::SkillUse(SessionContext& session, CombatState& combat, MeleeLoop& melee)
    : _session(session), _combat(combat), _melee(melee)
{
}

float SkillUse::SkillCooldownLeft(uint32_t skillId) const
{
    // Measured against the same clock that StartSkillCooldown passes to Start; the two must stay
    // on one clock.
    return _combat.SkillCool.Left(skillId, CombatState::Now());
}

bool SkillUse::WeaponFits(const SkillInfo& skill) const
{
    return WeaponRules::WeaponFits(skill, _session.Worn);
}

void SkillUse::OnSkillPressed(int slot)
{
    const SkillInfo* skill = _combat.SkillInSlot(slot);
    // An empty slot, a missing avatar or a dead player ends the press without a message. The code
    // below relies on this check when it dereferences the avatar.
    if (!skill || !_combat.Avatar() || _session.Dead)
        return;
    const SkillReadiness::Press press{.Player = _session.State,
                                      .Status = _combat.Status,
                                      .MapPeace = _combat.MapPeace(),
                                      .CooldownLeft = SkillCooldownLeft(skill->Id())};
    if (const auto refusal = SkillReadiness::PressRefusal(*skill, press)) {
        _session.Say(*refusal);
        return;
    }

    // Stays null for a skill that needs no enemy and cannot go to an ally, and when no party
    // target resolves. That is no refusal: the skill is still queued, with an empty FightTarget.
    CrowActor* chosen = nullptr;
    const bool enemy = SkillReadiness::NeedsEnemyTarget(skill);
    if (enemy) {
        chosen = _session.Target();
        // A selected live foe is kept whatever its distance. Otherwise the nearest foe within the
        // skill's pick range replaces the selection, and only if there is none is the press
        // refused.
        if (!CombatState::Alive(chosen) || !_combat.IsFoe(chosen)) {
            const CombatState::Views views = _combat.Crows();
            chosen = views.At(FoeSearch::NearestFoe(views.Combat, _combat.Avatar()->Position(),
                                                    CombatReach::SkillPickRange(skill, _combat.RightHand())));
        }
        if (!chosen) {
            _session.Say("No target for " + skill->Name() + ".");
            return;
        }
        _melee.SelectTarget(chosen);
    } else if (SkillReadiness::CanTargetSelfAsAlly(*skill)) {
        const CombatState::Views views = _combat.Crows();
        const CombatActor* selected = ViewOf(views, _session.Target());
        const SkillTargeting::Scene scene{.Avatar = _combat.Avatar()->Position(),
                                          .OwnId = _session.Actors.MyGaeaId,
                                          .Actors = views.Combat,
                                          .Party = _session.State.Party,
                                          .Selected = selected};
        chosen = views.At(SkillTargeting(scene).ResolvePartyTarget(selected));
        if (chosen)
            _melee.SelectTarget(chosen);
    }

    _melee.CancelWalkPoint();
    _session.Get<Vehicle>().EnsureOffVehicleForCombat();
    _melee.EnterBattle();
    // Must be worked out before the next two lines overwrite Attacking and FightTarget. Attacking
    // foe A and pressing a skill that picks A gives true; if it picks foe B, or nobody, it gives
    // false and the attack is not resumed after the cast.
    _combat.ResumeAttack = _combat.Attacking && chosen && _combat.FightTarget == chosen;
    _combat.Attacking = false;
    _combat.FightTarget = chosen;
    _combat.PendingSkill = skill;
    if (!enemy)
        if (CharacterLocomotion* move = _combat.Locomotion())
            move->SetHoldStill(true);
}

void SkillUse::CastSkill(const SkillInfo& skill)
{
    const std::string name = skill.Name();
    if (_combat.MapPeace()) {
        _session.Say("You can't use skills in a peaceful zone.");
        return;
    }
    const std::string* digest = SkillHash::For(skill.Id());
    if (!digest) {
        _session.Say(name + ": no skill data hash (skill.ssf).");
        return;
    }
    if (!WeaponFits(skill)) {
        _session.Say(name + ": needs a different weapon.");
        return;
    }
    const LearnedSkill* learned = _session.State.FindSkill(skill.Id());
    const int32_t level = learned ? learned->Level : 0;
    // Level 0 stands for a skill that is not learned. If the level has no row, the fallback allows
    // one target and one pierce, so the checks and target selection below still have a row to work
    // with.
    SkillLevel row = SkillHash::LevelFor(skill.Id(), level).value_or(SkillLevel{.PierceNum = 1, .TarNum = 1});
    if (const auto ammo = SkillReadiness::MissingAmmo(row, _session.Worn.InfoAt(WeaponRules::LSlot(_session.Worn)))) {
        _session.Say(*ammo);
        return;
    }
    if (const auto cost = SkillReadiness::SkillCostShort(row, _session.State)) {
        _session.Say(name + ": " + std::string(*cost) + ".");
        return;
    }

    SceneObject* avatar = _combat.Avatar();
    const CombatState::Views views = _combat.Crows();
    // A friendly skill whose member fell before the cast goes to the one chosen now, before the nearest.
    const SkillTargeting::Scene scene{.Avatar = avatar ? std::optional(avatar->Position()) : std::nullopt,
                                      .OwnId = _session.Actors.MyGaeaId,
                                      .Actors = views.Combat,
                                      .Party = _session.State.Party,
                                      .Selected = ViewOf(views, _session.Target())};
    const SkillTargeting targeting(scene);
    // The target stored at the press may be gone or out of the views by now; fightView is then
    // null and the selection below works without it.
    CrowActor* fight = _combat.FightTarget.Get();
    const CombatActor* fightView = ViewOf(views, fight);
    const SkillTargetPick pick = targeting.SelectSkillTargets(skill, row, fightView);
    if (!pick.Found) {
        _session.Say("No target for " + name + ".");
        return;
    }
    // Two target lists go on from here: pick.Targets is what the server is sent, while hits are
    // the local views used for facing and effects.
    const std::vector<const CombatActor*> hits = targeting.ResolveSkillHitActors(pick.Targets, fightView);
    const bool enemySide = skill.ImpactSide == SkillExecution::SideEnemy;
    // For an enemy skill the fight target comes first, then the first hit, then none. Any other
    // skill has no primary, and a self-centred plan drops it as well.
    const CombatActor* primary = enemySide ? (fightView ? fightView : hits.empty() ? nullptr : hits.front()) : nullptr;
    const SkillExecPlan plan = SkillExecution::Plan(&skill, false);
    if (plan.SelfCenteredNoPrimaryTar)
        primary = nullptr;
    if (plan.FaceBeforeCast && avatar) {
        const auto schedule = SkillExecutionController::Build(
            {.Skill = &skill,
             .Primary = primary,
             .TargetPosition = pick.Position,
             .CasterPose = SkillExecutionController::Caster{avatar->Position(), avatar->Forward()},
             .HitActors = hits});
        _melee.Face(SkillExecutionController::FaceLookPoint(schedule, hits, pick.Position));
    }
    _melee.CancelWalkPoint();

    CharacterAnimator* anim = _combat.PlayerAnim();
    // The order of the conditions matters: the clip is looked up only with an animator, a
    // non-negative AniMain and a loaded set, and PlaySkill has the last word. The length is read
    // afterwards, because it belongs to the clip just started.
    const bool clip = anim && skill.AniMain >= 0 && anim->Set && anim->Set->Count(skill.AniMain, skill.AniSub) > 0 &&
                      anim->PlaySkill(skill.AniMain, skill.AniSub, {});
    const float clipSeconds = clip ? anim->OneShotSeconds() : 0;
    if (CharacterLocomotion* move = _combat.Locomotion())
        move->StandFor(clip ? clipSeconds : NoClipStand);
    std::vector<CrowActor*> hitBodies;
    hitBodies.reserve(hits.size());
    for (const CombatActor* hit : hits)
        hitBodies.push_back(views.At(hit));
    _session.Get<SkillEffects>().PlaySkillFx(skill, views.At(primary), pick.Position, hitBodies);
    SendReqSkill(skill, *digest, pick.Position, pick.Targets);
    // Starts at once, without waiting for an answer from the server. Each refusal above returns
    // earlier, so a refused cast costs no cooldown.
    StartSkillCooldown(skill, level);
    _session.Say(name);
    if (_combat.ResumeAttack && CombatState::Alive(fight) && enemySide) {
        _combat.Attacking = true;
        // The next swing waits until the clip has run out: cast at 100 s with a 1.2 s clip, it is
        // due at 101.2 s. Without a clip a fixed pause is used.
        _combat.NextSwing = CombatState::Now() + (clip ? clipSeconds : NoClipResume);
    }
    _combat.ResumeAttack = false;
}

void SkillUse::SendReqSkill(const SkillInfo& skill, std::string_view digest, Vec3 target,
                            std::span<const SkillTarget> list)
{
    _session.Send(ReqSkillMsg{.SkillId = skill.Id(), .Digest = digest, .Aim = target, .List = list});
}

void SkillUse::StartSkillCooldown(const SkillInfo& skill, int32_t levelIndex)
{
    // The row is passed as found, possibly empty, without the one-target fallback that CastSkill
    // uses.
    const float seconds = CooldownTable::SkillSeconds({.Row = SkillHash::LevelFor(skill.Id(), levelIndex),
                                                       .LevelIndex = levelIndex,
                                                       .Grade = skill.Grade,
                                                       .CharacterLevel = _session.State.Level,
                                                       .DelayScale = _combat.Status.DelayScale()});
    _combat.SkillCool.Start(skill.Id(), seconds, CombatState::Now());
}

} // namespace qel
