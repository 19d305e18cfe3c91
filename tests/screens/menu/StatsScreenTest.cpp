/*
 * Checks what the stats screen displays and what it sends when points are spent. The first test
 * hands the screen a model built from a plain state without a session; the others run on the live
 * rig, where taps open the tab and new values arrive through the context's state or fed server
 * messages. Widgets are read back by name as finished text, so the expectations cover number
 * formatting and colour markup as well as the values.
 */
#include "screens/menu/StatsScreen.h"

#include "LiveMenuRig.h"
#include "MenuFixture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/TextLabel.h"
#include "session/present/StatsMenuPresenter.h"
#include "testbed/server/game/Wire.h"
#include "view/hud/GameHud.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct StatsScreenTest : testing::Test, test::MenuFixture {
    // The label pointer is used unchecked, so the name must belong to a widget that carries a
    // TextLabel.
    std::string Text(std::string_view name) { return driver.Find(name).Get<TextLabel>()->Text(); }
};

TEST_F(StatsScreenTest, ReachedByItsChipAndFilledFromThePlayer)
{
    state.StatPoints = 12;
    // Six different values make a mixed-up index visible: SVA1 must read 13 (index 3) and SVA3
    // must read 31 (index 1), so the rows do not follow the array order.
    state.Stats = {40, 31, 22, 13, 4, 25};
    state.HpNow = 1200;
    state.HpMax = 15000;
    state.SkillPoints = 7;
    state.Money = 1'250'000'000;
    // Without a session no presenter hands the screen its model: it is given the one made without one.
    auto& screen = *static_cast<StatsScreen*>(menu.ScreenOf(GameMenu::Tab::Stats));
    screen.Present(StatsMenuPresenter::Make(state, nullptr));
    menu.Open(MenuTab::Character);
    driver.Tap(driver.Find("SubStats"));
    ASSERT_EQ(menu.ShownTab(), GameMenu::Tab::Stats);
    EXPECT_EQ(Text("StatPts"), "Stat Points  <color=#E8C26A>12</color>");
    // Without class constants the base stats stand as they are, in POW, DEX, INT, VIT, STM order.
    EXPECT_EQ(Text("SVA0"), "40");
    EXPECT_EQ(Text("SVA1"), "13");
    EXPECT_EQ(Text("SVA3"), "31");
    EXPECT_EQ(Text("SVB5"), "1,200 / 15,000");
    EXPECT_EQ(Text("SKC5"), "Energy Def.");
    EXPECT_EQ(Text("SVC6"), "7");
    EXPECT_EQ(Text("SVC7"), "1.25B");
    EXPECT_EQ(Text("Note"), "Syncing stats from the server…");
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "menu-stats.png");

    // Only the current HP changes, so the new model must alter the left number and keep 15,000 on
    // the right.
    state.HpNow = 900;
    screen.Present(StatsMenuPresenter::Make(state, nullptr));
    menu.Refresh();
    driver.Frames();
    EXPECT_EQ(Text("SVB5"), "900 / 15,000");
}

struct StatsRaiseTest : test::LiveMenuRig {};

TEST_F(StatsRaiseTest, UpgradeOpensTheRaiseWindowWhichSendsTheDraftAndNoPointsSaySo)
{
    Context().State.StatPoints = 0;
    Tap("Portrait");
    Tap("SubStats");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Stats);
    // Without points the StatUp widget is still looked up, but it must carry no Button, so the
    // check is on the component.
    EXPECT_EQ(driver.Find("StatUp").Get<Button>(), nullptr);
    EXPECT_EQ(Text("StatHint"), "No points to spend.");

    // The state is written directly here, with no server message behind it, so the test asks for
    // the refresh itself.
    Context().State.StatPoints = 2;
    menu->Refresh();
    Frames();
    EXPECT_FALSE(Exists("StatHint"));
    Tap("StatUp");
    ASSERT_TRUE(hud->StatUpgrade().Shown());
    Tap("P0");
    Tap("P0");
    Tap("Apply");
    Shot("menu-stats-raise.png");
    Tap("Yes");
    ASSERT_TRUE(FramesUntil([&] { return field.Count(NetConstants::GctrlReqStatsUpModern) == 1; }));
    // Both taps on P0 travel in one request: a single message is counted and its first U32 reads
    // 2.
    EXPECT_EQ(field.Requests().back().U32(0), 2u);
}

TEST_F(StatsRaiseTest, SkillPointsTheServerGrantsShowOnTheOpenScreen)
{
    Tap("Portrait");
    Tap("SubStats");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Stats);
    Feed(testbed::wire::Message(NetConstants::GctrlUpdateSkp, [](ByteWriter& w) { w.U32(1234); }));
    Frames();
    EXPECT_EQ(Text("SVC6"), "1,234");
}

TEST_F(StatsRaiseTest, AResetCardsPointsAndPickedUpGoldShowOnTheOpenScreen)
{
    Tap("Portrait");
    Tap("SubStats");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Stats);
    struct Case {
        const char* Name;
        Bytes Message;
        const char* Widget;
        const char* Shown;
    };
    // Each message carries a second number that must not be shown by mistake: gold must read 777,
    // neither 7 nor the sum 784.
    const Case cases[] = {
        {"reset card",
         testbed::wire::Message(NetConstants::GctrlInvenResetSkstFb, [](ByteWriter& w) { w.U16(0).U16(12).I32(4); }),
         "StatPts", "Stat Points  <color=#E8C26A>12</color>"},
        {"gold picked up",
         testbed::wire::Message(NetConstants::GctrlPickupMoney, [](ByteWriter& w) { w.I64(777).I64(7); }), "SVC7",
         "777"},
    };
    // The cases share one open screen, and no Refresh is called between feeding and reading.
    for (const Case& c : cases) {
        Feed(c.Message);
        Frames(5);
        EXPECT_EQ(Text(c.Widget), c.Shown) << c.Name;
    }
}

} // namespace
} // namespace qel
