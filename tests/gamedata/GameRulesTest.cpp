/*
 * Checks the game rules in three stages: the formulas on a default GameRules, single lines given
 * to GameRules::Parse, and files installed in the temporary pack. Parse starts from the defaults,
 * so a value it cannot use leaves the default standing. The last tests cover the experience
 * tables, where the class decides which of two files answers.
 */
#include "gamedata/GameRules.h"

#include "testbed/pack/TextFileWriter.h"
#include "tests/gamedata/GameDataPack.h"

#include <climits>
#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

TEST(GameRules, RefiningFormulasWithTheDefaults)
{
    const GameRules rules;
    EXPECT_EQ(rules.GradeDamageExtra(4, 100), 24);
    EXPECT_EQ(rules.GradeDamageExtra(5, 100), 40);
    EXPECT_EQ(rules.GradeDamageExtra(8, 100), 193);
    // The default highest grade is 9, so grade 12 is worked out as 9.
    EXPECT_EQ(rules.GradeDamageExtra(12, 100), rules.GradeDamageExtra(9, 100));
    EXPECT_EQ(rules.GradeDefenseExtra(3, 50), 15);
    EXPECT_EQ(rules.GradeResistExtra(5, 9), 0);
    EXPECT_EQ(rules.GradeResistExtra(0, 12), 9);
    EXPECT_EQ(rules.GradeSuccessRate(3), 100);
    EXPECT_EQ(rules.StonesNeededForGrade(9), 1);
    EXPECT_EQ(rules.ExpRate(1, 50), 1);
    EXPECT_EQ(rules.ConfrontDistance(0), 0);
    EXPECT_EQ(rules.ConfrontDistance(3), 350);
    EXPECT_EQ(rules.ClassSkin(16), "o_m.chf");
    EXPECT_EQ(rules.PkStates.size(), 5u);
    EXPECT_EQ(rules.PkStates[4].PkPoint, INT_MIN);
    EXPECT_EQ(rules.PkRecallEnableLevel, 3);
}

TEST(GameRules, LineForms)
{
    // The lines mix forms that must be accepted, such as a doubled equals sign, commas and quoted
    // names, with values that must not be: 0.5 for a whole number and a negative speed.
    const auto rules = GameRules::Parse(
        "wGRADE_MAX 0.5\nfRUNVELO == 40\nfWALKVELO -5\n"
        "PK_NORMAL_NAME_COLOR 255, 255, 0, 0\nfGRADE_RATE 90 80 70\n"
        "fGRADE_RATE_X 1 1 1\nwUSE_GRADE_NUM 2 3 0.5\n"
        "fEXP_RATE_TABLE " +
        std::string(60, ' ') +
        "1 2 3\n"
        "strMOB_DIE_BLOOD null\nstrBLOW_STUN_EFFECT stun.egp\nstrBLOW_BURN_EFFECT NULL\nstrBLOW_FROZEN_EFFECT\n"
        "strBLOW_BODY_MAD_EFFECT null\nSHAMAN_W.SKINFILE = \"shaman w.chf\"\n"
        "SPLAYERKILL { 1, 255, 255, 0, 0, -INT_MAX, \"Rouge, vif\", 150, 1, 5, 120, 80 }\n"
        "SPLAYERKILL { 1, 2, 3 }\n");
    EXPECT_EQ(rules.GradeMax, 9);
    EXPECT_EQ(rules.CharRunVelo, 40);
    EXPECT_EQ(rules.CharWalkVelo, 10);
    // The file gives alpha first and the rule keeps it last: 255, 255, 0, 0 is opaque red, stored
    // as 1, 0, 0, 1.
    EXPECT_THAT(rules.PkNormalNameColor, ElementsAre(1, 0, 0, 1));
    // The list starts at grade 0, so grade 1 gets 80. The longer name fGRADE_RATE_X must not be
    // taken for this one, or its 1 would show here.
    EXPECT_FLOAT_EQ(rules.GradeSuccessRate(1), 80);
    // Grade 3 lies past the three values given and reads as 1, not as the default of 100.
    EXPECT_FLOAT_EQ(rules.GradeSuccessRate(3), 1);
    EXPECT_FLOAT_EQ(rules.GradeSuccessRate(30), 1);
    EXPECT_EQ(rules.StonesNeededForGrade(8), 2);
    EXPECT_EQ(rules.StonesNeededForGrade(10), 1);
    EXPECT_EQ(rules.StonesNeededForGrade(20), 1);
    EXPECT_FLOAT_EQ(rules.ExpRate(1, 50), 1);
    EXPECT_EQ(rules.MobDieBloodEffect, "mob_blood.egp");
    EXPECT_EQ(rules.BlowEffects[2], "stun.egp");
    // An empty string means the file turned the effect off with null; nullopt means it gave no
    // value. The two must stay apart.
    EXPECT_EQ(rules.BlowEffects[4], "");
    EXPECT_EQ(rules.BlowBodyEffects[6], "");
    EXPECT_EQ(rules.BlowEffects[1], std::nullopt);
    EXPECT_EQ(rules.BlowEffects[5], std::nullopt);
    EXPECT_EQ(rules.ClassSkin(3), "shaman w.chf");
    // One good row replaces the five default states, and the row with only three values is
    // dropped.
    ASSERT_EQ(rules.PkStates.size(), 1u);
    // The comma inside the quotes does not split the name.
    EXPECT_EQ(rules.PkStates[0].Name, "Rouge, vif");
    EXPECT_EQ(rules.PkStates[0].PkPoint, INT_MIN);
    EXPECT_FLOAT_EQ(rules.PkStates[0].ShopSaleRate, 80);
    EXPECT_EQ(GameRules::Parse("wGRADE_MAX 12").GradeMax, 12);
    // Only three numbers are given, so the missing blue is read as 1 and scaled to 1 / 255.
    EXPECT_FLOAT_EQ(GameRules::Parse("PK_NORMAL_NAME_COLOR 255 255 0").PkNormalNameColor[2], 1.0f / 255);
}

