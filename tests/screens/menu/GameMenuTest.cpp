/*
 * Drives the game menu through simulated taps, drags and frames and checks which tab is open, what
 * its chips and header read, when its screen is rebuilt and where its list stands. The tests
 * change a player state directly and hand it over as a model, because no session does so here.
 * Rebuilds are counted by a hook on a scripted screen, and a requested refresh only shows after
 * frames have run, so the order of request, frames and check matters throughout.
 */
#include "screens/menu/GameMenu.h"

#include "MenuFixture.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "session/present/MenuFramePresenter.h"
#include "view/hud/GameHud.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Tab = GameMenu::Tab;

// The menu, the input driver, the player state and the scripted screens come from the fixture
// base. The helpers here build a list of known height and read back what is on display.
struct GameMenuTest : testing::Test, test::MenuFixture {
    /// A list of `rows` rows of 40 units in a 200-unit viewport.
    static ScrollView& TallList(RectTransform& content, int rows, float x = 10)
    {
        RectTransform* list = nullptr;
        RectTransform& view = UiKit::MakeScroll(content, x, 10, 300, 200, &list);
        // The height sets the scroll range, which the expected offsets rest on: 30 rows make 1200
        // units and leave 1000 to scroll past the 200-unit viewport, while 10 rows make 400 and
        // leave 200.
        list->SetSizeDelta({0, rows * 40.f});
        for (int i = 0; i < rows; ++i)
            UiKit::Place(UiKit::Rect("Row" + std::to_string(i), *list), {0, 1}, 0, i * 40.f, 300, 38);
        return *view.Object().Get<ScrollView>();
    }
    /// Without a session no presenter hands the frame its model: it is given the one made without one.
    void PresentFrame() { menu.PresentFrame(MenuFramePresenter::Make(state, nullptr)); }
    // Looked up anew on every call, since a rebuild replaces the list and a reference kept from
    // before it would be stale.
    ScrollView& Shown() const { return *menu.Content().Object().GetInChildren<ScrollView>(); }
    std::vector<std::string> Chips() const
    {
        std::vector<std::string> names;
        // A chip already marked destroyed can still be among the children, so it is left out of
        // the names.
        for (SceneObject* chip : driver.Find("SubTabs").Children())
            if (!chip->IsDestroyed())
                names.push_back(chip->Name());
        return names;
    }
};

TEST(MenuTabsTest, GroupsAndTitles)
{
    EXPECT_EQ(MenuTabs::GroupOf(Tab::Friends), 5);
    EXPECT_EQ(MenuTabs::GroupOf(Tab::Upgrade), 2);
    EXPECT_EQ(MenuTabs::GroupOf(Tab::Records), 0);
    // A tab outside the groups also yields 0, so a result of 0 does not by itself prove that the
    // tab belongs to the first group.
    for (Tab none : {Tab::PartyFinder, Tab::Randomize})
        EXPECT_EQ(MenuTabs::GroupOf(none), 0);
    // The election has its chip beside the attendance calendar, where the player finds the account's calendar.
    EXPECT_EQ(MenuTabs::GroupOf(Tab::Vote), 4);
    EXPECT_THAT(MenuTabs::Groups[4],
                testing::ElementsAre(Tab::Quests, Tab::Attendance, Tab::Vote, Tab::Rewards, Tab::Events));
    EXPECT_EQ(MenuTabs::NameOf(Tab::Social), "Party");
    EXPECT_EQ(MenuTabs::NameOf(Tab::Randomize), "Randomize");
    EXPECT_EQ(MenuTabs::From(MenuTab::Settings), Tab::Settings);
    EXPECT_EQ(MenuTabs::From(MenuTab::ItemBank), Tab::ItemBank);
}

TEST_F(GameMenuTest, StartsClosedAndOpensOnATabWithItsChips)
{
    EXPECT_FALSE(menu.IsOpen());
    menu.Open(MenuTab::Character);
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_EQ(driver.Find("Title").Get<TextLabel>()->Text(), "Character");
    EXPECT_THAT(Chips(), testing::ElementsAre("SubCharacter", "SubStats", "SubPet", "SubRecords"));
    driver.Tap(driver.Find("SubStats"));
    EXPECT_EQ(menu.ShownTab(), Tab::Stats);
    EXPECT_EQ(driver.Find("Title").Get<TextLabel>()->Text(), "Stats");
}

