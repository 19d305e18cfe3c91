#include "ui/menu/EventScreens.h"
#include "LiveMenuRig.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "session/social/EventRegistry.h"
#include "session/social/MiniGames.h"
#include "session/social/Records.h"
#include "session/social/Wars.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GamesScreen.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

namespace nc = NetConstants;
using testbed::wire::Message;

class EventScreensTest : public test::LiveMenuRig {
protected:
    bool Enabled(std::string_view name) { return driver.Find(name).Get<Button>() != nullptr; }
    std::string Caption(std::string_view name)
    {
        // An enabled button names its caption "Text", a disabled one "Label".
        SceneObject& button = driver.Find(name);
        SceneObject* label = button.FindChild("Text");
        return (label ? label : button.FindChild("Label"))->Get<TextLabel>()->Text();
    }
    std::string CaptionIn(std::string_view row, std::string_view button)
    {
        SceneObject& b = *driver.Find(row).FindChild(button);
        SceneObject* label = b.FindChild("Text");
        return (label ? label : b.FindChild("Label"))->Get<TextLabel>()->Text();
    }
    std::string ChildText(std::string_view name, std::string_view child)
    {
        return driver.Find(name).FindChild(child)->Get<TextLabel>()->Text();
    }
    /// The server's Mines report: result code, picked cell, winnings and the grid.
    static Bytes Mines(int32_t code, uint16_t cell, int64_t win, const std::array<int32_t, 25>& grid)
    {
        return Message(nc::GetMinesGameInfoFb, [&](ByteWriter& w) {
            w.I32(code).Zeros(4).U16(cell).I64(win);
            for (int32_t c : grid)
                w.I32(c);
            w.Zeros(2).U16(3);
        });
    }
    MiniGames& Games() { return Context().Minigames(); }
    /// An event's state message: Base + 0 opens registration, + 1 the battle, + 2 the rewards, + 3 ends it.
    void EventState(int32_t type, float seconds)
    {
        Feed(Message(type, [&](ByteWriter& w) { w.F32(seconds); }));
        Frames(2);
    }
    std::string Row(int i, std::string_view child) { return ChildText("E" + std::to_string(i), child); }
    bool RowButton(int i, std::string_view child)
    {
        return driver.Find("E" + std::to_string(i)).FindChild(child) != nullptr;
    }
    bool RowEnabled(int i, std::string_view child)
    {
        return driver.Find("E" + std::to_string(i)).FindChild(child)->Get<Button>() != nullptr;
    }
    static constexpr int32_t TyrannyBase = 4639, SchoolWarsBase = 4749, CdmBase = 5009, PbgBase = 5509;
};

