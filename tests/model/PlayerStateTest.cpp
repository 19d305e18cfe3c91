/*
 * Covers the player's own state and the helpers that read it: starting values, item counts and
 * skill lookup, the bag grid, the decoding of an item from message bytes, and the names and
 * pictures shown for items, prizes and quests. The bag helpers work on the Inventory list of a
 * PlayerState, where an item carries its own cell. The naming tests use the ModelPack fixture,
 * because names come from game data files that must be written before they are asked for.
 */
#include "model/PlayerState.h"
#include "model/Bag.h"

#include "gamedata/SkillInfo.h"
#include "tests/model/ModelPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// Makes an item that knows its cell, so that it can be put straight into an inventory.
std::shared_ptr<InvItem> Item(uint32_t id, int x, int y, int count = 1)
{
    auto item = std::make_shared<InvItem>();
    item->Id = id;
    item->X = x;
    item->Y = y;
    item->Count = count;
    return item;
}

TEST(PlayerState, StartsWithEmptySlotsAndUnreportedValues)
{
    const PlayerState player;
    EXPECT_THAT(player.SkillQuick, testing::Each(PlayerState::EmptySlot));
    EXPECT_THAT(player.ActionQuick, testing::Each(PlayerState::EmptySlot));
    // -1 stands for a value not reported yet, which keeps it apart from a real 0 such as an empty
    // fuel tank.
    EXPECT_EQ(player.ClassIndex, -1);
    EXPECT_EQ(player.School, -1);
    EXPECT_EQ(player.PremiumPoints, -1);
    EXPECT_EQ(player.VotePoints, -1);
    EXPECT_EQ(player.AttendMinutes, -1);
    EXPECT_EQ(player.VehicleType, -1);
    EXPECT_EQ(player.VehicleFuel, -1);
    EXPECT_TRUE(player.VumPointsDropActive);
    // Locker pages are unknown until they arrive, which is not the same as empty.
    for (const auto& page : player.Storage)
        EXPECT_FALSE(page.has_value());
    EXPECT_EQ(PartyMember().MapMid, PartyMember::NoMap);
}

TEST(PlayerState, CountsItemsAndFindsSkills)
{
    PlayerState player;
    player.Inventory = {Item(7, 0, 0, 0), Item(7, 1, 0, 5), Item(8, 2, 0, 3)};
    // An item with a count of 0 still counts as one, so the two stacks of item 7 give 1 + 5 = 6.
    EXPECT_EQ(player.CountOf(7), 6);
    EXPECT_EQ(player.CountOf(9), 0);

    const SkillInfo fire{.MainId = 3, .SubId = 1};
    // The first entry has no skill info, and the search must step over it to reach the second. The
    // key is the main id with the sub id in the upper 16 bits.
    player.Skills = {{.Info = nullptr, .Level = 9}, {.Info = &fire, .Level = 2}};
    ASSERT_NE(player.FindSkill(3 | 1 << 16), nullptr);
    EXPECT_EQ(player.FindSkill(3 | 1 << 16)->Level, 2);
    EXPECT_EQ(player.FindSkill(0), nullptr);
}

TEST(Bag, RowsAndLinesFollowTheUnlockedLines)
{
    struct Case {
        int Lines, Rows, Remaining;
    };
    // The bag has 10 rows plus the unlocked lines, which are held between 0 and 40: 25 lines give
    // 35 rows with 15 remaining, and 60 lines count as 40.
    for (const auto& c : std::vector<Case>{{-3, 10, 40},
                                           {-1, 10, 40},
                                           {0, 10, 40},
                                           {25, 35, 15},
                                           {40, 50, 0},
                                           {41, 50, 0},
                                           {45, 50, 0},
                                           {60, 50, 0}}) {
        PlayerState player;
        player.InvenLines = c.Lines;
        EXPECT_EQ(Bag::UsableBagRows(player), c.Rows) << c.Lines;
        EXPECT_EQ(Bag::BagLinesRemaining(player), c.Remaining) << c.Lines;
    }
}

TEST(Bag, FindsFreeCellsRowByRowAndReplacesACell)
{
    PlayerState player;
    Bag::PutInBag(player, Item(1, 0, 0));
    Bag::PutInBag(player, Item(2, 1, 0));
    Bag::PutInBag(player, Item(3, 0, 1));
    // Cells are searched along x first and then down y, so (2, 0) comes before the free cells of
    // the second row.
    EXPECT_EQ(Bag::FreeBagCell(player), (Bag::Cell{2, 0}));
    EXPECT_EQ(Bag::FreeBagCellExcept(player, {{2, 0}, {3, 0}}), (Bag::Cell{4, 0}));
    Bag::PutInBag(player, Item(9, 1, 0));
    // Item 9 went into the cell of item 2 and took its place. Three items in 5 columns of 10 rows
    // leave 47 cells.
    EXPECT_EQ(player.Inventory.size(), 3u);
    EXPECT_EQ(Bag::BagItemAt(player, 1, 0)->Id, 9u);
    EXPECT_EQ(Bag::FreeBagCellCount(player), 47);

    PlayerState full;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            full.Inventory.push_back(Item(1, x, y));
    // This item lies below the usable rows. It must not push the free count under zero, yet it can
    // still be found by its cell.
    full.Inventory.push_back(Item(1, 0, 60));
    EXPECT_FALSE(Bag::FreeBagCell(full));
    EXPECT_EQ(Bag::FreeBagCellCount(full), 0);
    EXPECT_NE(Bag::BagItemAt(full, 0, 60), nullptr);
}

