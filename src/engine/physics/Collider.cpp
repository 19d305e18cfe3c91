/*
 * Keeps one collision body in step with its scene object. Enabling hands the collider to the
 * collision world, whose queries call Settle; that calls Follow, which rebuilds the shape or moves
 * the body as needed. The broadphase handle tells whether the body has entered the world yet.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/CollisionBody.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/SceneObject.h"

namespace qel {

SceneObject& RaycastHit::Object() const
{
    return HitCollider->Object();
}

Collider::Collider(SceneObject& object) : Component(object), _body(std::make_unique<CollisionBody>())
{
    _body->Object.setUserPointer(this);
}

Collider::~Collider()
{
    OnDisable();
}

void Collider::OnEnable()
{
    if (std::exchange(_inWorld, true))
        return;
    _followedRevision = 0;
    AddCollider(*this);
}

void Collider::OnDisable()
{
    if (std::exchange(_inWorld, false))
        RemoveCollider(*this);
}

void Collider::Reshape()
{
    // An empty scale makes Follow build again even if the object has not moved.
    _builtScale.reset();
    if (_inWorld)
        ColliderChanged(*this);
}

bool Collider::Settle()
{
    if (!_inWorld)
        return true;
    Follow();
    if (!_body->Shape)
        return false;
    if (!_body->Object.getBroadphaseHandle())
        CollisionWorld().addCollisionObject(&_body->Object);
    return true;
}

void Collider::Follow()
{
    const uint32_t revision = Object().PlacementRevision();
    if (revision == _followedRevision && _builtScale)
        return;
    _followedRevision = revision;
    const Placement placement = Placement::FromMatrix(Object().WorldMatrix());
    if (!IsFinite(placement.Position) || !IsFinite(placement.Scale))
        return;
    if (_builtScale != placement.Scale) {
        // Building may free the old shape, so the body must be given the new one at once, before
        // any query.
        BuildShape(*_body, placement.Scale);
        _body->Object.setCollisionShape(_body->Shape.get());
        _builtScale = placement.Scale;
    }
    const Quat rotation = Normalized(placement.Rotation);
    // Bullet's transform carries no scale, so the centre is scaled here: a centre of (0, 1, 0) at
    // scale 2 lies 2 units up.
    const Vec3 origin = placement.Position + rotation * (Center() * placement.Scale);
    btTransform transform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(origin));
    _body->Object.setWorldTransform(transform);
    if (_body->Shape && _body->Object.getBroadphaseHandle())
        CollisionWorld().updateSingleAabb(&_body->Object);
}

} // namespace qel