class RulesFile : public test::GameDataPack {};

TEST_F(RulesFile, TheInstalledFileOverridesTheDefaults)
{
    EXPECT_EQ(GameData::Rules().AcceptLowerStats, 5);
    EXPECT_EQ(_log.Count("[DATA] default.charclass"), 1);
    WriteGlogic("default.charclass", testbed::EncipherText("dwACCEPT_LOWERSTATS = 3\nBRAWLER_M.SKINFILE \"brute.chf\"\n"
                                                           "fEXP_RATE_TABLE " +
                                                               std::string(200, '2') + "\n",
                                                           testbed::TextKeySet::Practice(), 8));
    EXPECT_EQ(GameData::Rules().AcceptLowerStats, 3);
    EXPECT_EQ(GameData::ClassSkin(0), "brute.chf");
    // Only class 0 has a skin row; the others keep their default.
    EXPECT_EQ(GameData::ClassSkin(1), "o_m.chf");
}

TEST_F(RulesFile, ExperienceTablesByClass)
{
    // The blank line takes no level, while the unreadable one takes level 2 with a value of 0. So
    // 100 belongs to level 1 and 300 to level 3.
    WriteGlogic("exptable_max.bin", "0\n\n100\nbad\n300\n");
    WriteGlogic("exptable_max_2nd.bin", "0\n900\n");
    EXPECT_EQ(LevelUpExp(1, 0), 100);
    EXPECT_EQ(LevelUpExp(2, 0), 0);
    EXPECT_EQ(LevelUpExp(3, 0), 300);
    EXPECT_EQ(LevelUpExp(4, 0), 0);
    // Class 5 reads the second table, class 0 the first.
    EXPECT_EQ(LevelUpExp(1, 5), 900);
    EXPECT_EQ(LevelUpExp(-1, 5), 0);
}

TEST_F(RulesFile, AMissingExperienceTableWarnsOnceAndGivesNothing)
{
    WriteGlogic("exptable_max.bin", "0\n100\n");
    EXPECT_EQ(LevelUpExp(1, 4), 0);
    EXPECT_EQ(LevelUpExp(1, 4), 0);
    EXPECT_EQ(_log.Count("[DATA] exp table: "), 1);
    // The missing second table does not affect classes that use the first.
    EXPECT_EQ(LevelUpExp(1, 0), 100);
}

} // namespace
} // namespace qel
