/*
 * Checks how worn items become pairs of piece number and file name, which say where a model piece
 * goes. The first test hands single items straight to AddWornPiece, the second asks for ids that
 * lead to no item, and the last writes a small item table into a pack and resolves a whole
 * character through LobbyEquipment. The index 3 passed along picks one entry from an item's arrays
 * of wear files.
 */
#include "character/EquipmentLooks.h"
#include "gamedata/ItemInfo.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/ItemWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Pair = std::pair<int, std::string>;
using testing::ElementsAre;

// Fills index 3 alone, which is the index the slot test passes on, so reading another index would
// miss the names.
ItemInfo Wearing(std::string right, std::string left = {})
{
    ItemInfo item;
    item.WearRight[3] = std::move(right);
    item.WearLeft[3] = std::move(left);
    return item;
}

TEST(EquipmentLooks, EachSlotPutsItsPieceWhereTheBuildExpectsIt)
{
    const struct {
        int Slot;
        ItemInfo Item;
        bool Vehicle;
        // Compared as a list, so order counts: two different axes give the right one as 4, then
        // the left one as 5. Where the left name differs from the right in letter case alone, one
        // piece comes out.
        std::vector<Pair> Expected;
    } cases[] = {
        {0, Wearing(""), false, {{8, ""}}},
        {1, Wearing("top.cps"), false, {{1, "top.cps"}}},
        {4, Wearing("boots.cps"), false, {{6, "boots.cps"}}},
        {5, Wearing("sword.cps", "SWORD.cps"), false, {{4, "sword.cps"}}},
        {5, Wearing("axe_r.cps", "axe_l.cps"), false, {{4, "axe_r.cps"}, {5, "axe_l.cps"}}},
        {6, Wearing("shield.cps"), false, {}},
        {11, Wearing("sword.cps"), false, {}},
        {13, Wearing("board.cps"), false, {}},
        {13, Wearing("board.cps"), true, {{9, "board.cps"}}},
        {19, Wearing("cloak.cps"), false, {{10, "cloak.cps"}}},
        {9, Wearing("ring.abl"), false, {{-1, "ring.abl"}}},
        {9, Wearing("ring.cps"), false, {}},
        // A costume that is both wing and back-piece counts as wings.
        {2, Wearing("wing_backpack.cps"), false, {{10, "wing_backpack.cps"}}},
        {2, Wearing("red_backpack.cps"), false, {{11, "red_backpack.cps"}}},
    };
    for (const auto& c : cases) {
        EquipmentLooks::Equipment list;
        EquipmentLooks::AddWornPiece(list, c.Slot, c.Item, 3, c.Vehicle);
        EXPECT_EQ(list, c.Expected) << c.Slot << " " << c.Item.WearRight[3];
    }
}

TEST(EquipmentLooks, NoItemsAndUnknownIdsAddNothing)
{
    EXPECT_EQ(EquipmentLooks::Lookup(0, 3), nullptr);
    EXPECT_EQ(EquipmentLooks::Lookup(EquipmentLooks::NoItem, 3), nullptr);
    // The id packs 5 in the high half and 7 in the low half. No item is found for it, so slot 1
    // adds nothing instead of failing.
    const std::vector<std::pair<int, WornItem>> worn{{1, {.Id = 0x00050007}}};
    EXPECT_TRUE(EquipmentLooks::ResolveEquipment(worn, 99, -1, -1, false, nullptr).empty());
}

class LobbyLooks : public test::GameDataPack {};

TEST_F(LobbyLooks, ACharacterWearsItsSlotsAndDisguisesButNoBoard)
{
    testbed::PracticeItem coat{.Main = 2, .Sub = 1, .NameKey = "IN_002_001", .Suit = 1};
    // The same name at all indices, so the index passed below cannot decide the outcome.
    coat.WearRight.fill("coat.cps");
    testbed::PracticeItem boots{.Main = 3, .Sub = 1, .NameKey = "IN_003_001", .Suit = 4};
    boots.WearRight.fill("boots.cps");
    testbed::PracticeItem costume{.Main = 18, .Sub = 1, .NameKey = "IN_018_001", .Suit = 4};
    costume.WearRight.fill("costume_boots.cps");
    testbed::PracticeItem board{.Main = 4, .Sub = 1, .NameKey = "IN_004_001", .Suit = 13};
    board.WearRight.fill("board.cps");
    testbed::TaggedBody body;
    for (const auto& item : {coat, boots, costume, board})
        body.Record()
            .Block(1, 545, testbed::ItemBasicBlock(item))
            .Block(2, 513, testbed::ItemSuitBlock(item))
            .EndRecord();
    WriteGlogic("item.isf",
                testbed::PcContainer("ITEM", 515, body.Build(), &Keys().GetTable("V2021_6390_NLDY_Q2_BuildCh")));

    // Sub is widened to 32 bits before the shift. The coat, main 2 and sub 1, becomes 0x00010002.
    const auto id = [](const testbed::PracticeItem& item) { return uint32_t{item.Sub} << 16 | item.Main; };
    std::vector<uint32_t> items(20, 0), disguises(20, 0);
    items[1] = id(coat);
    // NoItem and the zeros in the unused slots both count as empty.
    items[2] = EquipmentLooks::NoItem;
    items[4] = id(boots);
    // Slot 4 now has boots and a costume at once; the costume's file is expected in place of the
    // boots', not beside it.
    disguises[4] = id(costume);
    items[13] = id(board);
    EXPECT_EQ(EquipmentLooks::LobbyEquipment(items, disguises, 3, -1, -1, {}, nullptr),
              (EquipmentLooks::Equipment{{1, "coat.cps"}, {6, "costume_boots.cps"}}));
}

} // namespace
} // namespace qel
