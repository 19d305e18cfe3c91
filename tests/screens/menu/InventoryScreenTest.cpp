#include "screens/menu/InventoryScreen.h"
#include "LiveMenuRig.h"
#include "MenuFixture.h"
#include "engine/widgets/ScrollView.h"
#include "session/combat/QuickSlots.h"
#include "session/present/InventoryMenuPresenter.h"
#include "testbed/support/Await.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/kit/ItemDropZone.h"
#include "view/tooltip/ItemTooltip.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ranges>

namespace qel {
namespace {

using testbed::ItemDesk;

class InventoryScreenTest : public test::LiveMenuRig {
protected:
    InventoryScreenTest()
    {
        Own({0, 0}, {Blade, 1});
        Own({1, 0}, {Potion, 10});
        Own({2, 0}, {Scroll, 1});
        Own({0, 9}, {Coat, 1});
        Tap("Quick_bag");
    }
    /// Frames until `done` holds for the client, then one more, in which the menu redraws what came: a tap on
    /// the bag drawn before the answer would land on a cell about to be rebuilt.
    template <class Done>
    bool Answered(Done done)
    {
        const bool held = FramesUntil(done);
        test::LetServersAnswer();
        Frames();
        return held;
    }
    float GridOffset() { return driver.Find("Slot_0_0").Get<RectTransform>()->ParentRect()->AnchoredPosition().y; }
};

TEST_F(InventoryScreenTest, TheBagButtonOpensTheBagAndATapShowsWhatTheItemOffers)
{
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_EQ(menu->ShownTab(), GameMenu::Tab::Inventory);
    EXPECT_NO_THROW(driver.FindText("4 items · 10/50 rows (+1 Bag Line)"));
    EXPECT_EQ(Text("Empty"), "Tap an item in the bag\nto inspect, equip, use, or sell.\nDrag outside the bag to drop.");
    // Rows past the tenth are locked: drawn, but no drop targets, and what lies there is not shown.
    Own({3, 11}, {Board, 1});
    Frames(2);
    Tap("BagPage1");
    EXPECT_EQ(driver.Find("Slot_0_10").Get<ItemDropZone>(), nullptr);
    EXPECT_EQ(driver.Find("Slot_3_11").FindChild("Icon"), nullptr);
    EXPECT_EQ(driver.Find("Slot_3_11").FindChild("L")->Get<TextLabel>()->Text(), "·");
    Tap("BagPage0");
    EXPECT_NE(driver.Find("Slot_0_9").Get<ItemDropZone>(), nullptr);
    // Five cells a row, and no drop target past the last of them.
    EXPECT_NE(driver.Find("Slot_4_0").Get<ItemDropZone>(), nullptr);
    EXPECT_FALSE(Exists("Slot_5_0"));
    // The grid and the item's pane stand inside the screen's area, from top to bottom.
    const auto span = [](const SceneObject& widget) {
        const auto corners = widget.Get<RectTransform>()->ScreenCorners();
        const auto [low, high] =
            std::ranges::minmax(corners | std::views::transform([](const Vec2& at) { return at.y; }));
        return std::pair(low, high);
    };
    const auto area = span(menu->Content().Object());
    for (const char* part : {"BagGridBg", "DetailPane"}) {
        EXPECT_GE(span(InMenu(part)).first, area.first - 0.5f) << part;
        EXPECT_LE(span(InMenu(part)).second, area.second + 0.5f) << part;
    }

    Tap("Slot_1_0");
    EXPECT_EQ(Text("DType"), "Consumable · x10");
    // Drop, split and quick slot all apply: three wide buttons, the last one short.
    EXPECT_NO_THROW(driver.FindText("Quick…"));
    EXPECT_TRUE(Exists("Split"));
    EXPECT_TRUE(Exists("Drop"));
    Shot("menu-inventory.png");

    Tap("Slot_0_0");
    EXPECT_EQ(Text("DName"), At(0, 0)->DisplayName());
    EXPECT_NO_THROW(driver.FindText("Equip"));
}

TEST_F(InventoryScreenTest, AnItemTheServerPutsInTheBagShowsOnTheOpenScreen)
{
    ASSERT_EQ(InMenu("Slot_3_0").FindChild("Icon"), nullptr);
    const int builds = menu->Rebuilds();
    Own({3, 0}, {Board, 1});
    Frames(2);
    EXPECT_NE(InMenu("Slot_3_0").FindChild("Icon"), nullptr);
    EXPECT_NO_THROW(driver.FindText("5 items · 10/50 rows (+1 Bag Line)"));
    EXPECT_EQ(menu->Rebuilds(), builds + 1);
}

TEST_F(InventoryScreenTest, ANewCountChangesItsLabelsAndThePickedItemsPaneFollowsIt)
{
    Feed(testbed::wire::Message(NetConstants::GctrlReqActionQFb,
                                [](ByteWriter& w) { w.U16(0).U16(1).U16(0).U32(Potion); }));
    Frames(2);
    const auto drug = [&](uint16_t count) {
        Feed(testbed::wire::Message(NetConstants::GctrlInvenDrugUpdate,
                                    [&](ByteWriter& w) { w.U16(1).U16(0).At(16).U16(count); }));
        Frames();
    };
    const auto count = [&](std::string_view cell) { return InMenu(cell).FindChild("Count")->Get<TextLabel>()->Text(); };
    ASSERT_EQ(count("Slot_1_0"), "10");
    int builds = menu->Rebuilds();
    drug(7);
    EXPECT_EQ(count("Slot_1_0"), "7");
    EXPECT_EQ(count("ActionQ0"), "7");
    EXPECT_EQ(menu->Rebuilds(), builds) << "only the labels change";

    // The picked stack's pane names its count: the screen is built anew.
    Tap("Slot_1_0");
    builds = menu->Rebuilds();
    drug(6);
    EXPECT_EQ(Text("DType"), "Consumable · x6");
    EXPECT_EQ(count("Slot_1_0"), "6");
    EXPECT_EQ(menu->Rebuilds(), builds + 1);
}

/// The menu over a player state of its own, with no session bound, over the world pack's items.
struct UnboundInventoryTest : test::WithTestKeys {
    testing_session::WorldPack pack;
    test::MenuFixture m;
};

TEST_F(UnboundInventoryTest, NoRequirementShowsUnmetWithoutASession)
{
    // The menu's own state names a class outside every item's class mask, which a bound player would be refused.
    m.state.ClassIndex = 40;
    auto blade = std::make_shared<InvItem>();
    blade->Id = 0x00010001; // the blade, main 1 sub 1
    blade->Count = 1;
    m.state.Inventory.push_back(blade);
    // Without a session no presenter hands the screen its model: it is given the one made without a player.
    auto& screen = *static_cast<InventoryScreen*>(m.menu.ScreenOf(GameMenu::Tab::Inventory));
    screen.Present(InventoryMenuPresenter::Make(m.state, nullptr, nullptr));
    m.menu.Open(MenuTab::Inventory);
    m.driver.Frames(2);
    m.driver.Tap(m.driver.Find("Slot_0_0"));
    screen.Present(InventoryMenuPresenter::Make(m.state, nullptr, screen.Picked()));
    m.driver.Frames(2);
    const std::string desc = m.driver.Find("DetailPane").FindDescendant("Desc")->Get<TextLabel>()->Text();
    // The class line stands as any other requirement would with nobody to hold it against.
    ASSERT_NE(desc.find("All type"), std::string::npos) << desc;
    EXPECT_EQ(desc.find(fmt::format("<color=#{}>All type", ItemTooltip::Refused)), std::string::npos) << desc;
}

TEST_F(InventoryScreenTest, EachKindOfItemIsDescribedWithItsOwnBlocks)
{
    // One of each kind the item table holds, from the second row on: what the pane's description must carry.
    struct Kind {
        const char* Name;
        uint32_t Id;
        std::vector<std::string_view> Lines;
    };
    const Kind kinds[] = {
        {"weapon", Blade, {"Attack"}}, {"armor", Coat, {"Defence"}}, {"vehicle", Board, {}},
        {"scroll", Scroll, {}},        {"potion", Potion, {}},       {"costume", 0x00010012, {}},
        {"petcard", 0x00010007, {}},   {"stone", 0x0001001C, {}},    {"necklace", 0x0001001E, {}},
    };
    for (size_t i = 0; i < std::size(kinds); ++i)
        Own({static_cast<uint16_t>(i % 5), static_cast<uint16_t>(1 + i / 5)}, {kinds[i].Id, 1});
    Frames(2);
    for (size_t i = 0; i < std::size(kinds); ++i) {
        const Kind& kind = kinds[i];
        const std::shared_ptr<InvItem> item = At(static_cast<int>(i % 5), static_cast<int>(1 + i / 5));
        ASSERT_NE(item, nullptr) << kind.Name;
        Tap(fmt::format("Slot_{}_{}", i % 5, 1 + i / 5));
        EXPECT_EQ(Text("DName"), item->DisplayName()) << kind.Name;
        const std::string desc = driver.Find("DetailPane").FindDescendant("Desc")->Get<TextLabel>()->Text();
        EXPECT_FALSE(desc.empty()) << kind.Name;
        for (const std::string_view line : kind.Lines)
            EXPECT_NE(desc.find(line), std::string::npos) << kind.Name << ": " << desc;
        // The description's box ends above the price line and the buttons under it.
        const auto bottomOf = [](const SceneObject& o) {
            const auto corners = o.Get<RectTransform>()->ScreenCorners();
            return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        };
        const auto topOf = [](const SceneObject& o) {
            const auto corners = o.Get<RectTransform>()->ScreenCorners();
            return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        };
        const SceneObject& box = *driver.Find("DetailPane").FindDescendant("Scroll");
        if (const SceneObject* price = driver.Find("DetailPane").FindDescendant("SellPrice"))
            EXPECT_GE(bottomOf(box), topOf(*price) - 0.5f) << kind.Name;
        if (const SceneObject* drop = driver.Find("DetailPane").FindDescendant("Drop"))
            EXPECT_GE(bottomOf(box), topOf(*drop) - 0.5f) << kind.Name;
        Shot(fmt::format("tooltip-{}.png", kind.Name));
    }
}

TEST_F(InventoryScreenTest, DraggingMovesInTheBagPutsOnAQuickSlotAndDropsOutside)
{
    DragOnto("Slot_2_0", "Slot_4_3");
    ASSERT_TRUE(FramesUntil([&] { return desk.Bag().contains({4, 3}) && At(4, 3); }));
    EXPECT_EQ(desk.Bag().at({4, 3}).Id, Scroll);

    DragOnto("Slot_1_0", "ActionQ2");
    EXPECT_EQ(Context().State.ActionQuick[2], Potion);
    EXPECT_NO_THROW(driver.FindText("4 items · 10/50 rows (+1 Bag Line)"));
    // What may not go on a quick slot is refused with a reason.
    // A refresh under the finger would end the next gesture: let the slot change settle first.
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<QuickSlots>().Draining(); }));
    DragOnto("Slot_0_0", "ActionQ3");
    EXPECT_EQ(Context().State.ActionQuick[3], PlayerState::EmptySlot);
    EXPECT_TRUE(Says("That item can't go on a quick slot."));

    // Out of the bag, over the detail pane, which is no drop target: the session asks, then drops.
    DragOnto("Slot_0_0", "DetailPane");
    EXPECT_TRUE(Says(" on the ground?"));
    Tap("Yes");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlReqHoldToField) == 1; }));
    // The scroll may never leave the bag.
    DragOnto("Slot_4_3", "DetailPane");
    EXPECT_TRUE(Says("That can't be dropped."));
    EXPECT_TRUE(desk.Bag().contains({4, 3}));
}

