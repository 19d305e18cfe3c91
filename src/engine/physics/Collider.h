#pragma once

#include "base/Math.h"
#include "engine/scene/Component.h"

#include <memory>

namespace qel {

struct CollisionBody;

/// A shape that queries can hit, following its object. Subclasses give the shape.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _trigger; }
    void SetTrigger(bool trigger) { _trigger = trigger; }

    /// The world's handle on it; for the query code.
    CollisionBody& Body() const { return *_body; }

    /// Brings the shape to where its object is now, rebuilding it when its scale changed.
    void Follow();
    /// Follows, and enters the collision world once it has a shape; false while it is live and waits for one.
    bool Settle();

protected:
    explicit Collider(SceneObject& object);

    /// Makes the shape for this scale of the object; the body keeps it.
    virtual void BuildShape(CollisionBody& body, Vec3 scale) = 0;
    /// Where the shape sits in the object, unscaled.
    virtual Vec3 Center() const { return Vec3(0); }
    /// Makes the shape again at the next query.
    void Reshape();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<CollisionBody> _body;
    std::optional<Vec3> _builtScale;
    uint32_t _followedRevision = 0;
    bool _trigger = false;
    bool _inWorld = false;
};

} // namespace qel
