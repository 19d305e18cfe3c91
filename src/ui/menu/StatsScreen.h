#pragma once

#include "ui/menu/MenuScreen.h"

namespace qel {

struct PlayerState;

/// Three columns of numbers about the character: base stats and powers, attack and gauges, resistances
/// and purse, worked out from the player's class, level and base stats.
class StatsScreen : public MenuScreen {
public:
    explicit StatsScreen(const PlayerState& state) : _state(state) {}

    void Build(RectTransform& content) override;

private:
    const PlayerState& _state;
};

} // namespace qel
