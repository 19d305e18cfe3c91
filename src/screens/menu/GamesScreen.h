#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/GamesMenuView.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

class GameMenu;

/// The server's two mini-games behind two chips: the Pandora box (draw prizes for gold or points, then buy
/// or throw away each) and Mines (bet, level, start, open cells of a 5 x 5 grid, cash out). The server keeps
/// the rules; the screen draws the model its presenter hands it and raises the player's moves as signals.
class GamesScreen : public MenuScreen, public GamesMenuView {
public:
    /// The bet captions by bet index.
    static constexpr std::array<std::string_view, 7> MinesBets = {"2,000",  "4,000",  "6,000", "8,000",
                                                                  "10,000", "15,000", "20,000"};

    explicit GamesScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(GamesMenuModel model) override;

    bool ShowsMines() const { return _gamesMines; }
    int32_t MinesBet() const { return _minesBet; }
    int32_t MinesLevel() const { return _minesLevel; }

    /// A draw of the box: 0 once for gold, 1 ten times for gold, 2 once for points, 3 ten times for points.
    Signal<int32_t> DrawTapped;
    /// The prize of that server index is bought (false) or thrown away (true).
    Signal<int32_t, bool> PrizeTapped;
    Signal<> ClearTapped;
    /// A Mines game on (bet index, level).
    Signal<int32_t, int32_t> StartTapped;
    Signal<int32_t> CellTapped;
    Signal<> CashOutTapped;

private:
    void BuildMines(RectTransform& content);
    void BuildPandora(RectTransform& content);
    void Reshow();

    GameMenu& _menu;
    GamesMenuModel _model;
    bool _gamesMines = false;
    int32_t _minesBet = 0;
    int32_t _minesLevel = 1;
};

} // namespace qel
