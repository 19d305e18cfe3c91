/*
 * Checks the ratings computed from a player's class, level, stats and worn items against sums that
 * can be worked out by hand from ClassBody. The fixture sets up a level 5 player of class 10, and
 * a test must call InstallClass before ratings other than zero can come out. Item bonuses need
 * both an installed item table and a WornTable that refers to it. Graded armour is tested apart,
 * without any pack.
 */
#include "model/CombatRatings.h"

#include "gamedata/ClassRules.h"
#include "gamedata/ItemInfo.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"
#include "tests/model/ModelPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class Ratings : public test::ModelPack {
protected:
    Ratings()
    {
        // The index must match the class whose constants InstallClass writes, otherwise the
        // ratings are all zero.
        _player.ClassIndex = 10;
        _player.Level = 5;
        _player.Stats = {2, 0, 0, 1, 0, 0};
    }
    PlayerState _player;
};

TEST_F(Ratings, ClassAndLevelAlone)
{
    InstallClass();
    const auto r = CombatRatings::For(_player, nullptr);
    // Growth counts the levels above the first: 10 at the start, 4 levels at 1 each and 2 of the
    // player's own make 16. Stat 3 is 4 + 4 * 0.5 + 1 = 7.
    EXPECT_EQ(r.Stats[0], 16);
    EXPECT_EQ(r.Stats[3], 7);
    EXPECT_EQ(r.Pa, 17);
    EXPECT_EQ(r.Sa, 10);
    // Attack is the base of 10 + 4 * 2 = 18 plus Pa, which is 5 + 4 * 1 + 16 * 0.5 = 17. Nothing
    // is worn, so both ends are equal.
    EXPECT_EQ(r.AttackMin, 35);
    EXPECT_EQ(r.AttackMax, 35);
    EXPECT_EQ(r.Defense, 9);
    EXPECT_EQ(r.Hit, 14);
    EXPECT_EQ(r.Avoid, 7);
    EXPECT_THAT(r.Resist, testing::Each(0));

    _player.Level = 1;
    const auto first = CombatRatings::For(_player, nullptr);
    _player.Level = 0;
    // Level 0 counts as level 1, so growth never runs backwards there.
    EXPECT_EQ(CombatRatings::For(_player, nullptr).AttackMin, first.AttackMin);
    EXPECT_EQ(first.Stats[0], 12);
}

TEST_F(Ratings, StatsAServerSendsAtTheEndsOfTheirRangeHoldTheSumsToAnInt)
{
    InstallClass();
    struct Case {
        int32_t Stat;
        int32_t Power, AttackMin;
    };
    // The class and its level give 14 power over the stat sent.
    for (const Case c : {Case{INT32_MAX, INT32_MAX, 1}, Case{INT32_MIN, INT32_MIN + 14, 1}}) {
        // At the upper end the 14 must not wrap the sum round to a negative number; at the lower
        // end it fits and is simply added.
        _player.Stats.fill(c.Stat);
        const auto r = CombatRatings::For(_player, nullptr);
        EXPECT_EQ(r.Stats[0], c.Power) << c.Stat;
        EXPECT_GE(r.AttackMin, c.AttackMin) << c.Stat;
        EXPECT_LE(r.AttackMin, r.AttackMax) << c.Stat;
    }
}

TEST_F(Ratings, WornItemsOfTheActiveSetAdd)
{
    InstallClass();
    testbed::PracticeItem bow{
        .Main = 1, .NameKey = "bow", .Suit = 5, .DamageLow = 11, .DamageHigh = 19, .Defense = -3, .Attack = 7};
    bow.Addons[0] = {3, 10};
    bow.Addons[1] = {5, 99};
    InstallItems({bow});
    WornTable worn;
    worn.Set(5, 1, 0, 0, std::nullopt);
    auto r = CombatRatings::For(_player, &worn);
    // With this bow Sa, 10, takes the place of Pa, 17. The sum is bow damage, the addon's 10, the
    // base of 18 and Sa.
    EXPECT_EQ(r.AttackMin, 11 + 10 + 18 + 10);
    EXPECT_EQ(r.AttackMax, 19 + 10 + 18 + 10);
    EXPECT_EQ(r.Defense, 6);
    // The addon offers 99, but the resistance comes out as 50.
    EXPECT_EQ(r.Resist[4], 50);

    // Slot 5 belongs to the first weapon set, so switching to the other drops the bow's damage,
    // defence and addons at once.
    worn.UseArmSub = true;
    r = CombatRatings::For(_player, &worn);
    EXPECT_EQ(r.AttackMin, 35);
    EXPECT_EQ(r.Resist[4], 0);
}

TEST_F(Ratings, WithoutClassConstantsEverythingIsZeroAndLoggedOnce)
{
    const auto r = CombatRatings::For(_player, nullptr);
    EXPECT_EQ(r.AttackMin, 0);
    EXPECT_EQ(r.Hit, 0);
    CombatRatings::For(_player, nullptr);
    EXPECT_EQ(_log.Count("[DATA] class const 10"), 1);
    // Having been missed before must not keep the class from being found once its file exists.
    InstallClass();
    EXPECT_EQ(CombatRatings::For(_player, nullptr).AttackMin, 35);
    _player.ClassIndex = -1;
    EXPECT_EQ(CombatRatings::For(_player, nullptr).AttackMin, 0);
}

TEST(CombatRatings, EnergyDefenseOfGradedArmour)
{
    const ItemInfo upper{.MainId = 900, .Suit = 1};
    const ItemInfo lower{.Suit = 2, .Level = 1};
    const ItemInfo plain{.MainId = 5, .Suit = 1};
    struct Case {
        const ItemInfo* Item;
        int32_t Grade, Energy;
    };
    for (const auto& c : std::vector<Case>{{&upper, 4, 0},
                                           {&upper, 5, 5},
                                           {&upper, 6, 8},
                                           {&lower, 6, 7},
                                           {&upper, 7, 10},
                                           {&upper, 8, 13},
                                           {&lower, 12, 15},
                                           {&plain, 9, 0}})
        EXPECT_EQ(EnergyDefense(*c.Item, c.Grade), c.Energy) << c.Grade;
    // Word holds a value to the range of 16 unsigned bits and drops the fraction: 70000.5 becomes
    // 65535 and 2.9 becomes 2.
    EXPECT_EQ(CombatRatings::Word(-3), 0);
    EXPECT_EQ(CombatRatings::Word(70000.5f), 65535);
    EXPECT_EQ(CombatRatings::Word(2.9f), 2);
}

} // namespace
} // namespace qel
