#include "bench/Budget.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/map/WldWriter.h"
#include "testbed/support/TempFolder.h"
#include "world/MapAssembler.h"

namespace qel {
namespace {

/// A strip of 5 x 25 squares: 156 points and 250 triangles.
testbed::WldMesh Strip()
{
    testbed::WldMesh strip{.Name = "strip", .Diffuse = {Color::White}, .Ranges = {{0, 0, 250}}};
    for (int z = 0; z <= 25; ++z)
        for (int x = 0; x <= 5; ++x) {
            strip.Positions.push_back({float(x), 0, float(z)});
            strip.Uvs.push_back({float(x), float(z)});
        }
    for (uint16_t z = 0; z < 25; ++z)
        for (uint16_t x = 0; x < 5; ++x) {
            const auto at = static_cast<uint16_t>(z * 6 + x);
            strip.Indices.insert(strip.Indices.end(),
                                 {at, uint16_t(at + 6), uint16_t(at + 7), at, uint16_t(at + 7), uint16_t(at + 1)});
        }
    return strip;
}

Bytes Map(int meshes)
{
    testbed::WldFile file{.Version = 0x205, .Name = "Bench"};
    const testbed::WldMesh strip = Strip();
    for (int i = 0; i < meshes; ++i)
        file.Frames.push_back({.Name = "f",
                               .Matrix = testbed::DxTranslation({float(i % 50) * 6, 0, float(i / 50) * 26}),
                               .Meshes = {strip}});
    file.Table = &testbed::PackKeys::Standard().GetTable("Wld1Else");
    return testbed::WriteWld(file);
}

/// A map of 2,000 meshes and 500,000 triangles, read and built with its colliders; half of it as well, to show
/// that the cost grows with the size and no faster.
void MapBuild(benchmark::State& state)
{
    KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "bench keys"));
    Engine engine({.Width = 64, .Height = 64});
    const testbed::TempFolder folder;
    folder.Write("Data/map/big.wld", Map(2000));
    folder.Write("Data/map/half.wld", Map(1000));
    AssetPaths::SetDataRoot(folder.Path());
    // Each build timed alone; the frame that frees the map it made runs outside the timing. (The whole map's
    // time used to take in the frames that freed both maps, which the half's did not: 0.2 of the ratio.)
    double halfMs = 0, ms = 0;
    for (auto round : state) {
        halfMs += bench::Milliseconds([&] { MapAssembler::Build("half.wld").Destroy(); });
        engine.Step();
        ms += bench::Milliseconds([&] { MapAssembler::Build("big.wld").Destroy(); });
        engine.Step();
    }
    halfMs /= static_cast<double>(state.iterations());
    ms /= static_cast<double>(state.iterations());
    AssetPaths::SetDataRoot({});
    bench::AtMost(state, "ms a map of 2,000 meshes and 500,000 triangles", ms, 2000);
    bench::AtMost(state, "ratio of the whole map's time to the half's", ms / halfMs, 2.3);
}
BENCHMARK(MapBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace qel
