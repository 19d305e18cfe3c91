#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

/// What the Stats tab shows, every text made: the stat points, three columns of name and value, the worn gear's
/// grades and where the numbers come from.
struct StatsMenuModel {
    /// A name and its value.
    using Row = std::pair<std::string, std::string>;

    /// The stat points line, rich text.
    std::string Points;
    /// Whether "Upgrade" may open the raise window: there is a session and a point to spend.
    bool CanRaise = false;
    std::vector<Row> Powers, Gauges, Resists;
    /// "Grind: Weapon +7 · Armor +5"; none when nothing worn is graded.
    std::optional<std::string> Grind;
    std::string Note;
};

/// The Stats screen, as its presenter hands it the model; "Upgrade" leaves as a signal, which the menu's binding
/// takes to the HUD's raise window.
class StatsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Stats;

    virtual void Present(StatsMenuModel model) = 0;
};

} // namespace qel
