#include "base/ByteWriter.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/items/BagSync.h"
#include "session/items/Equipping.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemMoves.h"
#include "session/items/SplitDrop.h"
#include "session/items/Trade.h"
#include "session/items/WornSync.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/Await.h"
#include "tests/session/ItemsRig.h"
#include "ui/hud/ChatDock.h"
#include "ui/hud/GameHud.h"
#include "world/GroundLoot.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::ItemDesk;
namespace wire = testbed::wire;

constexpr uint32_t Blade = 0x00010001;
constexpr uint32_t Coat = 0x00010002;
constexpr int WeaponSlot = 5;
constexpr int ArmorSlot = 1;

class ItemsTest : public testing_session::ItemsRig {
protected:
    /// Puts an item into both bags, the server's and the client's, as the join would.
    void Own(ItemDesk::Cell cell, ItemDesk::Item item)
    {
        desk.Put(cell, item);
        Feed(wire::Message(NetConstants::GctrlInvenInsert, [&](ByteWriter& w) { w.Raw(ItemDesk::Entry(cell, item)); }));
    }
    std::shared_ptr<InvItem> At(uint16_t x, uint16_t y) const
    {
        for (const auto& item : session->Context().State.Inventory)
            if (item->X == x && item->Y == y)
                return item;
        return nullptr;
    }
    bool HandEmpty() { return !desk.Hand() && !Context().Wear().HoldActive(); }
};

TEST_F(ItemsTest, AnInsertSaysWhatCameAndASplitsInsertIsSilentOnlyWhileItIsDue)
{
    Own({0, 0}, {Blade, 3});
    EXPECT_TRUE(Says("Obtained"));
    EXPECT_TRUE(Says(" x3."));
    const size_t before = hud->Chat().HistorySize();

    Context().Bag().SilenceNextInsert();
    Own({1, 0}, {Blade, 1});
    EXPECT_EQ(hud->Chat().HistorySize(), before);
    // A refused split sends no insert; once its wait is over the next real one speaks again.
    Context().Bag().SilenceNextInsert();
    Pass(BagSync::SilenceSeconds + 0.1f);
    Own({2, 0}, {Coat, 1});
    EXPECT_EQ(hud->Chat().HistorySize(), before + 1);
    EXPECT_EQ(ClientBag().size(), 3u);
}

TEST_F(ItemsTest, SortUpdatesReadTheirEntriesByStride)
{
    Own({0, 0}, {Coat, 1});
    const auto sort = [](int32_t clear, int32_t count, size_t length) {
        return wire::Message(NetConstants::GctrlInvenItemSortUpdate, [&](ByteWriter& w) {
            w.I32(clear).I32(count);
            for (int32_t i = 0; i < count && w.Size() + 82 <= length; ++i)
                w.Raw(ItemDesk::Entry({static_cast<uint16_t>(i), 4}, {Blade, static_cast<uint16_t>(i + 1)}));
            w.At(length - 8);
        });
    };
    Feed(sort(1, 3, 262));
    EXPECT_EQ(ClientBag(), (std::map<ItemDesk::Cell, ItemDesk::Item>{
                               {{0, 4}, {Blade, 1}}, {{1, 4}, {Blade, 2}}, {{2, 4}, {Blade, 3}}}));
    // Entries 42 bytes apart cannot be entries: nothing is read, but the clear still empties the bag.
    Feed(sort(1, 2, 100));
    EXPECT_TRUE(ClientBag().empty());
    Feed(sort(0, 25, 16 + 25 * 82));
    EXPECT_EQ(ClientBag().size(), 20u);
}

TEST_F(ItemsTest, WearingGoesThroughTheHandAndARefusedWearReturnsToTheBag)
{
    Own({2, 1}, {Blade, 1});
    Context().Equip().EquipItem(At(2, 1));
    ASSERT_TRUE(FramesUntil([&] { return Context().Worn.At(WeaponSlot) != nullptr; }));
    EXPECT_EQ(Context().Worn.At(WeaponSlot)->Id, Blade);
    EXPECT_TRUE(ClientBag().empty());
    EXPECT_TRUE(Context().EquipDirty);
    EXPECT_TRUE(HandEmpty());

    desk.RefuseWear(true);
    Own({0, 3}, {Coat, 1});
    Context().Equip().EquipItem(At(0, 3));
    ASSERT_TRUE(FramesUntil([&] { return Context().Wear().HoldActive(); }));
    EXPECT_TRUE(ClientBag().empty());
    Pass(ItemMoves::HoldGuardSeconds + 0.5f);
    ASSERT_TRUE(FramesUntil([&] { return !ClientBag().empty(); }));
    // Back in the first free cell, and nothing is left in the hand.
    EXPECT_EQ(ClientBag(), (std::map<ItemDesk::Cell, ItemDesk::Item>{{{0, 0}, {Coat, 1}}}));
    EXPECT_EQ(desk.Bag(), ClientBag());
    EXPECT_TRUE(HandEmpty());
    EXPECT_FALSE(Context().Worn.At(ArmorSlot));
}

TEST_F(ItemsTest, WearingOverAnItemSwapsInOneFrameAndTakingOffLandsInTheBag)
{
    desk.Wear(WeaponSlot, {Blade, 1});
    Context().Wear().SetWorn(WeaponSlot, Blade, 0, 0, ItemDesk::Record({Blade, 1}));
    Own({4, 0}, {Blade, 2});
    Context().Equip().EquipItem(At(4, 0));
    EXPECT_TRUE(testbed::Eventually([&] {
        return field.Count(NetConstants::GctrlReqInvenToHold) == 1 &&
               field.Count(NetConstants::GctrlReqSlotExHold) == 1 &&
               field.Count(NetConstants::GctrlReqHoldToInven) == 1;
    }));
    // The one taken off lands in the cell the new one left.
    ASSERT_TRUE(FramesUntil([&] { return HandEmpty() && ClientBag().at({4, 0}) == ItemDesk::Item{Blade, 1}; }));
    EXPECT_EQ(desk.Bag(), ClientBag());
    EXPECT_EQ(desk.WornAt(WeaponSlot), (ItemDesk::Item{Blade, 2}));

    Context().Equip().UnequipSlot(WeaponSlot);
    EXPECT_TRUE(Context().Moves().UnequipBusy);
    // A second take-off while the first runs does nothing.
    Context().Equip().UnequipSlot(WeaponSlot);
    ASSERT_TRUE(FramesUntil([&] { return !Context().Moves().UnequipBusy; }));
    EXPECT_FALSE(Context().Worn.At(WeaponSlot));
    EXPECT_EQ(Context().Moves().TakeOffCell(), (Bag::Cell{0, 0}));
    EXPECT_EQ(desk.Bag(), ClientBag());
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSlotToHold), 1);
}

TEST_F(ItemsTest, ThingsThatCannotBeWornAreRefusedWithAReason)
{
    Own({0, 0}, {0x00010004, 1});
    Context().Equip().EquipItem(At(0, 0));
    EXPECT_TRUE(Says("That isn't something you can wear."));
    Own({1, 0}, {Coat, 1});
    Context().Equip().EquipItem(At(1, 0), WeaponSlot);
    EXPECT_TRUE(Says("That doesn't go in that slot."));
    Frames(2);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqInvenToHold), 0);
}

} // namespace
} // namespace qel
