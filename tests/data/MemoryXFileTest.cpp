/*
 * Checks how MemoryXFile removes the XOR layer from a mesh file and which path it prefers for a
 * skin. The layer tests wrap known bytes with XFileWriter, or by hand, and expect DecryptIfNeeded
 * to return the content, or the input unchanged if it carries no layer it can read. The path test
 * works on real files in a temporary folder.
 */
#include "data/mesh/MemoryXFile.h"
#include "testbed/pack/XFileWriter.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Variant = CryptTables::Variant;

class MemoryXFileTest : public test::WithTestKeys {};

TEST_F(MemoryXFileTest, TakesTheLayerOffWithTheKeyOfItsVersionAndBuild)
{
    const Bytes plain = ToBytes("xof 0303txt 0032 Mesh {}");
    // Every version up to 512 shares one key whatever the build, zero and negative numbers
    // included. Only 513 looks at the build, and there BuildChy uses the Else key.
    const struct {
        int32_t Version;
        Variant Build;
        std::string_view Key;
    } cases[] = {
        {512, Variant::Else, "XorKeyV2"},
        {1, Variant::BuildCh, "XorKeyV2"},
        {0, Variant::Else, "XorKeyV2"},
        {-4, Variant::Else, "XorKeyV2"},
        {513, Variant::Else, "XorKeyV3Else"},
        {513, Variant::BuildChy, "XorKeyV3Else"},
        {513, Variant::BuildCh, "XorKeyV3BuildCh"},
    };
    for (const auto& [version, build, key] : cases) {
        const Bytes layered = testbed::XFileWriter::XorLayer(plain, version, Keys().GetKey(key));
        EXPECT_EQ(MemoryXFile::DecryptIfNeeded(layered, build), plain) << version << " " << key;
    }
}

TEST_F(MemoryXFileTest, ByHandTheNewerLayerAddsOneBeforeTheXor)
{
    // Version 513, length 4, then the body: 0xFF wraps to 0x00 before the key.
    const Bytes layered{0x01, 0x02, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x00, 0x10, 0x7F};
    const ByteSpan key = Keys().GetKey("XorKeyV3Else");
    // The third byte shows the order: 0x10 + 1 = 0x11, then the XOR. The casts are needed because
    // ^ yields an int, which a braced list of bytes refuses.
    EXPECT_EQ(MemoryXFile::DecryptIfNeeded(layered, Variant::BuildChy),
              (Bytes{key[0], static_cast<uint8_t>(0x01 ^ key[1]), static_cast<uint8_t>(0x11 ^ key[2]),
                     static_cast<uint8_t>(0x80 ^ key[3])}));
}

TEST_F(MemoryXFileTest, PassesOnWhatCarriesNoLayer)
{
    const ByteSpan key = Keys().GetKey("XorKeyV2");
    Bytes newer = testbed::XFileWriter::XorLayer(ToBytes("abcd"), 514, key);
    Bytes wrongLength = testbed::XFileWriter::XorLayer(ToBytes("abcde"), 2, key);
    // The header still says 5 bytes but only 4 follow, so the file must come back untouched, as
    // must version 514 above.
    wrongLength.pop_back();
    for (const Bytes& file : {Bytes(15, 0), ToBytes("xof 0303bin 0032xx"), newer, wrongLength})
        EXPECT_EQ(MemoryXFile::DecryptIfNeeded(file, Variant::Else), file);
}

TEST(MemoryXFile, PrefersTheMxfTwinThenTheLowerCaseName)
{
    const testbed::TempFolder folder;
    const Path x = folder.Write("Body.x", "x");
    // Must run before the .mxf file is written, since from then on the same question gets the
    // twin.
    EXPECT_EQ(MemoryXFile::PreferSkinPath(x), x);
    const Path mxf = folder.Write("Body.mxf", "m");
    EXPECT_EQ(MemoryXFile::PreferSkinPath(x), mxf);
    const Path lower = folder.Write("arm.x", "a");
    EXPECT_EQ(MemoryXFile::PreferSkinPath(folder / "ARM.X"), folder / "arm.x");
    // No such file exists; the path comes back as asked.
    EXPECT_EQ(MemoryXFile::PreferSkinPath(folder / "leg.x"), folder / "leg.x");
    EXPECT_EQ(MemoryXFile::PreferSkinPath({}), Path());
    (void)lower;
}

} // namespace
} // namespace qel