TEST(InvItem, ReadsABagEntryAndCutsShortRecords)
{
    ByteWriter message;
    message.U32(0).U32(0).U16(3).U16(4).U32(0).U32(5 | 2 << 16).U32(0xFFFFFFFF).Zeros(24).U16(12).U8(0).U8(0);
    // These last two bytes are the damage and defence grades, 1 and 4, and Grade gives the higher.
    // The entry starts at byte 8 and its raw record at byte 16, so the grades are bytes 37 and 38
    // of Raw, which is filled with zeros up to 74.
    message.U8(0).U8(1).U8(4);
    Bytes bytes = message.Take();
    ASSERT_EQ(bytes.size(), 55u);
    auto item = InvItem::ReadInvenItem(bytes, 8);
    EXPECT_EQ(item->X, 3);
    EXPECT_EQ(item->Y, 4);
    EXPECT_EQ(item->Id, 5u | 2u << 16);
    EXPECT_EQ(item->Count, 12);
    EXPECT_EQ(item->Grade(), 4);
    EXPECT_EQ(item->Raw.size(), 74u);
    EXPECT_EQ(InvItem::DisguiseOf(item.get()), nullptr);
    EXPECT_FALSE(item->IsGmGenItem());
    item->Raw[34] = InvItem::GenTypeGmEdit;
    EXPECT_TRUE(item->IsGmGenItem());

    // With the last byte gone the pair of grades is incomplete, and both read as 0 although the
    // first is still there in Raw.
    bytes.pop_back();
    item = InvItem::ReadInvenItem(bytes, 8);
    EXPECT_EQ(item->DamageGrade, 0);
    EXPECT_EQ(item->DefenseGrade, 0);
    EXPECT_EQ(item->Raw[37], 1);
    EXPECT_EQ(item->Raw[38], 0);

    InvItem shortRecord;
    shortRecord.Raw = Bytes(62, 0xAB);
    // Four bytes from 60 would run past the 62 there are, so the answer is 0. From 58 they fit
    // exactly.
    EXPECT_EQ(InvItem::RawU32(&shortRecord, 60), 0u);
    EXPECT_EQ(InvItem::RawU32(&shortRecord, 58), 0xABABABABu);
    EXPECT_EQ(InvItem::CustomGrade(bytes, 8 + 10), 0);
}

class ItemNames : public test::ModelPack {};

TEST_F(ItemNames, DisplayNamesPreferTheStringTableAndShowTheGrade)
{
    InstallItems({{.Main = 5, .Sub = 2, .NameKey = "Item placeholder"}, {.Main = 6, .Sub = 1, .NameKey = "Lanterne"}});
    WriteGlogic("ItemStrTable.txt", "IN_005_002\tBouclier du guet\n");
    InvItem shield{.Id = 5 | 2 << 16, .DamageGrade = 1, .DefenseGrade = 3};
    // Ids 5 and 2 make the key IN_005_002, whose text wins over the item's NameKey. The grade
    // shown is the higher of 1 and 3. An item without such a text falls back to its NameKey, and
    // one in neither table to its two ids.
    EXPECT_EQ(shield.DisplayName(), "Bouclier du guet +3");
    InvItem lantern{.Id = 6 | 1 << 16};
    EXPECT_EQ(lantern.DisplayName(), "Lanterne");
    InvItem unknown{.Id = 42 | 7 << 16};
    EXPECT_EQ(unknown.DisplayName(), "Item 42/7");
    EXPECT_EQ((TradeSlot{.ItemId = 42 | 7 << 16}).DisplayName(), "Item 42/7");
    EXPECT_EQ((TradeSlot{.ItemId = 6 | 1 << 16}).DisplayName(), "Lanterne");
}

TEST_F(ItemNames, ProtectionBoxShowsItsPictureItem)
{
    InstallItems({{.Main = 143, .Sub = 18, .Type = 12, .NameKey = "box"},
                  {.Main = 143, .Sub = 3, .NameKey = "face"},
                  {.Main = 10, .Sub = 0, .NameKey = "ring"}});
    const DrawLotsPrize box{.ItemId = 143 | 18 << 16, .IconId = 10};
    ASSERT_NE(box.Face(), nullptr);
    // For the box, item 143/3 is shown although IconId names the ring. Other prizes show the item
    // of IconId, or their own item when IconId is 0.
    EXPECT_EQ(box.Face()->NameKey, "face");
    EXPECT_EQ((DrawLotsPrize{.ItemId = 10, .IconId = 0}).Face()->NameKey, "ring");
    EXPECT_EQ((DrawLotsPrize{.ItemId = 10, .IconId = 143 | 3 << 16}).Face()->NameKey, "face");
    EXPECT_EQ((DrawLotsPrize{.ItemId = 0}).Face(), nullptr);
}

TEST_F(ItemNames, QuestEntriesTakeTheirTitleFromTheList)
{
    // In this list the text after the slashes is the title, whereas the string table throws such
    // text away.
    WriteGlogic("quest/quest.lst", "QUEST 4 q4.qst // La source\n");
    EXPECT_EQ((QuestEntry{.Id = 4}).Title(), "La source");
    EXPECT_EQ((QuestEntry{.Id = 5}).Title(), "Quest #5");
}

} // namespace
} // namespace qel
