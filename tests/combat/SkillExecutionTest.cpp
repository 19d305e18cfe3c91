/*
 * Turns a skill's target, realm and side into a kind of execution, then into a plan, and finally
 * into a schedule with a primary target, extra hits and an aim point. Classification comes first
 * and the later steps build on it: it settles whether the caster turns, whether a projectile
 * pierces and whether a primary target is kept. The schedule holds pointers to the actors passed
 * in, so these must outlive it. Directions are computed on the ground plane only.
 */
#include "combat/SkillExecution.h"

#include "combat/CombatActor.h"
#include "combat/SkillExecutionController.h"
#include "gamedata/SkillInfo.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Exec = SkillExecution;
using Kind = SkillExecKind;

// Takes the side first, while the initialisers have to follow the struct's declaration order, with
// the side last.
SkillInfo Skill(int32_t side, int32_t tar, int32_t realm)
{
    return {.ImpactTar = tar, .ImpactRealm = realm, .ImpactSide = side};
}

TEST(SkillExecution, ClassifiesByTargetRealmAndSide)
{
    struct Case {
        SkillInfo Skill;
        Kind Expected;
    };
    // Our side gives a self buff here even with a zone target and realm. For enemy skills the
    // target is read together with the realm, and the unknown target 9 falls back to a single
    // melee hit.
    for (const auto& [skill, expected] : std::vector<Case>{
             {Skill(Exec::SideOur, Exec::TarZone, Exec::RealmZone), Kind::SelfBuff},
             {Skill(Exec::SideEnemy, Exec::TarSelf, Exec::RealmSelf), Kind::SelfBuff},
             {Skill(Exec::SideEnemy, Exec::TarSelf, Exec::RealmZone), Kind::AoeSelfCentered},
             {Skill(Exec::SideEnemy, Exec::TarSpec, Exec::RealmKeepZone), Kind::AoeTargetCentered},
             {Skill(Exec::SideEnemy, Exec::TarSpec, Exec::RealmFanwize), Kind::AoeDirectionalLineOrCone},
             {Skill(Exec::SideEnemy, Exec::TarSpec, Exec::RealmSelf), Kind::SingleTargetMelee},
             {Skill(Exec::SideEnemy, Exec::TarZone, Exec::RealmSelf), Kind::AoeTargetCentered},
             {Skill(Exec::SideEnemy, Exec::TarSelfToSpec, Exec::RealmSelf), Kind::AoeDirectionalLineOrCone},
             {Skill(Exec::SideEnemy, 9, Exec::RealmSelf), Kind::SingleTargetMelee},
         })
        EXPECT_EQ(Exec::Classify(&skill), expected) << skill.ImpactSide << skill.ImpactTar << skill.ImpactRealm;
    EXPECT_EQ(Exec::Classify(nullptr), Kind::SingleTargetMelee);
    EXPECT_EQ(Exec::WithProjectileHint(Kind::SingleTargetMelee, true), Kind::SingleTargetProjectile);
    // The projectile hint changes only a single melee hit; an area keeps its kind.
    EXPECT_EQ(Exec::WithProjectileHint(Kind::AoeTargetCentered, true), Kind::AoeTargetCentered);
}

TEST(SkillExecution, PlansLinesAreasAndFacing)
{
    const SkillInfo line = Skill(Exec::SideEnemy, Exec::TarSelfToSpec, Exec::RealmSelf);
    const SkillExecPlan linePlan = Exec::Plan(&line, true);
    EXPECT_FALSE(linePlan.MultiHitImpact);
    // A line sends one projectile through everybody instead of one for each target, so it has no
    // multi-hit impact.
    EXPECT_TRUE(linePlan.PierceSingleProjectile);
    EXPECT_TRUE(linePlan.FaceBeforeCast);

    const SkillInfo nova = Skill(Exec::SideEnemy, Exec::TarSelf, Exec::RealmZone);
    // The optional third argument overrides the projectile count that the kind would suggest.
    const SkillExecPlan novaPlan = Exec::Plan(&nova, true, false);
    EXPECT_TRUE(novaPlan.MultiHitImpact);
    EXPECT_FALSE(novaPlan.MultiProjectile) << "the slot's own say wins";
    EXPECT_TRUE(novaPlan.SelfCenteredNoPrimaryTar);

    const SkillInfo heal = Skill(Exec::SideOur, Exec::TarSpec, Exec::RealmSelf);
    EXPECT_FALSE(Exec::Plan(&heal, false).FaceBeforeCast);
    EXPECT_FALSE(Exec::Plan(nullptr, false).FaceBeforeCast);
    // Aimed at enemies by its side, but it lands on the caster, so there is nobody to turn to.
    const SkillInfo buff = Skill(Exec::SideEnemy, Exec::TarSelf, Exec::RealmSelf);
    EXPECT_FALSE(Exec::Plan(&buff, false).FaceBeforeCast);
}

