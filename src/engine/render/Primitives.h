#pragma once

#include "engine/render/Mesh.h"

namespace qel {

class SceneObject;

enum class PrimitiveKind { Sphere, Plane, Capsule };

/// Shapes for stand-ins and skies, their faces outwards.
namespace Primitives {

/// Shared: the sphere has a diameter of 1; the plane is 10 by 10 units in x and z, facing up; the capsule is
/// 2 high and 1 wide, along y. Centred on the origin.
const std::shared_ptr<Mesh>& MeshOf(PrimitiveKind kind);

/// An object that draws the shape in plain white and has a collider of its shape (a sphere, the plane's
/// triangles, a capsule), as a child of `parent` (or at the top of the scene).
SceneObject& Create(PrimitiveKind kind, std::string name, SceneObject* parent = nullptr);

} // namespace Primitives
} // namespace qel