TEST_F(GameMenuTest, ChipRowsFollowWhatIsOffered)
{
    // None of these has a second tab to offer in this state, and a row with a single chip is not
    // drawn. The item shop gets its row further down, once the player has a shop of their own.
    for (Tab single : {Tab::Skills, Tab::Settings, Tab::ItemShop}) {
        menu.OpenTab(single);
        EXPECT_THAT(Chips(), testing::IsEmpty()) << MenuTabs::NameOf(single);
    }
    menu.OpenTab(Tab::Inventory);
    EXPECT_THAT(Chips(), testing::ElementsAre("SubInventory", "SubUpgrade"));
    state.Trading = true;
    state.MyShopTitle = "Cheap potions";
    // Changing the state alone does not reach the menu: the model has to be made from it and
    // presented before the tab is opened again.
    PresentFrame();
    menu.OpenTab(Tab::Inventory);
    EXPECT_THAT(Chips(), testing::ElementsAre("SubInventory", "SubTrade", "SubUpgrade", "SubMyShop"));
    menu.OpenTab(Tab::ItemShop);
    EXPECT_THAT(Chips(), testing::ElementsAre("SubItemShop", "SubMyShop"));
}

TEST_F(GameMenuTest, HeaderShowsWhatTheTabIsAbout)
{
    state.Name = "Rin";
    state.Level = 42;
    state.ClassIndex = 0;
    state.Money = 1234567;
    state.SkillPoints = 3;
    state.School = 1;
    state.ExpNow = 1500;
    state.ExpMax = 20000;
    PresentFrame();
    menu.OpenTab(Tab::Inventory);
    // Both references are used across the tab changes below, which relies on the header's widgets
    // outliving a switch of tab, unlike the content.
    auto& sub = *driver.Find("Sub").Get<TextLabel>();
    SceneObject& gold = driver.Find("GoldIcon");
    EXPECT_EQ(sub.Text(), "<color=#E8C26A>1,234,567</color>");
    EXPECT_TRUE(gold.IsActiveSelf());
    menu.OpenTab(Tab::Skills);
    EXPECT_EQ(sub.Text(), "Skill Points <color=#E8C26A>3</color>");
    EXPECT_FALSE(gold.IsActiveSelf());
    menu.OpenTab(Tab::Character);
    EXPECT_EQ(sub.Text(), fmt::format("Rin · Lv.42 {}", GameHud::ClassNames[0]));
    menu.OpenTab(Tab::Quests);
    EXPECT_EQ(sub.Text(), "Mystic Peak School · 1,500 / 20,000 EXP");
    // The state's trading flag was never set in this test, so the header falls back to its idle
    // text.
    menu.OpenTab(Tab::Trade);
    EXPECT_EQ(sub.Text(), "No trade in progress");
    // The name is the server's, never markup.
    state.Name = "<b>Rin</b>";
    PresentFrame();
    menu.OpenTab(Tab::Character);
    // Each opening bracket is swapped for the look-alike glyph U+E03C and the closing ones stay,
    // so no tag can form. The escape takes exactly four hex digits, so the b after it is a plain
    // letter.
    EXPECT_EQ(sub.Text(), fmt::format("\uE03Cb>Rin\uE03C/b> · Lv.42 {}", GameHud::ClassNames[0]));
}

TEST_F(GameMenuTest, ManyRefreshesInAFrameRebuildOnce)
{
    int builds = 0;
    Screen(Tab::Inventory).OnBuild = [&](RectTransform&) { ++builds; };
    for (int i = 0; i < 5; ++i)
        menu.Refresh(); // closed: nothing to do
    driver.Frames(2);
    EXPECT_EQ(builds, 0);
    menu.OpenTab(Tab::Inventory);
    for (int i = 0; i < 250; ++i)
        menu.Refresh();
    driver.Frames(3);
    // One build comes from opening the tab and one from all 250 requests together.
    EXPECT_EQ(builds, 2);
}

TEST_F(GameMenuTest, ARefreshWaitsForTheListDragAndKeepsThePosition)
{
    int builds = 0;
    Screen(Tab::Quests).OnBuild = [&](RectTransform& content) {
        ++builds;
        TallList(content, 30);
    };
    menu.OpenTab(Tab::Quests);
    const Vec2 centre = driver.CentreOf(Shown().Object());
    driver.Press(centre);
    // Eight moves of 30 units add up to 240, with a frame after each so that the list follows the
    // finger step by step. The release below is at the same 240, so it adds no further movement.
    for (int step = 1; step <= 8; ++step) {
        driver.MoveTo(centre + Vec2(0, step * 30.f));
        driver.Frames();
    }
    ASSERT_TRUE(Shown().IsDragging());
    menu.Refresh();
    menu.Refresh();
    driver.Frames(2);
    EXPECT_EQ(builds, 1) << "no rebuild under the finger";
    driver.Release(centre + Vec2(0, 240));
    // Without this the list could glide on after the release, and the offset read next would no
    // longer match the one after the rebuild.
    Shown().StopMovement();
    const float scrolled = Shown().Content()->AnchoredPosition().y;
    EXPECT_GT(scrolled, 60);
    driver.Frames(2);
    // The two requests made during the drag were held, not lost, and end in a single rebuild: 1
    // from opening plus 1.
    EXPECT_EQ(builds, 2);
    EXPECT_FLOAT_EQ(Shown().Content()->AnchoredPosition().y, scrolled);

    // Showing the same tab again normally restores the list's offset, so the memory has to be
    // cleared first for it to start at the top.
    menu.ResetVerticalScroll();
    menu.Show(Tab::Quests);
    EXPECT_EQ(Shown().Content()->AnchoredPosition().y, 0);
}

