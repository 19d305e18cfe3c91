/*
 * Feeds the asset readers each prefix of a small sample file, then the whole sample. The samples
 * come from the testbed writers with the test keys, from one mesh text in three packings, and from
 * picture headers laid out by hand. Each test hands its bytes and a reading lambda to EveryCut,
 * which keeps rewriting one path in the fixture's temporary folder. On a cut a reader may return
 * or throw InvalidData; on the whole it must not throw.
 */
#include "data/character/AbfLoader.h"
#include "data/character/AblLoader.h"
#include "data/character/ChfLoader.h"
#include "data/character/CpsLoader.h"
#include "data/mesh/XFileFormats.h"
#include "data/mesh/XFileLoader.h"
#include "data/texture/DdsLoader.h"
#include "testbed/pack/CpsWriter.h"
#include "testbed/pack/SkinWriter.h"
#include "testbed/pack/XFileWriter.h"
#include "testbed/pack/effect/SkinEffectWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Variant = CryptTables::Variant;

class CutFilesTest : public test::WithTestKeys {
protected:
    /// Reads every prefix of `file`: each must give a record or the reader's own error, nothing else.
    template <class Read>
    void EveryCut(std::string_view name, const Bytes& file, Read&& read)
    {
        const Path path = _folder / name;
        // Starts with the empty file and stops one byte short of the whole, which is read after
        // the loop.
        for (size_t length = 0; length < file.size(); ++length) {
            Files::Write(path, ByteSpan(file).first(length));
            try {
                read(path);
            } catch (const InvalidData&) {
            } catch (const std::exception& error) {
                // Records the failure without leaving the loop, so one run names every length that
                // goes wrong.
                ADD_FAILURE() << name << " cut at " << length << ": " << error.what();
            }
        }
        // Without this check a sample that is refused at every length would pass the loop
        // unnoticed.
        EXPECT_NO_THROW(read(_folder.Write(name, file))) << name << " whole";
    }

    testbed::TempFolder _folder;
    testbed::LogCapture _log;
};

// Any file, cut anywhere, ends in a record or in an error that its caller expects.
TEST_F(CutFilesTest, CharacterFiles)
{
    testbed::SkinSpec chf{514, "skel.x", {"a.cps", std::nullopt, "b.abl"}, {"run.cfg"}};
    EveryCut("c.chf", testbed::SkinWriter::Chf(chf, &Keys().GetTable("SkinCharBuildChy")),
             [](const Path& path) { ChfLoader::LoadRaw(path); });
    EveryCut("v.vcf",
             testbed::SkinWriter::Vcf({513, "horse.x", {"s.cps"}}, &Keys().GetTable("V2021_8932_FDVNFJB_MHKN_R0_Else")),
             [](const Path& path) { ChfLoader::LoadVcf(path); });
    EveryCut("w.abf", testbed::SkinWriter::Abf({513, "wing.x", {"f.cps"}}, &Keys().GetTable("AttBoneDataElse")),
             [](const Path& path) { AbfLoader::Load(path); });
    EveryCut("l.abl", testbed::SkinWriter::Abl({515}, &Keys().GetTable("AttBoneLinkBuildCh")),
             [](const Path& path) { AblLoader::Load(path); });

    testbed::CpsSpec cps{515};
    cps.Materials = {{257, 1, 2, "a.dds"}, {256, 0, 0, "b.dds"}};
    cps.Traces = {{"T1", 257, 1, {}, {}, 1}};
    ByteWriter tail;
    tail.U32(1).Zeros(12).U32(1).Zeros(16);
    cps.Effects = {testbed::SkinRecord(22, 258, Bytes(8, 0), tail.Take()), testbed::SkinRecord(18, 256, Bytes(20, 0))};
    EveryCut("p.cps", testbed::WriteCps(cps, &Keys().GetTable("SkinPieceBuildCh")),
             [](const Path& path) { CpsLoader::Load(path, Variant::BuildChy); });
}

TEST_F(CutFilesTest, MeshFiles)
{
    const Bytes text = ToBytes(R"(xof 0303txt 0032
        Frame Root { FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
          Mesh m { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3; 0,1,2;;
            MeshMaterialList { 1; 1; 0;; { Red } }
            SkinWeights { "Root"; 1; 0; 1.0; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; } } })");
    const auto load = [](const Path& path) { XFileLoader::Load(path, Variant::Else); };
    EveryCut("t.x", text, load);
    EveryCut("z.x",
             testbed::XFileWriter::XorLayer(testbed::XFileWriter::Compress(text), 513, Keys().GetKey("XorKeyV3Else")),
             load);
    EveryCut("b.x", XFileFormats::TextToBinary(text), load);
}

TEST_F(CutFilesTest, Textures)
{
    ByteWriter dds;
    // 8 x 8 pixels are four DXT5 blocks of 16 bytes, hence the 64 zeros.
    dds.Raw("DDS ").U32(124).U32(0).I32(8).I32(8).At(80).U32(4).Raw("DXT5").At(128).Zeros(64);
    ByteWriter tga;
    // Nine pixels in two packets: 0x82 repeats one 4-byte pixel three times, and 0x05 announces
    // six plain ones, 6 * 4 = 24 bytes.
    tga.U8(0).U8(0).U8(10).At(12).U16(3).U16(3).U8(32).U8(0x20).U8(0x82).U32(1).U8(0x05).Zeros(24);
    ByteWriter bmp;
    // A row of two 24-bit pixels takes 6 bytes, padded to 8, so two rows need 16.
    bmp.Raw("BM").At(10).I32(54).I32(40).I32(2).I32(-2).U16(1).U16(24).I32(0).At(54).Zeros(16);
    for (const auto& [name, file] : {std::pair{"a.dds", dds.Take()}, {"b.tga", tga.Take()}, {"c.bmp", bmp.Take()}}) {
        EveryCut(name, file, [](const Path& path) { DdsLoader::Load(path); });
        // EveryCut leaves the whole file at this path. The loader reports a refused picture by an
        // empty result, which the no-throw check cannot see.
        EXPECT_TRUE(DdsLoader::Load(_folder / name)) << name;
    }
}

} // namespace
} // namespace qel
