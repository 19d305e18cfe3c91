/*
 * Explains why a skill cannot be used right now, as short texts for the player, or gives nothing
 * when it can. Separate helpers judge costs, ammunition and target needs from the data handed to
 * them. The press check joins such tests in a fixed order and returns only the first refusal, so
 * the cases set up several obstacles at once to show which one wins.
 */
#include "combat/SkillReadiness.h"

#include "combat/SkillExecution.h"
#include "combat/StatusModel.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"
#include "tests/combat/CombatPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(SkillReadiness, CostsHpMustStayAboveAndMpAndCpMustReach)
{
    PlayerState player;
    player.HpNow = 50;
    player.MpNow = 30;
    player.CombatPoints = 4;
    struct Case {
        SkillLevel Row;
        std::optional<std::string_view> Short;
    };
    // Spending HP must leave at least 1, so 50 of 50 fails and 49 passes, while MP and CP may be
    // used up completely. HP is reported before MP when both fall short, and the SP cost is not
    // tested here at all.
    for (const auto& [row, expected] : std::vector<Case>{
             {{.UseHp = 50}, "not enough HP"},
             {{.UseHp = 49, .UseMp = 30}, std::nullopt},
             {{.UseMp = 31}, "not enough MP"},
             {{.UseCp = 5}, "not enough CP"},
             {{.UseSp = 999, .UseCp = 4}, std::nullopt},
             {{.UseHp = 60, .UseMp = 60}, "not enough HP"},
         })
        EXPECT_EQ(SkillReadiness::SkillCostShort(row, player), expected);
}

TEST(SkillReadiness, AmmunitionMustSitInTheLeftHand)
{
    const ItemInfo arrows{.ItemType = WornTable::ItemTypeArrow};
    const ItemInfo charms{.ItemType = WornTable::ItemTypeCharm};
    EXPECT_EQ(SkillReadiness::MissingAmmo({.UseArrow = 1}, nullptr), "Require arrows to use the skill.");
    EXPECT_EQ(SkillReadiness::MissingAmmo({.UseArrow = 1}, &arrows), std::nullopt);
    // The item in the hand has to match the kind the row asks for; arrows do not serve a skill
    // that uses charms.
    EXPECT_EQ(SkillReadiness::MissingAmmo({.UseCharm = 1}, &arrows), "Require talisman to use the skill.");
    EXPECT_EQ(SkillReadiness::MissingAmmo({.UseBullet = 1}, &charms), "Require bullet to use the skill.");
    EXPECT_EQ(SkillReadiness::MissingAmmo({}, nullptr), std::nullopt);
}

TEST(SkillReadiness, TargetNeeds)
{
    SkillInfo skill{.ImpactTar = SkillExecution::TarSelf,
                    .ImpactRealm = SkillExecution::RealmSelf,
                    .ImpactSide = SkillExecution::SideEnemy};
    EXPECT_FALSE(SkillReadiness::NeedsEnemyTarget(&skill));
    skill.ImpactRealm = SkillExecution::RealmZone;
    // An area around the caster still needs an enemy although it is aimed at oneself; only the
    // purely personal realm does not.
    EXPECT_TRUE(SkillReadiness::NeedsEnemyTarget(&skill));
    EXPECT_FALSE(SkillReadiness::NeedsEnemyTarget(nullptr));
    skill.ImpactTar = SkillExecution::TarZone;
    EXPECT_FALSE(SkillReadiness::NeedsOurTarget(skill));
    // Here the target decides, not the side: the skill is still on the enemy side.
    EXPECT_TRUE(SkillReadiness::CanTargetSelfAsAlly(skill));
    skill.ImpactSide = SkillExecution::SideOur;
    EXPECT_TRUE(SkillReadiness::NeedsOurTarget(skill));
    EXPECT_EQ(SkillReadiness::CheckText(13), "skills are prohibited");
    // Codes without a text are shown as their number, negative ones included.
    EXPECT_EQ(SkillReadiness::CheckText(14), "failed (14)");
    EXPECT_EQ(SkillReadiness::CheckText(-2), "failed (-2)");
}

class SkillPress : public test::CombatPack {
protected:
    SkillPress()
    {
        // Skill 7 is active and learned; skill 8 is passive and left out of the player's list.
        InstallSkills({{.Main = 7}, {.Main = 8, .Role = 1}});
        _skill = GameData::FindSkill(7, 0);
        _player.Skills = {{_skill, 0}};
        _player.HpNow = _player.MpNow = 1000;
    }
    std::optional<std::string> Refusal(const SkillInfo* skill, bool peace = false, float cool = 0)
    {
        return SkillReadiness::PressRefusal(*skill, {_player, _status, peace, cool});
    }

    PlayerState _player;
    StatusModel _status;
    const SkillInfo* _skill = nullptr;
};

TEST_F(SkillPress, RefusalsComeInTheirOrder)
{
    ASSERT_NE(_skill, nullptr);
    // Skill 8 is also unlearned and the zone is peaceful, yet being passive is reported first.
    EXPECT_EQ(Refusal(GameData::FindSkill(8, 0), true), "SN_008_000 is a passive skill.");
    EXPECT_EQ(Refusal(_skill, true, 3), "You can't use skills in a peaceful zone.");
    // Stun, prohibition and a cool-down of 3 seconds are all in force; they are lifted one by one
    // to reveal the next.
    _status.Stunned = true;
    _status.ProhibitSkill = true;
    EXPECT_EQ(Refusal(_skill, false, 3), "You can't use skills while stunned.") << "not the cool-down";
    _status.Stunned = false;
    EXPECT_EQ(Refusal(_skill, false, 3), "Skills are prohibited.");
    _status.ProhibitSkill = false;
    // The remaining time is rounded up at the tie: rounding half to even would show 1.2 for 1.25.
    EXPECT_EQ(Refusal(_skill, false, 1.25f), "SN_007_000 is cooling down (1.3s).");
    EXPECT_EQ(Refusal(_skill), std::nullopt);
    const auto row = SkillHash::LevelFor(_skill->Id(), 0);
    // The row must cost some MP, or one point less than the cost would be negative and the refusal
    // would prove nothing.
    ASSERT_TRUE(row && row->UseMp > 0);
    _player.MpNow = row->UseMp - 1;
    EXPECT_EQ(Refusal(_skill), "SN_007_000: not enough MP.");
    // MP is still one short, so this also shows that an unlearned skill is reported before its
    // cost.
    _player.Skills.clear();
    EXPECT_EQ(Refusal(_skill), "You haven't learned SN_007_000.");
}

} // namespace
} // namespace qel
