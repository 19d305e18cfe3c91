#include "bench/Budget.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace qel::bench {
namespace {

/// A field of small squares in front of the main camera, each with one of `materials` materials, made in an
/// order that mixes the materials up.
void Populate(int renderers, int materials)
{
    auto mesh = Mesh::Create("square");
    const Vec3 points[] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(points);
    mesh->SetTriangles(triangles);
    std::vector<std::shared_ptr<Material>> palette;
    for (int m = 0; m < materials; ++m) {
        auto material = Material::Create(Shader::Find(m % 2 ? "QEL/Effect" : "QEL/CharacterUnlit"));
        material->SetMainColor(Color{m / static_cast<float>(materials), 0.5f, 0.5f, 1});
        material->SetRenderQueue(2000);
        palette.push_back(material);
    }
    for (int i = 0; i < renderers; ++i) {
        SceneObject& object = SceneObject::Create("square");
        object.SetLocalPosition({(i % 100) * 0.1f - 5, (i / 100 % 100) * 0.1f - 5, 20});
        object.SetLocalScale(Vec3(0.05f));
        object.Add<MeshRenderer>(mesh, std::vector{palette[static_cast<size_t>(i * 7919 % materials)]});
    }
}

/// Opaque drawing goes by shader and material, so state changes follow the materials, not the renderers; a
/// frame that changes nothing allocates nothing.
void SteadyFrame(benchmark::State& state)
{
    Engine engine({.Width = 64, .Height = 64});
    constexpr int Materials = 8;
    Populate(1000, Materials);
    RenderSystem& renderer = engine.GetRenderer();
    const Vec2 size = engine.GetWindow().Size();
    renderer.RenderFrame(size);
    renderer.RenderFrame(size);
    const uint64_t before = AllocationCount();
    const double milliseconds = MeanMilliseconds(state, [&] { renderer.RenderFrame(size); });
    const double allocations =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    AtMost(state, "allocations in a steady frame of 1,000 renderers", allocations, 0);
    // Made in mixed order, they are drawn material by material: each sends its values once, and only the
    // two shaders' programs change.
    AtMost(state, "material changes a frame, 1,000 renderers of 8 materials", renderer.LastFrame().MaterialChanges,
           Materials);
    AtMost(state, "program, texture and mesh changes a frame", renderer.LastFrame().StateChanges, 3 * Materials);
    AtMost(state, "ms a frame for 1,000 renderers", milliseconds, 8);
}
BENCHMARK(SteadyFrame)->Unit(benchmark::kMillisecond);

/// The drawing engine's own cost for one renderer stays flat from 500 to 8,000 renderers.
void GrowingScene(benchmark::State& state)
{
    Engine engine({.Width = 16, .Height = 16});
    RenderSystem& renderer = engine.GetRenderer();
    const Vec2 size = engine.GetWindow().Size();
    std::vector<double> perRenderer;
    int made = 0;
    for (const int count : {500, 1000, 2000, 4000, 8000}) {
        Populate(count - made, 8);
        made = count;
        renderer.RenderFrame(size);
        double best = Infinity;
        for (int round = 0; round < 10; ++round)
            best = std::min(best, Milliseconds([&] { renderer.RenderFrame(size); }));
        perRenderer.push_back(best / count);
    }
    for (auto round : state)
        benchmark::DoNotOptimize(made);
    AtMost(state, "µs a renderer at 500", perRenderer.front() * 1000, 5);
    AtMost(state, "µs a renderer at 8,000 over that at 500", perRenderer.back() / perRenderer.front(), 1.5);
}
BENCHMARK(GrowingScene)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel::bench
