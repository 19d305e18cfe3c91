#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// What the Bosses tab shows, every text made: the boss maps of the game data and the chosen map's bosses.
struct BossesMenuModel {
    struct Map {
        uint32_t Id = 0;
        std::string Name;
        bool Chosen = false;
    };
    struct Boss {
        std::string Name;
        /// "Alive" (coloured), "Respawns in 1h 5m" or "Respawning soon".
        std::string State;
    };

    /// Whether there is a session; without one the screen says the timers wait for the world.
    bool Live = false;
    /// The first boss maps, by id.
    std::vector<Map> Maps;
    /// Whether a map was chosen; its bosses, the first eight, empty while the server has told none.
    bool Picked = false;
    std::vector<Boss> Bosses;
};

/// The Bosses screen, as its presenter hands it the model. A map's chip leaves as a signal of the screen, which
/// the menu's binding takes to the field bosses' topic.
class BossesMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Bosses;

    virtual void Present(BossesMenuModel model) = 0;
};

} // namespace qel
