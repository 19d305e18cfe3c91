/*
 * Drives the menu's character and trade tabs through taps, drags and typed text, and plays the
 * server's part by feeding it wire messages. Input runs through the widgets to the session state
 * or the item desk, and the tests read back labels, cells and state once enough frames have
 * passed. Two fixtures share the same rig: the character tests use it as it is, while the trade
 * tests add the player's own id and a way to start a trade. Because answers arrive over frames, a
 * check that depends on one waits with FramesUntil.
 */
#include "LiveMenuRig.h"
#include "session/items/Trade.h"
#include "testbed/support/Await.h"
#include "view/hud/GameHud.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/ItemDropZone.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::ItemDesk;
namespace wire = testbed::wire;

// One number serves three uses: the drop zone's Id, the index given to WornAt and the slot field
// of the put-on message.
constexpr int WeaponSlot = 5;

using CharacterScreenTest = test::LiveMenuRig;

TEST_F(CharacterScreenTest, GearIsPutOnByDraggingOntoItsSlotAndTakenOffByDraggingIntoTheBag)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Coat, 1});
    Tap("Portrait");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Character);
    EXPECT_EQ(driver.Find("Equip_Weapon").Get<ItemDropZone>()->Id, WeaponSlot);
    EXPECT_EQ(driver.Find("Equip_Ammo").Get<ItemDropZone>()->Id, 6);
    // With the second weapon set in hand the Ammo cell shows and takes its left hand.
    Context().Worn.UseArmSub = true;
    // UseArmSub is written straight into the state with no message behind it, so the test
    // refreshes the menu itself before reading the zone's Id, which goes from 6 to 12 and back.
    menu->Refresh();
    Frames();
    EXPECT_EQ(driver.Find("Equip_Ammo").Get<ItemDropZone>()->Id, 12);
    Context().Worn.UseArmSub = false;
    menu->Refresh();
    Frames();

    DragOnto("B0_0", "Equip_Weapon");
    // Both halves of the move are awaited, the slot filled and the bag cell emptied. The assert
    // also guards the dereference of WornAt on the next line.
    ASSERT_TRUE(FramesUntil([&] { return desk.WornAt(WeaponSlot) && !At(0, 0); }));
    EXPECT_EQ(desk.WornAt(WeaponSlot)->Id, Blade);
    ASSERT_TRUE(FramesUntil([&] { return Exists("Icon") && driver.Find("Equip_Weapon").Children().size() > 0; }));
    Shot("menu-character.png");

    // A worn piece dragged into the bag comes off.
    Frames(10);
    DragOnto("Equip_Weapon", "B3_2");
    ASSERT_TRUE(FramesUntil([&] { return !desk.WornAt(WeaponSlot); }));
    // Two pieces: the blade that came off and the coat, which stayed in the bag throughout.
    EXPECT_TRUE(FramesUntil([&] { return desk.Bag().size() == 2; }));
}

TEST_F(CharacterScreenTest, GearTheServerPutsOnShowsOnTheOpenScreen)
{
    constexpr int32_t Hand = 20;
    Tap("Portrait");
    // The slot has no grade label beforehand, so the "+3" found later must come from the message.
    // No Refresh is called in between.
    ASSERT_EQ(InMenu("Equip_Weapon").FindChild("Grade"), nullptr);
    Feed(wire::Message(NetConstants::GctrlPutonUpdate, [](ByteWriter& w) {
        w.I32(Hand).I32(WeaponSlot).Raw(ItemDesk::Record({.Id = Blade, .Count = 1, .DamageGrade = 3}));
    }));
    Frames();
    ASSERT_NE(InMenu("Equip_Weapon").FindChild("Grade"), nullptr);
    EXPECT_EQ(InMenu("Equip_Weapon").FindChild("Grade")->Get<TextLabel>()->Text(), "+3");
}

