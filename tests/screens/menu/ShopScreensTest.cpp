/*
 * Plays the trading and service tabs of the menu against test servers: merchant and private shops,
 * market, lockers, attendance, votes, item bank and item shop. A test sets up goods or replies on
 * a desk, or feeds a server message or client state directly, then acts through taps, drags and
 * typing. It then compares the drawn labels with the client's state and, in many cases, with the
 * requests the server received. Answers come over later frames, so checks that depend on them wait
 * with FramesUntil. A missing Button component is how a greyed control is recognised throughout.
 */
#include "LiveMenuRig.h"
#include "data/AssetPaths.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "screens/menu/ItemBankScreens.h"
#include "screens/menu/LockerScreen.h"
#include "screens/menu/MarketScreens.h"
#include "screens/menu/ShopScreen.h"
#include "session/combat/CombatState.h"
#include "session/core/CharacterJoin.h"
#include "session/items/Attendance.h"
#include "session/items/ItemBank.h"
#include "session/items/Lockers.h"
#include "session/items/MarketSearch.h"
#include "session/items/NpcDialogue.h"
#include "session/items/PrivateShop.h"
#include "session/items/SellQueue.h"
#include "session/present/AttendanceMenuPresenter.h"
#include "session/present/ItemShopMenuPresenter.h"
#include "session/present/ShopMenuPresenter.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/pack/tables/PracticeTables.h"
#include "testbed/server/game/NpcDesk.h"
#include "testbed/server/game/ServicesDesk.h"
#include "view/kit/UiKit.h"
#include "world/CrowActor.h"

#include <atomic>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace qel {
namespace {

// Adds a merchant's sale file, some gold and an NPC desk to the live menu rig. The base class is
// built first, so the desk can be given the rig's field and desk.
class ShopScreensTest : public test::LiveMenuRig {
protected:
    ShopScreensTest()
    {
        const Path glogic = pack.data.Path() / "Data" / "glogic";
        // Blades in the first cell at 40 gold, potions beside them at 1500.
        Files::Write(glogic / "oda_sale.txt",
                     AsBytes("cInventory 0 0 1 1 1 0 0 0 0 0 0 0 40\ncInventory 1 0 6 1 5 0 0 0 0 0 0 0 1500\n"));
        // Both resets come after the write, so that the next lookup reads the new sale file
        // instead of data cached earlier.
        AssetPaths::Reset();
        GameData::Reset();
        // Server and client are given the same 500 gold. That pays for a blade at 40 but not for a
        // potion at 1500.
        desk.Money(500);
        Context().State.Money = 500;
    }

    // Puts a character into the scene and registers it under globId, so that the session can find
    // it by that number. The scene object owns the actor; callers get only a reference.
    CrowActor& Npc(std::string name, CrowInfo info, Vec3 at, uint32_t globId)
    {
        SceneObject& object = SceneObject::Create(name);
        object.SetPosition(at);
        auto& actor = object.Add<CrowActor>();
        // The name is moved only here, after the scene object has been created from it.
        info.LiteralName = std::move(name);
        actor.Info = std::move(info);
        actor.GlobId = globId;
        Context().Actors.Register(globId, &actor);
        return actor;
    }
    CrowActor& Merchant()
    {
        // The name carries markup on purpose, for the escaping checks. Only the first of the three
        // sale slots is filled, which makes a desk of a single page.
        return Npc("Oda <b>", {.MainId = 10, .SubId = 1, .Kind = CrowKind::Npc, .SaleFiles = {"oda_sale.txt", "", ""}},
                   {20, 0, 0}, 71);
    }
    int BagCount(uint32_t id) { return Context().State.CountOf(id); }

    testbed::NpcDesk npcs{field, desk};
};

TEST_F(ShopScreensTest, TheMerchantDeskBuysByDragAndSellsPartOfAStack)
{
    // The bag cell {1, 0} is the one the drags below know as B1_0.
    Own({1, 0}, {Potion, 10});
    Context().Get<NpcDialogue>().OpenTalk(Merchant());
    Frames(2);
    ASSERT_TRUE(menu->IsOpen());
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Shop);
    // The merchant's name is text of the data files and is shown escaped.
    EXPECT_EQ(Text("ShopTitle").find("<b>"), std::string::npos);
    // One sale list: no page chips; the tag shortens thousands.
    EXPECT_FALSE(Exists("Page0"));
    EXPECT_EQ(InMenu("Ware1").FindChild("Tag")->Get<TextLabel>()->Text(), "1.5k");
    Shot("menu-shop-desk.png");

    // The desk is told of the blade and its price separately from the sale file, so the two must
    // agree on cell and price.
    npcs.Sell(0, {0, 0}, {Blade, 1}, 40);
    DragOnto("Ware0", "B4_0");
    ASSERT_TRUE(FramesUntil([&] { return BagCount(Blade) == 1; }));

    // Part of the stack onto the sell list: the amount window, three fewer than all, then the batch sale.
    DragOnto("B1_0", "SellSide");
    ASSERT_TRUE(Exists("Minus"));
    // The amount window starts at the full stack of ten, so three taps leave seven for the sell
    // list and three potions in the bag after the sale.
    for (int i = 0; i < 3; ++i)
        driver.Tap(driver.Find("Minus"));
    Tap("Act");
    ASSERT_TRUE(FramesUntil([&] { return Context().Get<SellQueue>().Queue().size() == 1; }));
    Frames(4);
    EXPECT_EQ(Text("SellCount"), "1 item");
    Shot("menu-shop-selllist.png");
    Tap("SellAll");
    ASSERT_TRUE(FramesUntil([&] { return BagCount(Potion) == 3; }));
    EXPECT_TRUE(Context().Get<SellQueue>().Queue().empty());

    // Onto the store itself: sold at once, as many as the amount window says.
    Frames(4);
    DragOnto("B1_0", "StoreSide");
    ASSERT_TRUE(Exists("Minus"));
    // One less than the three left makes two, as the confirmation text says, and one potion
    // remains.
    driver.Tap(driver.Find("Minus"));
    Tap("Act");
    // FindText throws when no label matches, so the absence of an exception is the check that the
    // text is on screen.
    EXPECT_NO_THROW(driver.FindText("Sell 2× "));
    Tap("Yes");
    ASSERT_TRUE(FramesUntil([&] { return BagCount(Potion) == 1; }));
    // The count already is 1 here. Ten more frames show that the sale is not carried out a second
    // time.
    Frames(10);
    EXPECT_EQ(BagCount(Potion), 1);

    // Closing on the Shop tab empties the queue and hides the chip until the next visit.
    menu->Close();
    EXPECT_FALSE(Context().Get<SellQueue>().ShopActive);
}

