#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// What the Games tab shows, every text made: the Pandora box's prices and prizes, and the Mines board.
struct GamesMenuModel {
    enum class Cell { Closed, Safe, Mine };
    static constexpr int MinesCells = 25;

    /// One prize on offer, told apart by the server's index.
    struct Prize {
        int32_t Index = 0;
        std::string Name;
        /// "1,500 gold", or in points when it has no gold price.
        std::string Price;
    };

    /// Whether there is a session; without one the screen says the games wait for the world.
    bool Live = false;
    /// The draw captions: "Open (25,000 gold)", or the bare word while no price is known.
    std::string OpenForGold = "Open (gold)";
    std::string OpenForPoints = "Open (points)";
    /// The game time from which the box may be drawn again.
    float DrawFrom = 0;
    std::vector<Prize> Prizes;

    bool MinesRunning = false;
    std::array<Cell, MinesCells> Grid{};
    /// "Cash out (2,400)".
    std::string CashOut;
};

/// The Games screen, as its presenter hands it the model. Its taps leave as signals of the screen, which the
/// menu's binding takes to the games topic.
class GamesMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Games;

    virtual void Present(GamesMenuModel model) = 0;
};

} // namespace qel
