/*
 * Times the map and animation loaders on files that the testbed's writers put in a temporary
 * folder, and sets the mean times against budgets. Each benchmark installs the keys and writes its
 * input before the timed loop starts. The times are wall time, so other work on the machine adds
 * to them.
 */
#include "bench/Budget.h"
#include "data/KeyFile.h"
#include "data/anim/AnimationLoader.h"
#include "data/map/WldLoader.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/anim/AnimWriter.h"
#include "testbed/pack/map/WldWriter.h"
#include "testbed/support/TempFolder.h"

namespace qel {
namespace {

void InstallKeys()
{
    // The initialiser runs on the first call only, so each benchmark can call this at its start.
    static const bool installed = [] {
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "bench keys"));
        return true;
    }();
    (void)installed;
}

/// A map of 200 frames of a 400-vertex grid each, enciphered by the given table.
Bytes Map(const char* table)
{
    testbed::WldMesh grid;
    for (int z = 0; z < 20; ++z)
        for (int x = 0; x < 20; ++x)
            grid.Positions.push_back({float(x), 0, float(z)});
    for (uint16_t z = 0; z < 19; ++z)
        for (uint16_t x = 0; x < 19; ++x) {
            // The cell at x = 3, z = 2 starts at vertex 43 and gives the triangles 43, 44, 63 and
            // 44, 64, 63. Stopping at 19 keeps the highest index at 378 + 21 = 399, the last
            // vertex.
            const auto at = static_cast<uint16_t>(z * 20 + x);
            grid.Indices.insert(grid.Indices.end(), {at, uint16_t(at + 1), uint16_t(at + 20), uint16_t(at + 1),
                                                     uint16_t(at + 21), uint16_t(at + 20)});
        }
    testbed::WldFile file{.Version = 0x205, .Name = "Bench"};
    for (int i = 0; i < 200; ++i)
        file.Frames.push_back({.Name = "f", .Matrix = testbed::DxTranslation({float(i), 0, 0}), .Meshes = {grid}});
    file.Table = &testbed::PackKeys::Standard().GetTable(table);
    return testbed::WriteWld(file);
}

/// The first table that a version-0x205 map tries is its own; the last is the third build's. The file is read
/// from disk once either way, so the eighth attempt costs parsing only.
void BM_MapFirstAndLastCandidate(benchmark::State& state)
{
    InstallKeys();
    const testbed::TempFolder folder;
    const Path first = folder.Write("first.wld", Map("WLD1_VER_4"));
    const Path last = folder.Write("last.wld", Map("Wld1BuildChy"));
    double firstMs = 0;
    // This mean covers both loads of a round, while firstMs sums the first load alone. Once
    // firstMs is divided by the rounds, the difference is the last map's own time: means of 100
    // and 40 ms would leave 60.
    const double lastMs = bench::MeanMilliseconds(state, [&] {
        firstMs += bench::Milliseconds([&] { benchmark::DoNotOptimize(WldLoader::Load(first)); });
        benchmark::DoNotOptimize(WldLoader::Load(last));
    });
    firstMs /= static_cast<double>(state.iterations());
    bench::AtMost(state, "ms a map of 80,000 vertices, first table", firstMs, 60);
    bench::AtMost(state, "ms the same map, eighth table", lastMs - firstMs, 120);
}
BENCHMARK(BM_MapFirstAndLastCandidate)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_AnimationClip(benchmark::State& state)
{
    InstallKeys();
    const testbed::TempFolder folder;
    std::vector<testbed::AnimTrack> tracks(60, {.Compressed = std::vector<testbed::PackedKey>(200)});
    // The 60 tracks are passed twice, which makes the 120 that the budget's name gives.
    const Path path =
        folder.Write("walk.bin", testbed::WriteAnimBin(0x201, {tracks, tracks},
                                                       &testbed::PackKeys::Standard().GetTable("AniBinElse")));
    const double ms = bench::MeanMilliseconds(state, [&] { benchmark::DoNotOptimize(AnimationLoader::Load(path)); });
    bench::AtMost(state, "ms a clip of 120 tracks of 200 keys", ms, 10);
}
BENCHMARK(BM_AnimationClip)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace qel
