#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/NumberFormat.h"
#include "base/Time.h"
#include "combat/StatusModel.h"
#include "data/AssetPaths.h"
#include "engine/render/Camera.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/MenuPort.h"
#include "session/core/MovementSync.h"
#include "session/items/BagSync.h"
#include "session/items/Equipping.h"
#include "session/items/GroundLootTable.h"
#include "session/items/ItemMoves.h"
#include "session/items/ItemUse.h"
#include "session/items/PinLock.h"
#include "session/items/PrivateShop.h"
#include "session/items/SellQueue.h"
#include "session/items/SplitDrop.h"
#include "session/items/Trade.h"
#include "session/items/WornSync.h"
#include "session/social/Pets.h"
#include "session/social/Quests.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/tables/SkillWriter.h"
#include "testbed/server/game/PinLockDesk.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "tests/session/ItemsRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "world/CrowActor.h"
#include "world/GroundLoot.h"

#include <fmt/format.h>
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
    bool HandEmpty() { return !desk.Hand() && !Context().Get<WornSync>().HoldActive(); }
};

TEST_F(ItemsTest, AnInsertSaysWhatCameAndOnlyTheInsertAfterASplitIsSilent)
{
    Own({0, 0}, {Blade, 3});
    EXPECT_TRUE(Says("Obtained"));
    EXPECT_TRUE(Says(" x3."));
    const size_t before = hud->Chat().HistorySize();

    Context().Get<BagSync>().SilenceNextInsert();
    Own({1, 0}, {Blade, 1});
    EXPECT_EQ(hud->Chat().HistorySize(), before);
    // However late the split's stack comes, it is the one that says nothing; the one after speaks again.
    Context().Get<BagSync>().SilenceNextInsert();
    Pass(5);
    Own({2, 0}, {Coat, 1});
    EXPECT_EQ(hud->Chat().HistorySize(), before);
    Own({3, 0}, {Coat, 1});
    EXPECT_EQ(hud->Chat().HistorySize(), before + 1);
    EXPECT_EQ(ClientBag().size(), 4u);
}

TEST_F(ItemsTest, SortUpdatesReadTheirEntriesByStride)
{
    Own({0, 0}, {Coat, 1});
    const auto sort = [](int32_t clear, int32_t count, size_t length) {
        return wire::Message(NetConstants::GctrlInvenItemSortUpdate, [&](ByteWriter& w) {
            w.I32(clear).I32(count);
            for (int32_t i = 0; i < count && w.Size() + 82 <= length; ++i)
                w.Raw(ItemDesk::Entry({static_cast<uint16_t>(i % 5), static_cast<uint16_t>(4 + i / 5)},
                                      {Blade, static_cast<uint16_t>(i + 1)}));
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

TEST_F(ItemsTest, TheSortLaysTheBagOutKindByKindAndAnItemPutBackFromTheHandIsNotNew)
{
    Own({4, 3}, {Coat, 1});
    Own({0, 2}, {Blade, 2});
    Own({2, 0}, {Coat, 1});
    Own({1, 1}, {Blade, 5});
    const auto obtained = [] {
        int lines = 0;
        for (const TextLabel* label : Scene::Current().FindAll<TextLabel>())
            lines += label->Text().find("Obtained") != std::string::npos ? 1 : 0;
        return lines;
    };
    Frames();
    const int announced = obtained();
    ASSERT_GT(announced, 0);

    Context().Get<BagSync>().SortBag();
    ASSERT_TRUE(FramesUntil([&] { return Says("Bag sorted."); }));
    const std::map<ItemDesk::Cell, ItemDesk::Item> sorted{
        {{0, 0}, {Blade, 5}}, {{1, 0}, {Blade, 2}}, {{2, 0}, {Coat, 1}}, {{3, 0}, {Coat, 1}}};
    EXPECT_EQ(desk.Bag(), sorted);
    EXPECT_EQ(ClientBag(), sorted);

    // A wear the server refuses: the coat comes back from the hand into the bag, and no line calls it new.
    desk.RefuseWear(true);
    Context().Get<Equipping>().EquipItem(At(3, 0));
    ASSERT_TRUE(FramesUntil([&] { return Context().Get<WornSync>().HoldActive(); }));
    Pass(ItemMoves::HoldGuardSeconds + 0.5f);
    ASSERT_TRUE(FramesUntil([&] { return ClientBag().size() == 4 && HandEmpty(); }));
    EXPECT_EQ(desk.Bag(), ClientBag());
    Frames();
    EXPECT_EQ(obtained(), announced);
}

TEST_F(ItemsTest, WearingGoesThroughTheHandAndARefusedWearReturnsToTheBag)
{
    Own({2, 1}, {Blade, 1});
    Context().Get<Equipping>().EquipItem(At(2, 1));
    ASSERT_TRUE(FramesUntil([&] { return Context().Worn.At(WeaponSlot) != nullptr; }));
    EXPECT_EQ(Context().Worn.At(WeaponSlot)->Id, Blade);
    EXPECT_TRUE(ClientBag().empty());
    EXPECT_TRUE(HandEmpty());

    desk.RefuseWear(true);
    Own({0, 3}, {Coat, 1});
    Context().Get<Equipping>().EquipItem(At(0, 3));
    ASSERT_TRUE(FramesUntil([&] { return Context().Get<WornSync>().HoldActive(); }));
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
    Context().Get<WornSync>().SetWorn(WeaponSlot, Blade, 0, 0, ItemDesk::Record({Blade, 1}));
    Own({4, 0}, {Blade, 2});
    Context().Get<Equipping>().EquipItem(At(4, 0));
    EXPECT_TRUE(testbed::Eventually([&] {
        return field.Count(NetConstants::GctrlReqInvenToHold) == 1 &&
               field.Count(NetConstants::GctrlReqSlotExHold) == 1 &&
               field.Count(NetConstants::GctrlReqHoldToInven) == 1;
    }));
    // The one taken off lands in the cell the new one left.
    ASSERT_TRUE(FramesUntil([&] {
        // The cell stands empty for a moment while the swap is under way.
        const auto bag = ClientBag();
        const auto cell = bag.find({4, 0});
        return HandEmpty() && cell != bag.end() && cell->second == ItemDesk::Item{Blade, 1};
    }));
    EXPECT_EQ(desk.Bag(), ClientBag());
    EXPECT_EQ(desk.WornAt(WeaponSlot), (ItemDesk::Item{Blade, 2}));

    Context().Get<Equipping>().UnequipSlot(WeaponSlot);
    EXPECT_TRUE(Context().Get<ItemMoves>().UnequipBusy);
    // A second take-off while the first runs does nothing.
    Context().Get<Equipping>().UnequipSlot(WeaponSlot);
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<ItemMoves>().UnequipBusy; }));
    EXPECT_FALSE(Context().Worn.At(WeaponSlot));
    EXPECT_EQ(Context().Get<ItemMoves>().TakeOffCell(), (Bag::Cell{0, 0}));
    EXPECT_EQ(desk.Bag(), ClientBag());
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSlotToHold), 1);
}

TEST_F(ItemsTest, ArrowsNeedABowFirstAndComeOffWithItOnlyIntoTwoFreeCells)
{
    constexpr uint32_t Bow = 0x0001002C, Arrows = 0x0001002D;
    constexpr int AmmoSlot = 6;
    Own({0, 0}, {Arrows, 50});
    Own({1, 0}, {Bow, 1});
    Context().Get<Equipping>().EquipItem(At(0, 0));
    EXPECT_TRUE(Says("Equip a bow, spear or gun in your right hand first."));
    Frames(2);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqInvenToHold), 0);

    Context().Get<Equipping>().EquipItem(At(1, 0));
    ASSERT_TRUE(FramesUntil([&] { return Context().Worn.At(WeaponSlot) && HandEmpty(); }));
    Context().Get<Equipping>().EquipItem(At(0, 0));
    ASSERT_TRUE(FramesUntil([&] { return Context().Worn.At(AmmoSlot) && HandEmpty(); }));
    EXPECT_EQ(desk.WornAt(AmmoSlot), (ItemDesk::Item{Arrows, 50}));

    // One free cell left: the bow would come off, but its arrows would have nowhere to go.
    for (uint16_t y = 0; y < Bag::BagDefRows; ++y)
        for (uint16_t x = 0; x < Bag::BagColumns; ++x)
            if (!At(x, y) && (x != 4 || y != Bag::BagDefRows - 1))
                Own({x, y}, {Coat, 1});
    const int takeOffs = field.Count(NetConstants::GctrlReqSlotToHold);
    Context().Get<Equipping>().UnequipSlot(WeaponSlot);
    EXPECT_TRUE(Says("Your bag needs 2 free spaces -- the ammo goes back to the bag too."));
    Frames(2);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSlotToHold), takeOffs);
    EXPECT_EQ(desk.WornAt(WeaponSlot), (ItemDesk::Item{Bow, 1}));
}

TEST_F(ItemsTest, ThingsThatCannotBeWornAreRefusedWithAReason)
{
    Own({0, 0}, {0x00010004, 1});
    Context().Get<Equipping>().EquipItem(At(0, 0));
    EXPECT_TRUE(Says("That isn't something you can wear."));
    Own({1, 0}, {Coat, 1});
    Context().Get<Equipping>().EquipItem(At(1, 0), WeaponSlot);
    EXPECT_TRUE(Says("That doesn't go in that slot."));
    Frames(2);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqInvenToHold), 0);
}

} // namespace
} // namespace qel

