/*
 * Covers how a character grows: whether a skill may be raised or stat points spent, the lines
 * shown for server answers, and the changes made to the player state. The refusal check only reads
 * and returns the first unmet condition as text, or nothing when the upgrade is allowed. The apply
 * functions change the player in place and return what the caller needs to report. Within a case
 * the shared skill and player keep their earlier edits, so later expectations rely on the steps
 * before them.
 */
#include "combat/Progression.h"

#include "gamedata/SkillInfo.h"
#include "model/PlayerState.h"
#include "tests/combat/CombatPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// The baseline is a skill that may be raised: class bit 10 matches class index 10, and level and
// points suffice. Each case then breaks one condition at a time.
class ProgressionTest : public test::CombatPack {
protected:
    ProgressionTest()
    {
        _skill.MainId = 4;
        _skill.MaxLevel = 9;
        // The class requirement is a bit mask, with one bit for each class index.
        _skill.LearnClass = 1u << 10;
        _player.ClassIndex = 10;
        _player.Level = 5;
        _player.Stats = {2, 0, 0, 1, 0, 0};
        _player.SkillPoints = 3;
    }
    // The level passed in is the one the player has now; the requirements are read from the entry
    // after it, which is why the cases edit index 1.
    std::optional<std::string> Refusal(int32_t level = 0)
    {
        return Progression::UpgradeRefusal({&_skill, level}, _player, nullptr);
    }

    SkillInfo _skill;
    PlayerState _player;
};

TEST_F(ProgressionTest, UpgradeChecksInOrder)
{
    EXPECT_EQ(Refusal(), std::nullopt);
    // Levels count from zero, so with a maximum of 9 the top one is 8, and with 8 it is 7.
    EXPECT_EQ(Refusal(8), "SN_004_000 is already at its highest level.");
    _skill.MaxLevel = 8;
    EXPECT_EQ(Refusal(7), "SN_004_000 is already at its highest level.");
    _skill.LearnClass = 1;
    EXPECT_EQ(Refusal(), "SN_004_000 isn't for your class.");
    _player.ClassIndex = -1;
    EXPECT_EQ(Refusal(), std::nullopt) << "an unknown class skips the class test";
    _skill.LearnLevels[1] = 6;
    EXPECT_EQ(Refusal(), "SN_004_000 needs character level 6 (you are 5).");
    _skill.LearnLevels[1] = 5;
    _skill.LearnSkp[1] = 4;
    EXPECT_EQ(Refusal(), "You need 4 skill point(s) to raise SN_004_000.");
    _skill.LearnSkp[1] = 3;
    _skill.LearnSkill = 9;
    // Stored levels start at zero but are shown from one, so 2 reads as level 3 in the message.
    _skill.LearnSkillLevel[1] = 2;
    EXPECT_EQ(Refusal(), "SN_004_000 needs another skill at level 3 first.");
    // All bits set stands for no required skill, so the level demand beside it is ignored.
    _skill.LearnSkill = 0xFFFFFFFF;
    EXPECT_EQ(Refusal(), std::nullopt);
}

TEST_F(ProgressionTest, StatNeedsReadTheRatedStats)
{
    // With class data installed the needs are compared with rated stats, not the raw points: a raw
    // Dex of 1 is rated 7 here.
    InstallClass();
    // Both Pow and Dex fall short, but stats are tested in index order and only the first
    // shortfall is reported.
    _skill.LearnStats[1] = {999, 0, 0, 8, 0, 0};
    EXPECT_THAT(Refusal(), testing::Optional(testing::HasSubstr("needs 999 Pow"))) << "the first stat unmet";
    _skill.LearnStats[1] = {16, 0, 0, 8, 0, 0};
    EXPECT_EQ(Refusal(), "SN_004_000 needs 8 Dex (you have 7).");
    _skill.LearnStats[1][3] = 7;
    EXPECT_EQ(Refusal(), std::nullopt);
}

