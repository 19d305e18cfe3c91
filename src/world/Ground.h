#pragma once

#include "base/Math.h"

namespace qel {

/// Puts points on the map's surface, the one way the client places things at the server's x-z position.
class Ground {
public:
    /// The layer of objects that ray casts pass through.
    static constexpr int IgnoreRaycastLayer = 2;

    /// The same x and z with y on the first surface from 12 units above the point to 400 below it (a roof within
    /// those 12 units wins over the floor under it); the point unchanged when there is none there.
    static Vec3 Snap(Vec3 point);
};

} // namespace qel