namespace qel {
namespace {

class LootTest : public ItemsTest {
protected:
    GroundLootTable& Loot() { return Context().Get<GroundLootTable>(); }
    /// The drop announced for `globalId`, once the session has it.
    GroundLoot* Drop(uint32_t globalId)
    {
        for (GroundLoot* drop : Loot().Loot())
            if (drop->GlobId == globalId)
                return drop;
        return nullptr;
    }
    /// The client attacks; the desk answers with the drop the monster leaves.
    uint32_t Kill(ItemDesk::Item item, std::array<float, 3> at)
    {
        const uint32_t id = desk.DropOnNext(NetConstants::GctrlAttack, item, at);
        Context().SendField(NetConstants::GctrlAttack, Bytes(8));
        EXPECT_TRUE(FramesUntil([&] { return Drop(id) != nullptr; }));
        return id;
    }
};

TEST_F(LootTest, KillTapTheDropWalkObtainedAndWearIt)
{
    SceneObject& eye = SceneObject::Create("Eye");
    eye.Add<Camera>().IsMain = true;
    eye.SetPosition({20, 25, -45});
    eye.LookAt({30, 0, 0});
    const uint32_t id = Kill({Blade, 1}, {40, 0, 0});
    GroundLoot* drop = Drop(id);
    EXPECT_EQ(drop->Crow, GroundLootTable::CrowItem);
    EXPECT_EQ(drop->Object().Name(), "Item_" + std::to_string(id));
    Frames(2);
    // The loot list names the drop.
    EXPECT_TRUE(Says("Harbor Blade"));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "loot-drop.png");
    // The HUD's list shows the drop; a tap on its row makes it the target.
    hud->LootPicked(GroundLootTable::LootKey(GroundLootTable::CrowItem, id));
    EXPECT_EQ(Loot().Target(), drop);
    // The avatar walks until it is in reach, and only then asks.
    Frames(1, 0.1f);
    EXPECT_GT(avatar->Position().x, 0);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqFieldToInven), 0);
    const int stops = Stops();
    const int gotos = field.Count(NetConstants::GctrlGoto);
    int frames = 0;
    ASSERT_TRUE(FramesUntil([&] { return ++frames, !ClientBag().empty(); }, 2000, 0.1f));
    EXPECT_LE(40 - avatar->Position().x, GroundLootTable::PickupReach + 0.01f);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqFieldToInven), 1);
    EXPECT_EQ(Stops(), stops + 1) << "one stop, on reaching the drop";
    // On the way the server hears of the walk once a goto interval, not every frame.
    const float walked = 0.1f * static_cast<float>(frames);
    const int sent = field.Count(NetConstants::GctrlGoto) - gotos;
    EXPECT_GE(sent, 2);
    EXPECT_LE(sent, walked / Context().Get<MovementSync>().GotoInterval + 2) << frames << " frames";
    EXPECT_TRUE(Says("Obtained"));
    ASSERT_TRUE(FramesUntil([&] { return Loot().Count() == 0; }));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "loot-obtained.png");

    Context().Get<Equipping>().EquipItem(At(0, 0));
    ASSERT_TRUE(FramesUntil([&] { return Context().Worn.At(WeaponSlot) != nullptr; }));
    EXPECT_EQ(desk.WornAt(WeaponSlot), (ItemDesk::Item{Blade, 1}));
}

TEST_F(LootTest, ALockedQBoxIsNeitherTakenByATapNorFoundNearby)
{
    constexpr uint32_t QBox = 0x0001002E;
    const uint32_t id = Kill({QBox, 1}, {10, 0, 0});
    Context().Get<Quests>().OnQBoxPressed();
    EXPECT_TRUE(Says("Q boxes locked: you won't pick up or use them."));
    hud->LootPicked(GroundLootTable::LootKey(GroundLootTable::CrowItem, id));
    EXPECT_TRUE(Says("Q box is locked. Tap Q to unlock it first."));
    EXPECT_EQ(Loot().Target(), nullptr);
    Loot().LootNearest(false);
    EXPECT_TRUE(Says("Nothing to loot nearby."));
    Frames(30);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqFieldToInven), 0);

    Context().Get<Quests>().OnQBoxPressed();
    Loot().LootNearest(false);
    EXPECT_EQ(Loot().Target(), Drop(id));
    ASSERT_TRUE(FramesUntil([&] { return !ClientBag().empty(); }, 2000, 0.1f));
    EXPECT_EQ(ClientBag().begin()->second.Id, QBox);
}

TEST_F(LootTest, TakeAllPassesADropForSomeoneElseForAWhileButOtherRefusalsHideNothing)
{
    int asked = 0;
    {
        constexpr int32_t code = 1;
        const uint32_t refused = Kill({Coat, 1}, {5, 0, 0});
        const uint32_t wanted = Kill({Blade, 1}, {10, 0, 0});
        desk.RefusePickup(refused, code);
        const size_t bag = ClientBag().size();
        Loot().OnLootTakeAll();
        EXPECT_TRUE(Loot().Sweeping());
        ASSERT_TRUE(FramesUntil([&] { return ClientBag().size() == bag + 1; }));
        EXPECT_EQ(ClientBag().at({static_cast<uint16_t>(bag), 0}).Id, Blade);
        // The refused one is left on the ground and not asked for again.
        ASSERT_TRUE(FramesUntil([&] { return !Loot().Sweeping(); }));
        EXPECT_TRUE(Drop(refused));
        EXPECT_FALSE(Drop(wanted));
        EXPECT_EQ(Loot().NearestLoot(), nullptr);
        // Each drop was asked for once.
        asked += 2;
        EXPECT_EQ(field.Count(NetConstants::GctrlReqFieldToInven), asked);
        Loot().ClearLoot();
    }
    // Too far away, or too many event items: the drop stays the nearest choice.
    for (const auto& [code, text] :
         {std::pair<int32_t, std::string_view>{3, "You can't carry more event items."}, {4, "You're too far away."}}) {
        SCOPED_TRACE(code);
        const uint32_t refused = Kill({Coat, 1}, {5, 0, 0});
        Kill({Blade, 1}, {10, 0, 0});
        desk.RefusePickup(refused, code);
        Loot().OnLootPressed();
        ASSERT_TRUE(FramesUntil([&] { return Says(text); }));
        EXPECT_EQ(field.Count(NetConstants::GctrlReqFieldToInven), ++asked);
        EXPECT_EQ(Loot().NearestLoot(), Drop(refused));
        Loot().ClearLoot();
    }
}

TEST_F(LootTest, ADropOutTakesAwayOnlyTheDropsItNamesByKindAndId)
{
    const uint32_t item = Kill({Blade, 1}, {20, 0, 0});
    ASSERT_LT(item, 0x10000u) << "a drop-out names ids of 16 bits";
    // Money lies there under the same id.
    Feed(wire::Message(NetConstants::GctrlDropMoney,
                       [&](ByteWriter& w) { w.U32(0).U32(item).F32(10).F32(0).F32(0).I64(250); }));
    ASSERT_TRUE(Loot().HasLoot(GroundLootTable::CrowMoney, item));
    const auto dropOut = [](std::vector<std::pair<uint16_t, uint16_t>> gone) {
        return wire::Message(NetConstants::GctrlDropOut, [&](ByteWriter& w) {
            w.U8(static_cast<uint8_t>(gone.size())).U8(0);
            for (const auto& [kind, id] : gone)
                w.U16(kind).U16(id);
        });
    };
    const auto id = static_cast<uint16_t>(item);
    // A monster and a player of that id leave view, and the money is picked up by someone else.
    Feed(dropOut({{2, id}, {0, id}, {GroundLootTable::CrowMoney, id}}));
    EXPECT_FALSE(Loot().HasLoot(GroundLootTable::CrowMoney, item));
    EXPECT_TRUE(Loot().HasLoot(GroundLootTable::CrowItem, item));
    // The count says two but the message holds one entry: that one still goes.
    Bytes cut = dropOut({{GroundLootTable::CrowItem, id}});
    cut[8] = 2;
    Feed(cut);
    EXPECT_FALSE(Loot().HasLoot(GroundLootTable::CrowItem, item));
    EXPECT_EQ(Loot().Count(), 0u);
}

TEST_F(LootTest, OnlyTheLatestItemDropsAreRemembered)
{
    // However many drops the server announces in a stay, what is kept of them for the drop routine stays small.
    const auto item = [](uint32_t itemId, uint32_t id) {
        return wire::Message(NetConstants::GctrlDropItem,
                             [&](ByteWriter& w) { w.U32(itemId).Zeros(24).U32(id).F32(10).F32(0).F32(0); });
    };
    const uint64_t before = Loot().DropSerial();
    Feed(item(Blade, 1));
    EXPECT_TRUE(Loot().DroppedSince(Blade, before));
    EXPECT_FALSE(Loot().DroppedSince(Blade, Loot().DropSerial()));
    for (uint32_t id = 2; id <= GroundLootTable::RecentDrops + 1; ++id)
        Feed(item(Coat, id));
    EXPECT_EQ(Loot().DropSerial(), before + GroundLootTable::RecentDrops + 1);
    EXPECT_TRUE(Loot().DroppedSince(Coat, before));
    EXPECT_FALSE(Loot().DroppedSince(Blade, before));
}

TEST_F(LootTest, TheGroundHoldsAsManyDropsAsItShowsAndAKnownDropStillChanges)
{
    const auto money = [](uint32_t id, int64_t amount) {
        return wire::Message(NetConstants::GctrlDropMoney,
                             [&](ByteWriter& w) { w.U32(0).U32(id).F32(10).F32(0).F32(0).I64(amount); });
    };
    const testbed::LogCapture log;
    for (uint32_t id = 1; id <= GroundLootTable::MaxDrops + 50; ++id)
        Feed(money(id, 5));
    EXPECT_EQ(Loot().Count(), GroundLootTable::MaxDrops);
    EXPECT_EQ(Drop(GroundLootTable::MaxDrops + 1), nullptr);
    EXPECT_EQ(Context().Messages.RefusedCount(NetConstants::GctrlDropMoney), 50u);
    Feed(money(1, 700));
    ASSERT_NE(Drop(1), nullptr);
    EXPECT_EQ(Drop(1)->Label, "700 gold");
    // Once one is gone, a new one has room.
    Feed(wire::Message(NetConstants::GctrlDropOut,
                       [](ByteWriter& w) { w.U8(1).U8(0).U16(GroundLootTable::CrowMoney).U16(2); }));
    Feed(money(5000, 5));
    EXPECT_NE(Drop(5000), nullptr);
}

