#include "LiveMenuRig.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "session/social/MiniGames.h"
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
};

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