TEST_F(InventoryScreenTest, AQuickSlotCountsWhatTheBagHoldsOfItsItemAndZeroWhenItIsGone)
{
    struct Row {
        uint16_t Slot;
        uint32_t Item;
        const char* Count; // null: no count drawn
    };
    // Ten potions, one scroll, and a board that is not in the bag.
    const Row rows[] = {{0, Potion, "10"}, {1, Scroll, nullptr}, {2, Board, "0"}};
    for (const Row& row : rows)
        Feed(testbed::wire::Message(NetConstants::GctrlReqActionQFb,
                                    [&](ByteWriter& w) { w.U16(row.Slot).U16(1).U16(0).U32(row.Item); }));
    Frames(2);
    for (const Row& row : rows) {
        SceneObject& slot = driver.Find(fmt::format("ActionQ{}", row.Slot));
        SceneObject* count = slot.FindChild("Count");
        if (!row.Count) {
            EXPECT_EQ(count, nullptr) << "a single one is not counted";
            continue;
        }
        ASSERT_NE(count, nullptr) << row.Slot;
        EXPECT_EQ(count->Get<TextLabel>()->Text(), row.Count);
    }
}

TEST_F(InventoryScreenTest, ADragInAPinLockedBagAsksForThePinAndMovesNothing)
{
    Feed(testbed::wire::Message(NetConstants::LobbyCharInfoPersonalLock,
                                [](ByteWriter& w) { w.U8(0).At(16).U8(1).At(24).U8(0).U8(0); }));
    DragOnto("Slot_2_0", "Slot_4_3");
    EXPECT_TRUE(Says("Your bag is PIN-locked. Unlock it?"));
    Tap("No");
    Frames(10);
    EXPECT_EQ(field.Count(NetConstants::GctrlReqInvenToHold), 0);
    EXPECT_TRUE(desk.Bag().contains({2, 0}));
    EXPECT_FALSE(desk.Bag().contains({4, 3}));
}