// Gold that a message counts is shown between none and the most a character may hold.
TEST_F(LootTest, GoldOnTheGroundAndInThePurseStaysWithinItsBounds)
{
    const int64_t low = std::numeric_limits<int64_t>::min(), high = std::numeric_limits<int64_t>::max();
    const std::vector<std::pair<int64_t, std::string>> rows = {
        {low, "0 gold"}, {-5, "0 gold"}, {250, "250 gold"}, {high, "999,999,999,999 gold"}};
    uint32_t id = 900;
    for (const auto& [amount, label] : rows) {
        SCOPED_TRACE(amount);
        Feed(wire::Message(NetConstants::GctrlDropMoney,
                           [&](ByteWriter& w) { w.U32(0).U32(++id).F32(10).F32(0).F32(0).I64(amount); }));
        ASSERT_NE(Drop(id), nullptr);
        EXPECT_EQ(Drop(id)->Label, label);
        Feed(wire::Message(NetConstants::GctrlUpdateMoney, [&](ByteWriter& w) { w.I64(amount); }));
        EXPECT_EQ(FormatGrouped(Context().State.Money) + " gold", label);
    }
}

TEST_F(LootTest, TheWalkStopsWhenTheCharacterFallsAndASweepEndsOnAFullBag)
{
    const uint32_t id = Kill({Blade, 1}, {60, 0, 0});
    Loot().PickUp(Drop(id));
    Frames(3, 0.1f);
    Context().Dead = true;
    Frames(1);
    EXPECT_EQ(Loot().Target(), nullptr);
    const float stopped = avatar->Position().x;
    Frames(20, 0.1f);
    EXPECT_EQ(avatar->Position().x, stopped);
    Loot().LootNearest(true);
    EXPECT_EQ(Loot().Target(), nullptr);

    Context().Dead = false;
    Feed(wire::Message(NetConstants::GctrlReqTakeFb, [](ByteWriter& w) { w.U32(0).I32(2); }));
    EXPECT_TRUE(Says("Your bag is full."));
}

} // namespace
} // namespace qel

namespace qel {
namespace {

constexpr uint32_t Scroll = 0x00010005;

class DropTest : public LootTest {
protected:
    void Answer(bool yes) { driver.Tap(driver.Find(yes ? "Yes" : "No")); }
};

TEST_F(DropTest, ADropThatIsRefusedComesBackAndOnlyADropOfThatItemCountsAsDone)
{
    Own({0, 0}, {Blade, 1});
    desk.RefuseDrop(true);
    // Somebody else's drop lands nearby meanwhile; it says nothing about ours.
    desk.DropOnNext(NetConstants::GctrlReqHoldToField, {Coat, 1}, {3, 0, 0});
    Context().Get<SplitDrop>().DropItem(At(0, 0));
    EXPECT_TRUE(Says(" on the ground?"));
    Answer(true);
    ASSERT_TRUE(FramesUntil([&] { return Loot().Count() == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return Says("Drop failed — item returned to your bag."); }, 400));
    EXPECT_EQ(ClientBag().size(), 1u);
    EXPECT_EQ(desk.Bag(), ClientBag());
    EXPECT_TRUE(HandEmpty());
}

TEST_F(DropTest, ADropGoesToTheGroundAndWhatMayNotLeaveTheBagIsRefused)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Scroll, 1});
    Context().Get<SplitDrop>().DropItem(At(1, 0));
    EXPECT_TRUE(Says("That can't be dropped."));
    Context().Get<SplitDrop>().DropItem(At(0, 0));
    Answer(true);
    ASSERT_TRUE(FramesUntil([&] { return Loot().Count() == 1; }));
    Pass(SplitDrop::DropWaitSeconds + 0.2f);
    EXPECT_EQ(desk.Ground().size(), 1u);
    EXPECT_EQ(ClientBag().size(), 1u);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqHoldToInven), 0);
    EXPECT_FALSE(Says("Drop failed"));
}

TEST_F(DropTest, WhenTheBagChangesUnderTheOpenPromptNothingIsDroppedByMistake)
{
    Own({0, 0}, {Blade, 1});
    Context().Get<SplitDrop>().DropItem(At(0, 0));
    // The blade goes away and a coat takes its cell while the player reads the question.
    Feed(wire::Message(NetConstants::GctrlInvenDelete, [](ByteWriter& w) { w.U16(0).U16(0); }));
    Own({0, 0}, {Coat, 1});
    Answer(true);
    EXPECT_TRUE(Says("That can't be dropped."));
    Frames(5);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqInvenToHold), 0);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqHoldToField), 0);
}

} // namespace
} // namespace qel

namespace qel {
namespace {

constexpr uint32_t Me = 7001;
constexpr uint32_t Partner = 7100;
constexpr uint32_t Stranger = 7200;

class TradeTest : public ItemsTest {
protected:
    TradeTest()
    {
        // The join tells the session who it is.
        Context().Actors.MyGaeaId = Me;
    }
    Trade& Trading() { return Context().Get<Trade>(); }
    void Begin()
    {
        Feed(wire::Message(NetConstants::GctrlTradeFb, [](ByteWriter& w) { w.U32(Partner).I32(0); }));
    }
    Bytes Money(uint32_t side, int64_t gold)
    {
        return wire::Message(NetConstants::GctrlTradeMoneyTar, [&](ByteWriter& w) { w.U32(side).I64(gold); });
    }
    Bytes Added(uint32_t side, ItemDesk::Cell tradeCell, ItemDesk::Item item)
    {
        return wire::Message(NetConstants::GctrlTradeItemRegistTar,
                             [&](ByteWriter& w) { w.U32(side).Raw(ItemDesk::Entry(tradeCell, item)); });
    }
    Bytes Locked(uint32_t side)
    {
        return wire::Message(NetConstants::GctrlTradeLockTar, [&](ByteWriter& w) { w.U32(side).I32(0); });
    }
};

TEST_F(TradeTest, ATradeCompletes)
{
    Own({0, 0}, {Blade, 1});
    Context().State.Money = 500;
    Begin();
    EXPECT_TRUE(Context().State.Trading);
    EXPECT_TRUE(Says("Trade started."));
    Trading().TradeAdd(At(0, 0));
    Trading().TradeSetMoney(9000);
    EXPECT_EQ(Context().State.TradeMoney, 500);
    ASSERT_EQ(Context().State.TradeOurs.size(), 1u);
    EXPECT_EQ(Context().State.TradeOurs[0].BagX, 0);
    Feed(Added(Partner, {0, 0}, {Coat, 1}));
    Trading().TradeLock();
    Feed(Locked(Partner));
    EXPECT_TRUE(Context().State.TradeTheyLocked);
    Pass(Trade::TradeBlockSeconds + 0.1f);
    Trading().TradeAgree();
    EXPECT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlTradeAgree) == 1; }));
    EXPECT_TRUE(testbed::Eventually([&] {
        return field.Count(NetConstants::GctrlTradeItemRegist) == 1 &&
               field.Count(NetConstants::GctrlTradeMoney) == 1 && field.Count(NetConstants::GctrlTradeLock) == 1;
    }));
    Feed(wire::Message(NetConstants::GctrlTradeCompleteTar));
    EXPECT_FALSE(Context().State.Trading);
    EXPECT_TRUE(Context().State.TradeTheirs.empty());
    EXPECT_TRUE(Says("Trade complete."));
}

// A cell outside the bag, a locker page or the trade box has no place: the item is refused, and a flood of
// such cells grows nothing.
TEST_F(TradeTest, ItemsAtCellsOutsideTheirGridAreRefused)
{
    testbed::LogCapture log;
    Begin();
    const PlayerState& state = Context().State;
    struct Row {
        const char* Name;
        std::function<void(ItemDesk::Cell)> Put;
        ItemDesk::Cell Last;
        std::function<size_t()> Held;
    };
    const std::vector<Row> rows = {
        {"bag",
         [&](ItemDesk::Cell cell) {
             Feed(wire::Message(NetConstants::GctrlInvenInsert, [&](ByteWriter& w) {
                 w.Raw(ItemDesk::Entry(cell, {Blade, 1}));
             }));
         },
         {4, 49},
         [&] { return state.Inventory.size(); }},
        {"trade box",
         [&](ItemDesk::Cell cell) {
             Feed(Added(Partner, cell, {Coat, 1}));
         },
         {4, 1},
         [&] { return state.TradeTheirs.size(); }},
        {"locker page",
         [&](ItemDesk::Cell cell) {
             Feed(wire::Message(NetConstants::GctrlStorageInsert, [&](ByteWriter& w) {
                 w.U32(0).Raw(ItemDesk::Entry(cell, {Blade, 1}));
             }));
         },
         {5, 7},
         [&] { return state.Storage[0] ? state.Storage[0]->size() : 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const auto past = [](uint16_t last) { return static_cast<uint16_t>(last + 1); };
        for (uint16_t i = 0; i < 100; ++i)
            for (const ItemDesk::Cell& cell :
                 {ItemDesk::Cell{past(row.Last.first), i}, ItemDesk::Cell{i, past(row.Last.second)},
                  ItemDesk::Cell{0xFFFF, i}, ItemDesk::Cell{i, 0xFFFF}})
                row.Put(cell);
        EXPECT_EQ(row.Held(), 0u);
        if (&row == &rows.front())
            EXPECT_FALSE(Says("Obtained")) << "a refused item is not announced";
        row.Put(row.Last);
        EXPECT_EQ(row.Held(), 1u) << "the last cell of the grid still takes its item";
    }
    EXPECT_EQ(log.Count("lies outside the bag"), 1) << "refused once, then counted";
}

TEST_F(TradeTest, APartnersChangeBlocksAgreeingForThreeSeconds)
{
    Begin();
    Trading().TradeLock();
    Pass(Trade::TradeBlockSeconds + 0.1f);
    Feed(Money(Partner, 250));
    EXPECT_EQ(Context().State.TradeTheirMoney, 250);
    Pass(Trade::TradeBlockSeconds - 0.5f);
    Trading().TradeAgree();
    EXPECT_TRUE(Says("The trade just changed. Wait a moment before agreeing."));
    Pass(0.6f);
    EXPECT_EQ(Trading().TradeAgreeWait(), 0);
    Trading().TradeAgree();
    EXPECT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlTradeAgree) == 1; }));
}

