/*
 * Maps a player's bright value to a row of the PK state table and derives name, colour, shop rates
 * and bans from that row. Bright falls as a player kills, so worse rows have lower points, and the
 * lookup depends on the rows running from mild to severe. A small watch on top remembers the last
 * level and reports only a change for the worse.
 */
#include "combat/PkLogic.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

GameRules ThreeStates()
{
    // The bans start above their enable level: recall is blocked from level 1 on and drugs from
    // level 2 on.
    GameRules rules;
    rules.PkDrugEnableLevel = 1;
    rules.PkRecallEnableLevel = 0;
    rules.PkNormalNameColor = {1, 1, 1, 1};
    rules.PkStates = {
        {.NameColor = {1, 1, 0, 1}, .PkPoint = -10, .Name = "Rogue", .ShopBuyRate = 110},
        {.NameColor = {1, 0.5f, 0, 1}, .PkPoint = -50, .Name = "Outlaw", .ShopBuyRate = 130},
        {.NameColor = {1, 0, 0, 1}, .PkPoint = -200, .Name = "Murderer", .ShopBuyRate = 200, .ShopSaleRate = 50},
    };
    return rules;
}

TEST(PkLogic, BrightPicksTheFirstRowItReachesAndItsPenalties)
{
    const GameRules rules = ThreeStates();
    struct Case {
        int32_t Bright;
        int32_t Level;
        std::string Name;
        float BuyRate;
        bool Drug, Recall;
    };
    // Zero and above give no level, though the name still comes from the first row. Below zero the
    // first row whose point is not above bright wins: -5 stops at -10, and -50 passes -10 and
    // stops at -50. A value below every point, such as -999, takes the last row.
    for (const Case& c : std::vector<Case>{
             {5, PkLogic::NoPkLevel, "Rogue", 100, false, false},
             {0, PkLogic::NoPkLevel, "Rogue", 100, false, false},
             {-5, 0, "Rogue", 110, false, false},
             {-50, 1, "Outlaw", 130, false, true},
             {-999, 2, "Murderer", 200, true, true},
         }) {
        SCOPED_TRACE(c.Bright);
        EXPECT_EQ(PkLogic::GetPkLevel(c.Bright, rules), c.Level);
        EXPECT_EQ(PkLogic::GetPkName(c.Bright, rules), c.Name);
        EXPECT_FLOAT_EQ(PkLogic::ShopBuyRate(c.Bright, rules), c.BuyRate);
        EXPECT_EQ(PkLogic::BlocksDrug(c.Bright, rules), c.Drug);
        EXPECT_EQ(PkLogic::BlocksRecall(c.Bright, rules), c.Recall);
    }
    EXPECT_EQ(PkLogic::GetPkColor(3, rules), rules.PkNormalNameColor);
    EXPECT_EQ(PkLogic::GetPkColor(-30, rules)[1], 0.5f);
    EXPECT_FLOAT_EQ(PkLogic::ShopSaleRate(-300, rules), 50);
    // Being an offender needs bright strictly below the first row's point, so -10 itself does not
    // count although it already has a level.
    EXPECT_FALSE(PkLogic::IsOffender(-10, rules));
    EXPECT_TRUE(PkLogic::IsOffender(-11, rules));
}

TEST(PkLogic, WithoutATableEveryoneIsNormalAndOnlyTheNameTellsKillers)
{
    GameRules rules;
    rules.PkStates.clear();
    EXPECT_EQ(PkLogic::GetPkLevel(-500, rules), PkLogic::NoPkLevel);
    EXPECT_EQ(PkLogic::GetPkName(-1, rules), "Killer");
    EXPECT_EQ(PkLogic::GetPkName(0, rules), "Normal");
    // With no rows to read a point from, the offender limit is a fixed -20, again exclusive.
    EXPECT_TRUE(PkLogic::IsOffender(-21, rules));
    EXPECT_FALSE(PkLogic::IsOffender(-20, rules));
    EXPECT_FALSE(PkLogic::BlocksDrug(-500, rules));
}

TEST(PkLogic, AnnouncerTitlesStopAtTheirTables)
{
    EXPECT_EQ(PkLogic::ComboTitle(0), "FIRST BLOOD");
    EXPECT_EQ(PkLogic::ComboTitle(19), "COMBO WHORE");
    // Combo titles are indexed from zero and end after 19, while a streak past its table keeps the
    // last title.
    EXPECT_EQ(PkLogic::ComboTitle(20), std::nullopt);
    EXPECT_EQ(PkLogic::ComboTitle(-1), std::nullopt);
    EXPECT_EQ(PkLogic::StreakTitle(0), std::nullopt);
    EXPECT_EQ(PkLogic::StreakTitle(9), "MONSTERKILL");
    EXPECT_EQ(PkLogic::StreakTitle(40), "COMBO WHORE");
}

TEST(PkTierWatch, AnnouncesOnlyAWorseLevelAfterTheFirst)
{
    const GameRules rules = ThreeStates();
    PkTierWatch watch;
    EXPECT_FALSE(watch.Update(-30, rules)) << "the first level after joining is not news";
    EXPECT_FALSE(watch.Update(-30, rules));
    EXPECT_TRUE(watch.Update(-300, rules));
    EXPECT_FALSE(watch.Update(-20, rules)) << "recovering";
    EXPECT_FALSE(watch.Update(10, rules));
    // The comparison is with the last level seen, not the worst so far: after recovering to no
    // level, reaching the mildest row is news again although level 2 was announced before.
    EXPECT_TRUE(watch.Update(-1, rules)) << "from no level into the first";
    EXPECT_EQ(PkTierWatch::StatusLine(-300, rules), "PK status: Murderer.");
}

} // namespace
} // namespace qel
