/*
 * Tests a point against a gate's box, exactly or with adjusted horizontal reach for the prompt.
 */
#include "data/gate/LandGate.h"

namespace qel {

bool LandGate::Contains(Vec3 point) const
{
    return Min.x <= point.x && point.x <= Max.x && Min.y <= point.y && point.y <= Max.y && Min.z <= point.z &&
           point.z <= Max.z;
}

bool LandGate::ContainsForPrompt(Vec3 point) const
{
    if (point.y < Min.y || point.y > Max.y)
        return false;
    constexpr float Narrowest = 1.5f;
    constexpr float Widest = 12;
    // A box 40 wide has a half-width of 20, held to 12; one 1 wide gets 1.5 instead of 0.5.
    const float hx = Clamp((Max.x - Min.x) / 2, Narrowest, Widest);
    const float hz = Clamp((Max.z - Min.z) / 2, Narrowest, Widest);
    const Vec3 centre = (Min + Max) / 2.f;
    return std::abs(point.x - centre.x) <= hx && std::abs(point.z - centre.z) <= hz;
}

} // namespace qel
