#include "data/texture/DdsLoader.h"
#include "base/ByteWriter.h"
#include "data/DataFile.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::HasSubstr;

/// A DDS header laid out by the offsets: magic, height at 12, width at 16, flags at 80, code at 84, bits at 88.
ByteWriter DdsHeader(int width, int height, uint32_t flags, std::string_view code, uint32_t bits)
{
    ByteWriter header;
    header.Raw("DDS ").U32(124).U32(0).I32(height).I32(width).At(80).U32(flags);
    header.Raw(code.empty() ? std::string_view("\0\0\0\0", 4) : code).U32(bits).At(128);
    return header;
}

Color32 Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    return {r, g, b, a};
}

class DdsLoaderTest : public testing::Test {
protected:
    std::optional<TextureImage> Load(std::string_view name, ByteSpan bytes) const
    {
        return DdsLoader::Load(_folder.Write(name, bytes));
    }

    testbed::TempFolder _folder;
    testbed::LogCapture _log;
};

TEST_F(DdsLoaderTest, Dxt1BlocksCoverTheImageAndTheFirstRowIsTheTop)
{
    // 5 x 3 needs two blocks. Block 0: pure red c0, pure blue c1, four-colour mode; block 1: c0 = c1, so index 3
    // is transparent black.
    ByteWriter file = DdsHeader(5, 3, 0x4, "DXT1", 0);
    file.U16(0xF800).U16(0x001F).U32(0b11'10'01'00); // Row 0: c0, c1, 2/3 red, 1/3 red.
    file.U16(0x07E0).U16(0x07E0).U32(0b11);          // Row 0, x 4: index 3.
    const auto texture = Load("five.dds", file.Data());
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->Mipmaps);
    EXPECT_EQ(texture->Name, "five");
    const Image& image = texture->Pixels;
    ASSERT_EQ(image.Pixels.size(), 15u);
    EXPECT_EQ(image.At(0, 2), Rgba(255, 0, 0));
    EXPECT_EQ(image.At(1, 2), Rgba(0, 0, 255));
    EXPECT_EQ(image.At(2, 2), Rgba(170, 0, 85));
    EXPECT_EQ(image.At(3, 2), Rgba(85, 0, 170));
    EXPECT_EQ(image.At(4, 2), Rgba(0, 0, 0, 0));
    EXPECT_EQ(image.At(4, 1), Rgba(0, 255, 0));
}

TEST_F(DdsLoaderTest, AlphaOfDxt3AndDxt5)
{
    ByteWriter dxt3 = DdsHeader(4, 4, 0x4, "DXT2", 0);
    dxt3.U64(0xF0).U16(0xFFFF).U16(0).U32(0);
    const Image three = Load("three.dds", dxt3.Data())->Pixels;
    EXPECT_EQ(three.At(0, 3), Rgba(255, 255, 255, 0));
    EXPECT_EQ(three.At(1, 3), Rgba(255, 255, 255, 255));

    // a0 = a1 gives the six-level palette: index 6 is 0 and index 7 is 255.
    ByteWriter dxt5 = DdsHeader(4, 4, 0x4, "DXT4", 0);
    dxt5.U8(80).U8(80).U8(0b00'111'110).U8(0).Zeros(4).U16(0).U16(0).U32(0);
    const Image five = Load("five.dds", dxt5.Data())->Pixels;
    EXPECT_EQ(five.At(0, 3).A, 0);
    EXPECT_EQ(five.At(1, 3).A, 255);
    EXPECT_EQ(five.At(2, 3).A, 80);
    EXPECT_THAT(DdsLoader::AlphaPalette(255, 0), testing::ElementsAre(255, 0, 218, 182, 145, 109, 72, 36));
}

TEST_F(DdsLoaderTest, UncompressedLayouts)
{
    ByteWriter dx10 = DdsHeader(1, 2, 0x4, "DX10", 32);
    dx10.At(148).Raw("\x01\x02\x03\x04\x05\x06\x07\x08");
    const Image wide = Load("dx10.dds", dx10.Data())->Pixels;
    EXPECT_EQ(wide.At(0, 1), Rgba(3, 2, 1, 4));
    EXPECT_EQ(wide.At(0, 0), Rgba(7, 6, 5, 8));

    ByteWriter rgb = DdsHeader(1, 1, 0x40, "", 24);
    rgb.Raw("\x10\x20\x30");
    EXPECT_EQ(Load("rgb.dds", rgb.Data())->Pixels.At(0, 0), Rgba(0x30, 0x20, 0x10));

    ByteWriter short16 = DdsHeader(1, 1, 0x40, "", 16);
    short16.U16(0xFFE0);
    EXPECT_EQ(Load("565.dds", short16.Data())->Pixels.At(0, 0), Rgba(255, 255, 0));
}