TEST_F(EventScreensTest, TheEventsScreenShowsEachEventsStateNotesAndTheButtonsItAllows)
{
    TapHudMenu(2);
    Tap("SubEvents");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Events);
    EXPECT_EQ(InMenu("Title").Get<TextLabel>()->Text(), "PvP Events");
    // Registry order, one row each, 50 apart.
    const auto& events = Context().Events().Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(Row(0, "N"), "Tyranny");
    EXPECT_EQ(Row(4, "N"), "Club Death Match");

    Wars& wars = Context().WarNews();
    wars.TyrannyNext = EventSchedule{.Weekday = 1, .Hour = 9, .Minute = 5};
    wars.TyrannyLastWinner = 1;
    EventState(SchoolWarsBase, 90.9f);
    EventState(TyrannyBase + 1, 725.9f);
    EventState(CdmBase + 1, 300);
    EventState(PbgBase + 2, 40);
    // Battle and registration show minutes bare and seconds in two digits; rewards show no time.
    EXPECT_EQ(Row(0, "S"), "In battle · 12:05 left");
    EXPECT_EQ(Row(1, "S").rfind("Registration open · 1:30 left", 0), 0u);
    EXPECT_EQ(Row(5, "S").rfind("Rewards", 0), 0u);
    // Tyranny's battle may be joined by anyone, Club Death Match's only once registered.
    EXPECT_TRUE(RowEnabled(0, "J"));
    EXPECT_FALSE(RowEnabled(4, "J"));
    EXPECT_TRUE(RowEnabled(1, "R"));
    // Capture the Flag outside registration offers both teams, neither open.
    EXPECT_FALSE(RowEnabled(2, "A") || RowEnabled(2, "B"));
    Shot("menu-events.png");

    // Off: the next run and the last winner; the last results once a table is known, never during a battle.
    wars.TyrannyLastTop = {{.Name = "<b>Corrin</b>", .Rank = 1, .Kills = 9, .Deaths = 2, .School = 5, .Points = 1200}};
    EventState(TyrannyBase + 3, 0);
    EXPECT_EQ(Row(0, "S"), "Not running · next Sun 09:05 (server time) · last winner Mystic Peak");
    EXPECT_FALSE(RowEnabled(0, "R"));
    ASSERT_TRUE(RowButton(0, "T"));
    EXPECT_FALSE(RowButton(4, "T"));
    driver.Tap(*driver.Find("E0").FindChild("T"));
    Frames(2);
    // The table lies over the menu; a player's name reads as typed and an unknown school as "-".
    EXPECT_NO_THROW(driver.FindText(UiKit::Spaced("TYRANNY · LAST BATTLE")));
    EXPECT_NO_THROW(driver.FindText("‹b>Corrin‹/b>"));
    EXPECT_NO_THROW(driver.FindText("1,200"));
    Shot("menu-events-last.png");
}

TEST_F(EventScreensTest, TheRewardsScreenBuildsOnlyTheBattlePassLevelsInView)
{
    Records& rec = Context().Progress();
    rec.DailyStreak = 40;
    rec.BattlePassExp = 123456;
    rec.BattlePassPremium = false;
    // A level count as the server may send it, bad or not: the screen must stay quick.
    rec.BattlePassLevel = 0x7FFFFFFF;
    rec.BattlePassClaims[2] = {.Free = true, .Premium = false};
    TapHudMenu(2);
    Tap("SubRewards");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Rewards);
    EXPECT_EQ(Text("DS"), "Streak 40 day(s)");
    EXPECT_TRUE(Exists("Day28"));
    EXPECT_FALSE(Exists("Day29"));
    EXPECT_EQ(Text("BS"), "Level 2147483647 · 123,456 EXP");
    auto* screen = dynamic_cast<RewardsScreen*>(menu->ScreenOf(GameMenu::Tab::Rewards));
    ASSERT_NE(screen, nullptr);
    EXPECT_LE(screen->EndBuilt() - screen->FirstBuilt(), 12);
    EXPECT_EQ(CaptionIn("L2", "Nm"), "Claimed");
    EXPECT_EQ(CaptionIn("L1", "Nm"), "Claim");
    // Without premium no premium claim is open.
    EXPECT_FALSE(driver.Find("L1").FindChild("Pr")->Get<Button>() != nullptr);
    Shot("menu-rewards.png");

    // A drag up the list brings later levels in and drops the ones that left.
    // The finger lands between the buttons, on the row itself.
    const Vec2 start = driver.CentreOf(driver.Find("L6")) - Vec2{90, 0};
    driver.Drag(start, start + Vec2{0, 300}, 40);
    Frames(30);
    EXPECT_GT(screen->FirstBuilt(), 3);
    EXPECT_FALSE(Exists("L1"));
    EXPECT_LE(screen->EndBuilt() - screen->FirstBuilt(), 12);

    // Streak 0 still offers day 1, closed; level 0 lists nothing.
    rec.DailyStreak = 0;
    rec.BattlePassLevel = 0;
    menu->Refresh();
    Frames(2);
    EXPECT_FALSE(driver.Find("Day1").Get<Button>() != nullptr);
    EXPECT_FALSE(Exists("Day2"));
    EXPECT_FALSE(Exists("L1"));
}

