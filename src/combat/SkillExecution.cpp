/*
 * Turns a skill record's side, target and realm codes into an execution plan, and supplies the
 * geometry and hit filtering that go with it. Plan runs Classify, then the projectile hint, and
 * derives its flags from the resulting kind, so a change in Classify reaches them all.
 */
#include "combat/SkillExecution.h"

#include "combat/CombatActor.h"
#include "gamedata/SkillInfo.h"

#include <algorithm>

namespace qel {

SkillExecKind SkillExecution::Classify(const SkillInfo* skill)
{
    if (!skill)
        return SkillExecKind::SingleTargetMelee;
    // Any skill not aimed at the enemy side ends here, whatever its target code.
    if (skill->ImpactSide != SideEnemy)
        return SkillExecKind::SelfBuff;
    switch (skill->ImpactTar) {
    case TarSelf:
        return skill->ImpactRealm != RealmSelf ? SkillExecKind::AoeSelfCentered : SkillExecKind::SelfBuff;
    case TarSpec:
        if (skill->ImpactRealm == RealmZone || skill->ImpactRealm == RealmKeepZone)
            return SkillExecKind::AoeTargetCentered;
        return skill->ImpactRealm == RealmFanwize ? SkillExecKind::AoeDirectionalLineOrCone
                                                  : SkillExecKind::SingleTargetMelee;
    case TarZone:
        return SkillExecKind::AoeTargetCentered;
    case TarSelfToSpec:
        return SkillExecKind::AoeDirectionalLineOrCone;
    default:
        return SkillExecKind::SingleTargetMelee;
    }
}

SkillExecKind SkillExecution::WithProjectileHint(SkillExecKind kind, bool hasProjectileSlot)
{
    // Areas and lines keep their kind when they shoot; Plan's projectile flags carry that instead.
    return kind == SkillExecKind::SingleTargetMelee && hasProjectileSlot ? SkillExecKind::SingleTargetProjectile : kind;
}

bool SkillExecution::NeedsFace(const SkillInfo* skill, SkillExecKind kind)
{
    if (!skill)
        return false;
    if (skill->ImpactSide == SideEnemy)
        return kind != SkillExecKind::SelfBuff;
    return kind == SkillExecKind::AoeDirectionalLineOrCone;
}

SkillExecPlan SkillExecution::Plan(const SkillInfo* skill, bool hasProjectileSlot, std::optional<bool> multiProjectile)
{
    SkillExecPlan plan;
    plan.Kind = WithProjectileHint(Classify(skill), hasProjectileSlot);
    // Lines and fans share one kind but differ here. With a projectile slot and no override, an
    // enemy skill with target 2 gets one piercing projectile and no extra hits, while target 1
    // with realm 3 gets extra hits, each with a projectile.
    const bool line = skill && skill->ImpactTar == TarSelfToSpec && skill->ImpactSide == SideEnemy;
    // An explicit false keeps extras without projectiles even if the skill shoots.
    const bool multi = multiProjectile.value_or(hasProjectileSlot);
    const bool area = plan.Kind == SkillExecKind::AoeSelfCentered || plan.Kind == SkillExecKind::AoeTargetCentered ||
                      plan.Kind == SkillExecKind::AoeDirectionalLineOrCone;
    plan.MultiHitImpact = !line && area;
    plan.MultiProjectile = multi && plan.MultiHitImpact;
    plan.PierceSingleProjectile = line && hasProjectileSlot;
    plan.SelfCenteredNoPrimaryTar = plan.Kind == SkillExecKind::AoeSelfCentered;
    plan.FaceBeforeCast = NeedsFace(skill, plan.Kind);
    return plan;
}

Vec3 SkillExecution::FlatDir(Vec3 from, Vec3 to)
{
    const Vec3 flat = Flat(to - from);
    const float lengthSquared = LengthSquared(flat);
    // Points within 0.01 of each other horizontally have no usable direction, and dividing by a
    // length near zero would spoil the rotation built from it.
    return lengthSquared <= 0.0001f ? Axis::Forward : flat / std::sqrt(lengthSquared);
}

Quat SkillExecution::YawToward(Vec3 from, Vec3 to)
{
    return LookRotation(FlatDir(from, to), Axis::Up);
}

// Keeps the list's order and drops duplicates by pointer. The result borrows the actors, so it
// must not outlive them. A max of 0 or less gives an empty list.
std::vector<const CombatActor*> SkillExecution::FilterHits(std::span<const CombatActor* const> actors,
                                                           const CombatActor* skip, int max)
{
    std::vector<const CombatActor*> hits;
    for (const CombatActor* actor : actors) {
        if (static_cast<int>(hits.size()) >= max)
            break;
        if (!actor || actor == skip || actor->Dead || std::ranges::find(hits, actor) != hits.end())
            continue;
        hits.push_back(actor);
    }
    return hits;
}

} // namespace qel