TEST_F(DdsLoaderTest, WhatCannotBeDecodedGivesNoneAndAWarning)
{
    EXPECT_FALSE(DdsLoader::Load({}));
    EXPECT_FALSE(DdsLoader::Load(_folder / "missing.dds"));
    EXPECT_TRUE(_log.Lines().empty());

    ByteWriter noRgb = DdsHeader(1, 1, 0x0, "", 16);
    EXPECT_FALSE(Load("plain16.dds", noRgb.Data()));
    EXPECT_TRUE(_log.Has("[DDS] unsupported format 0x0 bits=16 pfFlags=0x0 "));

    Bytes tooShort = DdsHeader(1, 1, 0x4, "DXT1", 0).Take();
    tooShort.resize(127);
    EXPECT_FALSE(Load("short.dds", tooShort));
    EXPECT_TRUE(_log.Has("[DDS] unsupported non-DDS image: "));

    // Sizes are checked before anything is allocated, and so is the length of the data.
    for (const auto& [width, height] : {std::pair{0, 4}, {-4, 4}, {70000, 70000}, {8, 8}}) {
        ByteWriter file = DdsHeader(width, height, 0x4, "DXT5", 0);
        file.Zeros(16);
        EXPECT_FALSE(Load("bad.dds", file.Data()));
    }
    EXPECT_EQ(_log.Count("[DDS] decode failed "), 4);
    EXPECT_TRUE(_log.Has("impossible size 70000x70000"));

    // A file larger than any texture is refused before it is read (this one is sparse).
    const Path huge = _folder.Write("huge.dds", DdsHeader(4, 4, 0x4, "DXT1", 0).Data());
    std::filesystem::resize_file(huge, DataFile::MaxSize + 1);
    EXPECT_FALSE(DdsLoader::Load(huge));
    EXPECT_EQ(_log.Count("[DDS] decode failed "), 5);
    EXPECT_TRUE(_log.Has("more than"));
}

ByteWriter TgaHeader(int type, int width, int height, int depth, int descriptor)
{
    ByteWriter header;
    header.U8(0).U8(0).U8(static_cast<uint8_t>(type)).At(12).U16(static_cast<uint16_t>(width));
    header.U16(static_cast<uint16_t>(height)).U8(static_cast<uint8_t>(depth)).U8(static_cast<uint8_t>(descriptor));
    return header;
}

TEST_F(DdsLoaderTest, TgaOriginsAndRuns)
{
    // Two rows: blue-green-red pixels, then a grey level; the run-length form repeats the last pixel past the end.
    ByteWriter bottom = TgaHeader(2, 2, 2, 24, 0);
    bottom.Raw("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C");
    ByteWriter top = TgaHeader(2, 2, 2, 24, 0x20);
    top.Raw("\x07\x08\x09\x0A\x0B\x0C\x01\x02\x03\x04\x05\x06");
    ByteWriter runs = TgaHeader(10, 2, 2, 24, 0);
    runs.U8(0x00).Raw("\x01\x02\x03").U8(0x85).Raw("\x04\x05\x06");

    const auto a = Load("bottom.tga", bottom.Data());
    const auto b = Load("top.tga", top.Data());
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Mipmaps);
    EXPECT_EQ(a->Pixels, b->Pixels);
    EXPECT_EQ(a->Pixels.At(0, 0), Rgba(3, 2, 1));
    EXPECT_EQ(a->Pixels.At(1, 1), Rgba(12, 11, 10));
    EXPECT_THAT(Load("runs.tga", runs.Data())->Pixels.Pixels,
                testing::ElementsAre(Rgba(3, 2, 1), Rgba(6, 5, 4), Rgba(6, 5, 4), Rgba(6, 5, 4)));

    // Data that ends between pixels leaves the rest transparent; a pixel cut in half fails the picture.
    ByteWriter ends = TgaHeader(3, 2, 1, 8, 0);
    ends.U8(9);
    EXPECT_THAT(Load("ends.tga", ends.Data())->Pixels.Pixels, testing::ElementsAre(Rgba(9, 9, 9), Rgba(0, 0, 0, 0)));
    ByteWriter cut = TgaHeader(2, 2, 1, 32, 0);
    cut.Raw("\x01\x02\x03\x04\x05\x06");
    EXPECT_FALSE(Load("cut.tga", cut.Data()));
    // 18 bytes that ask for four billion pixels, and a few bytes that ask for sixteen million.
    EXPECT_FALSE(Load("huge.tga", TgaHeader(2, 65535, 65535, 32, 0).Data()));
    EXPECT_FALSE(Load("large.tga", TgaHeader(10, 4096, 4096, 32, 0).U8(0xFF).U32(0).Data()));
    EXPECT_EQ(DdsLoader::SniffNonDds(TgaHeader(1, 2, 2, 8, 0).Data()), "unknown");
    EXPECT_EQ(_log.Count("[DDS] unsupported non-DDS image: "), 3);
}