TEST_F(GameMenuTest, ADragThatStartsOnAnItemCellHoldsNoRefreshBack)
{
    int builds = 0, taps = 0, drops = 0;
    Screen(Tab::Inventory).OnBuild = [&](RectTransform& content) {
        ++builds;
        TallList(content, 30);
        RectTransform& cell = *driver.Find("Row2").Get<RectTransform>();
        // Both drop callbacks feed one counter, so a drop counts whether or not it finds a zone.
        ItemDragSource::BindDrag(
            cell, nullptr, [&] { ++taps; }, [&](ItemDropZone&) { ++drops; }, [&] { ++drops; });
    };
    menu.OpenTab(Tab::Inventory);
    const Vec2 start = driver.CentreOf(driver.Find("Row2"));
    driver.Press(start);
    for (int step = 1; step <= 8; ++step) {
        driver.MoveTo(start + Vec2(0, step * 30.f));
        driver.Frames();
    }
    ASSERT_TRUE(Shown().IsDragging()) << "the cell hands its vertical moves to the list";
    // The list moves, yet the menu does not count it as dragged because the gesture began on a
    // cell. That is why the refresh below is not held back.
    EXPECT_FALSE(menu.IsListDragged());
    menu.Refresh();
    driver.Frames(2);
    EXPECT_EQ(builds, 2) << "the screen is rebuilt under the cell's gesture";
    driver.Release(start + Vec2(0, 240));
    driver.Frames(2);
    EXPECT_EQ(taps + drops, 0) << "the cell went with its gesture";
    EXPECT_EQ(builds, 2);
}

TEST_F(GameMenuTest, ScrollMemoryBelongsToTheShownTabAndItsListsPlaces)
{
    int rows = 30;
    float x = 10;
    Screen(Tab::Quests).OnBuild = [&](RectTransform& content) { TallList(content, rows, x); };
    menu.OpenTab(Tab::Quests);
    // 900 lies within the 1000 units that 30 rows can scroll, so only the shorter list below cuts
    // it down.
    Shown().Content()->SetAnchoredPosition({0, 900});
    rows = 10; // the new content can scroll 200 units only
    menu.Show(Tab::Quests);
    EXPECT_EQ(Shown().Content()->AnchoredPosition().y, 200);
    x = 20; // a list at another place is another list
    menu.Show(Tab::Quests);
    EXPECT_EQ(Shown().Content()->AnchoredPosition().y, 0);

    Shown().Content()->SetAnchoredPosition({0, 100});
    menu.Close();
    menu.OpenTab(Tab::Quests);
    EXPECT_EQ(Shown().Content()->AnchoredPosition().y, 100) << "the hidden screen is still there";
    // Opening another tab drops the remembered offset, whereas closing and reopening the same tab
    // kept it.
    menu.OpenTab(Tab::Settings);
    menu.OpenTab(Tab::Quests);
    EXPECT_EQ(Shown().Content()->AnchoredPosition().y, 0);
}

TEST_F(GameMenuTest, AScreenThatMayNotBeLeftKeepsTheMenu)
{
    test::ScriptedScreen& upgrade = Screen(Tab::Upgrade);
    test::ScriptedScreen& inventory = Screen(Tab::Inventory);
    menu.OpenTab(Tab::Upgrade);
    EXPECT_EQ(upgrade.Opens, 1);
    // From here the screen refuses to be left, which must stop both a change of tab and a close,
    // without telling either screen anything.
    upgrade.Stay = true;
    menu.OpenTab(Tab::Inventory);
    menu.Close();
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_EQ(menu.ShownTab(), Tab::Upgrade);
    EXPECT_EQ(inventory.Opens, 0);
    EXPECT_EQ(upgrade.Closes, 0);
    menu.OpenTab(Tab::Upgrade); // staying is always allowed, and a screen opened on itself is not told again
    EXPECT_EQ(upgrade.Opens, 1);
    EXPECT_EQ(menu.ShownTab(), Tab::Upgrade);
    upgrade.Stay = false;
    menu.Close();
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(upgrade.Closes, 1);
}

TEST_F(GameMenuTest, TheBackdropClosesAndThePanelDoesNot)
{
    menu.OpenTab(Tab::Settings);
    driver.Tap(driver.CentreOf(driver.Find("Content")));
    EXPECT_TRUE(menu.IsOpen());
    // A point near the screen's corner, outside the panel, so the tap reaches the backdrop.
    driver.Tap(Vec2(20, 20));
    EXPECT_FALSE(menu.IsOpen());
    menu.OpenTab(Tab::Settings);
    driver.Tap(driver.Find("Close"));
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(menu.CurrentTab(), MenuTab::Settings) << "kept while closed";
}

} // namespace
} // namespace qel
