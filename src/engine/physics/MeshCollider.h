#pragma once

#include "engine/physics/Collider.h"

#include <memory>
#include <span>
#include <vector>

namespace qel {

class Mesh;
struct TriangleSoup;

/// Static triangles that rays and sweeps hit from the front (the side from which they wind clockwise). Colliders
/// made from one mesh share its search tree, so that many placed copies cost it once.
class MeshCollider : public Collider {
public:
    /// All of the mesh's sub-meshes; points that are not numbers drop their triangles.
    MeshCollider(SceneObject& object, const std::shared_ptr<Mesh>& mesh);
    MeshCollider(SceneObject& object, std::span<const Vec3> points, std::span<const uint32_t> triangles);
    ~MeshCollider() override;

    size_t TriangleCount() const;

protected:
    void BuildShape(CollisionBody& body, Vec3 scale) override;

private:
    std::shared_ptr<TriangleSoup> _soup;
};

} // namespace qel
