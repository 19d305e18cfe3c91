#pragma once

#include "base/Math.h"

namespace qel {

class Collider;
class SceneObject;

/// Where a ray or a swept shape met a collider.
struct RaycastHit {
    Vec3 Point{};
    /// Of the surface, towards where the query came from; of length 1.
    Vec3 Normal{};
    /// Along the query's direction, from its start.
    float Distance = 0;
    Collider* HitCollider = nullptr;

    SceneObject& Object() const;
};

} // namespace qel
