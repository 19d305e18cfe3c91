/*
 * Checks where worn items go and who may wear them. WornTable maps an item's suit and type to a
 * slot, with UseArmSub choosing between two sets of weapon and ammunition slots, and keeps the
 * record of what is worn. WearRefusal compares an item's requirements with a player and gives the
 * reason for refusing, or nothing. The tests that look up worn items by id need an item table
 * installed first; the others build their ItemInfo by hand.
 */
#include "model/WornTable.h"

#include "gamedata/ItemInfo.h"
#include "model/PlayerState.h"
#include "tests/model/ModelPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// Makes an item with just the two fields that slot choice depends on here.
ItemInfo Suit(uint32_t suit, uint32_t type = 0)
{
    return {.ItemType = type, .Suit = suit};
}

TEST(WornTable, RingsAndAccessoriesFillTheFreeHand)
{
    WornTable worn;
    const ItemInfo ring = Suit(8);
    EXPECT_EQ(worn.SlotFor(&ring), 9);
    worn.Set(9, 1, 0, 0, std::nullopt);
    EXPECT_EQ(worn.SlotFor(&ring), 10);
    worn.Set(10, 1, 0, 0, std::nullopt);
    // With both ring slots taken the choice returns to the first, so a third ring replaces the one
    // in slot 9.
    EXPECT_EQ(worn.SlotFor(&ring), 9);
    const ItemInfo accessory = Suit(21);
    // An item whose main id is 0 still fills its slot; a slot is emptied with Remove, as a later
    // test does.
    worn.Set(16, 0, 0, 0, std::nullopt);
    EXPECT_TRUE(worn.Occupied(16));
    EXPECT_EQ(worn.SlotFor(&accessory), 17);
    EXPECT_TRUE(worn.SlotFits(&ring, 10));
    EXPECT_FALSE(worn.SlotFits(&ring, 16));
}

TEST(WornTable, AmmunitionFollowsTheWeaponSetAndWeaponsStayInSlotFive)
{
    WornTable worn;
    // Ammunition has no suit of its own here, so its slot has to come from the item type.
    const ItemInfo arrows = Suit(0xFFFFFFFF, WornTable::ItemTypeArrow);
    const ItemInfo weapon = Suit(5);
    EXPECT_EQ(worn.SlotFor(&arrows), 6);
    worn.UseArmSub = true;
    EXPECT_EQ(worn.SlotFor(&arrows), 12);
    EXPECT_FALSE(worn.SlotFits(&arrows, 6));
    // Ammunition moves with the set, from slot 6 to 12, but a weapon is still sent to slot 5 even
    // while slot 11 is the active one.
    EXPECT_EQ(worn.SlotFor(&weapon), 5);
    EXPECT_FALSE(worn.SlotFits(&weapon, 11));
    EXPECT_FALSE(worn.ActiveWornSlot(5));
    EXPECT_TRUE(worn.ActiveWornSlot(11));

    struct Case {
        uint32_t Suit;
        int Slot;
    };
    // Suits and slots do not run in step: from suit 6 on the slot number differs, and suits
    // without a slot give -1.
    for (const auto& c : std::vector<Case>{{0, 0},
                                           {4, 4},
                                           {6, 7},
                                           {7, 8},
                                           {11, 13},
                                           {19, 14},
                                           {20, 15},
                                           {22, 18},
                                           {23, 19},
                                           {9, -1},
                                           {13, -1},
                                           {30, -1}}) {
        const ItemInfo item = Suit(c.Suit);
        EXPECT_EQ(worn.SlotFor(&item), c.Slot) << c.Suit;
    }
    EXPECT_EQ(worn.SlotFor(nullptr), -1);
    EXPECT_FALSE(worn.SlotFits(nullptr, 0));
}

TEST(WornTable, KindsAndCounts)
{
    const ItemInfo bullet = Suit(0xFFFFFFFF, WornTable::ItemTypeBullet);
    const ItemInfo vehicle = Suit(11, WornTable::ItemTypeVehicle);
    const ItemInfo potion = Suit(0xFFFFFFFF, 4);
    // A suit alone does not make an item equipment; the type has to agree. Bullets are the
    // reverse, equipment without a suit.
    const ItemInfo stone = Suit(3, 6);
    EXPECT_TRUE(WornTable::IsEquipment(&bullet));
    EXPECT_TRUE(WornTable::IsEquipment(&vehicle));
    EXPECT_FALSE(WornTable::IsEquipment(&potion));
    EXPECT_FALSE(WornTable::IsEquipment(&stone));
    EXPECT_FALSE(WornTable::IsAmmo(nullptr));

    WornTable worn;
    worn.Set(7, 44, 0, 2, Bytes(74, 0));
    EXPECT_TRUE(worn.SetCount(7, 3));
    // The count sits at byte 32 of the raw record and changes without touching the grade.
    EXPECT_EQ(worn.At(7)->Raw->at(32), 3);
    EXPECT_EQ(worn.At(7)->Grade, 2);
    // A record of 33 bytes ends just after byte 32, too short for the count, so the change is
    // refused. Slot 9 is empty and is refused as well.
    worn.Set(8, 45, 0, 0, Bytes(33, 0));
    EXPECT_FALSE(worn.SetCount(8, 3));
    EXPECT_FALSE(worn.SetCount(9, 3));
    worn.Set(7, WornTable::Remove, 0, 0, std::nullopt);
    EXPECT_FALSE(worn.Occupied(7));
    EXPECT_EQ(WornTable::Label(9), "Ring R");
    EXPECT_EQ(WornTable::Label(11), "");
}