TEST_F(InventoryScreenTest, ASlowVerticalDragScrollsTheGridAndLiftsNothingAndARefreshKeepsThePlace)
{
    const Vec2 from = driver.CentreOf(driver.Find("Slot_1_2"));
    driver.Drag(from, from + Vec2{0, 160}, 40);
    Frames(30);
    const float scrolled = GridOffset();
    EXPECT_GT(scrolled, 20);
    EXPECT_FALSE(Exists("DragGhost"));
    EXPECT_EQ(desk.Bag().size(), 4u);
    EXPECT_EQ(ClientBag().size(), 4u);

    const int before = menu->Rebuilds();
    for (int i = 0; i < 250; ++i)
        menu->Refresh();
    Frames();
    EXPECT_EQ(menu->Rebuilds(), before + 1);
    EXPECT_FLOAT_EQ(GridOffset(), scrolled);
}

TEST_F(InventoryScreenTest, TheButtonsTrashSortUseEquipAndLinkThroughTheSession)
{
    Tap("TrashCan");
    EXPECT_TRUE(Says("Destroy items that allow Trash Can? This cannot be undone."));
    Tap("No");

    const size_t asked = field.Requests().size();
    Tap("Slot_1_0");
    Tap("Main");
    ASSERT_TRUE(FramesUntil([&] { return field.Requests().size() > asked; }));
    const testbed::wire::Request used = field.Requests()[asked];
    EXPECT_EQ(used.U16(0), 1) << "the potion's cell, sent with request " << used.Type;
    EXPECT_EQ(used.U16(2), 0);
    ASSERT_TRUE(Answered([&] { return ClientBag().at({1, 0}).Count == 9; }));

    Tap("Slot_0_0");
    Tap("Main");
    ASSERT_TRUE(Answered([&] {
        return !desk.Bag().contains({0, 0}) && !desk.Hand() && !ClientBag().contains({0, 0});
    }));
    bool worn = false;
    for (int slot = 0; slot < 32; ++slot)
        worn = worn || (desk.WornAt(slot) && desk.WornAt(slot)->Id == Blade);
    EXPECT_TRUE(worn);

    // The sort lays the bag out again as the server has it.
    Tap("SortAlways");
    EXPECT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlInvenItemSort) == 1; }));
    EXPECT_TRUE(Answered([&] { return ClientBag() == desk.Bag() && desk.Bag().contains({0, 0}); }));

    // Linking closes the menu so that the chat input under it takes the item's label.
    ASSERT_TRUE(menu->IsOpen());
    Tap("Slot_2_0");
    Tap("Link");
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_NE(Context().Hud->Chat().ChatDraft().find(At(2, 0)->DisplayName()), std::string::npos)
        << Context().Hud->Chat().ChatDraft();
}