TEST_F(EventScreensTest, TheGamesScreenDrawsPricesAndPrizesAndRunsTheMinesBoard)
{
    TapHudMenu(5);
    Tap("SubGames");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Games);
    // No price known yet: the bare words stand in the captions; nothing drawn, nothing to clear.
    EXPECT_EQ(Caption("G1"), "Open (gold)");
    EXPECT_EQ(Caption("P1"), "Open (points)");
    EXPECT_FALSE(Enabled("Clear"));
    EXPECT_NO_THROW(driver.FindText("Open the box to draw items you can then buy."));

    Games().PandoraGold = 25000;
    Games().PandoraEp = 300;
    Feed(Message(nc::PandoraBoxResult, [](ByteWriter& w) {
        for (int i = 0; i < 10; ++i)
            w.I32(i).U32(i < 2 ? Blade : 0xFFFFFFFFu).I64(i == 0 ? 1500 : 0).U16(40).Zeros(2).F32(0.1f);
        w.Zeros(4).F32(0).Zeros(4);
    }));
    Frames(2);
    EXPECT_EQ(Caption("G1"), "Open (25,000 gold)");
    EXPECT_EQ(Caption("P1"), "Open (300 points)");
    EXPECT_TRUE(Enabled("Clear"));
    // A prize priced in gold shows gold; one with no gold price is bought with points.
    EXPECT_EQ(Text("C0"), "1,500 gold");
    EXPECT_EQ(Text("C1"), "40 points");
    EXPECT_FALSE(Exists("N2"));
    EXPECT_TRUE(Enabled("B1") && Enabled("R1"));
    Shot("menu-games-pandora.png");

    Tap("Kind1");
    EXPECT_TRUE(Enabled("Start") && Enabled("Bet6") && Enabled("Lv4"));
    EXPECT_FALSE(Enabled("Cash"));
    Tap("Bet4");
    Tap("Lv3");
    auto* screen = dynamic_cast<GamesScreen*>(menu->ScreenOf(GameMenu::Tab::Games));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->MinesBet(), 4);
    EXPECT_EQ(screen->MinesLevel(), 3);
    EXPECT_EQ(Text("Help"), "Choose a bet and level, then Start.");

    // A running game locks the bet, level and start and opens the cash-out; only closed cells react.
    std::array<int32_t, 25> grid{};
    grid[6] = MiniGames::Safe;
    Feed(Mines(0, 0, 0, {}));
    Feed(Mines(4, 6, 2400, grid));
    Frames(2);
    ASSERT_TRUE(Games().MinesStarted);
    EXPECT_FALSE(Enabled("Start") || Enabled("Bet0") || Enabled("Lv1"));
    EXPECT_EQ(Caption("Cash"), "Cash out (2,400)");
    EXPECT_EQ(ChildText("Cell6", "T"), "✓");
    EXPECT_EQ(ChildText("Cell7", "T"), "");
    EXPECT_EQ(driver.Find("Cell6").Get<Button>(), nullptr);
    EXPECT_NE(driver.Find("Cell7").Get<Button>(), nullptr);
    EXPECT_EQ(Text("Help"), "Pick safe cells to raise your winnings, then cash out before you hit a mine.");

    // A mine ends the game: the marks stay, no cell reacts, the bets come back.
    Feed(Mines(5, 7, 0, grid));
    Frames(2);
    EXPECT_FALSE(Games().MinesStarted);
    EXPECT_EQ(ChildText("Cell7", "T"), "✖");
    EXPECT_EQ(driver.Find("Cell8").Get<Button>(), nullptr);
    EXPECT_TRUE(Enabled("Bet0") && Enabled("Start"));
    Shot("menu-games-mines.png");
}

} // namespace
} // namespace qel
