/*
 * Writes attachment bone files (.abf) and attachment links (.abl) to a temporary folder and checks
 * what AbfLoader and AblLoader read from them, refuse and log. Most files come from SkinWriter,
 * which makes those tests a round trip of writer and reader; one link is laid out byte by byte, so
 * the layout is also pinned without SkinWriter. Encrypted versions name a table of the test keys,
 * and plain ones pass a null table. The log capture lives as long as the fixture, so a check for a
 * line sees everything logged since the test began.
 */
#include "base/ByteWriter.h"
#include "data/character/AbfLoader.h"
#include "data/character/AblLoader.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/SkinWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using Variant = CryptTables::Variant;

class AttachmentFilesTest : public test::WithTestKeys {
protected:
    Path Write(std::string_view name, ByteSpan bytes) const { return _folder.Write(name, bytes); }

    testbed::TempFolder _folder;
    testbed::LogCapture _log;
};

TEST_F(AttachmentFilesTest, AttachmentBoneFilesOfEveryVersion)
{
    // An empty Table writes the file unencrypted, and an empty Line skips the log check. The two
    // rows of version 513 differ only in their table: the loader has to find out which one fits,
    // and the logged crypt name tells which it took.
    const struct {
        uint32_t Version;
        std::string_view Table;
        std::string_view Line;
    } cases[] = {
        {256, "", ""},
        {258, "", ""},
        {512, "SkinContainerVer1", "[ABF] w.abf ver=0x200 skeleton=wing.x"},
        {513, "AttBoneDataBuildCh", "[ABF] w.abf ver=0x201 crypt=BuildCh skeleton=wing.x"},
        {513, "AttBoneDataBuildChy", "[ABF] w.abf ver=0x201 crypt=BuildChy skeleton=wing.x"},
    };
    for (const auto& [version, table, line] : cases) {
        testbed::SkinSpec spec{version, "wing.x", {"feather.cps"}, {"flap.cfg"}};
        spec.Scale = 3;
        spec.HeightRadius = {{5, 2}};
        const ChfData data = AbfLoader::Load(
            Write("w.abf", testbed::SkinWriter::Abf(spec, table.empty() ? nullptr : &Keys().GetTable(table))));
        // The trace names the version when a check fails, as every round writes to the same file
        // name.
        SCOPED_TRACE(version);
        EXPECT_EQ(data.Skeleton, "wing.x");
        EXPECT_EQ(data.Pieces[0], "feather.cps");
        // Animation names are stored with .cfg and come back with .x.
        EXPECT_EQ(data.Animations.at(0), "flap.x");
        EXPECT_EQ(data.Scale, 3);
        // The first number of HeightRadius is the height, so {5, 2} gives 5.
        EXPECT_EQ(data.Height, 5);
        if (!line.empty())
            EXPECT_TRUE(_log.Has(line));
    }
}

TEST_F(AttachmentFilesTest, AttachmentBoneFilesThatAreRefused)
{
    const auto load = [&](const testbed::SkinSpec& spec, const testbed::PackKeys::Table* table = nullptr) {
        return AbfLoader::Load(Write("x.abf", testbed::SkinWriter::Abf(spec, table)));
    };
    // The messages contain the full path, so this must name the same file that load writes.
    const std::string path = (_folder / "x.abf").string();
    EXPECT_THAT([&] { load({259}); },
                ThrowsMessage<InvalidData>(
                    fmt::format("Unsupported ABF version 0x103 in {} (the game client rejects it too)", path)));
    EXPECT_THAT(
        [&] {
            // 0x7F is a control character. Version 257 is written without a table, so the message
            // speaks of parsing, while the encrypted 512 below blames the decryption for the same
            // kind of name.
            load({257, "a\x7F"});
        },
        ThrowsMessage<InvalidData>(fmt::format("ABF 0x101 parsed but skeleton name not printable in {}", path)));
    EXPECT_THAT(
        [&] {
            load({512, "a\x01"}, &Keys().GetTable("SkinContainerVer1"));
        },
        ThrowsMessage<InvalidData>(fmt::format("ABF decrypt produced garbage for {} (ver 0x200)", path)));
    // The file is encrypted with a table that does not fit version 513. Only the start of the
    // message is fixed here, as the rest carries the detail of the failed attempt.
    EXPECT_THAT([&] { load({513}, &Keys().GetTable("OLD")); },
                ThrowsMessage<InvalidData>(HasSubstr(fmt::format("ABF decrypt failed for {}: ", path))));
    testbed::SkinSpec many{256};
    // All 65 slots are empty, so it is the count alone that gets the file refused.
    many.Pieces.assign(65, std::nullopt);
    EXPECT_THAT([&] { load(many); }, ThrowsMessage<InvalidData>("implausible ABF piece count 65"));
}