TEST_F(InventoryScreenTest, AHeldCardOffersToApplyItToTheTappedItemUntilItIsUsedOrCancelled)
{
    constexpr uint32_t Wrapper = 0x0001000F;
    Own({3, 0}, {Wrapper, 1});
    Frames(2);
    Tap("Slot_3_0");
    Tap("Main");
    EXPECT_TRUE(Says("Choose the item to wrap with "));
    Tap("Slot_0_0");
    ASSERT_TRUE(Exists("ApplyCard"));
    Tap("CancelCard");
    EXPECT_FALSE(Exists("ApplyCard")) << "cancelled: the blade's own actions again";
    EXPECT_NO_THROW(driver.FindText("Equip"));

    Tap("Slot_3_0");
    Tap("Main");
    Tap("Slot_0_0");
    Tap("ApplyCard");
    EXPECT_TRUE(Says("Wrap " + At(0, 0)->DisplayName() + "?"));
    Tap("No");
    EXPECT_FALSE(Exists("ApplyCard")) << "the card was used up on the question, answered or not";
    EXPECT_NO_THROW(driver.FindText("Equip"));
    EXPECT_EQ(field.Count(NetConstants::GctrlInvenWrap), 0);
}

TEST_F(InventoryScreenTest, SplittingProposesHalfAndRefusesWhatIsOutOfRange)
{
    EXPECT_EQ(InventoryScreen::SplitRangeOf(10).Proposal, 5);
    EXPECT_EQ(InventoryScreen::SplitRangeOf(10).Max, 9);
    EXPECT_EQ(InventoryScreen::SplitRangeOf(2).Proposal, 1);
    EXPECT_EQ(InventoryScreen::SplitRangeOf(2).Max, 1);
    EXPECT_EQ(InventoryScreen::SplitRangeOf(1).Max, 1);

    Tap("Slot_1_0");
    Tap("Split");
    EXPECT_TRUE(Says("Split stack (1–9)"));
    Tap("Ok");
    ASSERT_TRUE(FramesUntil([&] { return desk.Bag().size() == 5; }));
    EXPECT_EQ(desk.Bag().at({1, 0}).Count, 5);

    Tap("Slot_1_0");
    Tap("Split");
    driver.Type("0");
    Tap("Ok");
    EXPECT_TRUE(Says("Enter 1 to 4."));
    EXPECT_EQ(desk.Bag().size(), 5u);
}

} // namespace
} // namespace qel