TEST_F(ShopScreensTest, APiledWaresCardTellsOfOneWhileItsStepperBuysUpToNinetyNine)
{
    // An item id packs two 16-bit halves, and FindItem takes the low half first.
    const ItemInfo* potion = GameData::FindItem(Potion & 0xFFFF, Potion >> 16);
    // The pile must hold fewer than 99, or the card's limit and the stepper's could not be told
    // apart below.
    ASSERT_TRUE(potion && potion->IsPile() && potion->PileNum < 99);
    Context().Get<NpcDialogue>().OpenTalk(Merchant());
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Shop);
    Tap("Ware1");
    ASSERT_TRUE(Exists("Plus"));
    // The card counts the one ware, never more than a pile holds; the stepper starts at the most one purchase takes.
    EXPECT_NO_THROW(driver.FindText(fmt::format("Quantity : 1/{}", potion->PileNum)));
    EXPECT_EQ(Text("Qty"), "99");
    // At the upper limit Plus changes nothing. The Minus after it proves that the stepper still
    // works, going from 99 to 98.
    driver.Tap(driver.Find("Plus"));
    Frames();
    EXPECT_EQ(Text("Qty"), "99");
    driver.Tap(driver.Find("Minus"));
    Frames();
    EXPECT_EQ(Text("Qty"), "98");
    EXPECT_NO_THROW(driver.FindText("Buy 98"));
}

TEST_F(ShopScreensTest, AMerchantOfTwoSaleFilesShowsAChipForEachAndATapShowsThatPagesWares)
{
    // A second page: blades alone, at 70.
    Files::Write(pack.data.Path() / "Data" / "glogic" / "oda_more.txt",
                 AsBytes("cInventory 0 0 1 1 1 0 0 0 0 0 0 0 70\n"));
    // The same merchant as Merchant() makes, but with the second sale slot filled, which brings up
    // the page chips.
    CrowActor& oda =
        Npc("Oda", {.MainId = 10, .SubId = 1, .Kind = CrowKind::Npc, .SaleFiles = {"oda_sale.txt", "oda_more.txt", ""}},
            {20, 0, 0}, 71);
    Context().Get<NpcDialogue>().OpenTalk(oda);
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Shop);
    EXPECT_EQ(InMenu("Page0").FindChild("Label")->Get<TextLabel>()->Text(), "Page 1");
    EXPECT_EQ(InMenu("Page1").FindChild("Label")->Get<TextLabel>()->Text(), "Page 2");
    EXPECT_EQ(InMenu("Page0").FindChild("Label")->Get<TextLabel>()->GetColor(), UiKit::Gold);
    EXPECT_EQ(InMenu("Ware1").FindChild("Tag")->Get<TextLabel>()->Text(), "1.5k");

    Tap("Page1");
    EXPECT_EQ(InMenu("Page1").FindChild("Label")->Get<TextLabel>()->GetColor(), UiKit::Gold);
    EXPECT_NE(InMenu("Page0").FindChild("Label")->Get<TextLabel>()->GetColor(), UiKit::Gold);
    EXPECT_EQ(InMenu("Ware0").FindChild("Tag")->Get<TextLabel>()->Text(), "70");
    // The second file has wares in its first cell only, so a tag here would be the potion's 1.5k
    // left over from the first page.
    EXPECT_EQ(InMenu("Ware1").FindChild("Tag"), nullptr);
    Shot("menu-shop-pages.png");
}