TEST_F(CharacterScreenTest, NewGradesAndCountsChangeTheirLabelsAndOtherPiecesOrItemsRebuildTheScreen)
{
    constexpr int32_t Hand = 20;
    const auto drug = [&](int count) {
        Feed(wire::Message(NetConstants::GctrlInvenDrugUpdate,
                           [&](ByteWriter& w) { w.U16(0).U16(0).At(16).U16(static_cast<uint16_t>(count)); }));
        Frames();
    };
    const auto putOn = [&](uint8_t grade) {
        Feed(wire::Message(NetConstants::GctrlPutonUpdate, [&](ByteWriter& w) {
            w.I32(Hand).I32(WeaponSlot).Raw(ItemDesk::Record({.Id = Blade, .Count = 1, .DamageGrade = grade}));
        }));
        Frames();
    };
    // Gives "none" when the cell lacks that label, so absence can be compared like any text. The
    // cell itself has to exist.
    const auto label = [&](std::string_view cell, std::string_view name) {
        const SceneObject* found = InMenu(cell).FindChild(name);
        return found ? found->Get<TextLabel>()->Text() : std::string("none");
    };
    Own({0, 0}, {Potion, 5});
    putOn(3);
    Tap("Portrait");
    ASSERT_EQ(label("B0_0", "Count"), "5");
    ASSERT_EQ(label("Equip_Weapon", "Grade"), "+3");

    // Taken after the tab has opened, so the builds made by opening it do not count. The count
    // going 5 to 3 and the grade 3 to 5 must then leave this number unchanged.
    int builds = menu->Rebuilds();
    drug(3);
    putOn(5);
    EXPECT_EQ(label("B0_0", "Count"), "3");
    EXPECT_EQ(label("Equip_Weapon", "Grade"), "+5");
    EXPECT_EQ(menu->Rebuilds(), builds) << "only the labels change";

    // A stack of one draws no count, and a new item needs a cell of its own: both lay the screen out again.
    drug(1);
    EXPECT_EQ(label("B0_0", "Count"), "none");
    EXPECT_GT(menu->Rebuilds(), builds);
    // The baseline is taken anew, otherwise the rebuild caused by the count of one would satisfy
    // the check meant for the coat.
    builds = menu->Rebuilds();
    Own({1, 0}, {Coat, 1});
    Frames();
    EXPECT_NE(InMenu("B1_0").Get<ItemDragSource>(), nullptr);
    EXPECT_GT(menu->Rebuilds(), builds);
}

TEST_F(CharacterScreenTest, ATapOnAPagedBagCellOffersWhatTheItemCanDo)
{
    constexpr uint32_t Costume = 0x00010012;
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Coat, 1});
    Own({2, 0}, {Costume, 1});
    Tap("Portrait");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Character);

    // Gear: the item window, whose action puts it on.
    Tap("B0_0");
    driver.Tap(driver.FindText("Equip"));
    // The slot is empty until the request has been answered, so the pointer is tested before its
    // Id is read.
    EXPECT_TRUE(FramesUntil([&] { return desk.WornAt(WeaponSlot) && desk.WornAt(WeaponSlot)->Id == Blade; }));
    Frames(4);

    // A costume that may be dropped: its own list, whose "Bind to gear" lists the gear it fits.
    Tap("B2_0");
    EXPECT_NO_THROW(driver.FindText(At(2, 0)->DisplayName()));
    EXPECT_NO_THROW(driver.FindText("Equip"));
    EXPECT_NO_THROW(driver.FindText("Drop"));
    driver.Tap(driver.FindText("Bind to gear"));
    Frames(2);
    EXPECT_NO_THROW(driver.FindText("In bag"));
    EXPECT_FALSE(menu->IsOpen()) << "the choice of gear stands alone";
}

TEST_F(CharacterScreenTest, ThePagedBagsChipsTurnToEachPageAndBackToTheFirst)
{
    Tap("Portrait");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Character);
    for (int page = 0; page < 5; ++page)
        EXPECT_TRUE(Exists("CBag" + std::to_string(page))) << page;
    Tap("CBag1");
    // Cell names count rows through the whole bag, not within a page: the second page starts at
    // row 10, so B0_10 replaces B0_0.
    EXPECT_TRUE(Exists("B0_10"));
    EXPECT_FALSE(Exists("B0_0"));
    Tap("CBag0");
    EXPECT_TRUE(Exists("B0_0"));
    EXPECT_FALSE(Exists("B0_10"));
}

TEST_F(CharacterScreenTest, ABagItemsActionListIsTitledWithItsNameAsText)
{
    constexpr uint32_t MarkedCostume = 0x00020012; // named "<b>Cape</b>" in the table
    Own({0, 0}, {MarkedCostume, 1});
    Tap("Portrait");
    Tap("B0_0");
    // Finding the tags letter for letter shows that the title was not read as markup.
    EXPECT_NO_THROW(driver.FindText("<b>Cape</b>"));
}

constexpr uint32_t Me = 7001;
constexpr uint32_t Partner = 7100;

// Fixture for the trade tests. The player's own id is set in the constructor, before any test body
// feeds a message, and Partner is the id that the other side's messages carry.
class TradeScreenTest : public test::LiveMenuRig {
protected:
    TradeScreenTest() { Context().Actors.MyGaeaId = Me; }
    // Starts a trade as the server would, with no request from the player, and runs frames so that
    // an open tab can follow. Afterwards State.Trading is true.
    void Begin()
    {
        Feed(wire::Message(NetConstants::GctrlTradeFb, [](ByteWriter& w) { w.U32(Partner).I32(0); }));
        Frames();
    }
};

