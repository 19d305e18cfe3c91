#pragma once

#include "base/Math.h"

namespace qel {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger, or the mouse while its left button is held. Positions are window pixels from the bottom left.
struct Pointer {
    /// The mouse is always -1; fingers count from 0 and keep their id until they are lifted.
    static constexpr int MouseId = -1;

    int Id = 0;
    PointerPhase Phase = PointerPhase::Began;
    Vec2 Position{};
    /// Since the last frame.
    Vec2 Delta{};
    /// Where it went down.
    Vec2 PressPosition{};

    bool IsDown() const { return Phase != PointerPhase::Ended && Phase != PointerPhase::Canceled; }
};

} // namespace qel