TEST_F(TradeTest, BroadcastsAboutAnyoneButTheTwoTradersAreIgnored)
{
    // Outside a trade nothing is applied, not even about the own side.
    Feed(Money(Me, 10));
    Feed(Added(Partner, {0, 0}, {Coat, 1}));
    EXPECT_EQ(Context().State.TradeMoney, 0);
    EXPECT_TRUE(Context().State.TradeTheirs.empty());

    Begin();
    Feed(Money(Stranger, 999));
    Feed(Added(Stranger, {1, 0}, {Blade, 1}));
    Feed(Locked(Stranger));
    EXPECT_EQ(Context().State.TradeTheirMoney, 0);
    EXPECT_TRUE(Context().State.TradeTheirs.empty());
    EXPECT_FALSE(Context().State.TradeTheyLocked);
    Feed(Money(Partner, 30));
    Feed(Money(Me, 40));
    EXPECT_EQ(Context().State.TradeTheirMoney, 30);
    EXPECT_EQ(Context().State.TradeMoney, 40);
}

TEST_F(TradeTest, RefusalsSayWhyAndSendNothing)
{
    for (uint16_t x = 0; x < 5; ++x)
        for (uint16_t y = 0; y < 3; ++y)
            Own({x, y}, {Blade, 1});
    Own({0, 4}, {Scroll, 1});
    Begin();
    Trading().TradeAdd(At(0, 4));
    EXPECT_TRUE(Says("That item cannot be traded."));
    Trading().TradeAdd(At(0, 0));
    Trading().TradeAdd(At(0, 0));
    EXPECT_TRUE(Says("That item is already in the trade."));
    for (uint16_t x = 1; x < 5; ++x)
        for (uint16_t y = 0; y < 2; ++y)
            Trading().TradeAdd(At(x, y));
    Trading().TradeAdd(At(1, 2));
    Trading().TradeAdd(At(2, 2));
    EXPECT_TRUE(Says("Trade box is full."));
    EXPECT_EQ(Context().State.TradeOurs.size(), 10u);
    EXPECT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlTradeItemRegist) == 10; }));

    Feed(wire::Message(NetConstants::GctrlTradeCancelTar, [](ByteWriter& w) { w.I32(2); }));
    EXPECT_TRUE(Says("Trade cancelled: your bag is full."));
    EXPECT_TRUE(Context().State.TradeOurs.empty());
}

TEST_F(TradeTest, AnItemTheServerListsOnOurSideCannotGoInTwiceAndCancellingTellsTheServer)
{
    Own({0, 0}, {Coat, 1});
    Own({1, 0}, {Blade, 1});
    Begin();
    // Our side's blade is known only from the server's word, which names the trade cell, not the bag cell.
    Feed(Added(Me, {2, 0}, {Blade, 1}));
    ASSERT_EQ(Context().State.TradeOurs.size(), 1u);
    Trading().TradeAdd(At(1, 0));
    EXPECT_TRUE(Says("That item is already in the trade."));
    Trading().TradeAdd(At(0, 0));
    EXPECT_EQ(Context().State.TradeOurs.size(), 2u);

    Trading().TradeCancel();
    EXPECT_TRUE(Says("You cancelled the trade."));
    EXPECT_FALSE(Context().State.Trading);
    EXPECT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlTradeCancel) == 1; }));
    EXPECT_EQ(field.Count(NetConstants::GctrlTradeItemRegist), 1);
}

TEST_F(TradeTest, AgreeingNeedsACellForEachOfTheirItemsCountingTheCellsOursLeave)
{
    // One free cell, and two blades of ours in the trade: room for three.
    for (uint16_t y = 0; y < Bag::BagDefRows; ++y)
        for (uint16_t x = 0; x < Bag::BagColumns; ++x)
            if (x != 4 || y != Bag::BagDefRows - 1)
                Own({x, y}, {Blade, 1});
    for (const auto& [theirs, agreed] : {std::pair{4, false}, {3, true}}) {
        SCOPED_TRACE(theirs);
        Begin();
        Trading().TradeAdd(At(0, 0));
        Trading().TradeAdd(At(1, 0));
        for (uint16_t i = 0; i < theirs; ++i)
            Feed(Added(Partner, {i, 0}, {Coat, 1}));
        Trading().TradeLock();
        Feed(Locked(Partner));
        Pass(Trade::TradeBlockSeconds + 0.1f);
        const int agrees = field.Count(NetConstants::GctrlTradeAgree);
        Trading().TradeAgree();
        if (!agreed)
            EXPECT_TRUE(Says("Your bag doesn't have room for their items."));
        Frames(2);
        EXPECT_EQ(field.Count(NetConstants::GctrlTradeAgree), agrees + (agreed ? 1 : 0));
        Feed(wire::Message(NetConstants::GctrlTradeCancelTar, [](ByteWriter& w) { w.I32(0); }));
    }
}

TEST_F(TradeTest, APartnersNameIsShownAsTypedNeverReadAsMarkup)
{
    SceneObject& body = SceneObject::Create("Rook");
    auto& rook = body.Add<CrowActor>();
    rook.Info.emplace();
    rook.Info->Kind = CrowKind::Pc;
    rook.Info->LiteralName = "<b>Rook</b>";
    rook.GlobId = Partner;
    Context().Actors.Register(ActorRegistry::PcKey(Partner), &rook);
    Feed(wire::Message(NetConstants::GctrlTradeTar, [](ByteWriter& w) { w.U32(Partner); }));
    EXPECT_TRUE(Says("<b>Rook</b> wants to trade."));
    driver.Tap(driver.Find("Yes"));
    EXPECT_TRUE(Says("Trade with <b>Rook</b>."));
}

TEST_F(TradeTest, AnAlwaysTradeableItemGoesInWithoutItsOwnTradeRight)
{
    constexpr uint32_t Token = 0x00010020;
    Own({0, 0}, {Token, 1});
    Begin();
    Trading().TradeAdd(At(0, 0));
    EXPECT_FALSE(Says("That item cannot be traded."));
    ASSERT_EQ(Context().State.TradeOurs.size(), 1u);
    EXPECT_EQ(Context().State.TradeOurs[0].ItemId, Token);
}

TEST_F(TradeTest, TheSummonedPetsCardCannotBeSoldTradedListedOrDropped)
{
    constexpr uint32_t PetCard = 0x00010007;
    constexpr uint32_t Out = 4242;
    // Cards of the pet that is out, of another pet, and of none.
    for (const auto& [x, dbId] : {std::pair<uint16_t, uint32_t>{0, Out}, {1, 99}, {2, 0}}) {
        Bytes entry = ItemDesk::Entry({x, 0}, {PetCard, 1});
        ByteWriter id;
        id.U32(dbId);
        std::ranges::copy(id.Data(), entry.begin() + 8 + Pets::CardDbIdAt);
        Feed(wire::Message(NetConstants::GctrlInvenInsert, [&](ByteWriter& w) { w.Raw(entry); }));
    }
    Context().Get<Pets>().MyPet = Pets::PetInfo{.DbId = Out};
    const SellQueue& selling = Context().Get<SellQueue>();
    EXPECT_EQ(selling.NpcSellRefusal(At(0, 0).get()), "Put your pet away before selling its card.");
    EXPECT_EQ(selling.NpcSellRefusal(At(1, 0).get()), std::nullopt);
    EXPECT_EQ(selling.NpcSellRefusal(At(2, 0).get()), std::nullopt);

    Context().Get<SplitDrop>().DropItem(At(0, 0));
    EXPECT_TRUE(Says("That can't be dropped."));
    EXPECT_TRUE(Context().Get<SplitDrop>().CanDrop(At(1, 0).get()));

    Context().State.MyShopTitle = "Wares";
    Context().Get<PrivateShop>().ListInMyShop(At(0, 0));
    EXPECT_TRUE(Says("Put your pet away before selling its card."));

    Begin();
    Trading().TradeAdd(At(0, 0));
    EXPECT_TRUE(Says("Put your pet away before trading its card."));
    EXPECT_TRUE(Context().State.TradeOurs.empty());
    Trading().TradeAdd(At(1, 0));
    EXPECT_EQ(Context().State.TradeOurs.size(), 1u);

    // Put away, or out without a known id, the pet no longer holds its card back.
    Context().Get<Pets>().MyPet.reset();
    EXPECT_EQ(selling.NpcSellRefusal(At(0, 0).get()), std::nullopt);
    Context().Get<Pets>().MyPet = Pets::PetInfo{};
    EXPECT_EQ(selling.NpcSellRefusal(At(2, 0).get()), std::nullopt);
}

} // namespace
} // namespace qel

