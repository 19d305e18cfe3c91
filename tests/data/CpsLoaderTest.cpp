/*
 * Writes piece files (.cps) and checks what CpsLoader reads from them: the names, then the
 * materials, the weapon traces and the effect records. The later a part lies in the file, the
 * milder its damage: bad names fail the load, broken traces cost the traces and effects, and a
 * broken effect record costs the effects from there on. The ghost record serves as a marker, for
 * it is found only if everything ahead of it was skipped by the right number of bytes. The log
 * capture spans a whole test, so a check for a line covers all loads before it.
 */
#include "data/character/CpsLoader.h"
#include "base/ByteWriter.h"
#include "testbed/pack/CpsWriter.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/effect/SkinEffectWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Variant = CryptTables::Variant;

/// A ghost record, which the effect reader keeps as it is.
Bytes Ghost()
{
    ByteWriter data;
    data.I32(0).I32(3).U32(128).I32(2).U32(0xFF00FF00);
    return testbed::SkinRecord(18, 256, data.Take());
}

class CpsLoaderTest : public test::WithTestKeys {
protected:
    CpsData Load(const testbed::CpsSpec& spec, std::string_view table = {}, Variant hint = Variant::Else)
    {
        // An empty table name writes the file unencrypted. The hint goes to the loader only and
        // has no influence on the bytes written.
        return CpsLoader::Load(Write(testbed::WriteCps(spec, table.empty() ? nullptr : &Keys().GetTable(table))), hint);
    }
    // Every load overwrites the same file, whose name the warnings about effects repeat.
    Path Write(ByteSpan bytes) const { return _folder.Write("piece.cps", bytes); }

    testbed::TempFolder _folder;
    testbed::LogCapture _log;
};

