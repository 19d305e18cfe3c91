#pragma once

#include "engine/particles/Curve.h"
#include "engine/render/Renderer.h"

#include <deque>

namespace qel {

/// A ribbon behind its moving object: points in world space, each kept for Lifetime seconds, drawn facing the
/// camera with a width and colour that run from the head (0) to the tail (1). Points are added in the late
/// effects step of each frame.
class TrailRenderer : public Renderer {
public:
    explicit TrailRenderer(SceneObject& object, std::shared_ptr<Material> material = nullptr);

    /// Seconds that a point stays.
    float Lifetime = 1;
    /// A point is added only this far from the last one, in units.
    float MinVertexDistance = 0.1f;
    /// In units; empty is 1.
    Curve Width;
    Gradient Colors;
    /// Whether it adds points; the old ones still age away.
    bool Emitting = true;

    struct Point {
        Vec3 Position;
        /// Game time of its making.
        float Born;
    };
    const std::deque<Point>& Points() const { return _points; }
    void Clear() { _points.clear(); }
    /// Adds the object's place when it has moved far enough and drops what has aged; `now` in seconds.
    void Advance(float now);

    bool Prepare(const Camera& camera, DrawSource& source) override;

protected:
    Bounds ComputeWorldBounds() const override;

private:
    std::deque<Point> _points;
    float _now = 0;
    std::shared_ptr<Mesh> _mesh;
    std::vector<Vec3> _vertices;
    std::vector<Vec2> _uvs;
    std::vector<Color32> _colors;
    std::vector<uint32_t> _triangles;
};

} // namespace qel