TEST_F(ShopScreensTest, TheGoldTheServerTellsShowsOnTheOpenMerchantDesk)
{
    Context().Get<NpcDialogue>().OpenTalk(Merchant());
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Shop);
    // Nothing is tapped or reopened after the message, so the label can change only if the message
    // itself leads to a redraw.
    Feed(testbed::wire::Message(NetConstants::GctrlUpdateMoney, [](ByteWriter& w) { w.I64(12'345); }));
    Frames();
    EXPECT_EQ(Text("Gold"), "Gold  <color=#E8C26A>12,345</color>");
}

TEST_F(ShopScreensTest, AShopVisitsChipStandsBesideTheItemShopsUntilTheMenuCloses)
{
    // Chips removed by a redraw may still hang under the row, marked as destroyed; counting them
    // would give names twice.
    const auto chips = [&] {
        std::vector<std::string> names;
        for (SceneObject* chip : driver.Find("SubTabs").Children())
            if (!chip->IsDestroyed())
                names.push_back(chip->Name());
        return names;
    };
    Context().Get<NpcDialogue>().OpenTalk(Merchant());
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Shop);
    EXPECT_EQ(chips(), (std::vector<std::string>{"SubShop", "SubItemShop"}));
    Tap("SubItemShop");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::ItemShop);
    Tap("SubShop");
    EXPECT_EQ(menu->ShownTab(), GameMenu::Tab::Shop);
    // The visit ends with the menu: the Item Shop stands alone again, with no row of chips.
    menu->CloseByUser();
    Frames(2);
    menu->OpenTab(GameMenu::Tab::ItemShop);
    Frames(2);
    EXPECT_TRUE(chips().empty());
}

TEST_F(ShopScreensTest, PriceTagsAndTheGenericViewsLines)
{
    using Mode = ShopMenuPresenter::Mode;
    // Prices below 1000 stay as they are. From there one decimal of thousands is kept, and dropped
    // when it is zero: 1000 gives 1k, 12345 gives 12.3k.
    const std::pair<int64_t, std::string> tags[] = {{999, "999"}, {1000, "1k"}, {1500, "1.5k"}, {12345, "12.3k"}};
    for (const auto& [price, tag] : tags)
        EXPECT_EQ(ShopMenuPresenter::PriceTag(price), tag);
    // An entry with no price of any kind reads Free rather than 0 gold. Gold and war chips are
    // joined by a plus when both are asked.
    EXPECT_EQ(ShopMenuPresenter::PriceLine(Mode::Currency, {}), "Free");
    EXPECT_EQ(ShopMenuPresenter::PriceLine(Mode::Currency, {.WarChips = 3, .Price = 1200}), "1,200 gold + 3 war chips");
    EXPECT_EQ(ShopMenuPresenter::PriceLine(Mode::Contribution, {.ContriPrice = 50}), "50 contribution");
    EXPECT_EQ(ShopMenuPresenter::PriceLine(Mode::PlayerShop, {.Count = 4, .Price = 10}), "10 gold each · 4 for sale");
    EXPECT_EQ(ShopMenuPresenter::BuyLabel(Mode::Exchange, {.ResultNum = 3}), "Exchange (x3)");
    EXPECT_EQ(ShopMenuPresenter::BuyLabel(Mode::Mix, {.ResultNum = 1}), "Combine");
}

TEST_F(ShopScreensTest, TheGenericViewShowsEachKindsLinesAndTheMarketPages)
{
    using Mode = ShopMenuPresenter::Mode;
    CrowActor& oda = Merchant();
    Context().Get<NpcShops>().BeginShop(&oda, Mode::Exchange, "Swap <b>");
    // Listed out of order; an entry of id 0 draws no line and leaves no gap.
    Context().Get<NpcShops>().ShopItems = {{.X = 1, .ItemId = Coat, .ResultNum = 3, .Need = {{0, 2}, {Potion, 2}}},
                                           {.X = 0, .ItemId = Blade}};
    menu->OpenTab(GameMenu::Tab::Shop);
    Frames(2);
    EXPECT_EQ(Text("ShopTitle").find("<b>"), std::string::npos);
    EXPECT_NE(InMenu("Item0").Get<RectTransform>(), nullptr);
    // Cells follow X and not the order of the list: the blade with X 0 is Item0, the coat with X 1
    // is Item1.
    driver.Tap(InMenu("Item1"));
    Frames();
    EXPECT_NO_THROW(driver.FindText("Exchange (x3)"));
    EXPECT_NE(Text("Need0").find(" x2 <color=#E5534B>(0)</color>"), std::string::npos);
    EXPECT_FALSE(Exists("Need1"));
    Shot("menu-shop-exchange.png");

    // A private shop's ware: "Buy 1" greyed without the gold, "Buy..." for a stock of two or more.
    Context().Get<NpcShops>().BeginShop(&oda, Mode::PlayerShop, "Stall");
    Context().Get<NpcShops>().ShopItems = {{.ItemId = Blade, .Count = 4, .Price = 900}};
    menu->Show(GameMenu::Tab::Shop);
    // The ware costs 900 and the character has 500 gold, so buying one is greyed. The stock of
    // four still gives the button for several.
    EXPECT_EQ(InMenu("Buy").Get<Button>(), nullptr);
    EXPECT_NE(InMenu("BuyMany").Get<Button>(), nullptr);

    // The results are written straight into the session, without a search, so that total and page
    // can be chosen freely.
    MarketSearch& search = Context().Get<MarketSearch>();
    search.SearchResults = {{.Shop = "<color=red>Bo", .ItemId = Blade, .Price = 1200}};
    search.SearchTotal = 25;
    menu->OpenTab(GameMenu::Tab::Market);
    Frames(2);
    EXPECT_EQ(Text("Page"), "Page 1 · 25 found");
    EXPECT_EQ(InMenu("Prev").Get<Button>(), nullptr);
    EXPECT_NE(InMenu("Next").Get<Button>(), nullptr);
    EXPECT_EQ(InMenu("R0").FindChild("Shop")->Get<TextLabel>()->Text().find("<color"), std::string::npos);
    // Pages are counted from 0 here and from 1 on screen. With 25 hits, index 2 is the last page,
    // so Next stops taking taps.
    search.SearchPage = 2;
    menu->Show(GameMenu::Tab::Market);
    EXPECT_EQ(InMenu("Next").Get<Button>(), nullptr);
    Shot("menu-market.png");

    // A hit's Walk there closes the menu and walks the avatar to the shop, naming it as text.
    search.SearchResults[0].Pos = {30, 0, 12};
    // Shown again so that the row is built from the result that now has a position.
    menu->Show(GameMenu::Tab::Market);
    driver.Tap(*InMenu("R0").FindChild("Go"));
    Frames();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(Says("Walking to <color=red>Bo..."));
    ASSERT_TRUE(Context().Get<CombatState>().WalkPoint.has_value());
    EXPECT_NEAR(Context().Get<CombatState>().WalkPoint->x, 30, 0.01f);
    EXPECT_NEAR(Context().Get<CombatState>().WalkPoint->z, 12, 0.01f);
}

TEST_F(ShopScreensTest, TheSearchsAnswerShowsOnTheOpenMarket)
{
    // The desk will answer a search with this one hit; the test itself writes nothing into the
    // client's results.
    npcs.SearchHits({{.Shop = "Bo's Stall", .At = {30, 0, 12}, .ItemId = Blade, .Price = 1200}});
    menu->OpenTab(GameMenu::Tab::Market);
    Frames(2);
    driver.Tap(InMenu("Name"));
    driver.Type("Blade");
    // The answer comes in a later frame than the search's own mark.
    desk.Delay(0.3f);
    Tap("Search");
    ASSERT_TRUE(FramesUntil([&] { return Exists("R0"); }));
    EXPECT_EQ(InMenu("R0").FindChild("Shop")->Get<TextLabel>()->Text(), "Bo's Stall");
    EXPECT_EQ(InMenu("R0").FindChild("Price")->Get<TextLabel>()->Text(), "1,200 gold");
    // The mark of a running search must go when the answer is drawn, not only be joined by the
    // rows.
    EXPECT_FALSE(Exists("Wait"));
}

TEST_F(ShopScreensTest, TheServersListingsAndSalesShowOnTheOpenOwnShop)
{
    Own({3, 0}, {Board, 1});
    // The board in cell {3, 0} is the permit that starts the shop. A prompt for the title comes
    // first, answered by the typing below.
    Context().Get<PrivateShop>().StartMyShop(At(3, 0));
    Frames(2);
    driver.Type("Stall");
    Tap("Ok");
    ASSERT_TRUE(FramesUntil([&] { return menu->ShownTab() == GameMenu::Tab::MyShop; }));
    // The 25 is the price of one, and the 77 is the number by which the later update finds this
    // listing.
    Feed(testbed::wire::Message(NetConstants::GctrlPMarketRegItemFb,
                                [](ByteWriter& w) { w.I32(1).U16(0).U16(0).I64(25).U32(1).U32(77); }));
    Frames(2);
    ASSERT_TRUE(Exists("M0"));
    EXPECT_EQ(InMenu("M0").FindChild("Price")->Get<TextLabel>()->Text(), "25 gold each");
    const uint32_t own = Context().Get<CharacterJoin>().GaeaId();
    // Names this character's own id and listing 77, so the row added above is the one that turns
    // to Sold.
    Feed(testbed::wire::Message(NetConstants::GctrlPMarketItemUpdateBrd,
                                [&](ByteWriter& w) { w.U32(own).U32(77).U32(0).U8(1); }));
    Frames(2);
    EXPECT_EQ(InMenu("M0").FindChild("Price")->Get<TextLabel>()->Text(), "Sold");
}

TEST_F(ShopScreensTest, ADragStoresInTheLockerAndGoldMovesByTheAmountField)
{
    npcs.LockerMoney(100);
    Own({0, 0}, {Blade, 1});
    CrowActor& keeper = Npc("Warden", {.MainId = 3, .SubId = 1, .Kind = CrowKind::Npc}, {20, 0, 0}, 75);
    Context().Get<Lockers>().OpenLocker(&keeper);
    // The locker's first page counts as arrived once its optional holds a value; until then there
    // is no cell to drop onto.
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Storage[0].has_value(); }));
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Locker);
    EXPECT_EQ(Text("LockerCount"), "0/48");
    // Cell102 is row 1, column 2, and reaches the server as {2, 1}, with the column first.
    DragOnto("B0_0", "Cell102");
    ASSERT_TRUE(FramesUntil([&] { return npcs.Locker(0).contains({2, 1}); }));
    Frames(4);
    EXPECT_EQ(Text("LockerCount"), "1/48");
    Shot("menu-locker.png");

    // More than carried deposits all that is carried; text that is no number moves nothing.
    EXPECT_EQ(LockerScreen::ParseAmount("12x"), 0);
    // The 500 gold carried joins the 100 already stored, so asking for 9000 ends with 600 in the
    // locker.
    driver.Tap(driver.Find("GoldAmount"));
    driver.Type("9000");
    Tap("Deposit");
    EXPECT_TRUE(FramesUntil([&] { return npcs.LockerGold() == 600; }));

    // Walking off closes the menu.
    avatar->SetPosition({75, 0, 0});
    // The keeper stands at 20 on the same axis, so the avatar is now 55 away from him.
    Frames(2);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(ShopScreensTest, TheLockersGoldTheServerTellsShowsOnTheOpenScreen)
{
    CrowActor& keeper = Npc("Warden", {.MainId = 3, .SubId = 1, .Kind = CrowKind::Npc}, {20, 0, 0}, 75);
    Context().Get<Lockers>().OpenLocker(&keeper);
    // Once the pages the keeper hands over are in, with the gold they carry.
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Storage[4].has_value(); }));
    // The keeper's pages carry gold as well. One still on its way could overwrite the 12,345 fed
    // below.
    test::LetServersAnswer();
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Locker);
    Feed(testbed::wire::Message(NetConstants::GctrlStorageUpdateMoney, [](ByteWriter& w) { w.I64(12'345); }));
    Frames();
    EXPECT_EQ(InMenu("Stored").FindChild("Value")->Get<TextLabel>()->Text(), "12,345 g");
}

TEST_F(ShopScreensTest, AnAmountBeingTypedOutlivesARedrawOfTheLocker)
{
    CrowActor& keeper = Npc("Warden", {.MainId = 3, .SubId = 1, .Kind = CrowKind::Npc}, {20, 0, 0}, 75);
    Context().Get<Lockers>().OpenLocker(&keeper);
    ASSERT_TRUE(FramesUntil([&] { return Context().State.Storage[4].has_value(); }));
    test::LetServersAnswer();
    Frames(2);
    driver.Tap(driver.Find("GoldAmount"));
    driver.Type("250");
    // The redraw count is compared after the message. Without a redraw in between, the field would
    // keep its text for no reason worth testing.
    const int before = menu->Rebuilds();
    Feed(testbed::wire::Message(NetConstants::GctrlStorageUpdateMoney, [](ByteWriter& w) { w.I64(12'345); }));
    Frames();
    ASSERT_GT(menu->Rebuilds(), before);
    // The field is looked up again after the redraw, since the object typed into before may have
    // been replaced.
    const TextField& field = *driver.Find("GoldAmount").Get<TextField>();
    EXPECT_EQ(field.Text(), "250");
    EXPECT_TRUE(field.IsFocused());
    // Typing goes on without another tap: 250 becoming 2500 shows that the field kept its focus
    // and that the caret stands at the end.
    driver.Type("0");
    EXPECT_EQ(field.Text(), "2500");
}

TEST_F(ShopScreensTest, TheCalendarLeavesOutTimesThatAreNoDate)
{
    // 2026-12-29 12:00 UTC, and check-ins two days before, today, in another month and far out of range.
    constexpr std::time_t Now = 1'798'545'600;
    Context().Get<Attendance>().Now = [] { return Now; };
    // The last value, -1, is a second before 1970 and so falls on 31 December. Comparing the month
    // without the year would mark day 31 in this December.
    Context().State.AttendDays = {Now - 2 * 86400, Now, Now - 40 * 86400, INT64_MAX, INT64_MIN, -1};
    Context().State.AttendCombo = 2;
    // The days come back in rising order, 27 then 29, and the four other values leave nothing
    // behind.
    EXPECT_EQ(AttendanceMenuPresenter::DaysInMonth(Context().State.AttendDays, Now), (std::vector<int>{27, 29}));
    menu->OpenTab(GameMenu::Tab::Attendance);
    Frames(2);
    const auto day = [&](int d) { return InMenu("D" + std::to_string(d)).FindChild("N")->Get<TextLabel>()->Text(); };
    EXPECT_EQ(day(29), "29 ✓");
    EXPECT_EQ(day(28), "28");
    EXPECT_FALSE(Exists("D32"));
    EXPECT_NO_THROW(driver.FindText("Checked in today"));
    Shot("menu-attendance.png");

    // Tomorrow, five minutes into a day that asks for thirty: the button says how long is left.
    const std::time_t tomorrow = Now + 86400;
    Context().Get<Attendance>().Now = [] { return Now + 86400; };
    // The third value is the start of today's play, five minutes ago, and the fourth the minutes
    // asked. 30 less 5 gives the 25 in the notice.
    Feed(testbed::wire::Message(NetConstants::ReqAttendListFb, [&](ByteWriter& w) {
        w.I32(1).I32(2).I64(tomorrow - 5 * 60).I32(30).I64(Now).Zeros(8);
    }));
    Frames(2);
    Tap("CheckIn");
    EXPECT_TRUE(Says("Play 25 more minute(s) today to check in."));
}

TEST_F(ShopScreensTest, TheServersCheckInsShowOnTheOpenCalendar)
{
    // Noon UTC on 29 December 2026, so D29 is today's cell.
    constexpr std::time_t Now = 1'798'545'600;
    Context().Get<Attendance>().Now = [] { return Now; };
    menu->OpenTab(GameMenu::Tab::Attendance);
    Frames(2);
    // The state before the message is checked too, so that the tick and the greyed button below
    // are known to come from it.
    EXPECT_EQ(InMenu("D29").FindChild("N")->Get<TextLabel>()->Text(), "29");
    EXPECT_NE(InMenu("CheckIn").Get<Button>(), nullptr);
    // The list the server sends back: a streak of one and today's check-in.
    Feed(testbed::wire::Message(NetConstants::ReqAttendListFb,
                                [&](ByteWriter& w) { w.I32(1).I32(1).I64(Now - 60 * 60).I32(0).I64(Now).Zeros(8); }));
    Frames(2);
    EXPECT_EQ(InMenu("D29").FindChild("N")->Get<TextLabel>()->Text(), "29 ✓");
    EXPECT_NO_THROW(driver.FindText("Checked in today"));
    EXPECT_EQ(InMenu("CheckIn").Get<Button>(), nullptr);
}

TEST_F(ShopScreensTest, TheCalendarsFirstDayStandsUnderItsWeekday)
{
    struct Case {
        std::time_t Now; // noon in the month shown
        int Day, Column, Row;
        int Days; // in that month
    };
    // August 2026 begins on a Saturday and needs six rows; February 2026 begins on a Sunday and fills four;
    // February 2028, a leap year's, begins on a Tuesday and has a 29th.
    const Case cases[] = {{1'786'795'200, 1, 6, 0, 31}, {1'786'795'200, 2, 0, 1, 31},  {1'786'795'200, 31, 1, 5, 31},
                          {1'771'070'400, 1, 0, 0, 28}, {1'771'070'400, 28, 6, 3, 28}, {1'834'228'800, 29, 2, 4, 29}};
    for (const Case& c : cases) {
        // The time is copied into the clock function, which stays in place after this round of the
        // loop is over.
        Context().Get<Attendance>().Now = [now = c.Now] { return now; };
        // Going to another tab and back has the calendar opened afresh under the new clock.
        menu->OpenTab(GameMenu::Tab::Inventory);
        menu->OpenTab(GameMenu::Tab::Attendance);
        Frames(2);
        const auto at = [&](const std::string& name) { return InMenu(name).Get<RectTransform>()->AnchoredPosition(); };
        const std::string day = "D" + std::to_string(c.Day);
        EXPECT_FLOAT_EQ(at(day).x, at("W" + std::to_string(c.Column)).x) << c.Now << " " << day;
        // Rows are 36 units apart. The distance from D1 is taken without its sign, so the check
        // does not depend on which way y grows.
        EXPECT_FLOAT_EQ(std::abs(at(day).y - at("D1").y), 36.f * c.Row) << c.Now << " " << day;
        EXPECT_TRUE(Exists("D" + std::to_string(c.Days))) << c.Now;
        // Together with the line above, this pins the length of the month: its last day is there
        // and the next one is not.
        EXPECT_FALSE(Exists("D" + std::to_string(c.Days + 1))) << c.Now;
    }
}

TEST_F(ShopScreensTest, TheVoteChipAsksForTheElectionAndEachCandidateHasItsVote)
{
    // The stand-in's election: school 1, season 7, open, not voted, may vote; two candidates, one of them the
    // current duzo, with a name that carries markup.
    field.On(NetConstants::GctrlDuzoVoteInfoReq, [](testbed::Peer& peer, const testbed::wire::Request&) {
        peer.Send(testbed::wire::Message(NetConstants::GctrlDuzoVoteInfoFb, [](ByteWriter& w) {
            // The name takes a fixed field of 33 bytes, and the zeros after it fill up to the next
            // value. The order and widths have to be kept exactly, or every later value is read
            // from the wrong place.
            w.U16(1).Zeros(2).I32(7).I32(1).I32(0).I32(1).U32(41).CStr("Kestrel", 33).Zeros(7);
            w.I64(0).I64(0).I32(2);
            // In order: the candidate's number, kills, votes and level, as the line "Lv 88 · PK
            // 1,200 · 30 vote(s)" shows them.
            w.U32(41).U32(1200).U32(30).U16(88).CStr("Kestrel", 33).Zeros(1);
            w.U32(52).U32(950).U32(12).U16(75).CStr("<b>Wren</b>", 33).Zeros(1);
        }));
    });
    const auto sent = [&](int32_t type) {
        std::vector<testbed::wire::Request> found;
        for (const auto& request : field.Requests())
            if (request.Type == type)
                found.push_back(request);
        return found;
    };
    TapHudMenu(2);
    Tap("SubVote");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Vote);
    ASSERT_TRUE(FramesUntil([&] { return Exists("C1"); }));
    // Opening the tab asks for the election once; redraws while waiting must not repeat the
    // question.
    EXPECT_EQ(sent(NetConstants::GctrlDuzoVoteInfoReq).size(), 1u);
    EXPECT_NE(Text("Info").find("season 7"), std::string::npos) << Text("Info");
    EXPECT_NE(Text("Info").find("You can vote"), std::string::npos);
    EXPECT_NE(Text("Duzo").find("Kestrel"), std::string::npos);
    EXPECT_EQ(InMenu("C1").FindChild("N")->Get<TextLabel>()->Text().find("<b>"), std::string::npos);
    EXPECT_EQ(InMenu("C0").FindChild("S")->Get<TextLabel>()->Text(), "Lv 88 · PK 1,200 · 30 vote(s)");
    Shot("menu-vote.png");

    driver.Tap(*InMenu("C1").FindChild("Vote"));
    Frames(2);
    ASSERT_TRUE(FramesUntil([&] { return !sent(NetConstants::GctrlDuzoVoteReq).empty(); }));
    // 52 is the number of the second candidate, the one at C1, so the button sends its own row's
    // candidate and not the leader.
    EXPECT_EQ(sent(NetConstants::GctrlDuzoVoteReq).at(0).U32(0), 52u);

    // After the vote the buttons take no taps.
    field.On(NetConstants::GctrlDuzoVoteInfoReq, [](testbed::Peer& peer, const testbed::wire::Request&) {
        peer.Send(testbed::wire::Message(NetConstants::GctrlDuzoVoteInfoFb, [](ByteWriter& w) {
            // The 40 zeros stand for an empty name of 33 bytes and the 7 bytes after it. The
            // second of the three ones after the season now says that the vote has been cast.
            w.U16(1).Zeros(2).I32(7).I32(1).I32(1).I32(1).U32(41).Zeros(40).I64(0).I64(0).I32(1);
            w.U32(41).U32(1200).U32(31).U16(88).CStr("Kestrel", 33).Zeros(1);
        }));
    });
    // Opening the tab again sends the question anew, and the handler set just above answers it.
    menu->OpenTab(GameMenu::Tab::Vote);
    ASSERT_TRUE(FramesUntil([&] { return Text("Info").find("You have voted") != std::string::npos; }));
    EXPECT_EQ(InMenu("C0").FindChild("Vote")->Get<Button>(), nullptr);
}

TEST_F(ShopScreensTest, ThePracticeVoteIsAmongTheAskersOwnSchoolsPlayersBestKillersFirstAndTakesOneVoteEach)
{
    // The practice servers' election, asked by a character of each school in turn.
    std::atomic<uint32_t> voter = 200;
    std::atomic<uint16_t> school = 0;
    testbed::ServicesDesk services(agent, field, {}, testbed::ServicesDesk::PracticeCandidates(),
                                   [&]() -> std::optional<testbed::ServicesDesk::Voter> {
                                       return testbed::ServicesDesk::Voter{.CharNum = voter, .School = school};
                                   },
                                   {});
    struct Case {
        uint16_t School;
        std::string_view Name;
        std::vector<std::string> Candidates;
        std::string SecondAfterTheVote;
    };
    // The candidates are in the order shown, and the last text is the line of the one at C1 once
    // this round's vote is counted.
    const Case cases[] = {
        {0, "Sacred Gate", {"1. Corrin", "2. Vesna", "3. Brannoc", "4. Aldric"}, "Lv 33 · PK 11 · 4 vote(s)"},
        {1, "Mystic Peak", {"1. Tobin", "2. Hollis", "3. Dorran", "4. Tamsin", "5. Pell"}, "Lv 27 · PK 5 · 2 vote(s)"},
        {2, "Phoenix", {"1. Odile", "2. Mirela", "3. Kestrel", "4. Rhea", "5. Maren"}, "Lv 38 · PK 7 · 3 vote(s)"}};
    TapHudMenu(2);
    Tap("SubVote");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each round votes under a number of its own, 200, 201 and 202, because a character has
        // one vote.
        voter = 200u + c.School;
        school = c.School;
        menu->OpenTab(GameMenu::Tab::Vote);
        // Rows of the previous school may still be on screen, so C0 alone proves nothing; the
        // heading must name the new school as well.
        ASSERT_TRUE(FramesUntil([&] { return Exists("C0") && Text("Info").starts_with(c.Name); }));
        EXPECT_NE(Text("Info").find("You can vote"), std::string::npos) << Text("Info");
        // Cutting three characters takes off the rank, so "1. Corrin" is looked for as "Corrin".
        EXPECT_NE(Text("Duzo").find(c.Candidates[0].substr(3)), std::string::npos) << "the school's best killer leads";
        std::vector<std::string> shown;
        // Reads rows until a number is missing. A row too many therefore fails the comparison just
        // as a missing or misplaced one does.
        for (size_t i = 0; Exists("C" + std::to_string(i)); ++i)
            shown.push_back(InMenu("C" + std::to_string(i)).FindChild("N")->Get<TextLabel>()->Text());
        EXPECT_EQ(shown, c.Candidates);

        // A recorded vote asks for the election again, which tells it.
        Frames(2);
        driver.Tap(*InMenu("C1").FindChild("Vote"));
        ASSERT_TRUE(FramesUntil([&] { return Text("Info").find("You have voted") != std::string::npos; }));
        EXPECT_EQ(InMenu("C1").FindChild("S")->Get<TextLabel>()->Text(), c.SecondAfterTheVote);
        EXPECT_EQ(InMenu("C0").FindChild("Vote")->Get<Button>(), nullptr) << "one vote a season";
    }
    // A character of another school who has not voted may not vote for Corrin, nor for one who stands for none.
    voter = 300;
    school = 1;
    Tap("Close");
    for (const auto& [chaNum, refusal] : {std::pair{108101u, "You can only vote in your own school."},
                                          std::pair{4242u, "That character is not in the top 10 PK of your school."}}) {
        // The menu lists only candidates of the voter's own school, so these two votes go through
        // the session directly. The refusal has to come back from the server.
        const DuzoCandidate candidate{.ChaNum = chaNum};
        Context().Get<Attendance>().VoteDuzo(&candidate);
        EXPECT_TRUE(FramesUntil([&] { return Says(refusal); })) << refusal;
    }
}

TEST_F(ShopScreensTest, TheItemBankHandsEntriesToTheBagAndTheItemShopBuys)
{
    const auto sent = [&](int32_t type) {
        std::vector<testbed::wire::Request> found;
        for (const auto& request : field.Requests())
            if (request.Type == type)
                found.push_back(request);
        return found;
    };
    // Builds the message for one bank entry: a count of one, the key in 31 bytes, four bytes of
    // filling, then the item.
    const auto bankEntry = [](std::string_view key, uint32_t item) {
        return testbed::wire::Message(NetConstants::GctrlGetChargedItemFromDbFb,
                                      [&](ByteWriter& w) { w.I32(1).CStr(key, 31).Zeros(4).U32(item); });
    };
    TapHudMenu(1);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::ItemBank);
    Feed(bankEntry("KEY-BLADE", Blade));
    Feed(bankEntry("KEY-POTION", Potion));
    Frames(2);
    Shot("menu-itembank.png");
    // Dragged into the bag, or picked and taken: each asks for its own entry.
    DragOnto("Bank0", "B2_1");
    ASSERT_TRUE(FramesUntil([&] { return sent(NetConstants::GctrlChargedItemGet).size() == 1; }));
    // The key starts at byte 4 of the request and takes 31 bytes. Comparing it shows that the
    // entry dragged is the one asked for, not merely some entry.
    EXPECT_EQ(sent(NetConstants::GctrlChargedItemGet)[0].Text(4, 31), "KEY-BLADE");
    Tap("Bank1");
    Tap("Take");
    ASSERT_TRUE(FramesUntil([&] { return sent(NetConstants::GctrlChargedItemGet).size() == 2; }));
    EXPECT_EQ(sent(NetConstants::GctrlChargedItemGet)[1].Text(4, 31), "KEY-POTION");

    // The item shop with enough points: its buy button asks, then buys by the offer's key.
    menu->OpenTab(GameMenu::Tab::ItemShop);
    // The second number is the balance of vote points; 50 covers the offer of 20 that follows.
    Feed(testbed::wire::Message(NetConstants::RetrievePointsFb, [](ByteWriter& w) { w.U32(0).U32(50); }));
    Feed(testbed::wire::Message(NetConstants::GctrlGetItemShopFromDbFb, [](ByteWriter& w) {
        w.I32(1).U32(Blade).U16(20).U16(0).U16(5).U16(1).Zeros(12).CStr("OFFER-7", 31);
    }));
    Pass(1.5f);
    EXPECT_NO_THROW(driver.FindText("Buy for 20 V-Points"));
    Tap("Buy");
    Tap("Yes");
    ASSERT_TRUE(FramesUntil([&] { return !sent(NetConstants::GctrlBuyItemShop).empty(); }));
    // In this request the key starts at byte 8, unlike in the bank's request above.
    EXPECT_EQ(sent(NetConstants::GctrlBuyItemShop)[0].Text(8, 31), "OFFER-7");
}

TEST_F(ShopScreensTest, TheBuyButtonPaysFromTheBalanceItsOfferNames)
{
    testbed::ServicesDesk services(agent, field, {}, {}, [] { return std::nullopt; }, {});
    // Premium points come first and vote points second: 500 and 40.
    services.Balances = std::make_shared<testbed::Wallet>(500, 40);
    // Both desks share one wallet, so a purchase at the NPC desk lowers the balance that the
    // services desk reports.
    npcs.PayWith(services.Balances);
    npcs.Catalogue({{.Key = "KEY-V", .ItemId = Blade, .Price = 30, .Currency = testbed::Wallet::VotePoints},
                    {.Key = "KEY-E", .ItemId = Potion, .Price = 200, .Currency = testbed::Wallet::PremiumPoints}});
    const PlayerState& state = Context().State;
    menu->OpenTab(GameMenu::Tab::ItemShop);
    ASSERT_TRUE(FramesUntil([&] { return state.ItemShopLoaded && state.VotePoints == 40; }));
    Pass(1.5f);
    // A bought offer comes back with its new stock at the end of the list, so cells are found by their offer.
    const auto pick = [&](std::string_view key) {
        // The offer's index in the client's list is also the number of its cell. It is worked out
        // anew for each pick because a purchase changes the order.
        const auto at = std::ranges::find(state.ItemShop, key, &ShopOffer::PurKey) - state.ItemShop.begin();
        driver.Tap(InMenu(fmt::format("Item{}", at)));
        Frames();
    };
    struct Purchase {
        std::string_view Key, Button;
        int64_t Vote, Premium;
    };
    // The balances run on from one purchase to the next: 40 less 30 leaves 10 vote points, then
    // 500 less 200 leaves 300 premium points.
    for (const Purchase& p :
         {Purchase{"KEY-V", "Buy for 30 V-Points", 10, 500}, Purchase{"KEY-E", "Buy for 200 E-Points", 10, 300}}) {
        SCOPED_TRACE(p.Button);
        pick(p.Key);
        ASSERT_NO_THROW(driver.FindText(p.Button));
        Tap("Buy");
        Shot(fmt::format("menu-itemshop-ask-{}.png", p.Key));
        Tap("Yes");
        // Waits for both balances together, so taking the price from the wrong one fails even
        // though some balance changed.
        ASSERT_TRUE(FramesUntil([&] { return state.VotePoints == p.Vote && state.PremiumPoints == p.Premium; }))
            << state.VotePoints << " / " << state.PremiumPoints;
    }
    // What is left of the vote points no longer buys the V-Points offer.
    pick("KEY-V");
    EXPECT_NO_THROW(driver.FindText("Not enough V-Points"));
    // The server's wallet must agree with what the client shows, again with premium points first.
    EXPECT_EQ(services.Balances->Balance(), (std::pair<uint32_t, uint32_t>{300, 10}));
}

TEST_F(ShopScreensTest, ABalanceTheServerTellsShowsOnTheOpenItemShop)
{
    const auto points = [&](uint32_t vote) {
        Feed(testbed::wire::Message(NetConstants::RetrievePointsFb, [&](ByteWriter& w) { w.U32(0).U32(vote); }));
    };
    menu->OpenTab(GameMenu::Tab::ItemShop);
    // Five points do not cover the offer of 20, so the greyed text has to appear before the
    // balance is raised to 50.
    points(5);
    Feed(testbed::wire::Message(NetConstants::GctrlGetItemShopFromDbFb, [](ByteWriter& w) {
        w.I32(1).U32(Blade).U16(20).U16(0).U16(5).U16(1).Zeros(12).CStr("OFFER-7", 31);
    }));
    Pass(1.5f);
    ASSERT_NO_THROW(driver.FindText("Not enough V-Points"));
    points(50);
    Frames(2);
    EXPECT_NO_THROW(driver.FindText("Buy for 20 V-Points"));
    EXPECT_NE(Text("Points").find("50"), std::string::npos);
}

TEST_F(ShopScreensTest, TheItemShopCatalogueStopsAtItsBound)
{
    const auto offer = [&](const std::string& key, uint16_t price) {
        Feed(testbed::wire::Message(NetConstants::GctrlGetItemShopFromDbFb, [&](ByteWriter& w) {
            w.I32(1).U32(Blade).U16(price).U16(0).U16(5).U16(1).Zeros(12).CStr(key, 31);
        }));
    };
    // Sixty offers more than the bound, each under a key of its own, so none can pass as an update
    // of another.
    for (size_t i = 0; i < ItemBank::MaxOffers + 60; ++i)
        offer("K" + std::to_string(i), 20);
    // A reference, so the checks after the next offer see the list as it is then.
    const auto& shop = Context().State.ItemShop;
    ASSERT_EQ(shop.size(), ItemBank::MaxOffers);
    // K7 is already in the full list. Its new price is taken and the entry moves to the end, while
    // the size stays at the bound.
    offer("K7", 33);
    ASSERT_EQ(shop.size(), ItemBank::MaxOffers);
    EXPECT_EQ(shop.back().PurKey, "K7");
    EXPECT_EQ(shop.back().Price, 33) << "a known offer is still updated";
}

TEST_F(ShopScreensTest, TheItemShopsChipsAndTheMyShopChip)
{
    using Offers = std::vector<ShopOffer>;
    const Offers offers{{.Category = 5, .Currency = 1},
                        {.Category = 13, .Currency = 2},
                        {.Category = 2, .Currency = 1},
                        {.Category = 40, .Currency = 1},
                        {.Category = 7, .Currency = 3}};
    // Category 0 leads although no offer has it, then 13, then the rest in rising order. 40 lies
    // outside the 14 categories, and 7 is left out because its offer has currency 3.
    EXPECT_EQ(ItemShopMenuPresenter::Chips(offers, 14), (std::vector<int32_t>{0, 13, 2, 5}));
    // Only five names are given and the second is blank. The blank one and those from the sixth on
    // fall back to built-in names, which makes fourteen in all.
    const auto five = ItemShopMenuPresenter::ItemShopCategoryNames({"Every", " ", "Beads", "Bags", "Rides"});
    ASSERT_EQ(five.size(), 14u);
    EXPECT_EQ(five[1], "Head Gear");
    EXPECT_EQ(five[2], "Beads");
    EXPECT_EQ(five[13], "Costume Bundles");

    // The catalogue is put into the state as already loaded. With 5 points against a price of 20
    // the offer cannot be bought.
    Context().State.VotePoints = 5;
    Context().State.ItemShop = {{.PurKey = "a", .ItemId = Blade, .Price = 20, .Currency = 1}};
    Context().State.ItemShopLoaded = true;
    menu->OpenTab(GameMenu::Tab::ItemShop);
    Frames(2);
    EXPECT_NO_THROW(driver.FindText("Not enough V-Points"));
    Shot("menu-itemshop.png");

    // While a permit is in use the My Shop chip stands in the Inventory row, and its title is escaped.
    Context().State.MyShopTitle = "Harbor <b>Goods</b>";
    menu->OpenTab(GameMenu::Tab::Inventory);
    Frames(2);
    Tap("SubMyShop");
    EXPECT_EQ(menu->ShownTab(), GameMenu::Tab::MyShop);
    EXPECT_EQ(Text("Title").find("<b>"), std::string::npos);
    EXPECT_EQ(Text("Empty"), "Nothing listed yet.");
}

TEST_F(ShopScreensTest, TheItemShopsCardShowsAllOfEveryPracticeItemsText)
{
    namespace ids = testbed::PracticeIds;
    // The practice tables go into the same data folder, so the caches are reset once more after
    // the constructor's resets; otherwise the items would be looked up in the earlier data.
    testbed::WritePracticeTables(pack.data.Path(), testbed::PackKeys::Standard());
    AssetPaths::Reset();
    GameData::Reset();
    std::vector<uint32_t> items{ids::Blade,  ids::Coat, ids::Tonic, ids::PetCard, ids::PetFood,
                                ids::Ticket, ids::Maul, ids::Boots, ids::Necklace};
    for (const ids::GroupWeapon& weapon : ids::GroupWeapons)
        items.push_back(weapon.Id);
    Context().State.ItemShopLoaded = true;
    for (const uint32_t id : items) {
        SCOPED_TRACE(id);
        Context().State.ItemShop = {{.PurKey = "a", .ItemId = id, .Price = 20, .Stock = 9, .Currency = 1}};
        menu->OpenTab(GameMenu::Tab::ItemShop);
        Frames(2);
        auto& desc = *InMenu("Desc").Get<TextLabel>();
        // An empty description would fit any box, so it has to be ruled out before the heights are
        // compared.
        ASSERT_FALSE(desc.Text().empty());
        // The box it would scroll in.
        const RectTransform& box = *desc.Object().Parent()->Parent()->Get<RectTransform>();
        // Text no taller than the box is visible without scrolling.
        EXPECT_LE(desc.PreferredHeight(), box.SizeDelta().y) << desc.Text();
        if (id == ids::Maul)
            Shot("menu-itemshop-maul.png");
    }
    // What was bought waits in the item bank, whose card is narrower.
    menu->OpenTab(GameMenu::Tab::ItemBank);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::ItemBank);
    for (const uint32_t id : items)
        Feed(testbed::wire::Message(NetConstants::GctrlGetChargedItemFromDbFb, [&](ByteWriter& w) {
            w.I32(1).CStr(fmt::format("KEY-{}", id), 31).Zeros(4).U32(id);
        }));
    Frames(2);
    // The bank numbers its entries in the order they were fed, so Bank0 holds the first item of
    // the list.
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i]);
        Tap(fmt::format("Bank{}", i));
        auto& desc = *InMenu("Desc").Get<TextLabel>();
        const RectTransform& box = *desc.Object().Parent()->Parent()->Get<RectTransform>();
        EXPECT_LE(desc.PreferredHeight(), box.SizeDelta().y) << desc.Text();
        if (items[i] == ids::Maul)
            Shot("menu-itembank-maul.png");
    }
}

TEST_F(ShopScreensTest, AnItemListedFromTheInventoryOpensTheOwnShop)
{
    Own({0, 0}, {Blade, 1});
    Own({3, 0}, {Board, 1});
    // The permit's use starts the shop; the title prompt comes first.
    Context().Get<PrivateShop>().StartMyShop(At(3, 0));
    Frames(2);
    driver.Type("Ayla's <i>Stall</i>");
    Tap("Ok");
    // The title is set once the server has accepted the shop, so its presence marks the start.
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShopTitle.has_value(); }));
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::MyShop);
    EXPECT_EQ(InMenu("Open").Get<Button>(), nullptr) << "nothing listed yet";

    // Back out to the HUD and into the bag, where items are listed.
    menu->CloseByUser();
    // The listing is made through the bag's item card rather than by a call into the session,
    // which covers the whole way a player goes.
    Tap("Quick_bag");
    Tap("Slot_0_0");
    driver.Tap(driver.FindText("List in My Shop"));
    driver.Type("25");
    Tap("Ok");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShop.size() == 1; }));
    Tap("SubMyShop");
    EXPECT_EQ(InMenu("M0").FindChild("Price")->Get<TextLabel>()->Text(), "25 gold each");
    Shot("menu-myshop.png");
    // A server that reports more listings than the bag has cells gets no more rows than that.
    for (uint32_t i = 0; i < 260; ++i)
        Feed(testbed::wire::Message(NetConstants::GctrlPMarketRegItemFb,
                                    [&](ByteWriter& w) { w.I32(1).U16(0).U16(0).I64(5).U32(1).U32(1000 + i); }));
    Frames(2);
    // One real listing and 260 fed ones make 261, of which the first 250 are kept.
    EXPECT_EQ(Context().State.MyShop.size(), 250u) << "no more are kept either";
    EXPECT_TRUE(Exists("M249"));
    EXPECT_FALSE(Exists("M250"));
    // Takes out every number fed above, including those that were never kept. Only the blade's own
    // listing remains, which is the one the server knows when the shop is opened.
    for (uint32_t i = 0; i < 260; ++i)
        Feed(testbed::wire::Message(NetConstants::GctrlPMarketDisItemFb, [&](ByteWriter& w) { w.U32(1000 + i); }));
    Frames(2);
    Tap("Open");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShopOpen; }));
    Frames(2);
    // An open shop offers no removal; the listing can be taken out only while the shop is closed.
    EXPECT_FALSE(Exists("Remove"));
    EXPECT_NO_THROW(driver.FindText("Close Shop"));
}