TEST(SkillExecution, DirectionsStayFlat)
{
    // Height is dropped before the length is taken: 3 / 5 = 0.6, where keeping the 50 would make x
    // far smaller.
    const Vec3 dir = Exec::FlatDir({0, 0, 0}, {3, 50, 4});
    EXPECT_FLOAT_EQ(dir.x, 0.6f);
    EXPECT_FLOAT_EQ(dir.y, 0);
    // Both points share one ground position, so there is no direction to normalise and the forward
    // axis stands in.
    EXPECT_EQ(Exec::FlatDir({1, 0, 1}, {1, 9, 1}), Axis::Forward);
    const Vec3 turned = Exec::YawToward({0, 0, 0}, {5, 0, 0}) * Axis::Forward;
    EXPECT_NEAR(turned.x, 1, 1e-5f);
}

TEST(SkillExecutionController, SchedulesExtrasAndAim)
{
    // Sized up front, so the pointers collected in the loop stay valid.
    std::vector<CombatActor> actors(16);
    std::vector<const CombatActor*> hits;
    for (size_t i = 0; i < actors.size(); ++i) {
        actors[i].Id = static_cast<uint32_t>(i);
        actors[i].Position = {static_cast<float>(i), 0, 1};
        hits.push_back(&actors[i]);
    }
    actors[1].Dead = true;
    const SkillInfo zone = Skill(Exec::SideEnemy, Exec::TarZone, Exec::RealmSelf);
    auto schedule = SkillExecutionController::Build({.Skill = &zone, .Primary = &actors[0], .HitActors = hits});
    // Sixteen hits less the primary and the dead one leave 14, of which the first 12 are kept in
    // order.
    EXPECT_EQ(schedule.Extras.size(), 12u) << "primary and the dead left out, then capped";
    EXPECT_EQ(schedule.Extras.front(), &actors[2]);
    EXPECT_EQ(schedule.Impact, SkillExecutionController::ImpactMode::PrimaryPlusBodyHits);
    EXPECT_EQ(schedule.Aim, actors[0].Position);

    const SkillInfo nova = Skill(Exec::SideEnemy, Exec::TarSelf, Exec::RealmZone);
    schedule = SkillExecutionController::Build({.Skill = &nova,
                                                .HasProjectileSlot = true,
                                                .Primary = &actors[0],
                                                .CasterPose = SkillExecutionController::Caster{{1, 0, 0}, {0, 0, 1}},
                                                .HitActors = hits});
    EXPECT_EQ(schedule.Primary, nullptr) << "a self-centred area has no primary";
    EXPECT_EQ(schedule.Impact, SkillExecutionController::ImpactMode::MultiProjectileOnly);
    // Without a primary the aim lies 60 ahead of the caster: (1, 0, 0) + 60 * (0, 0, 1).
    EXPECT_EQ(schedule.Aim, Vec3(1, 0, 60));
    // With no primary to look at, the caster faces the actor at the head of the hit list.
    EXPECT_EQ(SkillExecutionController::FaceLookPoint(schedule, hits, {}), actors[0].Position);

    const SkillInfo strike = Skill(Exec::SideEnemy, Exec::TarSpec, Exec::RealmSelf);
    schedule = SkillExecutionController::Build({.Skill = &strike, .TargetPosition = Vec3{5, 0, 5}, .HitActors = hits});
    // A single-target strike takes no extras, however many actors were hit.
    EXPECT_TRUE(schedule.Extras.empty());
    EXPECT_EQ(schedule.Aim, Vec3(5, 0, 5));
    EXPECT_EQ(SkillExecutionController::FaceLookPoint(schedule, {}, {9, 9, 9}), Vec3(5, 0, 5));
    // An aim at the origin counts as unset, so the caller's fallback point is used.
    schedule.Aim = {};
    EXPECT_EQ(SkillExecutionController::FaceLookPoint(schedule, {}, {9, 9, 9}), Vec3(9, 9, 9));
}

} // namespace
} // namespace qel