TEST_F(CpsLoaderTest, AVersion259FileLaidOutByHandEndsAfterItsMeshName)
{
    ByteWriter body;
    // The reference, two names, the piece type 4 and then the mesh name with its length, which is
    // also 4. What follows is neither read nor logged in this version.
    body.U32(77)
        .U32(6)
        .Raw(std::string_view("arm.x\0", 6))
        .U32(6)
        .Raw("skel.x")
        .U32(4)
        .U32(4)
        .Raw("Arm1")
        .Raw("ignored bytes");
    const CpsData data = CpsLoader::Load(Write(testbed::PcContainer("P", 0, body.Data(), nullptr, 259)), Variant::Else);
    EXPECT_EQ(data.Ref, 77u);
    EXPECT_EQ(data.XFile, "arm.x");
    EXPECT_EQ(data.Skeleton, "skel.x");
    EXPECT_EQ(data.PieceType, 4);
    EXPECT_EQ(data.MeshName, "Arm1");
    EXPECT_TRUE(data.Materials.empty());
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(CpsLoaderTest, EveryLayoutWithItsTable)
{
    // The hint need not match: SkinPieceElse with the hint BuildCh must load as well as the row
    // where the two agree.
    const struct {
        uint32_t Version;
        std::string_view Table;
        Variant Hint;
    } cases[] = {
        {260, "", Variant::Else},
        {262, "", Variant::Else},
        {264, "", Variant::Else},
        {270, "", Variant::Else},
        {276, "", Variant::Else},
        {512, "SKIN_PIECE_VER_1", Variant::Else},
        {514, "SKIN_PIECE_VER_1", Variant::Else},
        {515, "SkinPieceElse", Variant::BuildCh},
        {515, "SkinPieceBuildCh", Variant::BuildCh},
        {515, "SkinPieceBuildChy", Variant::Else},
    };
    for (const auto& [version, table, hint] : cases) {
        testbed::CpsSpec spec{version};
        spec.WeaponWhereBack = 3;
        // Four material versions in one list, so each entry has to be read by its own version and
        // not by that of the file.
        spec.Materials = {
            {257, 1, 2, "skin.dds"}, {256, 3, 4, "old.dds"}, {258, 5, 6, "mid.dds"}, {260, 0, 0, "new.dds"}};
        spec.Traces = {{"STRACE_01", 257, 9, {1, 2, 3}, {0, 1, 0}, 2}};
        spec.Effects = {Ghost()};
        const CpsData data = Load(spec, table, hint);
        SCOPED_TRACE(version);
        EXPECT_EQ(data.XFile, "body.x");
        EXPECT_EQ(data.MeshName, "Body");
        EXPECT_EQ(data.PieceType, 1);
        // Version 260 does not carry this value, so the 3 of the spec comes back as 0.
        EXPECT_EQ(data.WeaponWhereBack, version == 260 ? 0 : 3);
        ASSERT_EQ(data.Materials.size(), 4u);
        EXPECT_EQ(data.Materials[1].Texture, "old.dds");
        EXPECT_EQ(data.Materials[2].ZBias, 6u);
        EXPECT_EQ(data.Materials[3].Texture, "new.dds");
        // Version 264 ends after its materials: the spec still asks for a trace and a ghost, but
        // none is read.
        const bool ends = version == 264;
        EXPECT_EQ(data.Traces.size(), ends ? 0u : 1u);
        EXPECT_EQ(data.Fx.Ghosts.size(), ends ? 0u : 1u);
        if (!ends) {
            EXPECT_EQ(data.Traces[0].Position, Vec3(1, 2, 3));
            // None of the numbers that Ghost() writes is 1; the piece type of the file is, and the
            // effect takes it over.
            EXPECT_EQ(data.Fx.Ghosts[0].Piece, 1);
        }
    }
}

TEST_F(CpsLoaderTest, VersionsAndNamesThatAreRefused)
{
    // The pairs stand at the edges of the supported ranges; 273 is a gap, with 272 and 274
    // accepted on either side.
    for (const auto& [version, supported] : {std::pair{256u, false},
                                             {257u, true},
                                             {272u, true},
                                             {273u, false},
                                             {274u, true},
                                             {278u, true},
                                             {279u, false},
                                             {511u, false},
                                             {512u, true},
                                             {515u, true},
                                             {516u, false}})
        EXPECT_EQ(CpsLoader::IsSupported(version), supported) << version;
    EXPECT_THAT([&] { Load({273}); },
                ThrowsMessage<InvalidData>("Unsupported CPS version 0x111 (the game client rejects it too)"));
    testbed::CpsSpec unnamed{270};
    // An empty mesh name is refused like an unprintable one, even in a version without encryption.
    unnamed.MeshName = "";
    EXPECT_THAT([&] { Load(unnamed); },
                ThrowsMessage<InvalidData>("CPS 0x10E decoded but x/mesh name empty or not printable"));
    EXPECT_THAT([&] { Load({515}, "OLD"); }, ThrowsMessage<InvalidData>(HasSubstr(
                                                 "CPS 0x203 decrypt failed: no build variant produced sane names (")));
}

TEST_F(CpsLoaderTest, MaterialsSkipByTheirSizeAndAWildSizeFailsTheAttempt)
{
    testbed::CpsSpec spec{270};
    // The first entry has a version the reader does not know and is passed over by its size. The
    // second fails inside its 5 bytes and is logged, and reading goes on at the end of its size,
    // where the third is intact.
    spec.Materials = {
        {259, 0, 0, "", Bytes(10, 0xEE)}, {256, 0, 0, "", Bytes{0xFF, 0xFF, 0, 0, 1}}, {257, 7, 8, "kept.dds"}};
    const CpsData data = Load(spec);
    // Skipped and failed entries stay in the list, so an index still means the same material as in
    // the file.
    ASSERT_EQ(data.Materials.size(), 3u);
    EXPECT_EQ(data.Materials[0].Version, 259u);
    EXPECT_EQ(data.Materials[2].Texture, "kept.dds");
    EXPECT_TRUE(_log.Has("[CPS] material 0x100 failed: "));

    // The entry claims 0x7FFFFFFF bytes but has 4. With no end to go on from, the whole load fails
    // instead of this one material.
    spec.Materials = {{259, 0, 0, "", Bytes(4, 0), 0x7FFF'FFFF}};
    EXPECT_THROW(Load(spec), InvalidData);

    // A count beyond what the bytes left can hold is garbage from a wrong table.
    ByteWriter body;
    // All names are printable, so only the count can be the reason for the refusal; 0xFFFFFF00 is
    // the 4294967040 in the message.
    body.U32(1).U32(4).Raw("sk.x").U32(3).Raw("b.x").U32(1).Raw("B").U32(0xFFFF'FF00);
    EXPECT_THAT([&] { CpsLoader::Load(Write(testbed::PcContainer("P", 0, body.Data(), nullptr, 270)), Variant::Else); },
                ThrowsMessage<InvalidData>("material count 4294967040"));
}

TEST_F(CpsLoaderTest, BrokenTracePointsCostTheTracesAndTheEffects)
{
    testbed::CpsSpec spec{270};
    // The first trace is passed over because of its version, the second because of the tab in its
    // name. Neither disturbs what follows, so GOOD and the ghost are still read.
    spec.Traces = {{"SKIP", 258, 0, {}, {}, 0, 40}, {"bad\tname"}, {"GOOD", 257, 3}};
    spec.Effects = {Ghost()};
    const CpsData good = Load(spec);
    ASSERT_EQ(good.Traces.size(), 1u);
    EXPECT_EQ(good.Traces[0].Name, "GOOD");
    EXPECT_EQ(good.Fx.Ghosts.size(), 1u);

    // SEVEN differs from a good trace by the 7 at its end. It takes even GOOD with it, and the
    // effects that follow, while the names read earlier stay.
    spec.Traces.push_back({"SEVEN", 257, 0, {}, {}, 7});
    const CpsData broken = Load(spec);
    EXPECT_TRUE(broken.Traces.empty());
    EXPECT_TRUE(broken.Fx.Ghosts.empty());
    EXPECT_EQ(broken.XFile, "body.x");
}

TEST_F(CpsLoaderTest, EffectRecordsWithTheirTablesAndTails)
{
    // A glow of version 263 whose size stops at its property block: the layer count and two layers follow it.
    ByteWriter layers;
    // 596 bytes a layer, the element size that MaterialLayout gives for type 8 and version 263.
    layers.U32(2).Zeros(2 * 596);
    // The record's size says 292 and leaves out the layers. A reader that went by the size alone
    // would take the layer count for the start of the next record.
    const Bytes glow = testbed::SkinRecord(8, 263, Bytes(292, 0), layers.Take());
    // A glow of version 257 has no table: only its size counts.
    const Bytes plainGlow = testbed::SkinRecord(8, 257, Bytes(20, 0));
    // A path record of version 257 with its two tables behind it.
    ByteWriter paths;
    // Two entries of 12 bytes, then one of 16, each table behind its own count.
    paths.U32(2).Zeros(24).U32(1).Zeros(16);
    const Bytes path = testbed::SkinRecord(22, 257, Bytes(8, 0), paths.Take());
    // A bone path of version 257: its bones with their scale, then its named points, each behind a name.
    ByteWriter bones;
    bones.U32(1).I32(5).Raw("Bip01").Zeros(20).U32(2).I32(4).Raw("Head").Zeros(16).I32(2).Raw("Ft").Zeros(16);
    const Bytes bonePath = testbed::SkinRecord(24, 257, Bytes(8, 0), bones.Take());
    testbed::CpsSpec spec{270};
    // The ghost comes last: it is found only if the tails of all four records before it were
    // measured correctly.
    spec.Effects = {glow, plainGlow, path, bonePath, Ghost()};
    const CpsData data = Load(spec);
    ASSERT_EQ(data.FxRecords.size(), 5u);
    EXPECT_EQ(data.FxRecords[0].Size, 292u);
    ASSERT_EQ(data.Fx.Glows.size(), 2u);
    EXPECT_EQ(data.Fx.Glows[0].Layers.size(), 2u);
    EXPECT_EQ(data.Fx.Ghosts.size(), 1u);
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(CpsLoaderTest, ADamagedEffectRecordEndsTheEffectsWithAWarning)
{
    ByteWriter tooMany;
    tooMany.U32(5000);
    testbed::CpsSpec spec{270};
    // The ghost ahead of the damaged record is kept. The one behind it is lost, as nothing tells
    // where it starts once the count of 5000 is refused.
    spec.Effects = {Ghost(), testbed::SkinRecord(28, 1, {}, tooMany.Take()), Ghost()};
    const CpsData data = Load(spec);
    EXPECT_EQ(data.Fx.Ghosts.size(), 1u);
    // The number in the message counts from 1, so the second record is #2.
    EXPECT_TRUE(_log.Has("[CPS] piece.cps effect #2 (type 28 0x1): around 5000"));

    spec.Effects.assign(65, Ghost());
    EXPECT_TRUE(Load(spec).Fx.Ghosts.empty());
    // Number 0 and type 0 mean that the list failed at its count, before a record was read.
    EXPECT_TRUE(_log.Has("[CPS] piece.cps effect #0 (type 0 0x0): effect count 65"));

    // A glow whose size stops at its property block, followed by a layer count beyond the limit.
    ByteWriter layers;
    layers.U32(4097);
    spec.Effects = {testbed::SkinRecord(8, 260, Bytes(292, 0), layers.Take())};
    Load(spec);
    EXPECT_TRUE(_log.Has("(type 8 0x104): type 8 materials 4097"));
}

TEST_F(CpsLoaderTest, MaterialLayouts)
{
    // Joins property size and element size into one string, with none for an empty result, so that
    // a failed check shows both numbers.
    const auto layout = [](uint32_t type, uint32_t version) {
        const auto found = CpsLoader::MaterialLayout(type, version);
        return found ? fmt::format("{}/{}", found->PropSize, found->Elem) : std::string("none");
    };
    EXPECT_EQ(layout(8, 263), "292/596");
    EXPECT_EQ(layout(17, 259), "860/528");
    EXPECT_EQ(layout(21, 512), "276/596");
    EXPECT_EQ(layout(8, 257), "none");
    // None means that there is no property block with layers behind it. It does not mean that
    // nothing follows the record: type 22 has the two tables used above.
    EXPECT_EQ(layout(22, 257), "none");
}

} // namespace
} // namespace qel