namespace qel {
namespace {

constexpr uint32_t Potion = 0x00010006;

/// The menu, open on whatever tab the test says.
struct OpenMenu : MenuPort {
    void Open(MenuTab tab) override { Tab = tab; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    MenuTab CurrentTab() const override { return Tab; }
    void Refresh() override { ++Refreshes; }
    void NotifyProtectCharge(int charges) override { Charges.push_back(charges); }
    MenuTab Tab = MenuTab::Shop;
    int Refreshes = 0;
    std::vector<int> Charges;
};

class SellTest : public ItemsTest {
protected:
    SellTest()
    {
        Context().Menu = &menu;
        SceneObject& npc = SceneObject::Create("Merchant");
        npc.SetPosition({20, 0, 0});
        auto& actor = npc.Add<CrowActor>();
        actor.Info = CrowInfo{.MainId = 1, .SubId = 1};
        actor.GlobId = 77;
        Selling().ShopNpc = actor;
        Selling().ShopActive = true;
        desk.Money(1000);
        desk.SalePrice(250);
        Context().State.Money = 1000;
    }
    ~SellTest() override { Context().Menu = nullptr; }
    SellQueue& Selling() { return Context().Get<SellQueue>(); }

    OpenMenu menu;
};

TEST_F(SellTest, SellThreeOfTen)
{
    Own({0, 0}, {Potion, 10});
    const size_t lines = hud->Chat().HistorySize();
    Selling().SellDirect(At(0, 0), 3);
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlReqSaleToNpcBulk) == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return !Selling().SellBusy(); }));
    // The split's stack of 3 arrived silently and was the one sold; 7 stay.
    EXPECT_EQ(ClientBag(), (std::map<ItemDesk::Cell, ItemDesk::Item>{{{0, 0}, {Potion, 7}}}));
    EXPECT_EQ(desk.Bag(), ClientBag());
    EXPECT_EQ(Context().State.Money, 1250);
    EXPECT_TRUE(Says("+250 gold"));
    // "Selling item…" and the gain: the new stack's insert said nothing.
    EXPECT_EQ(hud->Chat().HistorySize(), lines + 2);
}

TEST_F(SellTest, ASplitThatNeverShowsSellsNothing)
{
    Own({0, 0}, {Potion, 10});
    field.Silence(true);
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct);
        if (direct)
            Selling().SellDirect(At(0, 0), 3);
        else
            Selling().SellQueueAdd(At(0, 0), 3);
        Pass(SellQueue::SplitSeconds + 0.2f);
        EXPECT_TRUE(Says("Couldn't split that stack. Try again."));
        EXPECT_EQ(Selling().SellQueueCount(), 0u);
        EXPECT_FALSE(Selling().SellBusy());
    }
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSaleToNpcBulk), 0);
}

TEST_F(SellTest, AQueuedCellThatNowHoldsAnotherItemIsNotSold)
{
    Own({0, 0}, {Coat, 1});
    Own({1, 0}, {Blade, 1});
    Selling().SellQueueToggle(At(0, 0));
    Selling().SellQueueToggle(At(1, 0));
    EXPECT_EQ(Selling().SellQueueCount(), 2u);
    // The coat leaves the bag and a scroll, which merchants refuse, lands in its cell.
    Feed(wire::Message(NetConstants::GctrlInvenDelInsert, [](ByteWriter& w) {
        w.U16(0).U16(0).U32(0).Raw(ItemDesk::Entry({0, 0}, {Scroll, 1}));
    }));
    EXPECT_FALSE(Selling().IsQueuedForSell(*At(0, 0))) << "the scroll is not marked as the coat was";
    Selling().SellQueueConfirm();
    ASSERT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlReqSaleToNpcBulk) == 1; }));
    const auto sale = field.Requests().back();
    EXPECT_EQ(sale.Type, NetConstants::GctrlReqSaleToNpcBulk);
    EXPECT_EQ(sale.U32(0), 0x00010001u);
    EXPECT_EQ(sale.U32(4), 77u);
    EXPECT_EQ(sale.U16(8), 1);
    EXPECT_EQ(sale.U16(10), 1);
    ASSERT_TRUE(FramesUntil([&] { return !Selling().SellBusy(); }));
    EXPECT_EQ(ClientBag(), (std::map<ItemDesk::Cell, ItemDesk::Item>{{{0, 0}, {Scroll, 1}}}));
}

TEST_F(SellTest, AnotherItemOfTheSameCountInTheSplitsCellIsNotSoldForThePiece)
{
    Own({0, 0}, {Potion, 10});
    field.Silence(true);
    Selling().SellDirect(At(0, 0), 3);
    // The stack shrinks as the split would leave it, but three blades land in the cell the piece was due in.
    Feed(wire::Message(NetConstants::GctrlInvenDelInsert, [](ByteWriter& w) {
        w.U16(0).U16(0).U32(0).Raw(ItemDesk::Entry({0, 0}, {Potion, 7}));
    }));
    Feed(wire::Message(NetConstants::GctrlInvenInsert, [](ByteWriter& w) {
        w.Raw(ItemDesk::Entry({1, 0}, {Blade, 3}));
    }));
    Pass(SellQueue::SplitSeconds + 0.2f);
    EXPECT_TRUE(Says("Couldn't split that stack. Try again."));
    EXPECT_FALSE(Selling().SellBusy());
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSaleToNpcBulk), 0);
}

TEST_F(SellTest, AQueueWhoseItemsAllLeftTheirCellsSellsNothingAndSaysSo)
{
    Own({0, 0}, {Coat, 1});
    Selling().SellQueueToggle(At(0, 0));
    // The coat leaves the bag and a blade lands in its cell.
    Feed(wire::Message(NetConstants::GctrlInvenDelInsert, [](ByteWriter& w) {
        w.U16(0).U16(0).U32(0).Raw(ItemDesk::Entry({0, 0}, {Blade, 1}));
    }));
    EXPECT_FALSE(Selling().IsQueuedForSell(*At(0, 0)));
    const int refreshes = menu.Refreshes;
    Selling().SellQueueConfirm();
    EXPECT_TRUE(Says(SellQueue::StaleQueueText));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "sell-stale-queue.png");
    EXPECT_EQ(Selling().SellQueueCount(), 0u);
    EXPECT_GT(menu.Refreshes, refreshes);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSaleToNpcBulk), 0);

    // A tap on the blade queues it in the coat's place, and it is what sells.
    Selling().SellQueueToggle(At(0, 0));
    EXPECT_TRUE(Selling().IsQueuedForSell(*At(0, 0)));
    EXPECT_EQ(Selling().SellQueueCount(), 1u);
    Selling().SellQueueConfirm();
    ASSERT_TRUE(FramesUntil([&] { return !Selling().SellBusy(); }));
    EXPECT_EQ(field.Count(NetConstants::GctrlReqSaleToNpcBulk), 1);
    EXPECT_TRUE(ClientBag().empty());
}

TEST_F(SellTest, ALostAnswerTimesOutAndAFarMerchantCannotBuy)
{
    Own({0, 0}, {Blade, 1});
    field.Silence(true);
    Selling().SellDirect(At(0, 0), 1);
    EXPECT_TRUE(Selling().SellBusy());
    EXPECT_TRUE(Selling().IsSellHidden(*At(0, 0)));
    Pass(SellQueue::ResultSeconds + 0.1f);
    EXPECT_FALSE(Selling().SellBusy());
    EXPECT_TRUE(Says("Sale timed out."));

    Selling().ShopNpc->Object().SetPosition({80, 0, 0});
    Selling().SellQueueToggle(At(0, 0));
    EXPECT_TRUE(Says("Talk to a merchant and open Trade to sell."));
    EXPECT_EQ(Selling().SellQueueCount(), 0u);
}

TEST_F(SellTest, AMoneyUpdateHeldByARunningSaleStillRedrawsTheMenu)
{
    Own({0, 0}, {Blade, 1});
    field.Silence(true);
    Selling().SellDirect(At(0, 0), 1);
    ASSERT_TRUE(Selling().SellBusy());
    const int refreshes = menu.Refreshes;
    Feed(wire::Message(NetConstants::GctrlUpdateMoney, [](ByteWriter& w) { w.I64(1250); }));
    // The sale shows its takings at its end; until then the money stays as it was, and the menu is redrawn.
    EXPECT_EQ(Context().State.Money, 1000);
    EXPECT_GT(menu.Refreshes, refreshes);
}

} // namespace
} // namespace qel

namespace qel {
namespace {

class UseTest : public ItemsTest {
protected:
    static constexpr uint32_t MyId = 7001;
    static constexpr uint32_t Cure = 0x00010026;
    static constexpr uint32_t Ride = 0x00010027;
    static constexpr uint32_t Hex = 3 | 1 << 16;

    UseTest() { Context().Actors.MyGaeaId = MyId; }
    ItemUse& Use() { return Context().Get<ItemUse>(); }
    size_t Sent() { return field.Count(NetConstants::GctrlReqInvenDrug); }
    /// The server's cool-down notice for an item id or an item kind, `seconds` long by its clock.
    void Cool(uint32_t key, bool byKind, int64_t seconds)
    {
        Feed(wire::Message(NetConstants::GctrlItemCooltimeUpdate, [&](ByteWriter& w) {
            w.U32(0).U32(key).I64(1000).I64(1000 + seconds).I32(byKind ? 1 : 0);
        }));
    }
    /// A status ailment of that kind on the own character, or every ailment cured.
    void Ail(int32_t kind)
    {
        Feed(wire::Message(NetConstants::GctrlStateBlowBrd,
                           [&](ByteWriter& w) { w.I32(0).U32(MyId).I32(kind).F32(30).F32(0).F32(0); }));
    }
    void CureAll()
    {
        Feed(wire::Message(NetConstants::GctrlCureStateBlowBrd,
                           [](ByteWriter& w) { w.I32(0).U32(MyId).U32(0xFFFFFFFF); }));
    }
};

TEST_F(UseTest, APotionAtFullHpIsRefusedFromTheBagButSentFromAQuickSlot)
{
    Own({3, 0}, {Potion, 5});
    PlayerState& state = Context().State;
    state.HpNow = state.HpMax = 100;
    Use().UseItem(At(3, 0));
    EXPECT_TRUE(Says("HP is already full."));
    state.ActionQuick[2] = Potion;
    hud->ItemSlotPressed(2);
    ASSERT_TRUE(testbed::Eventually([&] { return Sent() == 1; }));
    EXPECT_EQ(field.Requests().back().U16(0), 3);

    // Stats not yet received count as not full; the server's cool-downs by kind and by id, the later one counts.
    state.HpMax = 0;
    Cool(ItemUse::ItemTypeDrug, true, 5);
    Cool(Potion, false, 2);
    Pass(0.5f);
    Use().UseItem(At(3, 0));
    EXPECT_TRUE(Says("is cooling down (4.5s)."));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "potion-cooling.png");
    // The quick slot is held back as well, with the same line.
    hud->ItemSlotPressed(2);
    Frames(2);
    EXPECT_EQ(Sent(), 1u);
    Pass(4.6f);
    Use().UseItem(At(3, 0));
    ASSERT_TRUE(testbed::Eventually([&] { return Sent() == 2; }));

