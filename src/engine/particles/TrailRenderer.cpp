/*
 * Records where an object has been and draws those places as a ribbon. Advance drops old points at
 * the front of the list and adds new ones at the back, so the list stays in order of age. Prepare
 * walks it backwards from the object's present place, writes a pair of vertices for each stop and
 * joins neighbouring pairs with two triangles.
 */
#include "engine/particles/TrailRenderer.h"

#include "base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace qel {

TrailRenderer::TrailRenderer(SceneObject& object, std::shared_ptr<Material> material)
    : Renderer(object), _mesh(Mesh::Create("trail"))
{
    _mesh->MarkDynamic();
    _mesh->SetIndexFormat(IndexFormat::U32);
    SetMaterial(std::move(material));
    EachFrame(Phase::LateEffects, [this] { Advance(Time::Game()); });
}

void TrailRenderer::Advance(float now)
{
    _now = now;
    // Only the front is tested, which relies on `now` not going back between calls.
    while (!_points.empty() && now - _points.front().Born > Lifetime)
        _points.pop_front();
    const Vec3 here = Object().Position();
    // A NaN place would block the trail: the distance to it is NaN too, so the test below would
    // add nothing more until that point aged away.
    if (!Emitting || !IsFinite(here))
        return;
    if (_points.empty() || glm::distance(_points.back().Position, here) >= MinVertexDistance)
        _points.push_back({here, now});
}

Bounds TrailRenderer::ComputeWorldBounds() const
{
    Bounds bounds;
    for (const Point& point : _points)
        bounds.Add(point.Position);
    if (!bounds.IsEmpty()) {
        const float reach = Width.IsEmpty() ? 1 : std::max(Width.Evaluate(0), Width.Evaluate(1));
        bounds.Min -= Vec3(reach);
        bounds.Max += Vec3(reach);
    }
    return bounds;
}

bool TrailRenderer::Prepare(const Camera& camera, DrawSource& source)
{
    // The object's current place is the head, whether or not it became a point.
    const size_t count = _points.size() + 1;
    if (_points.empty())
        return false;
    const Vec3 eye = camera.Object().Position();
    const auto at = [&](size_t i) { return i < _points.size() ? _points[_points.size() - 1 - i].Position : Vec3(0); };
    const Vec3 head = Object().Position();
    _vertices.clear();
    _uvs.clear();
    _colors.clear();
    _triangles.clear();
    for (size_t i = 0; i < count; ++i) {
        const Vec3 p = i == 0 ? head : at(i - 1);
        // Each stop looks to both neighbours, so the two segments that meet there share one edge;
        // the head and the tail stand in for the neighbour they lack.
        const Vec3 previous = i == 0 ? head : (i == 1 ? head : at(i - 2));
        const Vec3 next = i + 1 < count ? at(i) : p;
        const Vec3 tangent = Normalized(previous - next);
        const Vec3 side = Normalized(glm::cross(tangent, eye - p));
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        const float half = (Width.IsEmpty() ? 1 : Width.Evaluate(t)) / 2;
        _vertices.insert(_vertices.end(), {p - side * half, p + side * half});
        _uvs.insert(_uvs.end(), {{t, 0}, {t, 1}});
        _colors.insert(_colors.end(), 2, Colors.Evaluate(t).ToBytes());
        if (i > 0) {
            // The first vertex of the previous pair: for i = 1 it is 0, which gives the triangles
            // 0, 1, 3 and 0, 3, 2.
            const auto a = static_cast<uint32_t>(2 * i - 2);
            _triangles.insert(_triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    _mesh->SetTriangles({});
    _mesh->SetVertices(_vertices);
    _mesh->SetUvs(_uvs);
    _mesh->SetColors(_colors);
    _mesh->SetTriangles(_triangles);
    source.DrawnMesh = _mesh.get();
    source.Model = Mat4(1);
    return true;
}

} // namespace qel