TEST_F(TradeScreenTest, WithoutATradeTheTabSaysSo)
{
    menu->Open(MenuTab::Trade);
    EXPECT_NO_THROW(driver.FindText("No trade in progress. Tap another player and choose Trade."));
    EXPECT_FALSE(Exists("TLock"));
}

TEST_F(TradeScreenTest, TheHeaderFollowsATradeThatStartsWhileTheTabIsOpen)
{
    menu->Open(MenuTab::Trade);
    // This reference is held across Begin(), so the test relies on the header keeping the same
    // label object while its text changes.
    const auto& sub = *menu->Object().FindDescendant("Sub")->Get<TextLabel>();
    EXPECT_EQ(sub.Text(), "No trade in progress");
    Begin();
    EXPECT_EQ(sub.Text(), "Trading with <color=#E8C26A>Player</color> · Bag gold <color=#E8C26A>0</color>");
    Shot("menu-trade-header.png");
}

TEST_F(TradeScreenTest, ATradeIsFinishedFromTheScreen)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Scroll, 1});
    // Enough gold to cover the 300 offered further down.
    Context().State.Money = 500;
    Tap("Quick_bag");
    Begin();
    ASSERT_TRUE(Context().State.Trading);
    // The Trade chip stands in the Inventory row while a trade runs.
    Tap("SubTrade");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Trade);
    EXPECT_EQ(Text("PlayerH"), "Player: Player");
    EXPECT_EQ(Text("YouS"), "Open");

    // The bag is listed by row, then column; the scroll may not be traded.
    Tap("Bag0");
    Tap("Act");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.TradeOurs.size() == 1; }));
    // The own offer's piece is taken back from its window, and offered again.
    Tap("YouC0_0");
    // The same button name serves both directions: on a bag piece it offers, on a piece of the own
    // offer it takes back.
    Tap("Act");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.TradeOurs.empty(); }));
    Tap("Bag0");
    Tap("Act");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.TradeOurs.size() == 1; }));
    Tap("Bag1");
    EXPECT_EQ(Text("No"), "×");
    // A piece that may not be traded is only read: its window offers nothing.
    EXPECT_FALSE(Exists("Act"));
    // With no action to tap, the scroll's window is closed directly before the test goes on to the
    // gold controls.
    hud->HideItemInfo();
    // Column 0 is the blade's; the scroll lies in column 1, so tapping it has not changed the
    // offer.
    EXPECT_EQ(Context().State.TradeOurs[0].BagX, 0);

    Tap("SetGold");
    driver.Type("300");
    Tap("Ok");
    EXPECT_EQ(Context().State.TradeMoney, 300);
    EXPECT_EQ(Text("YouG"), "Your gold <color=#E8C26A>300</color>");

    // The partner's lock comes as a message, the player's own from the button. Both are in place
    // before agreeing.
    Feed(wire::Message(NetConstants::GctrlTradeLockTar, [](ByteWriter& w) { w.U32(Partner).I32(0); }));
    Frames(2);
    Tap("TLock");
    EXPECT_TRUE(Context().State.TradeLocked);
    EXPECT_FALSE(Exists("TRemove"));
    Shot("menu-trade.png");
    // Goes a tenth of a second beyond TradeBlockSeconds, so the tap on agree does not fall on the
    // exact boundary.
    Pass(Trade::TradeBlockSeconds + 0.1f);
    Tap("TAgree");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlTradeAgree) == 1; }));
    // Agreeing sends a request; the trade ends with this message, after which the menu falls back
    // to the Inventory tab.
    Feed(wire::Message(NetConstants::GctrlTradeCompleteTar));
    Frames(2);
    EXPECT_FALSE(Context().State.Trading);
    EXPECT_EQ(menu->ShownTab(), GameMenu::Tab::Inventory);
}

TEST_F(TradeScreenTest, ThePartnersGoldShowsOnTheOpenScreen)
{
    Begin();
    menu->Open(MenuTab::Trade);
    // The amount travels as a 64-bit number and is shown with thousands separators, 4500 as
    // "4,500". The tab is already open and is not refreshed by hand.
    Feed(wire::Message(NetConstants::GctrlTradeMoneyTar, [](ByteWriter& w) { w.U32(Partner).I64(4500); }));
    Frames();
    EXPECT_EQ(Text("ThemG"), "Their gold <color=#E8C26A>4,500</color>");
}

TEST_F(TradeScreenTest, ClosingDuringATradeAsksAndNoKeepsItRunning)
{
    Begin();
    menu->Open(MenuTab::Trade);
    Tap("Close");
    EXPECT_TRUE(Says("Closing this window cancels the trade with Player."));
    Tap("No");
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(Context().State.Trading);
    // The first answer left both menu and trade as they were, so the question can be asked again.
    // Yes then ends both together.
    Tap("Close");
    Tap("Yes");
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(Context().State.Trading);
}

} // namespace
} // namespace qel