    // A duel's limit blocks the quick slot too; no limit never does.
    state.Dueling = true;
    Use().DuelRecoverUsed = 3;
    Use().DuelRecoverMax = 3;
    hud->ItemSlotPressed(2);
    EXPECT_TRUE(Says("You can't recover any more in this duel."));
    Use().DuelRecoverMax = ItemUse::NoDuelLimit;
    hud->ItemSlotPressed(2);
    ASSERT_TRUE(testbed::Eventually([&] { return Sent() == 3; }));
    state.Dueling = false;

    hud->ItemSlotPressed(4);
    EXPECT_TRUE(Says("Empty quick slot."));
    state.ActionQuick[4] = Coat;
    hud->ItemSlotPressed(4);
    EXPECT_TRUE(Says("None left in your bag."));
    Context().Dead = true;
    Use().UseItem(At(3, 0));
    EXPECT_TRUE(Says("You can't use items while fallen."));
    Context().Dead = false;
}

TEST_F(UseTest, TheQuickSlotsCountWhatTheBagHoldsAfterDrinkingAndLooting)
{
    const auto shown = [&](int slot) {
        Frames();
        for (SceneObject* child : hud->SafeRoot().Object().Children())
            if (child->Name() == fmt::format("Item{}", slot))
                return child->FindDescendant("Count")->Get<TextLabel>()->Text();
        return std::string("no slot");
    };
    Own({0, 0}, {Potion, 5});
    Feed(wire::Message(NetConstants::GctrlReqActionQFb, [](ByteWriter& w) { w.U16(1).U16(1).U16(0).U32(Potion); }));
    EXPECT_EQ(shown(1), "5");
    // Drunk from the slot: the server lowers the stack.
    Context().State.HpMax = 0;
    hud->ItemSlotPressed(1);
    ASSERT_TRUE(FramesUntil([&] { return At(0, 0)->Count == 4; }));
    EXPECT_EQ(shown(1), "4");
    // Looted: another stack of the same kind counts too.
    Own({1, 0}, {Potion, 3});
    EXPECT_EQ(shown(1), "7");
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "quick-slot-counts.png");
    Feed(wire::Message(NetConstants::GctrlInvenDelete, [](ByteWriter& w) { w.U16(0).U16(0); }));
    EXPECT_EQ(shown(1), "3");
    Feed(wire::Message(NetConstants::GctrlInvenDrugUpdate, [](ByteWriter& w) { w.U16(1).U16(0).At(16).U16(1); }));
    EXPECT_EQ(shown(1), "") << "one alone shows no number";
}

TEST_F(UseTest, ASplitIsClampedToTheStackAndItsNewStackComesWithoutALine)
{
    const auto splits = [&] {
        std::vector<wire::Request> sent;
        for (const wire::Request& request : field.Requests())
            if (request.Type == NetConstants::GctrlReqInvenSplit)
                sent.push_back(request);
        return sent;
    };
    SplitDrop& split = Context().Get<SplitDrop>();
    Own({0, 0}, {Potion, 5});
    const size_t lines = hud->Chat().HistorySize();
    split.SplitInventory(At(0, 0), 9);
    ASSERT_TRUE(FramesUntil([&] { return ClientBag().size() == 2; }));
    EXPECT_EQ(ClientBag().at({0, 0}).Count, 1);
    EXPECT_EQ(ClientBag().at({1, 0}).Count, 4);
    ASSERT_EQ(splits().size(), 1u);
    EXPECT_EQ(splits()[0].U16(0), 0);
    EXPECT_EQ(splits()[0].U16(2), 0);
    EXPECT_EQ(splits()[0].U16(4), 4) << "nine of five splits four";
    Frames(2);
    EXPECT_EQ(hud->Chat().HistorySize(), lines) << "the new stack is no find";
    split.SplitInventory(At(1, 0), 0);
    ASSERT_TRUE(FramesUntil([&] { return splits().size() == 2; }));
    EXPECT_EQ(splits()[1].U16(4), 1) << "none splits one";

    // A stack with a costume bound stays whole, and so does one without a free cell to go to.
    Feed(wire::Message(NetConstants::GctrlInvenInsert,
                       [](ByteWriter& w) { w.U16(4).U16(0).U32(0).U32(Potion).U32(0x00010012).At(48).U16(6).At(90); }));
    split.SplitInventory(At(4, 0), 2);
    EXPECT_TRUE(Says("Can't split an item with a costume bound."));
    for (uint16_t y = 0; y < 10; ++y)
        for (uint16_t x = 0; x < 5; ++x)
            if (!At(x, y))
                Own({x, y}, {Blade, 1});
    split.SplitInventory(At(1, 0), 1);
    EXPECT_TRUE(Says("Bag full"));
    Frames(3);
    EXPECT_EQ(splits().size(), 2u);
}

TEST_F(UseTest, AnEffectThatBansPotionsHoldsThemBackUntilItEnds)
{
    // A hex whose effect forbids potions.
    Files::Write(
        pack.data.Path() / "Data" / "glogic" / "skill.ssf",
        testbed::PcContainer(
            "SKILL", 515,
            testbed::SkillBody({{.Main = 3, .Sub = 1, .Name = "Hex", .Specs = {{StatusModel::SpecProhibitPotion, 1}}}}),
            &testbed::PackKeys::Standard().GetTable("V2021_1913_RYOZP_H4_BuildCh")));
    AssetPaths::Reset();
    GameData::Reset();
    Own({0, 0}, {Potion, 5});
    PlayerState& state = Context().State;
    state.HpNow = 10;
    state.HpMax = 100;
    const auto hold = [&](uint32_t skill) {
        Feed(wire::Message(NetConstants::GctrlSkillHoldBrd,
                           [&](ByteWriter& w) { w.I32(0).U32(MyId).U32(skill).U16(0).U16(0); }));
        Frames();
    };
    hold(Hex);
    Use().UseItem(At(0, 0));
    EXPECT_TRUE(Says("You can't use potions right now."));
    state.ActionQuick[0] = Potion;
    hud->ItemSlotPressed(0);
    Frames(2);
    EXPECT_EQ(Sent(), 0u);
    // The pet's medicine asks the same question and hears the same answer.
    EXPECT_EQ(Use().Refusal(*At(0, 0)->Info()), "You can't use potions right now.");

    hold(0xFFFFFFFF);
    EXPECT_EQ(Use().Refusal(*At(0, 0)->Info()), std::nullopt);
    hud->ItemSlotPressed(0);
    ASSERT_TRUE(testbed::Eventually([&] { return Sent() == 1; }));
}

TEST_F(UseTest, ACureIsNeededOnlyWithAnAilment)
{
    Own({0, 0}, {Cure, 3});
    Use().UseItem(At(0, 0));
    EXPECT_TRUE(Says("Nothing to cure."));
    Frames(2);
    EXPECT_EQ(Sent(), 0u);
    Ail(StatusModel::BlowNumb);
    Use().UseItem(At(0, 0));
    ASSERT_TRUE(testbed::Eventually([&] { return Sent() == 1; }));
}

TEST_F(UseTest, AVehicleItemMountsTheWornVehicleAndIsWornWhenNoneIs)
{
    Own({1, 0}, {Ride, 1});
    // None worn: the item goes on, through the hand.
    Use().UseItem(At(1, 0));
    ASSERT_TRUE(FramesUntil([&] { return Context().Worn.At(13) != nullptr; }));
    EXPECT_EQ(Context().Worn.At(13)->Id, Ride);
    const size_t holds = field.Count(NetConstants::GctrlReqInvenToHold);
    // Worn: another one in the bag mounts the worn vehicle instead.
    Own({2, 0}, {Ride, 1});
    Use().UseItem(At(2, 0));
    EXPECT_TRUE(Says("Preparing vehicle"));
    Frames(5);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqInvenToHold), holds);
}

TEST_F(UseTest, AQuickSlotRefusesAFallenCharacterBeforeAskingWhatTheItemDoes)
{
    Own({2, 0}, {Coat, 1});
    Context().State.ActionQuick[0] = Coat;
    Context().Dead = true;
    hud->ItemSlotPressed(0);
    EXPECT_TRUE(Says("You can't use items while fallen."));
    EXPECT_FALSE(Says("That item can't be used from here."));
    Context().Dead = false;
    hud->ItemSlotPressed(0);
    EXPECT_TRUE(Says("That item can't be used from here."));
}

