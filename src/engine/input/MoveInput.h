#pragma once

#include "base/Math.h"

namespace qel {

/// Whatever steers the player's walk: the on-screen stick, or a test. The world reads it once a frame.
class MoveInput {
public:
    /// x to the right, y away from the player (up the screen); of length at most 1.
    virtual Vec2 MoveDirection() const = 0;

protected:
    ~MoveInput() = default;
};

} // namespace qel
