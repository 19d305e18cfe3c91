/*
 * Checks whether the worn weapons suit a skill, first hand by hand with HandFits and then through
 * WeaponFits, which takes the hands from the weapon set in use.
 */
#include "combat/WeaponRules.h"

#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/WornTable.h"
#include "tests/combat/CombatPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(WeaponRules, HandFitsByTheKindTable)
{
    const auto fits = [](int32_t use, uint32_t attack) {
        const ItemInfo item{.Attack = attack};
        // The third argument tells whether the hand holds something at all, which keeps an empty
        // hand apart from an item without data.
        return WeaponRules::HandFits(use, &item, true, false);
    };
    EXPECT_TRUE(fits(3, 1));
    EXPECT_TRUE(fits(3, 2));
    EXPECT_FALSE(fits(3, 0));
    EXPECT_TRUE(fits(13, 11));
    EXPECT_FALSE(fits(14, 9));
    EXPECT_TRUE(fits(18, 15));
    EXPECT_TRUE(fits(19, 0)) << "kinds beyond the table fit anything";
    EXPECT_TRUE(fits(25, 0));

    // An empty hand is refused even for 24, beyond the table; only 25 and -1 accept it.
    for (const int32_t use : {0, 3, 18, 24})
        EXPECT_FALSE(WeaponRules::HandFits(use, nullptr, false, false)) << use;
    EXPECT_TRUE(WeaponRules::HandFits(25, nullptr, false, false));
    EXPECT_TRUE(WeaponRules::HandFits(-1, nullptr, false, false));
    EXPECT_TRUE(WeaponRules::HandFits(0, nullptr, true, false)) << "an unknown item is left to the server";
    const ItemInfo hidden{.Attack = 15};
    EXPECT_FALSE(WeaponRules::HandFits(1, &hidden, true, false));
    EXPECT_TRUE(WeaponRules::HandFits(1, &hidden, true, true));
}

class WornWeapons : public test::CombatPack {};

TEST_F(WornWeapons, TheSetInUseDecides)
{
    InstallItems({{.Main = 1, .Suit = 5, .Attack = 8}, {.Main = 2, .Suit = 5, .Attack = 1}});
    WornTable worn;
    worn.Set(5, 1, 0, 0, std::nullopt);
    worn.Set(11, 2, 0, 0, std::nullopt);
    const SkillInfo bow{.UseLItem = 25, .UseRItem = 9};
    // The right hand needs kind 9, which attack 8 in slot 5 meets, and 25 lets the left hand stay
    // empty. With the second set in use, slot 11 holds attack 1 and the same skill no longer fits.
    EXPECT_TRUE(WeaponRules::WeaponFits(bow, worn));
    worn.UseArmSub = true;
    EXPECT_EQ(WeaponRules::RSlot(worn), 11);
    EXPECT_EQ(WeaponRules::LSlot(worn), 12);
    EXPECT_FALSE(WeaponRules::WeaponFits(bow, worn));
    const SkillInfo needsLeft{.UseLItem = 1, .UseRItem = 25};
    EXPECT_FALSE(WeaponRules::WeaponFits(needsLeft, worn)) << "the left hand is empty";
}

} // namespace
} // namespace qel