TEST_F(AttachmentFilesTest, ALinkOfVersion257LaidOutByHand)
{
    ByteWriter body;
    // A string is its length followed by its bytes. The skeleton takes 6 bytes but reads as sk.x,
    // because the name ends at its first zero and the x behind it is dropped. The explicit length
    // 6 is needed, as a string_view made from the bare literal would itself stop at that zero.
    body.U32(0).U32(5).Raw("a.abf").U32(0).U32(6).Raw(std::string_view("sk.x\0x", 6)).U32(4).Raw("Hand").U32(0);
    body.I32(7).I32(4).I32(2);
    // Three triples: translation, rotation in degrees and scale. The scale -1, 2, -3 comes back as
    // 1, 2, 3, so the signs are dropped on reading.
    for (const float value : {1.f, 2.f, 3.f, 0.f, 90.f, 0.f, -1.f, 2.f, -3.f})
        body.F32(value);
    // 36 zero bytes are nine more floats, as much as the triples above take.
    body.Zeros(36);
    const AblData data = AblLoader::Load(Write("a.abl", testbed::PcContainer("LINK", 0, body.Data(), nullptr, 257)));
    EXPECT_EQ(data.AttBoneData, "a.abf");
    EXPECT_EQ(data.MaskPiece, "");
    EXPECT_EQ(data.Skeleton, "sk.x");
    EXPECT_EQ(data.BoneTrans, "Hand");
    EXPECT_EQ(data.PieceStrike, 7);
    EXPECT_EQ(data.PieceType, 4);
    EXPECT_EQ(data.WeaponWhereBack, 2);
    EXPECT_EQ(data.BoneTransAffine.Scale, Vec3(1, 2, 3));
    // Reading a plain link logs nothing, unlike the encrypted versions in the next test.
    EXPECT_TRUE(_log.Lines().empty());

    const Mat4 local = data.BoneTransAffine.ToMirroredLocal();
    EXPECT_EQ(Vec3(local[3]), Vec3(1, 2, 3));
    // A quarter turn about the y axis takes the x axis to -z. The x scale is 1, so the length
    // stays 1.
    const Vec3 x = TransformVector(local, Axis::Right);
    EXPECT_NEAR(x.z, -1, 1e-6);
    EXPECT_NEAR(x.x, 0, 1e-6);
}

TEST_F(AttachmentFilesTest, LinksOfEveryVersion)
{
    const struct {
        uint32_t Version;
        std::string_view Table;
        std::string_view Line;
    } cases[] = {
        {256, "", ""},
        {258, "", ""},
        {513, "SkinContainerVer1", "[ABL] l.abl ver=0x201 skeleton=skel.x bone=Bip01 Spine abf=wing.abf"},
        {515, "AttBoneLinkElse", "[ABL] l.abl ver=0x203 crypt=Else skeleton=skel.x bone=Bip01 Spine abf=wing.abf"},
        {515, "AttBoneLinkBuildChy",
         "[ABL] l.abl ver=0x203 crypt=BuildChy skeleton=skel.x bone=Bip01 Spine abf=wing.abf"},
    };
    for (const auto& [version, table, line] : cases) {
        testbed::LinkSpec spec{version, 9, 5, 3, "mask.cps"};
        // The last triple is the scale; its -2 must come back as 2, as in the link laid out by
        // hand.
        spec.PeaceZoneAffine = {0, 0, 0, 0, 0, 0, 2, -2, 2};
        const AblData data = AblLoader::Load(
            Write("l.abl", testbed::SkinWriter::Abl(spec, table.empty() ? nullptr : &Keys().GetTable(table))));
        SCOPED_TRACE(version);
        // Version 256 does not carry this value: the spec asks for 9, but the reader leaves 0.
        EXPECT_EQ(data.PieceStrike, version == 256 ? 0 : 9);
        EXPECT_EQ(data.PieceType, 5);
        EXPECT_EQ(data.WeaponWhereBack, 3);
        EXPECT_EQ(data.MaskPiece, "mask.cps");
        EXPECT_EQ(data.BoneTrans, "Bip01 Spine");
        EXPECT_EQ(data.PeaceZoneAffine.Scale, Vec3(2, 2, 2));
        if (!line.empty())
            EXPECT_TRUE(_log.Has(line));
    }
}

TEST_F(AttachmentFilesTest, LinksThatAreRefused)
{
    const auto load = [&](const testbed::LinkSpec& spec, const testbed::PackKeys::Table* table = nullptr) {
        return AblLoader::Load(Write("r.abl", testbed::SkinWriter::Abl(spec, table)));
    };
    const std::string path = (_folder / "r.abl").string();
    testbed::LinkSpec sub{258};
    // The file is of version 258 but carries 257 as its sub-version. The names then come out
    // unprintable, and the message still gives the outer version, 0x102.
    sub.SubVersion = 257;
    EXPECT_THAT([&] { load(sub); }, ThrowsMessage<InvalidData>(fmt::format(
                                        "ABL 0x102 parsed but skeleton/bone names not printable in {}", path)));
    // 516 is one above 515, the highest version that the test above loads.
    EXPECT_THAT([&] { load({516}); },
                ThrowsMessage<InvalidData>(
                    fmt::format("Unsupported ABL version 0x204 in {} (the game client rejects it too)", path)));
    testbed::LinkSpec garbage{512};
    garbage.BoneTrans = "\x01";
    EXPECT_THAT([&] { load(garbage, &Keys().GetTable("SkinContainerVer1")); },
                ThrowsMessage<InvalidData>(fmt::format("ABL decrypt produced garbage for {} (ver 0x200)", path)));
    EXPECT_THAT([&] { load({515}, &Keys().GetTable("OLD")); },
                ThrowsMessage<InvalidData>(HasSubstr(fmt::format("ABL decrypt failed for {}: ", path))));

    // The check looks at the name only, so no such file has to exist, and the case of the
    // extension does not matter.
    EXPECT_TRUE(AblLoader::LooksLikeAbl("Sword01.ABL"));
    EXPECT_FALSE(AblLoader::LooksLikeAbl("sword01.cps"));
    EXPECT_FALSE(AblLoader::LooksLikeAbl(""));
}

} // namespace
} // namespace qel