TEST_F(ProgressionTest, SeveralStatsNeedFreePoints)
{
    // The sum must fit the free points, so two single points need 2. An empty request is refused,
    // and so is a negative entry, even though 2 - 1 = 1 would fit.
    const std::array<int32_t, 6> one{1, 0, 0, 0, 0, 0}, two{1, 0, 1, 0, 0, 0}, none{}, negative{2, -1, 0, 0, 0, 0};
    EXPECT_TRUE(Progression::CanRaiseStats(one, 1));
    EXPECT_FALSE(Progression::CanRaiseStats(two, 1));
    EXPECT_FALSE(Progression::CanRaiseStats(none, 5));
    EXPECT_FALSE(Progression::CanRaiseStats(negative, 5));
    // Fewer than six amounts are refused outright.
    EXPECT_FALSE(Progression::CanRaiseStats(std::span(one).first(5), 5));
    EXPECT_EQ(Progression::AppliedStatsLine(1), "Applied 1 stat point.");
    EXPECT_EQ(Progression::AppliedStatsLine(2), "Applied 2 stat points.");
    EXPECT_EQ(Progression::AppliedStatsLine(0), "Could not spend those stat points.");
}

TEST_F(ProgressionTest, AnswerLines)
{
    EXPECT_EQ(Progression::LearnRefusalLine(7, &_skill), "Can't learn SN_004_000: not possible.");
    EXPECT_EQ(Progression::LearnRefusalLine(3, nullptr), "Can't learn that skill: your class can't learn it.");
    // A code without a text of its own is printed as its number.
    EXPECT_EQ(Progression::UpgradeRefusalLine(9), "Can't upgrade: refused (9).");
    EXPECT_EQ(Progression::UpgradeRefusalLine(2), "Can't upgrade: requirements not met.");
    EXPECT_EQ(Progression::LearnedLine(nullptr), "You learned a new skill.");
    EXPECT_EQ(Progression::SchoolName(2), "Phoenix");
    EXPECT_EQ(Progression::SchoolName(3), "");
}

TEST_F(ProgressionTest, LevelUpsCarryTheSurplusOnlyWhenTheLevelRises)
{
    _player.ExpNow = 130;
    _player.ExpMax = 100;
    _player.HpMax = 50;
    _player.SpMax = 9;
    // The new level equals the current one, so no experience is deducted, yet health and stamina
    // are still filled up and the points are still set.
    Progression::ApplyLevelUp(_player, 5, 4, 2);
    EXPECT_EQ(_player.ExpNow, 130) << "a repeat keeps the experience";
    EXPECT_EQ(_player.HpNow, 50);
    EXPECT_EQ(_player.SpNow, 9);
    EXPECT_EQ(_player.StatPoints, 4);
    // The level rises from 5 to 6, so the old maximum is taken off: 130 - 100 = 30.
    Progression::ApplyLevelUp(_player, 6, 5, 3);
    EXPECT_EQ(_player.ExpNow, 30);
    EXPECT_EQ(_player.Level, 6);
    EXPECT_EQ(_player.SkillPoints, 3);
}

TEST_F(ProgressionTest, LearningAndUpgradesChangeTheSkillList)
{
    InstallSkills({{.Main = 7}});
    const SkillInfo* skill = GameData::FindSkill(7, 0);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(Progression::ApplyLearned(_player, skill));
    // Learning a skill that is already listed returns false and adds no second entry.
    EXPECT_FALSE(Progression::ApplyLearned(_player, skill));
    EXPECT_EQ(Progression::ApplySkillUp(_player, 7, 2).Skill, skill);
    EXPECT_FALSE(Progression::ApplySkillUp(_player, 7, 2).Added);
    EXPECT_EQ(_player.Skills.size(), 1u);
    EXPECT_EQ(_player.Skills[0].Level, 2);
    // An id without game data yields no skill and leaves the list as it was.
    EXPECT_EQ(Progression::ApplySkillUp(_player, 99, 1).Skill, nullptr);
    EXPECT_EQ(_player.Skills.size(), 1u);
    _player.Skills.clear();
    // An upgrade for a skill missing from the list adds it at the given level, so a lost learn
    // message does not lose the skill.
    const Progression::SkillUp added = Progression::ApplySkillUp(_player, 7, 4);
    EXPECT_TRUE(added.Added);
    EXPECT_EQ(added.Skill, skill);
    ASSERT_EQ(_player.Skills.size(), 1u);
    EXPECT_EQ(_player.Skills[0].Level, 4);

    const std::array<uint16_t, 6> amounts{1, 0, 2, 0, 0, 0};
    // The return value is the number of points applied, 1 + 2 = 3.
    EXPECT_EQ(Progression::ApplyStatsRaised(_player, amounts, 0), 3);
    EXPECT_EQ(_player.Stats[2], 2);
    EXPECT_EQ(_player.StatPoints, 0);
}

} // namespace
} // namespace qel
