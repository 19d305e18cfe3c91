/*
 * Owns the one Bullet collision world and answers rays and capsule sweeps from it. A query checks
 * its input, calls FollowAllColliders so that bodies stand where their objects are, and runs
 * Bullet's test with a callback that filters through Accepts and picks the hits. Bullet reports a
 * hit as a fraction of the query's length, which the callers of MakeHit turn back into a distance.
 * Colliders come and go through AddCollider and RemoveCollider, and those without a ready shape
 * wait in Unsettled.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionBody.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace qel {
namespace {

/// The world answers queries only and never asks which shapes touch one another, so it keeps no pairs: in a
/// crowd every walker would otherwise pair with its neighbours' pick shapes each time it moved.
struct NoPairs : btOverlapFilterCallback {
    // Only the pair cache asks this; rays and sweeps walk the broadphase tree without it.
    bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return false; }
};

struct World {
    World() { Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&Pairs); }

    // The order of the members is the order of construction: the dispatcher takes the
    // configuration's address, and Collisions takes all three, so each must stand before its users
    // and outlive them.
    NoPairs Pairs;
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btCollisionWorld Collisions{&Dispatcher, &Broadphase, &Configuration};
    std::vector<Collider*> Colliders;
    /// Live colliders without a shape yet, or whose shape is to be made again.
    std::vector<Collider*> Unsettled;
};

World& TheWorld()
{
    static World world;
    return world;
}

/// Rays and sweeps longer than this are cut, which keeps the arithmetic finite.
constexpr float LongestQuery = 1e6f;

const Collider* ColliderOf(const btCollisionObject* object)
{
    return static_cast<const Collider*>(object->getUserPointer());
}

// Bullet asks this before the exact test. The shift binds tighter than the &, so with LayerMask 8
// an object on layer 3 gives 8 >> 3 & 1 = 1 and passes, while one on layer 2 gives 0.
bool Accepts(const QueryFilter& filter, const btBroadphaseProxy* proxy)
{
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Collider* collider = ColliderOf(object);
    // A destroyed collider leaves the world at the frame's end, but queries lose it at once.
    return collider && collider->IsLive() && (filter.LayerMask >> collider->Object().Layer() & 1) &&
           (filter.WithTriggers == Triggers::Include || !collider->IsTrigger());
}

RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal, float distance)
{
    return {.Point = FromBullet(point),
            .Normal = Normalized(FromBullet(normal)),
            .Distance = distance,
            .HitCollider = const_cast<Collider*>(ColliderOf(object))}; // NOLINT: the world keeps them as const.
}

float Length(const QueryFilter& filter)
{
    // An infinite MaxDistance becomes 1e6 here, so it does not make the end point of the query
    // infinite.
    return std::min(filter.MaxDistance, LongestQuery);
}

class NearestRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    NearestRay(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), _filter(filter)
    {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(_filter, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // A ray that begins inside a solid does not hit it.
        if (result.m_hitFraction <= 0)
            return m_closestHitFraction;
        // The base keeps the hit and returns its fraction, by which Bullet shortens the ray; the
        // unchanged fraction returned above leaves the ray as it was.
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const QueryFilter& _filter;
};

class EveryRay : public btCollisionWorld::RayResultCallback {
public:
    EveryRay(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : _from(from), _to(to), _filter(filter)
    {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(_filter, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitFraction <= 0)
            return 1;
        m_collisionObject = result.m_collisionObject;
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        Hits.push_back({result.m_collisionObject, result.m_hitFraction, normal});
        return 1; // Go on for all.
    }

    struct Found {
        const btCollisionObject* Object;
        float Fraction;
        btVector3 Normal;
    };
    std::vector<Found> Hits;

private:
    btVector3 _from, _to;
    const QueryFilter& _filter;
};

class NearestSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    NearestSweep(const btVector3& from, const btVector3& to, const btVector3& direction, const QueryFilter& filter)
        : ClosestConvexResultCallback(from, to), _direction(direction), _filter(filter)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(_filter, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // The test below needs the normal in world axes, like _direction. For a sweep along (1, 0,
        // 0), a wall with normal (-1, 0, 0) gives -1 and counts, while a floor with normal (0, 1,
        // 0) gives 0 and does not stop it.
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // What it starts in, or leaves, must not hold it, or a body touching a wall would stick to it.
        if (result.m_hitFraction <= 0 || normal.dot(_direction) >= 0)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btVector3 _direction;
    const QueryFilter& _filter;
};

} // namespace

btCollisionWorld& CollisionWorld()
{
    return TheWorld().Collisions;
}

void AddCollider(Collider& collider)
{
    World& world = TheWorld();
    world.Colliders.push_back(&collider);
    collider.Object().WatchMoves(true);
    // Without a shape yet it waits for one; every query tries it again.
    if (!collider.Settle())
        world.Unsettled.push_back(&collider);
}

void RemoveCollider(Collider& collider)
{
    World& world = TheWorld();
    std::erase(world.Colliders, &collider);
    std::erase(world.Unsettled, &collider);
    collider.Object().WatchMoves(false);
    // A collider still waiting for its first shape has not entered Bullet's world and has no
    // handle, so there is nothing to remove.
    if (collider.Body().Object.getBroadphaseHandle())
        world.Collisions.removeCollisionObject(&collider.Body().Object);
}

void ColliderChanged(Collider& collider)
{
    World& world = TheWorld();
    // Listed once however often it changes, so several changes between two queries cost one
    // rebuild.
    if (std::ranges::find(world.Unsettled, &collider) == world.Unsettled.end())
        world.Unsettled.push_back(&collider);
}

void FollowAllColliders()
{
    // Only what moved: a crowd's ground snaps ask one ray per walker a frame, and each walker moves.
    World& world = TheWorld();
    // Without a list of moved objects every collider is settled; those whose revision has not
    // changed return early from Follow.
    const std::optional<std::vector<Handle<SceneObject>>> moved = SceneObject::TakeMovedWatched();
    if (!moved) {
        for (Collider* collider : world.Colliders)
            collider->Settle();
    } else {
        for (const Handle<SceneObject>& handle : *moved) {
            if (const SceneObject* object = handle.Get())
                object->ForEach<Collider>([](Collider& collider) { collider.Settle(); });
        }
    }
    // Colliders that have not moved but wait for a shape are tried here. This pass can run
    // BuildShape, which must not call Reshape: that could add to Unsettled while it is being
    // erased from.
    std::erase_if(world.Unsettled, [](Collider* collider) { return collider->Settle(); });
}

namespace Physics {

std::optional<RaycastHit> Raycast(const Ray& ray, const QueryFilter& filter)
{
    const Vec3 direction = Normalized(ray.Direction);
    // Written as !(x > 0) so that a MaxDistance of NaN is refused as well as zero and less.
    if (direction == Vec3(0) || !IsFinite(ray.Origin) || !(filter.MaxDistance > 0))
        return std::nullopt;
    FollowAllColliders();
    const float length = Length(filter);
    const btVector3 from = ToBullet(ray.Origin);
    const btVector3 to = ToBullet(ray.Origin + direction * length);
    NearestRay nearest(from, to, filter);
    CollisionWorld().rayTest(from, to, nearest);
    if (!nearest.hasHit())
        return std::nullopt;
    // With MaxDistance 50 and a hit at fraction 0.3 the distance is 15.
    return MakeHit(nearest.m_collisionObject, nearest.m_hitPointWorld, nearest.m_hitNormalWorld,
                   nearest.m_closestHitFraction * length);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, const QueryFilter& filter)
{
    const Vec3 direction = Normalized(ray.Direction);
    if (direction == Vec3(0) || !IsFinite(ray.Origin) || !(filter.MaxDistance > 0))
        return {};
    FollowAllColliders();
    const float length = Length(filter);
    const btVector3 from = ToBullet(ray.Origin);
    const btVector3 to = ToBullet(ray.Origin + direction * length);
    EveryRay every(from, to, filter);
    CollisionWorld().rayTest(from, to, every);
    // The sort must come before the loop, which keeps the first hit of each collider. Hits on A at
    // 0.2, B at 0.3 and A at 0.5 become A at 0.2 and B at 0.3.
    std::ranges::sort(every.Hits, {}, &EveryRay::Found::Fraction);
    std::vector<RaycastHit> hits;
    for (const auto& found : every.Hits) {
        // A mesh meets a ray at many triangles; its nearest one speaks for it.
        if (std::ranges::any_of(hits, [&](const RaycastHit& h) { return h.HitCollider == ColliderOf(found.Object); }))
            continue;
        hits.push_back(MakeHit(found.Object, from.lerp(to, found.Fraction), found.Normal, found.Fraction * length));
    }
    return hits;
}

std::optional<RaycastHit> CapsuleCast(Vec3 bottom, Vec3 top, float radius, Vec3 direction, const QueryFilter& filter)
{
    direction = Normalized(direction);
    if (direction == Vec3(0) || !IsFinite(bottom) || !IsFinite(top) || !(radius > 0) || !(filter.MaxDistance > 0))
        return std::nullopt;
    FollowAllColliders();
    const float length = Length(filter);
    const Vec3 axis = top - bottom;
    // Bullet's capsule height runs between the centres of the caps, and bottom and top are those
    // centres. From (0, 0.5, 0) to (0, 1.5, 0) with radius 0.5, the height is 1 and the whole
    // capsule is 2 tall.
    btCapsuleShape capsule(radius, glm::length(axis));
    // Bullet's capsule stands along y, so it is turned onto the axis. When both ends meet there is
    // no axis, and the capsule is a ball that needs no turn.
    const Quat turn = FromToRotation(Axis::Up, glm::length(axis) > 0 ? axis : Axis::Up);
    const btQuaternion rotation(turn.x, turn.y, turn.z, turn.w);
    const Vec3 centre = (bottom + top) / 2.f;
    const btTransform from(rotation, ToBullet(centre));
    const btTransform to(rotation, ToBullet(centre + direction * length));
    NearestSweep nearest(from.getOrigin(), to.getOrigin(), ToBullet(direction), filter);
    CollisionWorld().convexSweepTest(&capsule, from, to, nearest, 0);
    if (!nearest.hasHit())
        return std::nullopt;
    // The distance is how far the capsule travels before it touches, not how far the point of
    // contact lies from its start.
    return MakeHit(nearest.m_hitCollisionObject, nearest.m_hitPointWorld, nearest.m_hitNormalWorld,
                   nearest.m_closestHitFraction * length);
}

size_t ColliderCount()
{
    // Those still waiting for a shape count too.
    return TheWorld().Colliders.size();
}

} // namespace Physics
} // namespace qel