TEST_F(UseTest, ALoudspeakerOpensTheChatOnTheShoutingChannel)
{
    constexpr uint32_t Loudspeaker = 0x00010029;
    Own({4, 0}, {Loudspeaker, 1});
    ChatDock& chat = hud->Chat();
    chat.SetShown(false);
    ASSERT_NE(ChatDock::ChatChannels[static_cast<size_t>(chat.ChannelIndex())].WireCode, ItemUse::LoudspeakerChannel);
    Use().UseItem(At(4, 0));
    Frames();
    EXPECT_TRUE(chat.IsShown());
    EXPECT_EQ(ChatDock::ChatChannels[static_cast<size_t>(chat.ChannelIndex())].WireCode, ItemUse::LoudspeakerChannel);
    // Opening the chat is all: nothing is sent until the player shouts.
    EXPECT_EQ(field.Count(NetConstants::GctrlReqInvenDrug), 0);
}

TEST_F(UseTest, WhatNeedsWhat)
{
    struct Case {
        uint32_t Drug;
        bool HpFull, MpFull, SpFull;
        bool Ailing;
        bool Needed;
    };
    const Case cases[] = {
        {ItemUse::DrugHp, true, false, false, false, false},
        {ItemUse::DrugMp, false, true, false, false, false},
        {ItemUse::DrugMpSp, false, true, false, false, true},
        {ItemUse::DrugMpSp, false, true, true, false, false},
        {ItemUse::DrugHpMp, true, true, false, false, false},
        {ItemUse::DrugHpMpSp, true, true, false, false, true},
        {ItemUse::DrugCp, true, true, true, false, true},
        {ItemUse::DrugCure, false, false, false, false, false},
        {ItemUse::DrugCure, true, true, true, true, true},
        {ItemUse::DrugHpCure, true, false, false, false, false},
        {ItemUse::DrugHpCure, true, true, true, true, true},
        {ItemUse::DrugHpCure, false, true, true, false, true},
        {ItemUse::DrugHpMpSpCure, true, true, true, false, false},
        {ItemUse::DrugHpMpSpCure, true, true, true, true, true},
        {ItemUse::DrugHpMpSpCure, true, true, false, false, true},
    };
    PlayerState& state = Context().State;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Drug << (c.Ailing ? " ailing" : ""));
        state.HpMax = state.MpMax = state.SpMax = 100;
        state.HpNow = c.HpFull ? 100 : 50;
        state.MpNow = c.MpFull ? 100 : 50;
        state.SpNow = c.SpFull ? 100 : 50;
        if (c.Ailing)
            Ail(StatusModel::BlowMad);
        else
            CureAll();
        ItemInfo info;
        info.ItemType = ItemUse::ItemTypeDrug;
        info.Drug = c.Drug;
        EXPECT_EQ(Use().DrugNeeded(info), c.Needed);
    }
    ItemInfo mpSp;
    mpSp.Drug = ItemUse::DrugMpSp;
    EXPECT_EQ(ItemUse::DrugFullMessage(mpSp), "MP is already full.");
}

} // namespace
} // namespace qel

namespace qel {
namespace {

Bytes PutOnUpdate(int32_t from, int32_t to, ItemDesk::Item item)
{
    return wire::Message(NetConstants::GctrlPutonUpdate,
                         [&](ByteWriter& w) { w.I32(from).I32(to).Raw(ItemDesk::Record(item)); });
}

TEST_F(ItemsTest, PutOnMessagesMoveTheHandAndTheSlots)
{
    OpenMenu menu;
    Context().Menu = &menu;
    WornSync& wear = Context().Get<WornSync>();
    // Bag to hand and hand to bag change only the hand.
    Feed(PutOnUpdate(-1, 20, {Blade, 1}));
    EXPECT_TRUE(wear.HoldActive());
    Feed(PutOnUpdate(20, -1, {}));
    EXPECT_FALSE(wear.HoldActive());
    EXPECT_EQ(menu.Refreshes, 0);

    Feed(PutOnUpdate(20, WeaponSlot, {Blade, 1}));
    EXPECT_EQ(Context().Worn.At(WeaponSlot)->Id, Blade);
    Feed(PutOnUpdate(WeaponSlot, 20, {Blade, 1}));
    EXPECT_FALSE(Context().Worn.At(WeaponSlot));
    EXPECT_TRUE(wear.HoldActive());
    EXPECT_GT(menu.Refreshes, 0);
    Feed(wire::Message(NetConstants::GctrlPutonRelease, [](ByteWriter& w) { w.I32(20); }));
    EXPECT_FALSE(wear.HoldActive());

    // The necklace's charges are written into its record and told to the menu; another slot's count only
    // redraws it.
    Feed(PutOnUpdate(-5, 7, {0x00010009, 10}));
    Feed(wire::Message(NetConstants::GctrlPutonDrugUpdate, [](ByteWriter& w) { w.I32(7).U16(3); }));
    EXPECT_EQ(ByteReader(*Context().Worn.At(7)->Raw).U16At(32), 3);
    EXPECT_EQ(menu.Charges, (std::vector<int>{3}));
    Feed(PutOnUpdate(-5, 6, {0x00010009, 10}));
    const int refreshes = menu.Refreshes;
    Feed(wire::Message(NetConstants::GctrlPutonDrugUpdate, [](ByteWriter& w) { w.I32(6).U16(8); }));
    EXPECT_EQ(menu.Charges, (std::vector<int>{3}));
    EXPECT_EQ(menu.Refreshes, refreshes + 1);
    // Each refine the necklace saves takes one charge off what the record says now.
    for (int saved = 0; saved < 2; ++saved)
        Feed(wire::Message(NetConstants::GctrlInvenGrindingFb, [](ByteWriter& w) { w.U8(0).U8(0).I32(2).I32(0); }));
    EXPECT_EQ(ByteReader(*Context().Worn.At(7)->Raw).U16At(32), 1);
    EXPECT_EQ(menu.Charges, (std::vector<int>{3, 2, 1}));
    Context().Menu = nullptr;
}

TEST_F(ItemsTest, AStrandedItemWaitsForRoomAndAskedCellsAreNotAskedAgain)
{
    // The hand holds an item the server never lets go of; one bag cell is free.
    for (uint16_t y = 0; y < 10; ++y)
        for (uint16_t x = 0; x < 5; ++x)
            if (x != 4 || y != 9)
                Feed(wire::Message(NetConstants::GctrlInvenInsert, [&](ByteWriter& w) {
                    w.Raw(ItemDesk::Entry({x, y}, {Coat, 1}));
                }));
    Feed(PutOnUpdate(-1, 20, {Blade, 1}));
    const size_t lines = hud->Chat().HistorySize();
    session->StartTask(Context().Get<ItemMoves>().ReturnHoldCo());
    Pass(ItemMoves::ReturnWaitSeconds * ItemMoves::ReturnAttempts + 1);
    // The free cell first, then the bag counts as full: one warning, and the cell is tried again after it.
    EXPECT_EQ(hud->Chat().HistorySize(), lines + 1);
    EXPECT_TRUE(Says("Your bag is full -- free a space to put the item away."));
    const auto requests = field.Requests();
    std::vector<uint16_t> asked;
    for (const auto& request : requests)
        if (request.Type == NetConstants::GctrlReqHoldToInven)
            asked.push_back(request.U16(0) * 100 + request.U16(2));
    EXPECT_EQ(asked, (std::vector<uint16_t>{409, 409, 409}));
    EXPECT_FALSE(Context().Get<ItemMoves>().LastReturnCell());
}

} // namespace
} // namespace qel

namespace qel {
namespace {

class PinTest : public DropTest {
protected:
    /// The character's lock states as the server reports them: equipment, bag, locker.
    void Locks(bool equipment, bool bag, bool locker)
    {
        Feed(wire::Message(NetConstants::LobbyCharInfoPersonalLock,
                           [&](ByteWriter& w) { w.U8(equipment).At(16).U8(bag).At(24).U8(locker).U8(0); }));
    }
    void Type(std::string_view text)
    {
        driver.Type(text);
        driver.Tap(driver.Find("Ok"));
    }
    PinLock& Pins() { return Context().Get<PinLock>(); }
};

TEST_F(PinTest, EveryGuardedActionAsksForThePinAndDoesNothingElse)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Potion, 5});
    Context().Get<WornSync>().SetWorn(ArmorSlot, Coat, 0, 0, ItemDesk::Record({Coat, 1}));
    Feed(wire::Message(NetConstants::GctrlTradeFb, [](ByteWriter& w) { w.U32(Partner).I32(0); }));
    Locks(true, true, false);
    struct Case {
        std::string_view Lock;
        std::function<void()> Act;
    };
    const Case cases[] = {
        {"equipment", [&] { Context().Get<Equipping>().EquipItem(At(0, 0)); }},
        {"equipment", [&] { Context().Get<Equipping>().UnequipSlot(ArmorSlot); }},
        {"bag", [&] { Context().Get<ItemUse>().UseItem(At(1, 0)); }},
        {"bag", [&] { Context().Get<SplitDrop>().SplitInventory(At(1, 0), 2); }},
        {"bag", [&] { Context().Get<SplitDrop>().DropItem(At(0, 0)); }},
        {"bag", [&] { Context().Get<Trade>().TradeAdd(At(0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lock);
        c.Act();
        EXPECT_TRUE(Says("Your " + std::string(c.Lock) + " is PIN-locked. Unlock it?"));
        Answer(false);
    }
    hud->ItemSlotPressed(0);
    Context().State.ActionQuick[0] = Potion;
    hud->ItemSlotPressed(0);
    EXPECT_TRUE(Says("Your bag is PIN-locked. Unlock it?"));
    Answer(false);
    Pass(0.3f);
    for (const int32_t type :
         {NetConstants::GctrlReqInvenToHold, NetConstants::GctrlReqSlotToHold, NetConstants::GctrlReqInvenDrug,
          NetConstants::GctrlReqInvenSplit, NetConstants::GctrlTradeItemRegist, NetConstants::GctrlPersonalLockRequest})
        EXPECT_EQ(field.Count(type), 0) << type;
    EXPECT_TRUE(Context().State.TradeOurs.empty());
}

TEST_F(PinTest, UnlockingAsksForAMaskedPinAndSendsItsFirstFourCharacters)
{
    Own({1, 0}, {Potion, 5});
    Locks(false, true, false);
    Context().Get<ItemUse>().UseItem(At(1, 0));
    Answer(true);
    ASSERT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlPersonalLockRequest) == 1; }));
    EXPECT_EQ(field.Requests().back().I32(0), PinLock::BagLock);
    Feed(wire::Message(NetConstants::GctrlPersonalLockRequestFb, [](ByteWriter& w) { w.I32(1).I32(5); }));
    EXPECT_TRUE(Says("Enter your bag PIN"));
    EXPECT_EQ(driver.Find("Field").Get<TextField>()->Content(), ContentType::Password);
    Type(" 123456");
    ASSERT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlPersonalLockInputPin) == 1; }));
    const wire::Request pin = field.Requests().back();
    ASSERT_EQ(pin.Body.size(), 9u);
    EXPECT_EQ(pin.I32(0), 1);
    EXPECT_EQ(std::string(pin.Body.begin() + 4, pin.Body.end()), std::string("1234\0", 5));
    EXPECT_FALSE(log.HasWord("1234"));

    Feed(wire::Message(NetConstants::GctrlPersonalLockInputPinFb, [](ByteWriter& w) { w.I32(1).I32(9).U8(0); }));
    EXPECT_TRUE(Says("Your bag is unlocked."));
    EXPECT_FALSE(Pins().IsClosed(PinLock::BagLock));
    Context().Get<ItemUse>().UseItem(At(1, 0));
    ASSERT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlReqInvenDrug) == 1; }));
}

