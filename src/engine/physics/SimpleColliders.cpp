/*
 * Turns the sizes of box, capsule and sphere colliders into Bullet shapes. Each BuildShape applies
 * the object's scale without its sign, keeps the result from falling below Margin and hands the
 * new shape to the body. The SetSize methods store the new values first and then call Reshape.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CollisionBody.h"
#include "engine/physics/SphereCollider.h"

namespace qel {
namespace {

/// Bullet keeps shapes a little inside this margin; small enough for walls to be where they are drawn.
constexpr float Margin = 0.01f;

} // namespace

BoxCollider::BoxCollider(SceneObject& object, Vec3 size, Vec3 center) : Collider(object), _size(size), _center(center)
{
}

void BoxCollider::SetSize(Vec3 size)
{
    _size = size;
    Reshape();
}

void BoxCollider::BuildShape(CollisionBody& body, Vec3 scale)
{
    // Bullet wants half extents: a size of 2 at scale -3 gives 3. A size of 0 still gets 0.01.
    const Vec3 half = glm::max(glm::abs(_size * scale) / 2.f, Vec3(Margin));
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    shape->setMargin(Margin);
    body.Shape = std::move(shape);
}

CapsuleCollider::CapsuleCollider(SceneObject& object, float radius, float height, Vec3 center)
    : Collider(object), _radius(radius), _height(height), _center(center)
{
}

void CapsuleCollider::SetSize(float radius, float height)
{
    _radius = radius;
    _height = height;
    Reshape();
}

void CapsuleCollider::BuildShape(CollisionBody& body, Vec3 scale)
{
    const float radius = std::max(_radius * std::max(std::abs(scale.x), std::abs(scale.z)), Margin);
    // The height includes both caps, but Bullet takes only the distance between their centres:
    // radius 0.5 and height 2 give 1.
    const float height = std::max(_height * std::abs(scale.y), 2 * radius);
    body.Shape = std::make_unique<btCapsuleShape>(radius, height - 2 * radius);
}

SphereCollider::SphereCollider(SceneObject& object, float radius) : Collider(object), _radius(radius) {}

void SphereCollider::BuildShape(CollisionBody& body, Vec3 scale)
{
    const Vec3 size = glm::abs(scale);
    body.Shape = std::make_unique<btSphereShape>(std::max(_radius * std::max({size.x, size.y, size.z}), Margin));
}

} // namespace qel
