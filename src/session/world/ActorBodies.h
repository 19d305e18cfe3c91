#pragma once

#include "base/Math.h"

namespace qel {

class SceneObject;

/// What every built actor's body gets, whoever builds it: its height for name plates and effects, the
/// collider that a tap's ray picks it by, and its facing from a reported direction.
struct ActorBodies {
    /// Model heights are kept within these, in world units; a body with nothing to measure is DefaultHeight.
    static constexpr float MinHeight = 4;
    static constexpr float MaxHeight = 22;
    static constexpr float DefaultHeight = 20;

    /// The top of the body's drawn bounds above its feet, leaving out effects, particles, trails and the
    /// layered copies of pieces.
    static float ModelHeight(const SceneObject& object);
    /// A trigger capsule round all of the body's renderers (at least 4 high and 3 wide in radius), in the
    /// object's own space; nothing for a body without renderers.
    static void AddPickCollider(SceneObject& object);
    /// Turns the object to look along the horizontal part of `dir`; a direction with almost no horizontal part
    /// leaves it as it is.
    static void FaceAlong(SceneObject& object, Vec3 dir);
};

} // namespace qel
