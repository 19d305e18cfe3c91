#include "bench/Budget.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <btBulletCollisionCommon.h>

namespace qel::bench {
namespace {

constexpr int Rays = 10'000;

Vec3 Above(int i)
{
    return {(i % 100) * 9.7f + 3, 50, (i / 100) * 9.7f + 3};
}

/// The same triangles in a world of the collision library's own, asked the same rays with its nearest-hit
/// callback, as a program that uses the library bare would ask them.
class BareWorld {
public:
    BareWorld(std::vector<Vec3> points, std::vector<uint32_t> triangles)
        : _points(std::move(points)),
          _indices(triangles.begin(), triangles.end()),
          _arrays(static_cast<int>(_indices.size() / 3), _indices.data(), 3 * sizeof(int),
                  static_cast<int>(_points.size()), reinterpret_cast<btScalar*>(_points.data()), // NOLINT
                  sizeof(Vec3)),
          _shape(&_arrays, true)
    {
        _ground.setCollisionShape(&_shape);
        _world.addCollisionObject(&_ground);
        _world.updateAabbs();
    }

    [[gnu::noinline]] bool Hits(Vec3 origin)
    {
        const btVector3 from(origin.x, origin.y, origin.z);
        const btVector3 to(origin.x, origin.y - 100, origin.z);
        btCollisionWorld::ClosestRayResultCallback nearest(from, to);
        _world.rayTest(from, to, nearest);
        return nearest.hasHit();
    }

private:
    std::vector<Vec3> _points;
    std::vector<int> _indices;
    btTriangleIndexVertexArray _arrays;
    btBvhTriangleMeshShape _shape;
    btCollisionObject _ground;
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
};

/// Rolling ground of 200,000 triangles over 1,000 × 1,000 units, and the rays that find the height under
/// points spread over it, as loot and actors do; beside the collision library asked bare, in the same run.
void GroundRays(benchmark::State& state)
{
    Scene scene;
    constexpr int Cells = 316; // 316² × 2 ≈ 200,000 triangles
    constexpr float Step = 1000.f / Cells;
    std::vector<Vec3> points;
    for (int z = 0; z <= Cells; ++z) {
        for (int x = 0; x <= Cells; ++x)
            points.emplace_back(x * Step, 5 * std::sin(x * 0.1f) * std::cos(z * 0.13f), z * Step);
    }
    std::vector<uint32_t> triangles;
    for (uint32_t z = 0; z < Cells; ++z) {
        for (uint32_t x = 0; x < Cells; ++x) {
            const uint32_t a = z * (Cells + 1) + x;
            triangles.insert(triangles.end(), {a, a + Cells + 1, a + Cells + 2, a, a + Cells + 2, a + 1});
        }
    }
    SceneObject::Create("ground").Add<MeshCollider>(points, triangles);
    BareWorld bare(points, triangles);

    int found = 0, theirsFound = 0;
    const Paired paired = MeasurePaired(
        state,
        [&] {
            for (int i = 0; i < Rays; ++i)
                found += Physics::Raycast({Above(i), Axis::Down}, {.MaxDistance = 100}).has_value();
        },
        [&] {
            for (int i = 0; i < Rays; ++i)
                theirsFound += bare.Hits(Above(i));
        });
    if (found != theirsFound)
        state.SkipWithError("the two worlds found different hits");
    AtMost(state, "ms for 10,000 ground rays into 200,000 triangles", paired.Ours, 20);
    AtMost(state, "times bare Bullet's time on the same rays", paired.Ratio, 1.2);
}
BENCHMARK(GroundRays)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
