#include "bench/Budget.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "data/character/ChfLoader.h"
#include "data/mesh/XFileLoader.h"
#include "data/texture/DdsLoader.h"
#include "platform/Files.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/SkinWriter.h"
#include "testbed/support/TempFolder.h"

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <random>
#include <squish.h>

namespace qel {
namespace {

void InstallKeys()
{
    static const bool installed = [] {
        KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().ToJson(), "bench keys"));
        return true;
    }();
    (void)installed;
}

/// The larger of the packaged .x test models, text and binary, read by us and by Assimp from the same bytes.
void BM_XFilesAgainstAssimp(benchmark::State& state)
{
    std::vector<Bytes> files;
    for (const char* name : {"BCN_Epileptic.X", "Testwuson.X", "anim_test.x", "fromtruespace_bin32.x"})
        files.push_back(Files::Read(Path("/usr/share/assimp/models/X") / name));
    double theirs = 0;
    const double ours = bench::MeanMilliseconds(state, [&] {
        for (const Bytes& file : files)
            benchmark::DoNotOptimize(XFileLoader::Parse(XFileLoader::MaybeDecompress(file)));
        theirs += bench::Milliseconds([&] {
            for (const Bytes& file : files) {
                const aiScene* scene =
                    aiImportFileFromMemory(reinterpret_cast<const char*>(file.data()),
                                           static_cast<unsigned>(file.size()), aiProcess_Triangulate, "x");
                benchmark::DoNotOptimize(scene);
                aiReleaseImport(scene);
            }
        });
    });
    theirs /= static_cast<double>(state.iterations());
    const double oursOnly = ours - theirs;
    bench::AtMost(state, "ms to parse 2.7 MB of .x files", oursOnly, 60);
    bench::AtMost(state, "times Assimp's time on the same files", oursOnly / theirs, 1);
}
BENCHMARK(BM_XFilesAgainstAssimp)->Unit(benchmark::kMillisecond)->Iterations(10);

/// libsquish's image decoder spreads its blocks over threads; this is the same work on one thread, as ours does it.
std::vector<uint8_t> SquishOnOneThread(int side, const uint8_t* blocks)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    uint8_t block[64];
    for (int y = 0; y < side; y += 4)
        for (int x = 0; x < side; x += 4, blocks += 16) {
            squish::Decompress(block, blocks, squish::kDxt5);
            for (int row = 0; row < 4; ++row)
                std::memcpy(&rgba[(static_cast<size_t>(y + row) * side + x) * 4], block + 16 * row, 16);
        }
    return rgba;
}

/// Random DXT5 blocks of a 1024 x 1024 texture, decoded by us and by libsquish, each into a new picture.
void BM_DxtAgainstSquish(benchmark::State& state)
{
    constexpr int side = 1024;
    std::mt19937 random(5);
    Bytes file(128 + side * side);
    std::ranges::generate(file, [&] { return static_cast<uint8_t>(random()); });
    double theirs = 0;
    const double ours = bench::MeanMilliseconds(state, [&] {
        benchmark::DoNotOptimize(DdsLoader::DecodeDxt5(file, 128, side, side));
        theirs += bench::Milliseconds([&] { benchmark::DoNotOptimize(SquishOnOneThread(side, file.data() + 128)); });
    });
    theirs /= static_cast<double>(state.iterations());
    const double oursOnly = ours - theirs;
    bench::AtMost(state, "ms to decode a 1024 x 1024 DXT5 texture", oursOnly, 15);
    bench::AtLeast(state, "times as fast as libsquish on one thread", theirs / oursOnly, 2);
}
BENCHMARK(BM_DxtAgainstSquish)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A character file that only the third build's table decodes, against one that the first decodes.
void BM_ChfThirdVariant(benchmark::State& state)
{
    InstallKeys();
    const testbed::TempFolder folder;
    testbed::SkinSpec spec{514, "skeleton.x"};
    spec.Pieces.assign(18, std::string("piece_with_a_long_name.cps"));
    spec.Animations.assign(400, "animation_name_01.bin");
    const auto& keys = testbed::PackKeys::Standard();
    const Path first = folder.Write("first.chf", testbed::SkinWriter::Chf(spec, &keys.GetTable("SkinCharElse")));
    const Path third = folder.Write("third.chf", testbed::SkinWriter::Chf(spec, &keys.GetTable("SkinCharBuildChy")));
    double firstMs = 0;
    const double both = bench::MeanMilliseconds(state, [&] {
        firstMs += bench::Milliseconds([&] { benchmark::DoNotOptimize(ChfLoader::LoadRaw(first)); });
        benchmark::DoNotOptimize(ChfLoader::LoadRaw(third));
    });
    firstMs /= static_cast<double>(state.iterations());
    bench::AtMost(state, "ms a character file, first table", firstMs, 2);
    bench::AtMost(state, "ms the same file, third table (read from disk once)", both - firstMs, 4);
}
BENCHMARK(BM_ChfThirdVariant)->Unit(benchmark::kMillisecond)->Iterations(50);

/// A lookup asked again, found or not, is answered from what was kept.
void BM_RepeatedLookup(benchmark::State& state)
{
    const testbed::TempFolder folder;
    for (int i = 0; i < 500; ++i)
        folder.Write(fmt::format("root/Data/skinobject/Piece{:03}.CPS", i), "p");
    AssetPaths::SetDataRoot(folder / "root");
    AssetPaths::FindCps("piece123.cps");
    AssetPaths::FindCps("missing.cps");
    const double ms = bench::MeanMilliseconds(state, [&] {
        benchmark::DoNotOptimize(AssetPaths::FindCps("piece123.cps"));
        benchmark::DoNotOptimize(AssetPaths::FindCps("missing.cps"));
    });
    AssetPaths::SetDataRoot({});
    bench::AtMost(state, "microseconds a repeated hit and miss", ms * 1000, 5);
}
BENCHMARK(BM_RepeatedLookup)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace
} // namespace qel
