#pragma once

// Inside the physics folder only: the rest of the engine knows nothing of the collision library.
#include "base/Math.h"

#include <btBulletCollisionCommon.h>
#include <memory>

namespace qel {

class Collider;

struct CollisionBody {
    btCollisionObject Object;
    std::unique_ptr<btCollisionShape> Shape;
    /// Shapes that Shape refers to and that must outlive it.
    std::shared_ptr<void> Keep;
};

/// The one collision world, made at first use.
btCollisionWorld& CollisionWorld();
/// Sets every collider where its object is, before a query: those whose objects moved since the last call and
/// those still waiting for a shape.
void FollowAllColliders();
void AddCollider(Collider& collider);
void RemoveCollider(Collider& collider);
/// Its shape is to be made again before the next query.
void ColliderChanged(Collider& collider);

inline btVector3 ToBullet(Vec3 v)
{
    return {v.x, v.y, v.z};
}

inline Vec3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

} // namespace qel
