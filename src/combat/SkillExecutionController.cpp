/*
 * Combines a skill's plan with the actors and positions of one use. Build fixes the primary first,
 * because both the aim and the filtering of extras depend on it; FaceLookPoint then reads the
 * finished schedule.
 */
#include "combat/SkillExecutionController.h"

#include "combat/CombatActor.h"
#include "gamedata/SkillInfo.h"

namespace qel {

SkillExecutionController::Schedule SkillExecutionController::Build(const Request& request)
{
    Schedule schedule;
    const bool shoots =
        request.HasProjectileSlot || (request.Skill && request.Skill->Apply == SkillExecution::ApplyPhyLong);
    schedule.Plan = SkillExecution::Plan(request.Skill, shoots, request.MultiProjectileSlot);
    // With the primary dropped, the requested target is no longer skipped below and may appear
    // among the extras.
    schedule.Primary = schedule.Plan.SelfCenteredNoPrimaryTar ? nullptr : request.Primary;
    // A caster at (10, 0, 0) facing (0, 0, 1) with no target aims at (10, 0, 60). With no pose
    // either, the aim stays zero.
    if (request.TargetPosition)
        schedule.Aim = *request.TargetPosition;
    else if (schedule.Primary)
        schedule.Aim = schedule.Primary->Position;
    else if (request.CasterPose)
        schedule.Aim = request.CasterPose->Position + request.CasterPose->Forward * BlindAimDistance;

    if (!schedule.Plan.MultiHitImpact)
        return schedule;
    schedule.Extras = SkillExecution::FilterHits(request.HitActors, schedule.Primary, SkillExecution::MaxMultiHitFx);
    // PrimaryOnly can also come with a null Primary, when a self-centred area hits nobody.
    if (schedule.Extras.empty())
        schedule.Impact = ImpactMode::PrimaryOnly;
    else if (schedule.Plan.SelfCenteredNoPrimaryTar && schedule.Plan.MultiProjectile)
        schedule.Impact = ImpactMode::MultiProjectileOnly;
    else if (schedule.Plan.MultiProjectile)
        schedule.Impact = ImpactMode::PrimaryPlusMultiProjectile;
    else
        schedule.Impact = ImpactMode::PrimaryPlusBodyHits;
    return schedule;
}

Vec3 SkillExecutionController::FaceLookPoint(const Schedule& schedule, std::span<const CombatActor* const> hitActors,
                                             Vec3 fallback)
{
    if (schedule.Primary)
        return schedule.Primary->Position;
    for (const CombatActor* actor : hitActors)
        if (actor && !actor->Dead)
            return actor->Position;
    // An aim within 0.1 of the origin counts as unset.
    return LengthSquared(schedule.Aim) > 0.01f ? schedule.Aim : fallback;
}

} // namespace qel
