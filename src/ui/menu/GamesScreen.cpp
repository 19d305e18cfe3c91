/*
 * Draws the two mini-games, one at a time, from the session's MiniGames and forwards the player's
 * choices to it. The chosen game, bet and level live in the screen's own members; a handler
 * changes one and calls Reshow so that the page is drawn with it. The state of play, such as the
 * grid, winnings and drawn items, stays in MiniGames and is only read here. Handlers fetch
 * MiniGames again when tapped and do nothing if the session is gone.
 */
#include "ui/menu/GamesScreen.h"

#include "base/NumberFormat.h"
#include "base/Time.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "session/social/MiniGames.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
const Color ChipText = UiKit::Hex("C9C0AE");
const Color SafeFill{0.15f, 0.35f, 0.18f, 0.95f};
const Color MineFill{0.45f, 0.12f, 0.10f, 0.95f};

// Null when there is no session, so each caller has to check the result.
MiniGames* Games()
{
    SessionContext* session = MenuLive::Session();
    return session ? &session->Get<MiniGames>() : nullptr;
}

} // namespace

// Asks the menu to show this tab again. A handler must store its new choice first, or the page
// would be drawn with the old one.
void GamesScreen::Reshow()
{
    _menu.Show(GameMenu::Tab::Games);
}

void GamesScreen::Build(RectTransform& content)
{
    MiniGames* games = Games();
    if (!games) {
        MenuParts::BuildEmpty(content, "Games", "Pandora box and Mines are here once you're in the world.");
        return;
    }
    constexpr std::array<std::string_view, 2> Kinds = {"Pandora Box", "Mines"};
    for (int k = 0; k < 2; ++k) {
        // Chip 1 stands for Mines, so a chip is lit when its side matches the flag: with the flag
        // false, chip 0 is the chosen one.
        const bool chosen = (k == 1) == _gamesMines;
        RectTransform& chip =
            UiKit::Panel(content, fmt::format("Kind{}", k), 4, chosen ? UiKit::TanFill : UiKit::ChipFill,
                         chosen ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(chip, TL, 16 + 128.f * k, 8, 120, 24);
        UiKit::Fill(UiKit::Label(chip, "T", std::string(Kinds[static_cast<size_t>(k)]), 9,
                                 chosen ? UiKit::TextMain : ChipText, TextAnchor::MiddleCenter)
                        .Layout());
        UiKit::Clickable(chip, [this, k] {
            _gamesMines = k == 1;
            Reshow();
        });
    }
    if (_gamesMines)
        BuildMines(content, *games);
    else
        BuildPandora(content, *games);
}

// The page has two modes. Before a game, the bet, level and Start buttons work; during one, only
// Cash out and the closed cells do.
void GamesScreen::BuildMines(RectTransform& content, MiniGames& games)
{
    const bool running = games.MinesStarted;
    UiKit::Place(UiKit::Label(content, "BetL", "Bet", 9.5f, UiKit::TextDim).Layout(), TL, 16, 44, 60, 22);
    // The choice is kept as an index and not as an amount: tapping "8,000" stores 3, and that
    // index is what StartMines gets. The order of the captions therefore matters.
    for (int j = 0; j < static_cast<int>(MinesBets.size()); ++j)
        MenuParts::ActionButton(content, fmt::format("Bet{}", j), std::string(MinesBets[static_cast<size_t>(j)]),
                                60 + 66.f * j, 44, 62, 22, !running, [this, j] {
                                    _minesBet = j;
                                    Reshow();
                                });
    UiKit::Place(UiKit::Label(content, "LvL", "Level", 9.5f, UiKit::TextDim).Layout(), TL, 16, 72, 60, 22);
    // Levels count from 1, unlike the bets. The offset of 16 puts the first button at x 60, in
    // line with the first bet.
    for (int l = 1; l <= 4; ++l)
        MenuParts::ActionButton(content, fmt::format("Lv{}", l), fmt::format("Level {}", l), 76.f * l - 16, 72, 72, 22,
                                !running, [this, l] {
                                    _minesLevel = l;
                                    Reshow();
                                });
    // The bet and level are read from the members at the tap, not captured when the button is
    // made.
    MenuParts::ActionButton(content, "Start", "Start", 380, 72, 90, 22, !running, [this] {
        if (MiniGames* g = Games())
            g->StartMines(_minesBet, _minesLevel);
    });
    // The winnings in the caption are those known when the page was built.
    MenuParts::ActionButton(content, "Cash", fmt::format("Cash out ({})", FormatGrouped(games.MinesWin)), 480, 72, 180,
                            22, running, [] {
                                if (MiniGames* g = Games())
                                    g->CashOutMines();
                            });

    // Each cell's state selects both its colour and its mark. A closed cell has the plain fill and
    // no mark.
    for (int i = 0; i < MiniGames::MinesCells; ++i) {
        const int32_t cell = games.MinesGrid[static_cast<size_t>(i)];
        const Color fill = cell == MiniGames::Safe ? SafeFill : cell == MiniGames::Mine ? MineFill : UiKit::SlotFill;
        RectTransform& panel = UiKit::Panel(content, fmt::format("Cell{}", i), 4, fill, UiKit::GoldLineFaint);
        // Cells run left to right, five to a row. Cell 7 is in row 1, column 2, which puts it at x
        // 100 and y 146. The last column ends at 222, leaving room for the help text at 240.
        const int row = i / 5, column = i % 5;
        UiKit::Place(panel, TL, 16 + 42.f * static_cast<float>(column), 104 + 42.f * static_cast<float>(row), 38, 38);
        const char* mark = cell == MiniGames::Safe ? "✓" : cell == MiniGames::Mine ? "✖" : "";
        UiKit::Fill(UiKit::Label(panel, "T", mark, 14, Color::White, TextAnchor::MiddleCenter, true).Layout());
        // Only closed cells of a running game take taps, so an opened cell can't be picked again
        // from here.
        if (cell == MiniGames::Closed && running)
            UiKit::Clickable(panel, [i] {
                if (MiniGames* g = Games())
                    g->PickMines(i);
            });
    }
    UiKit::Place(UiKit::Label(content, "Help",
                              running ? "Pick safe cells to raise your winnings, then cash out before you hit a mine."
                                      : "Choose a bet and level, then Start.",
                              9, UiKit::TextDim)
                     .Layout(),
                 TL, 240, 110, 500, 20);
}

// Shows the four draw buttons and, below them, a row for each drawn item with its price and the
// choice to buy or remove it.
void GamesScreen::BuildPandora(RectTransform& content, MiniGames& games)
{
    // The price appears only when it is above zero. Otherwise the caption falls back to the bare
    // word, as in "Open (gold)".
    const std::string gold = games.PandoraGold > 0 ? fmt::format("{} gold", FormatGrouped(games.PandoraGold)) : "gold";
    const std::string points =
        games.PandoraEp > 0 ? fmt::format("{} points", FormatGrouped(games.PandoraEp)) : "points";
    // Compared once, when the page is built. The buttons don't come alive by themselves when the
    // wait ends; the page has to be built again.
    const bool canDraw = Time::Game() >= games.PandoraWaitUntil;
    // The kind sent with a draw covers both currency and amount: 0 and 1 are one and ten draws for
    // gold, 2 and 3 the same for points.
    const auto draw = [](int32_t kind) {
        return [kind] {
            if (MiniGames* g = Games())
                g->OpenPandora(kind);
        };
    };
    MenuParts::ActionButton(content, "G1", "Open (" + gold + ")", 16, 44, 180, 28, canDraw, draw(0));
    MenuParts::ActionButton(content, "G10", "Open x10", 202, 44, 100, 28, canDraw, draw(1));
    MenuParts::ActionButton(content, "P1", "Open (" + points + ")", 316, 44, 180, 28, canDraw, draw(2));
    MenuParts::ActionButton(content, "P10", "Open x10", 502, 44, 100, 28, canDraw, draw(3));
    MenuParts::ActionButton(content, "Clear", "Clear", 664, 44, 100, 28, !games.PandoraResults.empty(), [] {
        if (MiniGames* g = Games())
            g->ClearPandora();
    });

    // With nothing drawn, a hint takes the place of the rows.
    if (games.PandoraResults.empty()) {
        UiKit::Place(
            UiKit::Label(content, "None", "Open the box to draw items you can then buy.", 10, UiKit::TextDim).Layout(),
            TL, 16, 90, 500, 20);
        return;
    }
    for (size_t i = 0; i < games.PandoraResults.size(); ++i) {
        const MiniGames::PandoraItem& item = games.PandoraResults[i];
        const float y = 86 + 22.f * static_cast<float>(i);
        // The id packs two numbers: the low 16 bits are the first argument and the bits above them
        // the second. For example, 0x00020005 looks up 5 and 2. An item that isn't found is still
        // listed, under the name "Item".
        const ItemInfo* info = GameData::FindItem(item.ItemId & 0xFFFF, item.ItemId >> 16);
        UiKit::Place(UiKit::Label(content, fmt::format("N{}", i),
                                  info ? std::string(info->Name()) : std::string("Item"), 9.5f, UiKit::TextMain)
                         .Layout(),
                     TL, 16, y, 340, 20);
        // A gold price of zero means that the item is priced in points.
        const std::string price = item.Gold != 0 ? fmt::format("{} gold", FormatGrouped(item.Gold))
                                                 : fmt::format("{} points", FormatGrouped(item.Ep));
        UiKit::Place(
            UiKit::Label(content, fmt::format("C{}", i), price, 9, UiKit::Gold, TextAnchor::MiddleRight).Layout(), TL,
            360, y, 140, 20);
        // The handlers hold a copy of the item, because the results may have been cleared or
        // replaced by the time a button is tapped.
        const auto act = [item](bool remove) {
            return [item, remove] {
                if (MiniGames* g = Games())
                    g->PandoraItemAction(item, remove);
            };
        };
        MenuParts::ActionButton(content, fmt::format("B{}", i), "Buy", 520, y, 70, 20, true, act(false));
        MenuParts::ActionButton(content, fmt::format("R{}", i), "Remove", 596, y, 80, 20, true, act(true));
    }
}

} // namespace qel
