/*
 * Casts a ray straight down through a point and takes only the height from the hit.
 */
#include "world/Ground.h"

#include "engine/physics/Physics.h"

namespace qel {

Vec3 Ground::Snap(Vec3 point)
{
    // Reach counts from the raised origin: 12 down to the point, then 400 below.
    constexpr float Above = 12, Reach = 412;
    const auto hit = Physics::Raycast({.Origin = point + Vec3(0, Above, 0), .Direction = Axis::Down},
                                      {.MaxDistance = Reach, .LayerMask = ~(1u << IgnoreRaycastLayer)});
    return hit ? Vec3(point.x, hit->Point.y, point.z) : point;
}

} // namespace qel
