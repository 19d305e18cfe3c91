#pragma once

#include "ui/menu/MenuScreen.h"

#include <optional>
#include <string>

namespace qel {

struct PlayerState;

/// Three columns of numbers about the character: base stats and powers, attack and gauges, resistances
/// and purse: the server's own report once it has one, else worked out from the class, level, base stats
/// and worn gear.
class StatsScreen : public MenuScreen {
public:
    explicit StatsScreen(const PlayerState& state) : _state(state) {}

    void Build(RectTransform& content) override;
    /// The grades of the worn gear in one line ("Grind: Weapon +7 · Armor +5"); none without a session or
    /// when nothing worn is graded.
    static std::optional<std::string> FormatWornGrind();

private:
    const PlayerState& _state;
};

} // namespace qel
