#pragma once

namespace qel {

/// Speed bonuses that come from outside the status slots and the worn items.
struct SpeedBonuses {
    /// Fractions of the normal speed from a running question-item effect.
    float QItemMove = 0;
    float QItemAttack = 0;
    /// The server's speed orders, percent.
    float GmSpeedPct = 0;
    float GmAttackSpeedPct = 0;
};

} // namespace qel