ByteWriter BmpFile(int width, int height, int bits, std::initializer_list<uint8_t> pixels, int offset = 54)
{
    ByteWriter file;
    file.Raw("BM").At(10).I32(offset).I32(40).I32(width).I32(height).U16(1).U16(static_cast<uint16_t>(bits));
    file.I32(0).At(static_cast<size_t>(offset));
    for (const uint8_t byte : pixels)
        file.U8(byte);
    return file;
}

TEST_F(DdsLoaderTest, BmpRowsAndPalettes)
{
    // 1 x 2 at 24 bits: each row padded to 4 bytes.
    const auto up = Load("up.bmp", BmpFile(1, 2, 24, {1, 2, 3, 0, 4, 5, 6, 0}).Data());
    const auto down = Load("down.bmp", BmpFile(1, -2, 24, {4, 5, 6, 0, 1, 2, 3, 0}).Data());
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->Pixels, down->Pixels);
    EXPECT_EQ(up->Pixels.At(0, 0), Rgba(3, 2, 1));

    // Two palette entries in use, at 14 + 40: an index past them is transparent black, whatever bytes follow.
    ByteWriter palette = BmpFile(3, 1, 8, {}, 62);
    palette.At(46).I32(2).At(54).Raw(Bytes{0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0}).U8(1).U8(0).U8(2).U8(9);
    EXPECT_THAT(Load("palette.bmp", palette.Data())->Pixels.Pixels,
                testing::ElementsAre(Rgba(0x60, 0x50, 0x40), Rgba(0x30, 0x20, 0x10), Color32{}));

    EXPECT_FALSE(Load("short.bmp", BmpFile(2, 2, 24, {1, 2, 3}).Data()));
    EXPECT_FALSE(Load("huge.bmp", BmpFile(100000, 1, 24, {}).Data()));
    EXPECT_FALSE(Load("packed.bmp", BmpFile(1, 1, 24, {1, 2, 3, 0}).At(30).I32(1).Data()));
    EXPECT_EQ(_log.Count("[DDS] unsupported non-DDS image: "), 3);
}

TEST_F(DdsLoaderTest, DescribesFormats)
{
    const auto describe = [&](std::string_view name, ByteSpan bytes) {
        const auto [text, supported] = DdsLoader::DescribeFormat(_folder.Write(name, bytes));
        return fmt::format("{} {}", text, supported);
    };
    EXPECT_EQ(describe("a.dds", DdsHeader(4, 4, 0x4, "DXT5", 0).Data()), "FourCC:DXT5 true");
    EXPECT_EQ(describe("b.dds", DdsHeader(4, 4, 0x4, "ATI2", 0).Data()), "FourCC:ATI2 false");
    EXPECT_EQ(describe("c.dds", DdsHeader(4, 4, 0x40, "", 32).Data()), "RGB32 true");
    EXPECT_EQ(describe("d.dds", DdsHeader(4, 4, 0x41, "", 8).Data()), "pf=0x41/bits=8 false");
    EXPECT_EQ(describe("e.tga", TgaHeader(2, 1, 1, 24, 0).Data()), "tga true");
    EXPECT_EQ(describe("f.psd", AsBytes("8BPS")), "psd false");
}

} // namespace
} // namespace qel