TEST_F(ShopScreensTest, RemoveTakesAListingOutOfTheOwnShopOnceTheServerConfirmsIt)
{
    Own({0, 0}, {Blade, 1});
    Own({1, 0}, {Potion, 3});
    Own({3, 0}, {Board, 1});
    Context().Get<PrivateShop>().StartMyShop(At(3, 0));
    Frames(2);
    driver.Type("Ayla's Stall");
    Tap("Ok");
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShopTitle.has_value(); }));
    // The order of listing decides the rows: the blade at 25 becomes M0 and the potions at 7
    // become M1.
    for (const auto& [x, price] : {std::pair{0, "25"}, std::pair{1, "7"}}) {
        // Each call opens a price prompt, so it has to be answered before the next item is listed.
        Context().Get<PrivateShop>().ListInMyShop(At(x, 0));
        Frames(2);
        driver.Type(price);
        Tap("Ok");
    }
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShop.size() == 2; }));
    // The server's own list is checked as well, so that the removal below starts from two listings
    // on both sides.
    ASSERT_EQ(npcs.OwnListings().size(), 2u);
    Frames(2);

    // The blade's row goes; the potions stay listed, here and on the server.
    driver.Tap(*InMenu("M0").FindDescendant("Remove"));
    // The row leaves the client's list only with the server's answer, so the tap alone is not
    // enough and the test has to wait.
    ASSERT_TRUE(FramesUntil([&] { return Context().State.MyShop.size() == 1; }));
    EXPECT_EQ(Context().State.MyShop[0].ItemId, Potion);
    ASSERT_EQ(npcs.OwnListings().size(), 1u);
    EXPECT_EQ(npcs.OwnListings().begin()->second.What.Id, Potion);
    Frames(2);
    // The remaining row moves up: the potions, listed second, are now M0, and no M1 is left.
    EXPECT_EQ(InMenu("M0").FindChild("Price")->Get<TextLabel>()->Text(), "7 gold each");
    EXPECT_FALSE(Exists("M1"));
    Shot("menu-myshop-listing-removed.png");

    // The blade's cell can be listed again now that it is out.
    Context().Get<PrivateShop>().ListInMyShop(At(0, 0));
    // The prompt has to open before the price can be typed. It would not come if the cell still
    // counted as listed.
    Frames(2);
    driver.Type("30");
    Tap("Ok");
    EXPECT_TRUE(FramesUntil([&] { return Context().State.MyShop.size() == 2; }));
}

} // namespace
} // namespace qel
