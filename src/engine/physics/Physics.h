#pragma once

#include "base/Geometry.h"
#include "engine/physics/RaycastHit.h"

#include <optional>
#include <vector>

namespace qel {

/// Whether a query also meets trigger volumes.
enum class Triggers { Ignore, Include };

/// What a query looks for.
struct QueryFilter {
    /// In units along the direction.
    float MaxDistance = Infinity;
    /// Bit n takes colliders on objects of layer n.
    uint32_t LayerMask = ~0u;
    Triggers WithTriggers = Triggers::Ignore;
};

/// Queries against the live colliders: rays and swept capsules. There is no simulation. A collider counts
/// from the moment it is made until it is destroyed or its object goes inactive; moved objects are followed
/// at every query. Triangles are hit only from the front. Main thread only.
namespace Physics {

/// The nearest hit, or none.
std::optional<RaycastHit> Raycast(const Ray& ray, const QueryFilter& filter = {});
/// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, const QueryFilter& filter = {});

/// The first surface that a capsule meets as it moves from its place along `direction`. The capsule's axis
/// runs from `bottom` to `top`, both centres of its caps. Surfaces that it starts in, or moves away from,
/// do not stop it, so that a body touching a wall can slide along it.
std::optional<RaycastHit> CapsuleCast(Vec3 bottom, Vec3 top, float radius, Vec3 direction,
                                      const QueryFilter& filter = {});

/// How many colliders there are, live or not.
size_t ColliderCount();

} // namespace Physics
} // namespace qel
