#pragma once

#include "ui/menu/MenuScreen.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

class GameMenu;
class MiniGames;

/// The server's two mini-games behind two chips: the Pandora box (draw prizes for gold or points, then buy
/// or throw away each) and Mines (bet, level, start, open cells of a 5 x 5 grid, cash out). The server keeps
/// the rules; the screen shows what the session reports and passes the player's moves on.
class GamesScreen : public MenuScreen {
public:
    /// The bet captions by bet index.
    static constexpr std::array<std::string_view, 7> MinesBets = {"2,000",  "4,000",  "6,000", "8,000",
                                                                  "10,000", "15,000", "20,000"};

    explicit GamesScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;

    bool ShowsMines() const { return _gamesMines; }
    int32_t MinesBet() const { return _minesBet; }
    int32_t MinesLevel() const { return _minesLevel; }

private:
    void BuildMines(RectTransform& content, MiniGames& games);
    void BuildPandora(RectTransform& content, MiniGames& games);
    void Reshow();

    GameMenu& _menu;
    bool _gamesMines = false;
    int32_t _minesBet = 0;
    int32_t _minesLevel = 1;
};

} // namespace qel
