/*
 * Pins down how a skill's delay is computed and how a table of running delays, keyed by skill id,
 * starts, stretches and ends them. The current time is passed in as an argument, so the cases move
 * a hand-written clock instead of waiting. Calls on one table build on each other, so reordering
 * them changes the expected numbers.
 */
#include "combat/CooldownTable.h"

#include "gamedata/SkillHash.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(CooldownTable, SkillSecondsAddTheGradeStepsAndScale)
{
    EXPECT_EQ(CooldownTable::SkillSeconds({.Row = SkillLevel{}, .LevelIndex = 0, .Grade = 10, .CharacterLevel = 20}),
              0);
    // The grade step is 4 * 10 / 20 = 2, and the default row adds no delay of its own.
    EXPECT_FLOAT_EQ(CooldownTable::SkillSeconds({.LevelIndex = 4, .Grade = 10, .CharacterLevel = 20}), 2);
    EXPECT_FLOAT_EQ(
        CooldownTable::SkillSeconds(
            {.Row = SkillLevel{.Delay = 3}, .LevelIndex = 4, .Grade = 10, .CharacterLevel = 0, .DelayScale = 0.5f}),
        (3 + 40) * 0.5f)
        << "a character level below 1 divides by 1";
}

TEST(CooldownTable, StartsScalesAndCounts)
{
    CooldownTable table;
    table.Start(7, 4, 10);
    EXPECT_FLOAT_EQ(table.Left(7, 11), 3);
    EXPECT_FLOAT_EQ(table.Fraction(7, 11), 0.75f);
    table.Start(7, 0.05f, 11);
    EXPECT_FLOAT_EQ(table.Left(7, 11), 3) << "too short to replace the running one";
    table.Start(7, std::numeric_limits<float>::quiet_NaN(), 11);
    EXPECT_FLOAT_EQ(table.Left(7, 11), 3);
    // At 12 two of the four seconds are left, so doubling gives 4 and moves the end from 14 to 16.
    table.Scale(7, 2, 12);
    EXPECT_FLOAT_EQ(table.Left(7, 12), 4);
    EXPECT_FLOAT_EQ(table.Find(7)->Start, 10) << "the start stays";
    table.Scale(7, 0, 12);
    EXPECT_EQ(table.Left(7, 12), 0);
    EXPECT_EQ(table.Fraction(7, 12), 0);
    table.Scale(8, 2, 12);
    EXPECT_EQ(table.Find(8), nullptr);
    EXPECT_EQ(table.Left(8, 0), 0);
}

TEST(CooldownTable, AStretchedDelayRunsAnHourAtMostButIsNeverCutByIt)
{
    CooldownTable table;
    table.Start(7, 10, 0);
    table.Scale(7, 1e30f, 0);
    EXPECT_FLOAT_EQ(table.Left(7, 0), CooldownTable::MaxScaledSeconds);
    table.Start(8, 7200, 0);
    table.Scale(8, 1, 0);
    EXPECT_FLOAT_EQ(table.Left(8, 0), 7200) << "a longer delay keeps what it had";
    // Three times 7200 is over the limit, so the result is the larger of the limit and what was
    // left.
    table.Scale(8, 3, 0);
    EXPECT_FLOAT_EQ(table.Left(8, 0), 7200);
    table.Scale(8, 0.5f, 0);
    EXPECT_FLOAT_EQ(table.Left(8, 0), 3600);
}

} // namespace
} // namespace qel
