/*
 * Draws the Pandora box and Mines from a stored model and raises taps as signals; no game result
 * is decided here. Present stores a new model and, if the tab is on screen, marks the menu stale,
 * so that a later Build lays out the chosen game from it. The choice of game, bet and level is
 * kept in the screen and not in the model, so it outlasts a new model. Changing it calls Reshow,
 * which rebuilds through the menu without waiting for a model.
 */
#include "screens/menu/GamesScreen.h"

#include "base/Time.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
const Color ChipText = UiKit::Hex("C9C0AE");
const Color SafeFill{0.15f, 0.35f, 0.18f, 0.95f};
const Color MineFill{0.45f, 0.12f, 0.10f, 0.95f};

} // namespace

void GamesScreen::Reshow()
{
    _menu.Show(GameMenu::Tab::Games);
}

void GamesScreen::Present(GamesMenuModel model)
{
    // The model is stored even while the tab is hidden, since a later Build draws from it. Refresh
    // only marks the screen stale, so several models in one frame cost one rebuild.
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Games)
        _menu.Refresh();
}

void GamesScreen::Build(RectTransform& content)
{
    if (!_model.Live) {
        MenuParts::BuildEmpty(content, "Games", "Pandora box and Mines are here once you're in the world.");
        return;
    }
    constexpr std::array<std::string_view, 2> Kinds = {"Pandora Box", "Mines"};
    for (int k = 0; k < 2; ++k) {
        // True for the one chip that matches the flag: with _gamesMines false, k = 0 compares
        // false with false and lights Pandora Box.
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
        BuildMines(content);
    else
        BuildPandora(content);
}

void GamesScreen::BuildMines(RectTransform& content)
{
    using Cell = GamesMenuModel::Cell;
    // A running game locks bet, level and Start, and unlocks cashing out and the closed cells;
    // with no game running it is the reverse.
    const bool running = _model.MinesRunning;
    UiKit::Place(UiKit::Label(content, "BetL", "Bet", 9.5f, UiKit::TextDim).Layout(), TL, 16, 44, 60, 22);
    for (int j = 0; j < static_cast<int>(MinesBets.size()); ++j)
        MenuParts::ActionButton(content, fmt::format("Bet{}", j), std::string(MinesBets[static_cast<size_t>(j)]),
                                60 + 66.f * j, 44, 62, 22, !running, [this, j] {
                                    _minesBet = j;
                                    Reshow();
                                });
    UiKit::Place(UiKit::Label(content, "LvL", "Level", 9.5f, UiKit::TextDim).Layout(), TL, 16, 72, 60, 22);
    // Levels count from 1, unlike the bet indexes, and the - 16 makes up for it: level 1 lands at
    // x = 60, level 4 at 288.
    for (int l = 1; l <= 4; ++l)
        MenuParts::ActionButton(content, fmt::format("Lv{}", l), fmt::format("Level {}", l), 76.f * l - 16, 72, 72, 22,
                                !running, [this, l] {
                                    _minesLevel = l;
                                    Reshow();
                                });
    // Both members are read at the tap, so the latest choice is sent. The bet goes out as an index
    // into MinesBets, not as an amount: 2 means the caption "6,000".
    MenuParts::ActionButton(content, "Start", "Start", 380, 72, 90, 22, !running,
                            [this] { StartTapped(_minesBet, _minesLevel); });
    MenuParts::ActionButton(content, "Cash", _model.CashOut, 480, 72, 180, 22, running, [this] { CashOutTapped(); });

    for (int i = 0; i < GamesMenuModel::MinesCells; ++i) {
        const Cell cell = _model.Grid[static_cast<size_t>(i)];
        const Color fill = cell == Cell::Safe ? SafeFill : cell == Cell::Mine ? MineFill : UiKit::SlotFill;
        RectTransform& panel = UiKit::Panel(content, fmt::format("Cell{}", i), 4, fill, UiKit::GoldLineFaint);
        // Cells are numbered row by row: i = 7 is row 1, column 2, placed at x = 100, y = 146.
        // CellTapped sends the same i that indexes the model's Grid.
        const int row = i / 5, column = i % 5;
        UiKit::Place(panel, TL, 16 + 42.f * static_cast<float>(column), 104 + 42.f * static_cast<float>(row), 38, 38);
        const char* mark = cell == Cell::Safe ? "✓" : cell == Cell::Mine ? "✖" : "";
        UiKit::Fill(UiKit::Label(panel, "T", mark, 14, Color::White, TextAnchor::MiddleCenter, true).Layout());
        // An opened cell, or a closed one with no game running, gets no handler.
        if (cell == Cell::Closed && running)
            UiKit::Clickable(panel, [this, i] { CellTapped(i); });
    }
    UiKit::Place(UiKit::Label(content, "Help",
                              running ? "Pick safe cells to raise your winnings, then cash out before you hit a mine."
                                      : "Choose a bet and level, then Start.",
                              9, UiKit::TextDim)
                     .Layout(),
                 TL, 240, 110, 500, 20);
}

void GamesScreen::BuildPandora(RectTransform& content)
{
    // Compared once per build; the four draw buttons keep this answer until the next build.
    const bool canDraw = Time::Game() >= _model.DrawFrom;
    // Makes the handler for one kind of draw. The kind is copied into it, so it stays valid after
    // this function returns.
    const auto draw = [this](int32_t kind) { return [this, kind] { DrawTapped(kind); }; };
    MenuParts::ActionButton(content, "G1", _model.OpenForGold, 16, 44, 180, 28, canDraw, draw(0));
    MenuParts::ActionButton(content, "G10", "Open x10", 202, 44, 100, 28, canDraw, draw(1));
    MenuParts::ActionButton(content, "P1", _model.OpenForPoints, 316, 44, 180, 28, canDraw, draw(2));
    MenuParts::ActionButton(content, "P10", "Open x10", 502, 44, 100, 28, canDraw, draw(3));
    MenuParts::ActionButton(content, "Clear", "Clear", 664, 44, 100, 28, !_model.Prizes.empty(),
                            [this] { ClearTapped(); });

    if (_model.Prizes.empty()) {
        UiKit::Place(
            UiKit::Label(content, "None", "Open the box to draw items you can then buy.", 10, UiKit::TextDim).Layout(),
            TL, 16, 90, 500, 20);
        return;
    }
    for (size_t i = 0; i < _model.Prizes.size(); ++i) {
        const GamesMenuModel::Prize& prize = _model.Prizes[i];
        const float y = 86 + 22.f * static_cast<float>(i);
        UiKit::Place(UiKit::Label(content, fmt::format("N{}", i), prize.Name, 9.5f, UiKit::TextMain).Layout(), TL, 16,
                     y, 340, 20);
        UiKit::Place(
            UiKit::Label(content, fmt::format("C{}", i), prize.Price, 9, UiKit::Gold, TextAnchor::MiddleRight).Layout(),
            TL, 360, y, 140, 20);
        // prize refers into the model, which the next Present replaces, so the handlers copy the
        // server's index. The row i is a different number: it only names the widgets and sets y,
        // which is 152 for i = 3.
        MenuParts::ActionButton(content, fmt::format("B{}", i), "Buy", 520, y, 70, 20, true,
                                [this, index = prize.Index] { PrizeTapped(index, false); });
        MenuParts::ActionButton(content, fmt::format("R{}", i), "Remove", 596, y, 80, 20, true,
                                [this, index = prize.Index] { PrizeTapped(index, true); });
    }
}

} // namespace qel
