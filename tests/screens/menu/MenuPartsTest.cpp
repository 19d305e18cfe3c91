/*
 * Checks the menu's ready-made parts: shortened gold amounts, the item grid, stat rows and action
 * buttons. The gold test needs no menu. The others open a tab, build straight into the menu's
 * content and then look up or tap the resulting widgets by name through the driver.
 */
#include "screens/menu/MenuParts.h"

#include "MenuFixture.h"
#include "engine/widgets/TextLabel.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(MenuPartsGoldTest, LargeAmountsAreShortened)
{
    // Below 100 million the amount is written out with separators, and a negative one reads as 0.
    // From there it is rounded and trailing zeros go: 123,456,789 becomes 123.5M, while 2 trillion
    // is plain 2T.
    const std::pair<int64_t, std::string_view> cases[] = {
        {-5, "0"},
        {0, "0"},
        {99'999'999, "99,999,999"},
        {100'000'000, "100M"},
        {123'456'789, "123.5M"},
        {1'250'000'000, "1.25B"},
        {2'000'000'000'000, "2T"},
    };
    for (const auto& [amount, text] : cases)
        EXPECT_EQ(MenuParts::FormatRichGold(amount), text) << amount;
}

struct MenuPartsTest : testing::Test, test::MenuFixture {
    RectTransform& content = menu.Content();
};

TEST_F(MenuPartsTest, AGridOfSixColumnsPicksTheRecordItWasGiven)
{
    struct Offer {
        int Count;
    };
    // Equal values on purpose: only the address can tell which offer a tap picked.
    const std::vector<Offer> offers(7, Offer{1});
    std::vector<const Offer*> picked;
    // A tab without a screen, so that the grid is the only list.
    menu.OpenTab(MenuTabs::Tab::Vote);
    MenuParts::ItemGrid<Offer>(content,
                               {.Items = offers,
                                .Info = [](const Offer&) { return nullptr; },
                                .Count = [](const Offer& o) { return o.Count; },
                                .Selected = &offers[6],
                                .Pick = [&](const Offer& o) { picked.push_back(&o); }},
                               0, 300);
    // Seven items in six columns take two rows of 78, so 156 in all, and Item6 starts the second
    // row at y -78.
    EXPECT_EQ(content.Object().FindDescendant("List")->Get<RectTransform>()->SizeDelta().y, 156);
    EXPECT_EQ(driver.Find("Item6").Get<RectTransform>()->AnchoredPosition(), Vec2(0, -78));
    driver.Tap(driver.Find("Item6"));
    driver.Tap(driver.Find("Item1"));
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], &offers[6]) << "equal offers are told apart";
    EXPECT_EQ(picked[1], &offers[1]);
}

TEST_F(MenuPartsTest, StatRowsAndButtons)
{
    menu.OpenTab(MenuTabs::Tab::Games);
    const MenuParts::StatRow rows[] = {{"Gold", "12"}, {"Attack", "340"}};
    MenuParts::StatColumn(content, "A", 10, 20, 200, 22, rows);
    EXPECT_EQ(driver.Find("SVA0").Get<TextLabel>()->FontSize(), 8);
    EXPECT_EQ(driver.Find("SVA1").Get<TextLabel>()->Text(), "340");
    EXPECT_EQ(driver.Find("SLA1").Get<RectTransform>()->AnchoredPosition(), Vec2(10, -63));

    int clicks = 0;
    MenuParts::ActionButton(content, "Go", "Go", 300, 20, 80, 24, true, [&] { ++clicks; });
    // Both buttons raise the same counter, so a tap that got through this disabled one would make
    // it 2.
    MenuParts::ActionButton(content, "Stop", "Stop", 300, 60, 80, 24, false, [&] { ++clicks; });
    driver.Tap(driver.Find("Go"));
    driver.Tap(driver.Find("Stop"));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace qel
