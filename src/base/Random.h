#pragma once

#include "base/Math.h"

namespace qel {

/// Fast random numbers for looks and choices, not for secrets. One seed gives one sequence on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}

    /// The main thread's source, seeded by the system. Assign to it for a repeatable run.
    static Random& Shared();

    uint64_t Bits();
    /// From 0 to 1.
    float Value();
    /// From `low` to `high`.
    float Range(float low, float high) { return LerpUnclamped(low, high, Value()); }
    /// From `low` up to, but not including, `high`; `low` when there is nothing between.
    int Range(int low, int high);

    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    uint64_t _state;
};

} // namespace qel
