#include "bench/Budget.h"
#include "data/AssetPaths.h"
#include "data/KeyFile.h"
#include "data/character/ChfLoader.h"
#include "data/mesh/XFileLoader.h"
#include "data/texture/DdsLoader.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/SkinWriter.h"
#include "testbed/support/TempFolder.h"

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <png.h>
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
    const bench::Paired paired = bench::MeasurePaired(
        state,
        [&] {
            for (const Bytes& file : files)
                benchmark::DoNotOptimize(XFileLoader::Parse(XFileLoader::MaybeDecompress(file)));
        },
        [&] {
            for (const Bytes& file : files) {
                const aiScene* scene =
                    aiImportFileFromMemory(reinterpret_cast<const char*>(file.data()),
                                           static_cast<unsigned>(file.size()), aiProcess_Triangulate, "x");
                benchmark::DoNotOptimize(scene);
                aiReleaseImport(scene);
            }
        });
    bench::AtMost(state, "ms to parse 2.7 MB of .x files", paired.Ours, 60);
    bench::AtMost(state, "times Assimp's time on the same files", paired.Ratio, 1);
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
    const bench::Paired paired = bench::MeasurePaired(
        state, [&] { benchmark::DoNotOptimize(DdsLoader::DecodeDxt5(file, 128, side, side)); },
        [&] { benchmark::DoNotOptimize(SquishOnOneThread(side, file.data() + 128)); });
    bench::AtMost(state, "ms to decode a 1024 x 1024 DXT5 texture", paired.Ours, 15);
    bench::AtLeast(state, "times as fast as libsquish on one thread", 1 / paired.Ratio, 2);
}
BENCHMARK(BM_DxtAgainstSquish)->Unit(benchmark::kMillisecond)->Iterations(60);

/// A 1024 x 1024 picture of soft bands in runs of 16 equal pixels, as interface art has them.
Image BandedPicture()
{
    constexpr int side = 1024;
    Image image(side, side);
    std::mt19937 random(9);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; x += 16) {
            const auto shade = static_cast<uint8_t>((x / 4 + y / 4 + random() % 8) & 0xFF);
            std::fill_n(&image.At(x, y), 16, Color32{shade, static_cast<uint8_t>(255 - shade), 96, 255});
        }
    return image;
}

void PutU16(Bytes& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    PutU16(bytes, at, value & 0xFFFF);
    PutU16(bytes, at + 2, value >> 16);
}

/// 32-bit TGA, bottom row first; runs of equal pixels packed when `rle`.
Bytes Tga(const Image& image, bool rle)
{
    Bytes file(18);
    file[2] = rle ? 10 : 2;
    PutU16(file, 12, static_cast<uint32_t>(image.Width));
    PutU16(file, 14, static_cast<uint32_t>(image.Height));
    file[16] = 32;
    file[17] = 8;
    const auto put = [&](Color32 c) { file.insert(file.end(), {c.B, c.G, c.R, c.A}); };
    for (size_t i = 0; i < image.Pixels.size();) {
        size_t run = 1;
        while (rle && run < 128 && i + run < image.Pixels.size() && image.Pixels[i + run] == image.Pixels[i])
            ++run;
        if (rle) {
            file.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            put(image.Pixels[i]);
            i += run;
        } else {
            put(image.Pixels[i++]);
        }
    }
    return file;
}

/// 24-bit BMP, bottom row first.
Bytes Bmp(const Image& image)
{
    const size_t rowSize = (static_cast<size_t>(image.Width) * 3 + 3) / 4 * 4;
    Bytes file(54 + rowSize * image.Height);
    file[0] = 'B', file[1] = 'M';
    PutU32(file, 2, static_cast<uint32_t>(file.size()));
    PutU32(file, 10, 54);
    PutU32(file, 14, 40);
    PutU32(file, 18, static_cast<uint32_t>(image.Width));
    PutU32(file, 22, static_cast<uint32_t>(image.Height));
    PutU16(file, 26, 1);
    PutU16(file, 28, 24);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const Color32 c = image.At(x, y);
            uint8_t* p = &file[54 + static_cast<size_t>(y) * rowSize + static_cast<size_t>(x) * 3];
            p[0] = c.B, p[1] = c.G, p[2] = c.R;
        }
    return file;
}

/// libpng's own reading of a PNG into RGBA pixels, with nothing of ours around it.
std::vector<uint8_t> BareLibpng(const Bytes& file)
{
    png_image png{.version = PNG_IMAGE_VERSION};
    std::vector<uint8_t> pixels;
    if (png_image_begin_read_from_memory(&png, file.data(), file.size())) {
        png.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(png));
        png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr);
    }
    png_image_free(&png);
    return pixels;
}

/// Our readers of the formats that the PC data's interface art comes in, against libpng reading the same
/// picture as a PNG: the one peer on this machine that reads a picture of the same size from a file in memory.
void BM_ImageReadersAgainstLibpng(benchmark::State& state)
{
    const Image picture = BandedPicture();
    const Bytes pngFile = ImageCodec::EncodePng(picture);
    const Bytes rawTga = Tga(picture, false);
    const Bytes rleTga = Tga(picture, true);
    const Bytes bmp = Bmp(picture);
    if (DdsLoader::DecodeTga(rleTga)->Pixels != picture.Pixels ||
        DdsLoader::DecodeBmp(bmp)->Pixels.size() != picture.Pixels.size())
        state.SkipWithError("the pictures did not read back");
    // In each round libpng and the three readers, each timed by the thread's CPU; the medians of the rounds.
    std::vector<double> theirs, raw, packed, bitmap;
    for (auto round : state) {
        const double png = bench::ThreadMillisecondsOf([&] { benchmark::DoNotOptimize(BareLibpng(pngFile)); });
        theirs.push_back(png);
        raw.push_back(bench::ThreadMillisecondsOf([&] { benchmark::DoNotOptimize(DdsLoader::DecodeTga(rawTga)); }) /
                      png);
        packed.push_back(bench::ThreadMillisecondsOf([&] { benchmark::DoNotOptimize(DdsLoader::DecodeTga(rleTga)); }) /
                         png);
        bitmap.push_back(bench::ThreadMillisecondsOf([&] { benchmark::DoNotOptimize(DdsLoader::DecodeBmp(bmp)); }) /
                         png);
    }
    bench::Measured(state, "ms libpng takes for the 1024 x 1024 picture as a PNG", bench::Median(theirs));
    bench::AtMost(state, "times libpng's time: the picture as a 32-bit TGA", bench::Median(raw), 1);
    bench::AtMost(state, "times libpng's time: the same, run-length packed", bench::Median(packed), 1);
    bench::AtMost(state, "times libpng's time: the picture as a 24-bit BMP", bench::Median(bitmap), 1);
}
BENCHMARK(BM_ImageReadersAgainstLibpng)->Unit(benchmark::kMillisecond)->Iterations(20);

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