TEST(WearRefusal, TestsClassSchoolLevelPointsAndTimeInOrder)
{
    PlayerState player;
    player.ClassIndex = 2;
    player.School = 1;
    player.Level = 48;
    const ItemInfo weapon{.ItemType = 0, .ReqLevelDw = 50, .Suit = 5};
    // The last argument is a level allowance: 48 + 2 reaches the 50 required. Armour gets no such
    // help and is refused at the same level.
    EXPECT_EQ(WearRefusal(weapon, player, 2), std::nullopt);
    const ItemInfo armour{.ItemType = 0, .ReqLevelDw = 50, .Suit = 1};
    EXPECT_EQ(WearRefusal(armour, player, 2), "You need to be level 50 to wear that.");
    player.Level = 49; // one level short: the allowance is for weapons only
    EXPECT_EQ(WearRefusal(armour, player, 2), "You need to be level 50 to wear that.");
    player.Level = 48;

    struct Case {
        ItemInfo Item;
        std::string Reason;
    };
    // The masks have one bit per class and school: class 2 needs 0b0100 and school 1 needs 0b010.
    // The second row passes the class test on purpose, so that the school is what refuses.
    const std::vector<Case> cases = {
        {{.ReqCharClass = 0b0011}, "Your class can't wear that."},
        {{.ReqCharClass = 0b0100, .ReqSchool = 0b001}, "Your school can't wear that."},
        {{.ReqLevelUp = 40}, "Your level is too high to wear that."},
        {{.ReqContribution = 100}, "You don't have enough contribution points."},
        {{.ReqActivity = 100}, "You don't have enough activity points."},
        {{.PlayTimeReq = 7200}, "You haven't played long enough to wear that."},
    };
    player.ContributionPoints = 50;
    player.ActivityPoints = 50;
    player.PlayTimeSeconds = 3600;
    for (const auto& c : cases)
        EXPECT_EQ(WearRefusal(c.Item, player, 0), c.Reason);

    // Values the server has not reported yet pass; the server decides.
    PlayerState fresh;
    EXPECT_EQ(WearRefusal({.PlayTimeReq = 7200, .ReqContribution = 100}, fresh, 0), std::nullopt);
}

class WornItems : public test::ModelPack {};

TEST_F(WornItems, TheWeaponInUseDecidesWhetherAmmunitionFits)
{
    InstallItems({{.Main = 1, .NameKey = "bow", .Suit = 5, .Attack = 7}, {.Main = 2, .NameKey = "axe", .Suit = 5}});
    PlayerState player;
    player.Level = 47;
    const ItemInfo weapon{.ItemType = 0, .ReqLevelDw = 50, .Suit = 5};
    // Without a third argument the allowance comes from the game data. Level 47 passes before the
    // file is written; with an allowance of 2 it reaches only 49 and is refused.
    EXPECT_EQ(WearRefusal(weapon, player), std::nullopt);
    WriteGlogic("default.charclass", "dwACCEPT_LOWERSTATS 2\n");
    EXPECT_EQ(WearRefusal(weapon, player), "You need to be level 50 to wear that.");
    WornTable worn;
    EXPECT_FALSE(worn.RightHandTakesAmmo());
    worn.Set(5, 1, 0, 0, std::nullopt);
    // The bow has an Attack of 7 and takes ammunition; the axe sets none and does not. After the
    // switch slot 11 is asked, although the bow is still in slot 5.
    EXPECT_TRUE(worn.RightHandTakesAmmo());
    worn.UseArmSub = true;
    worn.Set(11, 2, 0, 0, std::nullopt);
    EXPECT_FALSE(worn.RightHandTakesAmmo());
    ASSERT_NE(worn.InfoAt(11), nullptr);
    EXPECT_EQ(worn.InfoAt(11)->NameKey, "axe");
}

} // namespace
} // namespace qel
