/*
 * Advances one 64-bit state for each draw and shapes the mixed bits into numbers and points, so
 * the order of calls decides what each caller gets.
 */
#include "base/Random.h"

#include <random>

namespace qel {

Random& Random::Shared()
{
    static Random shared(std::random_device{}());
    return shared;
}

uint64_t Random::Bits()
{
    uint64_t bits = _state += 0x9E3779B97F4A7C15; // SplitMix64
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

float Random::Value()
{
    // Keeps the top 24 bits, which a float holds exactly, so both 0 and 1 can occur.
    return static_cast<float>(Bits() >> 40) / 0xFFFFFF;
}

int Random::Range(int low, int high)
{
    if (high <= low)
        return low;
    // The span is taken in 64 bits because high - low can exceed an int.
    return static_cast<int>(low + static_cast<int64_t>(Bits() % (int64_t{high} - low)));
}

Vec2 Random::InsideUnitCircle()
{
    const float angle = Range(0.f, 2 * Pi);
    // The square root spreads points evenly over the area instead of crowding the centre.
    return Vec2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vec3 Random::InsideUnitSphere()
{
    const Vec3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vec3 Random::OnUnitSphere()
{
    const float height = Range(-1.f, 1.f);
    const float angle = Range(0.f, 2 * Pi);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

} // namespace qel
