/*
 * Builds three shapes in one way: a grid of quads is bent by a function of (u, v), its triangles
 * are turned outwards, and the result becomes a Mesh with normals. MeshOf makes the shapes once
 * and shares them, so a change to one shows wherever it is used. Create puts such a mesh on a new
 * object with one shared white material and a collider of matching size.
 */
#include "engine/render/Primitives.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace qel::Primitives {
namespace {

struct Builder {
    std::vector<Vec3> Points;
    std::vector<Vec2> Uvs;
    std::vector<uint32_t> Triangles;

    /// A grid of rows × columns quads, from point(u, v) with u and v from 0 to 1.
    template <class Point>
    void Grid(int columns, int rows, Point point)
    {
        // Points already there stay valid: a second grid numbers its own from here on.
        const auto first = static_cast<uint32_t>(Points.size());
        for (int r = 0; r <= rows; ++r) {
            for (int c = 0; c <= columns; ++c) {
                const Vec2 uv(static_cast<float>(c) / columns, static_cast<float>(r) / rows);
                Points.push_back(point(uv.x, uv.y));
                Uvs.push_back(uv);
            }
        }
        const auto stride = static_cast<uint32_t>(columns + 1);
        for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r) {
            for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
                // With 10 columns the stride is 11, so the first quad gives 0, 11, 12 and 0, 12,
                // 1.
                const uint32_t a = first + r * stride + c;
                Triangles.insert(Triangles.end(), {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
            }
        }
    }

    /// Turns every triangle so that it is clockwise seen from outside, away from `inside`.
    void FaceAwayFrom(const std::function<Vec3(Vec3)>& inside)
    {
        for (size_t i = 0; i + 2 < Triangles.size(); i += 3) {
            const Vec3 a = Points[Triangles[i]], b = Points[Triangles[i + 1]], c = Points[Triangles[i + 2]];
            const Vec3 centre = (a + b + c) / 3.f;
            // The cross product must point away from the inside; swapping two corners reverses it.
            // A triangle without area gives 0 and stays as it is.
            if (glm::dot(glm::cross(b - a, c - a), centre - inside(centre)) < 0)
                std::swap(Triangles[i + 1], Triangles[i + 2]);
        }
    }

    std::shared_ptr<Mesh> Finish(std::string name)
    {
        auto mesh = Mesh::Create(std::move(name));
        // Points go first, since the setters check the other arrays against them; normals need the
        // triangles.
        mesh->SetVertices(Points);
        mesh->SetUvs(Uvs);
        mesh->SetTriangles(Triangles);
        mesh->RecalculateNormals();
        return mesh;
    }
};

Vec3 OnSphere(float u, float v, float radius)
{
    const float longitude = u * 2 * Pi;
    const float latitude = (v - 0.5f) * Pi;
    return radius *
           Vec3(std::cos(latitude) * std::sin(longitude), std::sin(latitude), std::cos(latitude) * std::cos(longitude));
}

std::shared_ptr<Mesh> MakeSphere()
{
    Builder shape;
    shape.Grid(24, 16, [](float u, float v) { return OnSphere(u, v, 0.5f); });
    shape.FaceAwayFrom([](Vec3) { return Vec3(0); });
    return shape.Finish("Sphere");
}

std::shared_ptr<Mesh> MakePlane()
{
    Builder shape;
    shape.Grid(10, 10, [](float u, float v) { return Vec3((u - 0.5f) * 10, 0, (v - 0.5f) * 10); });
    // One unit below each centre counts as inside, so every face looks up.
    shape.FaceAwayFrom([](Vec3 p) { return p - Axis::Up; });
    return shape.Finish("Plane");
}

std::shared_ptr<Mesh> MakeCapsule()
{
    Builder shape;
    // Two half spheres pulled 0.5 apart; the row of quads that crosses the equator stretches into the side.
    shape.Grid(24, 16, [](float u, float v) {
        // Rows 0 to 7 move down and 8 to 16 up, so the poles land at y = -1 and 1, the height of 2
        // that the collider gets.
        const Vec3 p = OnSphere(u, v, 0.5f);
        return p + Vec3(0, v >= 0.5f ? 0.5f : -0.5f, 0);
    });
    // The nearest point on the axis between the two half-sphere centres.
    shape.FaceAwayFrom([](Vec3 p) { return Vec3(0, Clamp(p.y, -0.5f, 0.5f), 0); });
    return shape.Finish("Capsule");
}

} // namespace

const std::shared_ptr<Mesh>& MeshOf(PrimitiveKind kind)
{
    // The first call builds all three, whichever kind it asks for.
    static const std::shared_ptr<Mesh> sphere = MakeSphere();
    static const std::shared_ptr<Mesh> plane = MakePlane();
    static const std::shared_ptr<Mesh> capsule = MakeCapsule();
    switch (kind) {
    case PrimitiveKind::Plane:
        return plane;
    case PrimitiveKind::Capsule:
        return capsule;
    case PrimitiveKind::Sphere:
        break;
    }
    return sphere;
}

SceneObject& Create(PrimitiveKind kind, std::string name, SceneObject* parent)
{
    SceneObject& object = SceneObject::Create(std::move(name), parent);
    static const std::shared_ptr<Material> white = Material::Create(Shader::Find("QEL/CharacterUnlit"), "primitive");
    object.Add<MeshRenderer>(MeshOf(kind), std::vector{white});
    switch (kind) {
    case PrimitiveKind::Sphere:
        object.Add<SphereCollider>(0.5f);
        break;
    case PrimitiveKind::Plane:
        object.Add<MeshCollider>(MeshOf(kind));
        break;
    case PrimitiveKind::Capsule:
        object.Add<CapsuleCollider>(0.5f, 2.f);
        break;
    }
    return object;
}

} // namespace qel::Primitives
