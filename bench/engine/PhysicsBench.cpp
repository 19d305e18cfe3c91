#include "bench/Budget.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace qel::bench {
namespace {

/// Rolling ground of 200,000 triangles over 1,000 × 1,000 units, and the rays that find the height under
/// points spread over it, as loot and actors do.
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

    int found = 0;
    const double milliseconds = MeanMilliseconds(state, [&] {
        for (int i = 0; i < 10'000; ++i) {
            const Vec3 above((i % 100) * 9.7f + 3, 50, (i / 100) * 9.7f + 3);
            found += Physics::Raycast({above, Axis::Down}, {.MaxDistance = 100}).has_value();
        }
    });
    benchmark::DoNotOptimize(found);
    AtMost(state, "ms for 10,000 ground rays into 200,000 triangles", milliseconds, 20);
}
BENCHMARK(GroundRays)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
