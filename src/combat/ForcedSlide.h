#pragma once

#include "base/Math.h"

namespace qel {

/// One forced move that the server orders (a push, pull, dash or shift), walked a frame at a time toward its
/// destination. The session snaps each step to the ground and places the actor.
struct ForcedSlide {
    /// Slower moves than this, in units a second, happen at once.
    static constexpr float InstantSpeed = 0.01f;

    Vec3 Destination{};
    /// Units a second; never NaN or infinite.
    float Speed = 0;

    /// A speed that is not finite counts as 0, so that the move happens at once rather than never ending.
    static ForcedSlide Toward(Vec3 destination, float speed);
    bool Instant() const { return Speed <= InstantSpeed; }
    /// The point one frame further along the straight line; the destination once it is within the step.
    Vec3 Advance(Vec3 from, float seconds) const;
    /// The placed point is within 0.1 of the destination, or the unsnapped one horizontally within 0.05.
    bool ArrivedAt(Vec3 placed, Vec3 advanced) const;
};

} // namespace qel
