/*
 * Checks the distances at which attacks and skills may be used, and the stepping of a forced move.
 * The expected reaches are written as sums so their parts stay visible.
 */
#include "combat/CombatReach.h"

#include "combat/ForcedSlide.h"
#include "combat/SkillExecution.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(CombatReach, WeaponsBodiesAndSkillRanges)
{
    const CrowInfo big{.BodyRadius = 10};
    const ItemInfo spear{.AttRange = 20};
    const ItemInfo broken{.AttRange = 0};
    // The weapon's 20, 14 for a body of radius 10, and 2 more. A range of 0 counts as 4, and a
    // missing target adds 8 for its body.
    EXPECT_EQ(CombatReach::AttackReach(&spear, &big), 20 + 14 + 2);
    EXPECT_EQ(CombatReach::AttackReach(&broken, nullptr), 4 + 8 + 2);

    SkillInfo attack{.ImpactSide = SkillExecution::SideEnemy, .TarRange = 100};
    SkillInfo heal{.ImpactSide = SkillExecution::SideOur, .TarRange = 0};
    // Against enemies the weapon's range is added: 100 + 20.
    EXPECT_EQ(CombatReach::SkillTarRange(&attack, &spear), 120);
    EXPECT_EQ(CombatReach::SkillTarRange(&heal, &spear), 1) << "friendly skills ignore the weapon; 0 becomes 1";
    EXPECT_EQ(CombatReach::SkillTarRange(nullptr, &spear), 1);
    EXPECT_EQ(CombatReach::SkillClientReach(&attack, nullptr), 106);
    EXPECT_EQ(CombatReach::SkillServerReach(&attack, nullptr, &big), 14 + 100 + 17);
    EXPECT_EQ(CombatReach::SkillPickRange(&attack, nullptr), 160);
    // Taking 90 off the range lowers the pick range by just 40, so the two do not shrink in step.
    attack.TarRange = 10;
    EXPECT_EQ(CombatReach::SkillPickRange(&attack, nullptr), 120);
}

TEST(ForcedSlide, StepsArriveAndABrokenSpeedMovesAtOnce)
{
    const ForcedSlide slide = ForcedSlide::Toward({10, 0, 0}, 20);
    EXPECT_FALSE(slide.Instant());
    const Vec3 half = slide.Advance({0, 0, 0}, 0.25f);
    EXPECT_FLOAT_EQ(half.x, 5);
    EXPECT_FALSE(slide.ArrivedAt(half, half));
    // A full second would cover 20 units with 5 left; the step stops on the destination instead of
    // passing it.
    const Vec3 end = slide.Advance(half, 1);
    EXPECT_EQ(end, slide.Destination);
    EXPECT_TRUE(slide.ArrivedAt({10, 3, 0}, end)) << "a step that ends above the spot counts";

    // NaN fails ordinary comparisons, so it needs its own check besides the one for zero.
    for (const float speed : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f})
        EXPECT_TRUE(ForcedSlide::Toward({1, 2, 3}, speed).Instant()) << speed;
}

} // namespace
} // namespace qel
