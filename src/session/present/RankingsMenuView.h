#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the Rankings tab shows, every text made: each board's name, column heads and rows.
struct RankingsMenuModel {
    using Cells = std::array<std::string, 6>;
    struct Board {
        std::string Name;
        Cells Heads;
        /// None until the server has sent the board; each row's cells, names safe for a rich label.
        std::optional<std::vector<Cells>> Rows;
    };

    /// Whether there is a session; without one the screen says the rankings wait for the world.
    bool Live = false;
    std::vector<Board> Boards;
    /// "Wait 5s" while the server's wait runs; empty once the boards may be asked for again.
    std::string Wait;
};

/// The Rankings screen, as its presenter hands it the model. Its refresh and its opening leave as signals of the
/// screen, which the menu's binding takes to the rankings' topic.
class RankingsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Rankings;

    virtual void Present(RankingsMenuModel model) = 0;
};

} // namespace qel