/// The field server keeps Ayla's locks; she holds the reset, change and recovery cards.
class PinDeskTest : public PinTest {
protected:
    static constexpr uint32_t ResetCard = 0x00010030, ChangeCard = 0x00010031, RecoverCard = 0x00010032;
    /// Picks a lock on a lock card's list: equipment, bag or locker.
    void Choose(int32_t kind)
    {
        driver.Frames(1);
        driver.Tap(*driver.Find("Actions").FindDescendant(fmt::format("A{}", kind)));
        driver.Frames(1);
    }

    uint32_t seated = 101;
    bool cards = true;
    testbed::PinLockDesk pins{field, [this] { return std::optional(seated); }, [this](auto) { return cards; }};
};

TEST_F(PinDeskTest, ALockMadeClosesAtTheJoinOpensWithItsPinAndItsCardsChangeShowAndRemoveIt)
{
    Own({1, 0}, {Potion, 5});
    Own({2, 0}, {ChangeCard, 1});
    Own({3, 0}, {RecoverCard, 1});
    Own({4, 0}, {ResetCard, 1});
    // Made as the creation card or an unlock of a lock without a PIN makes it: typed twice.
    Pins().CreatePin(PinLock::BagLock);
    Type("4411");
    Type("4412");
    EXPECT_TRUE(FramesUntil([&] { return Says("The two PINs don't match."); }));
    Pins().CreatePin(PinLock::BagLock);
    Type("44a1");
    Type("44a1");
    EXPECT_TRUE(FramesUntil([&] { return Says("The PIN must be 4 digits."); }));
    Pins().CreatePin(PinLock::BagLock);
    Type("4411");
    Type("4411");
    ASSERT_TRUE(FramesUntil([&] { return Pins().IsClosed(PinLock::BagLock); }));
    EXPECT_TRUE(Says("PIN set; your bag is locked."));
    EXPECT_FALSE(Pins().IsClosed(PinLock::Equipment));

    // At the next join the lock is closed again; the potion asks for the PIN, which opens it at the second try.
    Feed(wire::Message(NetConstants::LobbyCharInfoPersonalLock, [](ByteWriter& w) { w.At(24).U8(0); }));
    ASSERT_FALSE(Pins().IsClosed(PinLock::BagLock));
    field.SendToAll(pins.Rejoined());
    ASSERT_TRUE(FramesUntil([&] { return Pins().IsClosed(PinLock::BagLock); }));
    Context().Get<ItemUse>().UseItem(At(1, 0));
    Answer(true);
    EXPECT_TRUE(FramesUntil([&] { return Says("Enter your bag PIN"); }));
    Type("1234");
    EXPECT_TRUE(FramesUntil([&] { return Says("Wrong PIN."); }));
    EXPECT_TRUE(Pins().IsClosed(PinLock::BagLock));
    Context().Get<ItemUse>().UseItem(At(1, 0));
    Answer(true);
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlPersonalLockRequest) == 2; }));
    ASSERT_TRUE(FramesUntil([&] { return Says("Enter your bag PIN"); }));
    Type("4411");
    ASSERT_TRUE(FramesUntil([&] { return !Pins().IsClosed(PinLock::BagLock); }));
    EXPECT_TRUE(Says("Your bag is unlocked."));
    Context().Get<ItemUse>().UseItem(At(1, 0));
    EXPECT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlReqInvenDrug) == 1; }));

    // The change card: the old PIN must be right and the new one typed alike twice.
    struct Change {
        std::string_view Current, Next, Again, Says;
    };
    for (const Change& c : {Change{"9999", "5511", "5511", "The old PIN is wrong."},
                            Change{"4411", "5511", "5512", "The new PINs don't match."},
                            Change{"4411", "5511", "5511", "PIN changed."}}) {
        SCOPED_TRACE(c.Says);
        Context().Get<ItemUse>().UseItem(At(2, 0));
        Choose(PinLock::BagLock);
        Type(c.Current);
        Type(c.Next);
        Type(c.Again);
        EXPECT_TRUE(FramesUntil([&] { return Says(c.Says); }));
    }
    // The server keeps only the PIN's digest: the recovery card gives the lock a new PIN, shows it, and the new
    // one is what opens the lock.
    Context().Get<ItemUse>().UseItem(At(3, 0));
    Choose(PinLock::BagLock);
    ASSERT_TRUE(FramesUntil([&] { return Says("bag: "); }));
    const std::string card = driver.FindText("bag: ").Get<TextLabel>()->Text();
    const std::string shown = card.substr(card.find("bag: ") + 5, 4);
    EXPECT_TRUE(std::ranges::all_of(shown, [](char c) { return c >= '0' && c <= '9'; })) << card;
    EXPECT_TRUE(testbed::AgentServer::Matches(pins.Kept().at(101)[PinLock::BagLock].Pin, true, shown));
    Answer(true);
    // The reset card removes it: the next join leaves the bag open.
    Context().Get<ItemUse>().UseItem(At(4, 0));
    Choose(PinLock::BagLock);
    Answer(true);
    EXPECT_TRUE(FramesUntil([&] { return Says("PIN removed."); }));
    field.SendToAll(pins.Rejoined());
    Frames(5);
    EXPECT_FALSE(Pins().IsClosed(PinLock::BagLock));

    // Without the card the server refuses, and the PIN stays.
    cards = false;
    Pins().CreatePin(PinLock::Locker);
    Type("7777");
    Type("7777");
    ASSERT_TRUE(FramesUntil([&] { return Pins().IsClosed(PinLock::Locker); }));
    Context().Get<ItemUse>().UseItem(At(4, 0));
    Choose(PinLock::Locker);
    Answer(true);
    EXPECT_TRUE(FramesUntil([&] { return Says("You don't have the reset card."); }));
    EXPECT_TRUE(Pins().IsClosed(PinLock::Locker));
    EXPECT_TRUE(testbed::AgentServer::Matches(pins.Kept().at(101)[PinLock::Locker].Pin, true, "7777"));
}

TEST_F(PinTest, RepliesSetTheLocksAndSayWhatHappened)
{
    // Created with the kind out of range: the text names the locker, no state changes.
    Feed(wire::Message(NetConstants::GctrlPersonalLockCreatePinFb, [](ByteWriter& w) { w.I32(7).I32(9); }));
    EXPECT_TRUE(Says("PIN set; your locker is locked."));
    EXPECT_FALSE(Pins().IsClosed(PinLock::Locker));
    // A failed reset still carries all three states.
    Feed(wire::Message(NetConstants::GctrlPersonalLockResetPinFb,
                       [](ByteWriter& w) { w.I32(0).I32(4).U8(1).U8(0).U8(1); }));
    EXPECT_TRUE(Says("You don't have the reset card."));
    EXPECT_TRUE(Pins().IsClosed(PinLock::Equipment));
    EXPECT_FALSE(Pins().IsClosed(PinLock::BagLock));
    EXPECT_TRUE(Pins().IsClosed(PinLock::Locker));
    Feed(wire::Message(NetConstants::GctrlPersonalLockRecoverPinFb, [](ByteWriter& w) { w.I32(0).I32(5).At(31); }));
    EXPECT_TRUE(Says("No PINs are set."));
    Answer(true);
    Feed(wire::Message(NetConstants::GctrlPersonalLockChangePinFb, [](ByteWriter& w) { w.I32(0).I32(-2); }));
    EXPECT_TRUE(Says("The PIN couldn't be changed."));

    // The create chain asks twice and sends both as typed.
    Feed(wire::Message(NetConstants::GctrlPersonalLockRequestFb, [](ByteWriter& w) { w.I32(0).I32(4); }));
    EXPECT_TRUE(Says("New equipment PIN (4 digits)"));
    Type("4411");
    EXPECT_TRUE(Says("Type the PIN again"));
    Type("4412");
    ASSERT_TRUE(testbed::Eventually([&] { return field.Count(NetConstants::GctrlPersonalLockCreatePin) == 1; }));
    const wire::Request create = field.Requests().back();
    EXPECT_EQ(std::string(create.Body.begin() + 4, create.Body.end()), std::string("4411\0004412\0", 10));
}

} // namespace
} // namespace qel
