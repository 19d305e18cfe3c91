#pragma once

#include "engine/physics/Collider.h"

namespace qel {

/// A ball, scaled by its object's largest scale.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(SceneObject& object, float radius = 0.5f);

protected:
    void BuildShape(CollisionBody& body, Vec3 scale) override;

private:
    float _radius;
};

} // namespace qel
