/*
 * Turns triangle lists into Bullet shapes that many colliders can share. SoupOf gathers a mesh's
 * sub-meshes into one TriangleSoup and finds it again for the next collider through a map of weak
 * pointers, while raw points get a soup of their own. BuildShape then wraps the common tree in a
 * light shape that adds this collider's scale.
 */
#include "engine/physics/MeshCollider.h"

#include "base/Log.h"
#include "engine/physics/CollisionBody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

#include <map>

namespace qel {

/// Triangles and their search tree, as the collision library reads them.
struct TriangleSoup {
    // Arrays and Tree read these two lists in place, so the lists must not change or reallocate
    // once the tree is built; being declared first, they are also destroyed last.
    std::vector<Vec3> Points;
    std::vector<int> Indices;
    std::unique_ptr<btTriangleIndexVertexArray> Arrays;
    std::unique_ptr<btBvhTriangleMeshShape> Tree;

    TriangleSoup(std::span<const Vec3> points, std::span<const uint32_t> triangles)
        : Points(points.begin(), points.end())
    {
        Indices.reserve(triangles.size());
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            // The indices are checked before the points they name are read, so the order of these
            // tests matters.
            if (a >= Points.size() || b >= Points.size() || c >= Points.size() || !IsFinite(Points[a]) ||
                !IsFinite(Points[b]) || !IsFinite(Points[c]))
                continue;
            Indices.insert(Indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
        }
        if (Indices.empty())
            return;
        // The cast holds only while btScalar is a float; the stride is the size of Vec3.
        Arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(Indices.size() / 3), Indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(Points.size()), reinterpret_cast<btScalar*>(Points.data()), // NOLINT: three floats each
            static_cast<int>(sizeof(Vec3)));
        Tree = std::make_unique<btBvhTriangleMeshShape>(Arrays.get(), true);
        Tree->setMargin(0.01f);
    }
};

namespace {

/// Trees by the mesh that they were made from, while any collider uses them.
std::map<const Mesh*, std::weak_ptr<TriangleSoup>>& Shared()
{
    static std::map<const Mesh*, std::weak_ptr<TriangleSoup>> shared;
    return shared;
}

std::shared_ptr<TriangleSoup> SoupOf(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh)
        return nullptr;
    auto& shared = Shared();
    if (auto found = shared.find(mesh.get()); found != shared.end()) {
        if (auto soup = found->second.lock())
            return soup;
    }
    std::vector<uint32_t> triangles;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const auto part = mesh->Triangles(s);
        triangles.insert(triangles.end(), part.begin(), part.end());
    }
    auto soup = std::make_shared<TriangleSoup>(mesh->Vertices(), triangles);
    // Soups that no collider holds any more leave their keys behind, so each new build clears them
    // out.
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    shared[mesh.get()] = soup;
    return soup;
}

} // namespace

MeshCollider::MeshCollider(SceneObject& object, const std::shared_ptr<Mesh>& mesh)
    : Collider(object), _soup(SoupOf(mesh))
{
}

MeshCollider::MeshCollider(SceneObject& object, std::span<const Vec3> points, std::span<const uint32_t> triangles)
    : Collider(object), _soup(std::make_shared<TriangleSoup>(points, triangles))
{
}

MeshCollider::~MeshCollider()
{
    // The body's shape refers to the tree; it goes first.
    OnDisable();
    // _soup is released as soon as this body ends, but the base's _body only later, so the shape
    // cannot wait for it.
    Body().Shape.reset();
}

size_t MeshCollider::TriangleCount() const
{
    return _soup ? _soup->Indices.size() / 3 : 0;
}

void MeshCollider::BuildShape(CollisionBody& body, Vec3 scale)
{
    // Without a tree there is no shape, and Settle goes on reporting that the live collider waits.
    if (!_soup || !_soup->Tree) {
        body.Shape.reset();
        return;
    }
    body.Shape = std::make_unique<btScaledBvhTriangleMeshShape>(_soup->Tree.get(), ToBullet(scale));
}

} // namespace qel
