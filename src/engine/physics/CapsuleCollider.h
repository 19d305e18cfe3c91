#pragma once

#include "engine/physics/Collider.h"

namespace qel {

/// A capsule standing along its object's y axis: Height from end to end, caps included.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(SceneObject& object, float radius = 0.5f, float height = 2, Vec3 center = Vec3(0));

    float Radius() const { return _radius; }
    float Height() const { return _height; }
    void SetSize(float radius, float height);
    Vec3 Center() const override { return _center; }
    void SetCenter(Vec3 center) { _center = center; }

protected:
    void BuildShape(CollisionBody& body, Vec3 scale) override;

private:
    float _radius;
    float _height;
    Vec3 _center;
};

} // namespace qel
