#pragma once

#include "engine/physics/Collider.h"

namespace qel {

/// A box along its object's axes, scaled with it.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(SceneObject& object, Vec3 size = Vec3(1), Vec3 center = Vec3(0));

    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    Vec3 Center() const override { return _center; }
    void SetCenter(Vec3 center) { _center = center; }

protected:
    void BuildShape(CollisionBody& body, Vec3 scale) override;

private:
    Vec3 _size;
    Vec3 _center;
};

} // namespace qel
