/*
 * Checks the whole way from a map file to its parsed data: frames turned into meshes, placed
 * objects, the tail with its effect lists, the side blocks for navigation, fog and gates, and the
 * trailer with music and land effects. Most tests describe a map as a value, let the testbed write
 * it into a temporary folder and compare what the loader returns. A failure in the main part is
 * expected to end in a data error, while damage in the tail or a side block must leave the rest of
 * the map usable. The final tests look at the navigation mesh alone. The tables come from the
 * installed test keys, so the fixture has to be in place before a map is written or read.
 */
#include "data/map/WldLoader.h"

#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "data/anim/AnimConfig.h"
#include "data/container/SerialFile.h"
#include "data/map/StaticTerrainLoader.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/anim/AnimWriter.h"
#include "testbed/pack/map/TerrainWriter.h"
#include "testbed/pack/map/WldWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::WldFile;
using testbed::WldFrame;
using testbed::WldMesh;
using testing::HasSubstr;

// A unit square in the ground plane, made of two triangles. Its first corner has uneven texture
// coordinates so that a flipped or swapped axis shows. Without a name the mesh takes the name of
// its frame.
WldMesh Quad(std::string name = "")
{
    return {.Name = std::move(name),
            .Positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},
            .Uvs = {{0.25f, 0.2f}, {1, 0}, {1, 1}, {0, 1}},
            .Indices = {0, 1, 2, 0, 2, 3}};
}

// A floor of 20 by 20, cut along its diagonal into two cells. Each link belongs to one edge of a
// cell and names the cell across it, or -1 for none. The third edge of cell 0 runs from vertex 2
// to 0 and the first edge of cell 1 from 0 to 2, so these two name each other.
testbed::WldNav Floor()
{
    return {.Vertices = {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}},
            .Cells = {{0, 1, 2}, {0, 2, 3}},
            .Links = {{-1, -1, 1}, {0, -1, -1}}};
}

class WldLoaderTest : public test::WithTestKeys {
protected:
    Path Write(const Bytes& bytes, std::string_view name = "field.wld") { return _folder.Write(name, bytes); }
    /// Files of version 0x200 and later are always enciphered; the common build's table unless one is given.
    WldData Load(WldFile file)
    {
        // The map is taken by value, so filling in the table does not change the caller's copy. A
        // test that needs another table sets it before the call.
        if (file.Version >= 0x200 && !file.Table)
            file.Table = &Keys().GetTable("Wld1Else");
        return WldLoader::Load(Write(testbed::WriteWld(file)));
    }
    // Takes finished bytes, so a test can damage them first, and nothing is enciphered here. A map
    // that loads gives a text that no test looks for.
    std::string Failure(const Bytes& bytes)
    {
        try {
            WldLoader::Load(Write(bytes));
        } catch (const InvalidData& error) {
            return error.what();
        }
        return "no error";
    }
    testbed::TempFolder _folder;
};

TEST_F(WldLoaderTest, HandLaidSmallestMap)
{
    // Version 0x110: id, 128-byte name, mark block 0x100 with 8 bytes, an empty octree node, the optional
    // animation chain's flag, one placed object, the end flag, and two empty effect lists.
    ByteWriter body;
    body.U32(77).CStr("Arena", 128).U32(0x100).U32(8).U32(0).U32(0);
    // An empty node takes 72 bytes: 4 + 24 + 3 * 4 + 32. The octree end expected below counts on
    // this.
    body.U32(0).Zeros(24).U32(0).U32(0).U32(0).Zeros(32);
    body.U32(0);
    body.U32(1).F32(0).U32(1);
    testbed::CountedString(body, "tree.pie");
    body.U32(1).U32(0);
    for (const float f : testbed::DxTranslation({10, 0, 5}))
        body.F32(f);
    body.U32(0).U32(0).U32(0);
    testbed::LogCapture log;
    const WldData wld = WldLoader::Load(Write(testbed::PcContainer("WORLD", 0x110, body.Data())));
    EXPECT_EQ(wld.MapId, 77u);
    EXPECT_EQ(wld.MapName, "Arena");
    ASSERT_EQ(wld.PlacedObjects.size(), 1u);
    EXPECT_EQ(wld.PlacedObjects[0].FileName, "tree.pie");
    EXPECT_EQ(wld.PlacedObjects[0].FrameName, "");
    EXPECT_EQ(TransformPoint(wld.PlacedObjects[0].Transform, {}), Vec3(10, 0, 5));
    EXPECT_TRUE(wld.TailRead);
    // Reading must end exactly at the end of the file. One field taken with a wrong size would
    // shift the rest and show up here.
    EXPECT_EQ(wld.ReadEnd, wld.FileLength);
    // The header of 132, the id 4, the name 128, the mark block 16 and the empty node 72 add up to
    // 352.
    EXPECT_EQ(wld.OctreeEnd, 132 + 4 + 128 + 16 + 72);
    EXPECT_TRUE(log.Has("[WLD] field.wld ver=0x110 mapId=77 name='Arena' meshes=0 placed=1 nav=none"));
}

TEST_F(WldLoaderTest, FramesBecomeMeshesInMapSpace)
{
    WldMesh mesh = Quad();
    // A normal of zero length must stay zero and not become a division by zero, and one of length
    // 2 must come out with length 1.
    mesh.Normals = {{0, 0, 0}, {0, 2, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh.Diffuse = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    // The range gives material 3 to ten faces from face 1 on. The mesh has two faces, so only the
    // second takes it and face 0 keeps material 0.
    mesh.Ranges = {{3, 1, 10}};
    // The box tree adds nothing to the expected meshes, but the child and the next frame can be
    // found only if it is stepped over exactly.
    mesh.BoxTreeDepth = 3;
    WldFrame child{.Name = "child", .Matrix = testbed::DxTranslation({0, 7, 0}), .Meshes = {Quad("own")}};
    const WldData wld =
        Load({.Name = "Town",
              .Frames = {
                  {.Name = "root", .Matrix = testbed::DxTranslation({10, 0, 5}), .Meshes = {mesh}, .Children = {child}},
                  {.Name = "next", .Meshes = {Quad()}}}});
    // Meshes come in the order of the walk: a frame's own mesh, then its children, then the next
    // frame beside it.
    ASSERT_EQ(wld.Meshes.size(), 3u);
    const XMesh& first = wld.Meshes[0];
    EXPECT_EQ(first.Name, "root");
    // Corner (1, 0, 1) moved by the frame's (10, 0, 5).
    EXPECT_EQ(first.Vertices[2], Vec3(11, 0, 6));
    EXPECT_EQ(first.Normals[0], Vec3(0));
    EXPECT_EQ(first.Normals[1], Vec3(0, 1, 0));
    // The vertical texture axis is turned over: 1 - 0.2 = 0.8.
    EXPECT_FLOAT_EQ(first.UVs[0].y, 0.8f);
    EXPECT_EQ(first.FaceMaterials, (std::vector<int>{0, 3}));
    ASSERT_EQ(first.Materials.size(), 2u);
    EXPECT_EQ(first.Materials[1].TextureFile, "");
    // Each frame uses its own matrix, not its parent's with it.
    EXPECT_EQ(wld.Meshes[1].Name, "own");
    EXPECT_EQ(wld.Meshes[1].Vertices[0], Vec3(0, 7, 0));
    EXPECT_EQ(wld.Meshes[2].Name, "next");
    EXPECT_FLOAT_EQ(wld.Meshes[2].Materials.at(0).Diffuse.R, 0.5f);
}

TEST_F(WldLoaderTest, TheAnimationChainAddsItsMeshesAndTheRestReadsOnInStep)
{
    const WldData wld =
        Load({.Version = 0x110,
              .Name = "Mill",
              .Frames = {{.Meshes = {Quad("wall")}}},
              .AnimatedFrames = {{.Matrix = testbed::DxTranslation({0, 5, 0}), .Meshes = {Quad("sail")}}},
              .Placed = {{.File = "well.pie"}}});
    ASSERT_EQ(wld.Meshes.size(), 2u);
    EXPECT_EQ(wld.Meshes[1].Name, "sail");
    EXPECT_EQ(wld.Meshes[1].Vertices[2], Vec3(1, 5, 1));
    // The placed objects stand behind the animation chain, so they are right only if the chain was
    // read to its exact end.
    ASSERT_EQ(wld.PlacedObjects.size(), 1u);
    EXPECT_EQ(wld.PlacedObjects[0].FileName, "well.pie");
    EXPECT_TRUE(wld.TailRead);
    EXPECT_EQ(wld.ReadEnd, wld.FileLength);
}

TEST_F(WldLoaderTest, LaterMapsMayCarryTheirNavigationAtTheTailsEnd)
{
    for (const uint32_t version : {0x200u, 0x206u}) {
        testbed::LogCapture log;
        const WldData wld = Load({.Version = version, .Name = "Dunes", .TailNav = Floor()});
        ASSERT_NE(wld.Nav, nullptr) << std::hex << version;
        EXPECT_EQ(wld.Nav->CellCount(), 2);
        // The message must appear exactly once, so the navigation may not be read and reported a
        // second time. Its vertex count is taken from the result, so this check does not fix the
        // number.
        EXPECT_EQ(log.Count(fmt::format("[WLD] {} navmesh: {} vertices, 2 cells",
                                        Path(wld.SourcePath).filename().string(), wld.Nav->Vertices.size())),
                  1);
        // The navigation block counts as part of the tail, and reading goes on to its end.
        EXPECT_EQ(wld.ReadEnd, wld.FileLength);
    }
}

TEST_F(WldLoaderTest, TriesTheTablesInOrder)
{
    const WldFile plain{.Version = 0x205, .Name = "Deep", .Frames = {{.Meshes = {Quad()}}}};
    WldFile chy = plain;
    // This table stands last in the list checked below, so the map opens only if the readings
    // before it are turned down or fail.
    chy.Table = &Keys().GetTable("Wld1BuildChy");
    EXPECT_EQ(Load(chy).Meshes.size(), 1u);
    WldFile stored = plain;
    stored.Table = &Keys().GetTable("WLD1_VER_4");
    EXPECT_EQ(Load(stored).MapName, "Deep");

    // A key file without the stored tables still reads a map of a build's own table.
    KeyFile::Install(KeyFile::Parse(Keys().Without("WLD1_VER_2").Without("WLD1_VER_4").ToJson(), "keys"));
    EXPECT_EQ(Load(chy).MapName, "Deep");
    // The full set has to be back before the list is checked, since that list includes the stored
    // tables.
    KeyFile::Install(KeyFile::Parse(Keys().ToJson(), "keys"));

    const auto tables = WldLoader::DecryptTables(0x205);
    ASSERT_EQ(tables.size(), 8u);
    // Comparing addresses shows that entries 0 and 4 are the very same table, not two tables with
    // equal bytes.
    EXPECT_EQ(tables[0]->data(), tables[4]->data());
    EXPECT_EQ(tables[7]->data(), CryptTables::Wld1Encrypt(CryptTables::Variant::BuildChy).data());
    EXPECT_EQ(WldLoader::DecryptTables(0x110).size(), 1u);
    // Versions before 0x200 are not enciphered: the list has one entry, and it is empty, meaning
    // that bytes are read as they stand.
    EXPECT_FALSE(WldLoader::DecryptTables(0x110)[0]);
}

TEST_F(WldLoaderTest, FailuresAndTheFirstPlausibleButEmptyResult)
{
    // These versions lie just past or between the known ranges. They are refused by number, before
    // the body matters.
    for (const uint32_t version : {0x118u, 0x121u, 0x1FFu, 0x207u})
        EXPECT_THAT(Failure(testbed::PcContainer("WORLD", version, Bytes(64))),
                    HasSubstr(fmt::format("Unsupported .wld version 0x{:X} in ", version)));
    // The 64 zero bytes end inside the 128-byte name. Even a version that is not enciphered
    // reports its one failed attempt in these words.
    EXPECT_THAT(Failure(testbed::PcContainer("WORLD", 0x110, Bytes(64))), HasSubstr("WLD 0x110 decrypt failed for "));

    // Every table parses a map of version 0x200 without content; the first such result is the answer.
    testbed::LogCapture log;
    const WldData empty = Load({.Version = 0x200});
    EXPECT_TRUE(empty.Meshes.empty());
    EXPECT_TRUE(log.Has("nav=none"));

    // A name with a control character fails the attempt even when meshes were read.
    EXPECT_THAT(Failure(testbed::WriteWld({.Version = 0x110, .Name = "bad\x01", .Frames = {{.Meshes = {Quad()}}}})),
                HasSubstr("decrypt failed"));
}

// Reading a map with the wrong table can make a mesh of any size out of noise; a million vertices is too many.
TEST(WldLooksSane, AMeshOfAMillionVerticesIsNoPlausibleReading)
{
    for (const auto& [count, sane] : {std::pair{999'999u, true}, {1'000'000u, false}}) {
        WldData wld;
        wld.Meshes.emplace_back().Vertices.resize(count);
        EXPECT_EQ(WldLoader::LooksSane(wld), sane) << count;
    }
}

TEST_F(WldLoaderTest, SideBlocksByMarkAndByScan)
{
    ByteWriter fog;
    // The size 28 covers the seven 4-byte fields after it. The colour word holds alpha, red, green
    // and blue from the high byte down, so 0x40302010 has red 0x30 and blue 0x10.
    fog.U32(0).U32(1).U32(0x107).U32(28).I32(1).I32(1).F32(100).F32(900).U32(0x40302010).U32(0).U32(0);
    // A second block of 8 bytes follows with two switches, the sky on and the clouds off.
    fog.U32(1).U32(0).U32(8).I32(1).I32(0);
    ByteWriter gates;
    // A count of 0 is a valid gate block, so the result is an empty list. That differs from no
    // list at all, which is what a damaged block gives.
    gates.U32(0);
    ByteWriter trailer;
    // The music is found by scanning the trailer. The folder part is dropped, the ending matches
    // in any letter case, and the wav names are passed over.
    trailer.Raw("music\\theme7.OGG").U8(0).Raw("x.wav").U8(0).Raw("ambient.wav").U8(0);
    // A land effect record of version 0x102, its name at 8 and its matrix at 301.
    const size_t record = trailer.Size();
    // The size word leaves out the 8 bytes of version and size: 8 + 357 = 365, which is also the
    // matrix offset 301 plus its 64 bytes. The offset 301 itself is 8 + 260 + 33.
    trailer.U32(0x102).U32(357).CStr("fx\\torch.egp", 260).CStr("torch one", 33);
    for (const float f : testbed::DxTranslation({1, 2, 3}))
        trailer.F32(f);
    // Moves on to 400 bytes from the record's start, past its end at 365.
    trailer.At(record + 400);

    const WldData wld = Load({.Version = 0x206,
                              .Name = "Side",
                              .Nav = Floor(),
                              .Fog = fog.Take(),
                              .Gates = gates.Take(),
                              .Trailer = trailer.Take()});
    ASSERT_NE(wld.Nav, nullptr);
    EXPECT_EQ(wld.Nav->CellCount(), 2);
    // Links are stored three to a cell in one flat list, so index 2 is the third edge of cell 0,
    // which leads to cell 1.
    EXPECT_EQ(wld.Nav->CellLinks[2], 1);
    ASSERT_TRUE(wld.Fog);
    EXPECT_TRUE(wld.Fog->NewRange);
    EXPECT_FLOAT_EQ(wld.Fog->End, 900);
    EXPECT_NEAR(wld.Fog->Color.R, 0x30 / 255.f, 1e-6f);
    EXPECT_NEAR(wld.Fog->Color.B, 0x10 / 255.f, 1e-6f);
    EXPECT_TRUE(wld.Fog->Sky);
    EXPECT_FALSE(wld.Fog->Clouds);
    EXPECT_EQ(wld.Bgm, "theme7.OGG");
    ASSERT_TRUE(wld.Gates);
    EXPECT_TRUE(wld.Gates->empty());
    ASSERT_EQ(wld.LandEffects.size(), 1u);
    EXPECT_EQ(wld.LandEffects[0].Egp, "fx\\torch.egp");
    EXPECT_EQ(wld.LandEffects[0].Name, "torch one");
    EXPECT_EQ(TransformPoint(wld.LandEffects[0].World, {}), Vec3(1, 2, 3));
}

TEST_F(WldLoaderTest, LandEffectsOfEveryLayout)
{
    ByteWriter trailer;
    // Writes a record at a fresh place: its version and size word, then fields at offsets from its start.
    size_t at = 16;
    const auto record = [&](uint32_t version, uint32_t size, size_t nameAt, std::string_view name, size_t labelAt,
                            std::string_view label) {
        const size_t start = at;
        trailer.At(start).U32(version).U32(size);
        trailer.At(start + nameAt).CStr(name, 260);
        // The writer can move backwards: in the older layouts the label stands before the name
        // although it is written after it. Its 33 bytes from 8 end at 41, just where the name
        // begins, so neither overwrites the other.
        trailer.At(start + labelAt).CStr(label, 33);
        // The largest record here ends at 373, so steps of 400 keep records apart.
        at += 400;
        return start;
    };
    // In this layout the name fills 16 to 276 and the label 276 to 309, where the matrix begins.
    // The size agrees: 8 + 365 = 309 + 64.
    const size_t newest = record(0x103, 365, 16, "fx\\lamp.egp", 276, "lamp");
    trailer.At(newest + 309);
    for (const float f : testbed::DxTranslation({4, 5, 6}))
        trailer.F32(f);
    const size_t old = record(0x101, 357, 41, "fx\\brazier.egp", 8, "brazier");
    trailer.At(old + 301);
    for (const float f : testbed::DxTranslation({7, 8, 9}))
        trailer.F32(f);
    // The oldest layout: position, then yaw, pitch and roll in radians, then scale.
    const size_t flat = record(0x100, 329, 41, "fx\\gone.egp", 8, "no scale");
    // Only the x scale is 0 here, and this alone is enough for the effect to be left out.
    trailer.At(flat + 301).F32(1).F32(1).F32(1).F32(0).F32(0).F32(0).F32(0).F32(1).F32(1);
    const size_t turned = record(0x100, 329, 41, "fx\\torch.egp", 8, "turned");
    trailer.At(turned + 301).F32(10).F32(20).F32(30).F32(Pi / 2).F32(Pi).F32(-Pi / 2).F32(2).F32(2).F32(2);
    trailer.At(at + 400);

    const WldData wld = Load({.Name = "Lit", .Trailer = trailer.Take()});
    ASSERT_EQ(wld.LandEffects.size(), 3u);
    EXPECT_EQ(wld.LandEffects[0].Egp, "fx\\lamp.egp");
    EXPECT_EQ(wld.LandEffects[0].Name, "lamp");
    EXPECT_EQ(TransformPoint(wld.LandEffects[0].World, {}), Vec3(4, 5, 6));
    EXPECT_EQ(wld.LandEffects[1].Egp, "fx\\brazier.egp");
    EXPECT_EQ(wld.LandEffects[1].Name, "brazier");
    EXPECT_EQ(TransformPoint(wld.LandEffects[1].World, {}), Vec3(7, 8, 9));
    // A scale of 0 is no effect; the one after it is scaled, rolled, pitched, turned and moved in that order.
    EXPECT_EQ(wld.LandEffects[2].Egp, "fx\\torch.egp");
    EXPECT_EQ(wld.LandEffects[2].Name, "turned");
    // Scaled by 2 the point is (2, 4, 6); the roll of -90 degrees makes it (4, -2, 6), the pitch
    // of 180 degrees (4, 2, -6) and the yaw of 90 degrees (-6, 2, -4). Adding (10, 20, 30) gives
    // (4, 22, 26). Another order of the turns would end elsewhere.
    const Vec3 p = TransformPoint(wld.LandEffects[2].World, {1, 2, 3});
    EXPECT_NEAR(p.x, 4, 1e-4f);
    EXPECT_NEAR(p.y, 22, 1e-4f);
    EXPECT_NEAR(p.z, 26, 1e-4f);
}

TEST_F(WldLoaderTest, FogBlocksOfEachVersion)
{
    // Each layout holds the flag, a static range from 100 to 1500 and a red colour where its version keeps them.
    struct Case {
        uint32_t Version;
        // Offsets count from the start of the fog data. The enabled flag always stands at 0, so a
        // StaticAt of 0 can mean that the layout has no such field.
        size_t Size, StaticAt, StartAt, ColorAt;
        bool NewRange;
    };
    const Case cases[] = {{0x105, 40, 0, 8, 4, false},
                          {0x106, 28, 4, 8, 16, false},
                          {0x107, 28, 4, 8, 16, true},
                          {0x108, 28, 4, 8, 16, true},
                          {0x109, 28, 16, 20, 4, true}};
    const auto mapWithFog = [this](uint32_t version, size_t size, const Case& layout, float end = 1500) {
        ByteWriter data;
        data.Zeros(size);
        // Start and end stand side by side in each layout, so one offset serves both. The colour's
        // high byte is 0, yet the result is expected to be opaque: the stored alpha is not used.
        data.At(0).I32(1).At(layout.StartAt).F32(100).F32(end).At(layout.ColorAt).U32(0x00FF0000);
        if (layout.StaticAt != 0)
            data.At(layout.StaticAt).I32(1);
        data.At(size);
        ByteWriter block;
        block.U32(0).U32(1).U32(version).U32(static_cast<uint32_t>(size)).Raw(data.Data()).U32(0);
        return Load({.Name = "Misty", .Fog = block.Take()});
    };
    for (const Case& test : cases) {
        const WldData wld = mapWithFog(test.Version, test.Size, test);
        ASSERT_TRUE(wld.Fog) << std::hex << test.Version;
        EXPECT_TRUE(wld.Fog->Enabled) << std::hex << test.Version;
        EXPECT_TRUE(wld.Fog->StaticRange) << std::hex << test.Version; // 0x105: because the end lies past 1100.
        EXPECT_FLOAT_EQ(wld.Fog->Start, 100) << std::hex << test.Version;
        EXPECT_FLOAT_EQ(wld.Fog->End, 1500) << std::hex << test.Version;
        EXPECT_EQ(wld.Fog->Color, (Color{1, 0, 0, 1})) << std::hex << test.Version;
        EXPECT_EQ(wld.Fog->NewRange, test.NewRange) << std::hex << test.Version;
    }
    // The oldest layout's range is static only when its end lies past 1100.
    for (const auto& [end, fixed] : {std::pair{1100.f, false}, {1100.5f, true}})
        EXPECT_EQ(mapWithFog(0x105, 40, cases[0], end).Fog->StaticRange, fixed) << end;
    // The fields written here end at byte 20 and would fit into 24 bytes, so it is the size of the
    // block alone that makes it unusable.
    EXPECT_FALSE(mapWithFog(0x108, 24, cases[3]).Fog) << "shorter than its layout";
    EXPECT_FALSE(mapWithFog(0x10A, 28, cases[4]).Fog) << "a version without a layout";
}

TEST_F(WldLoaderTest, ADamagedSideBlockCostsOnlyItself)
{
    testbed::WldNav broken = Floor();
    // The floor has vertices 0 to 3, so 9 names none of them and the navigation has to be given up
    // as a whole.
    broken.Cells[1] = {0, 2, 9};
    ByteWriter fog;
    // Start and end are both 500. The size of 28 is right, so the empty range is the only reason
    // to refuse this fog.
    fog.U32(0).U32(1).U32(0x107).U32(28).I32(1).I32(1).F32(500).F32(500).Zeros(12);
    ByteWriter gates;
    // One gate is announced, but only two words follow.
    gates.U32(1).U32(259).U32(5);
    testbed::LogCapture log;
    const WldData wld = Load(
        {.Name = "Hurt", .Frames = {{.Meshes = {Quad()}}}, .Nav = broken, .Fog = fog.Take(), .Gates = gates.Take()});
    // The mesh was read before the side blocks, and no failure there may take it away.
    EXPECT_EQ(wld.Meshes.size(), 1u);
    EXPECT_EQ(wld.Nav, nullptr);
    EXPECT_TRUE(log.Has("[WLD] field.wld navmesh: navmesh cell 1 vertex 9 of 4"));
    EXPECT_FALSE(wld.Fog);
    EXPECT_FALSE(wld.Gates);
}

// A tile block that cannot be read is warned and costs only its own materials: the next entry's tile is found.
TEST_F(WldLoaderTest, ABrokenTileBlockCostsOnlyItself)
{
    Bytes broken = testbed::WldTilingEntry("mud.dds", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    // The block's material count.
    std::fill_n(broken.begin() + 32, 4, 0xFF);
    testbed::LogCapture log;
    const WldData wld = Load(
        {.Version = 0x113,
         .Name = "Lake",
         .Lists = {{}, {}, {broken, testbed::WldTilingEntry("grass.dds", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}})}, {}}});
    // Four bytes of 0xFF read as an unsigned count give 4294967295. The warning comes once, and
    // the tile behind the block shows that the list was read on from the right place.
    EXPECT_EQ(log.Count("[WLD] tiling 0x101 faces: material count 4294967295"), 1);
    ASSERT_EQ(wld.Tiles.size(), 1u);
    EXPECT_EQ(wld.Tiles[0].Texture, "grass.dds");
}

TEST_F(WldLoaderTest, TailListsGiveRiversAndTiles)
{
    const WldData wld =
        Load({.Version = 0x113,
              .Name = "Lake",
              .Lists = {{testbed::WldOtherEntry(0x2001, 12),
                         testbed::WldRiverEntry({{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7}},
                                                 {{{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}, {2, 1, 0}}})},
                        {},
                        {testbed::WldTilingEntry("grass.dds", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}})},
                        {testbed::WldRiverEntry({{0, 0, 0}}, {0, 0, 0}, 0x106)}}});
    EXPECT_TRUE(wld.TailRead);
    EXPECT_FALSE(wld.TailError);
    // The entry in the last list adds no river, but it still has to be passed over cleanly for the
    // tail to count as read.
    ASSERT_EQ(wld.Rivers.size(), 1u);
    // The second triangle names a vertex that the node lacks, and is dropped; the second node's corners count
    // from its own first vertex.
    const WldRiver& river = wld.Rivers[0];
    // The first node keeps 0, 1, 2 and loses 0, 1, 7. The second node's 2, 1, 0 are raised by the
    // 3 vertices before them and become 5, 4, 3.
    EXPECT_EQ(river.Indices, (std::vector<int32_t>{0, 1, 2, 5, 4, 3}));
    EXPECT_EQ(river.Vertices.size(), 6u);
    EXPECT_FLOAT_EQ(river.Alpha, 0.65f);
    EXPECT_FLOAT_EQ(river.Vel, 0.05f);
    EXPECT_FLOAT_EQ(river.Scale, 0.02f);
    EXPECT_EQ(river.Color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(river.DarkScale, 0.04f);
    EXPECT_EQ(river.DarkVel, Vec2(0.5f, 0.6f));
    EXPECT_EQ(river.DarkColor, (Color{0.7f, 0.8f, 0.9f, 1}));
    EXPECT_EQ(river.TexDark, "dark.dds");
    EXPECT_EQ(river.TexFlash, "flash.dds");
    ASSERT_EQ(wld.Tiles.size(), 1u);
    EXPECT_EQ(wld.Tiles[0].Texture, "grass.dds");
    EXPECT_EQ(wld.Tiles[0].Positions.size(), 3u);
    EXPECT_EQ(wld.Tiles[0].Colors[0], (Color32{0x20, 0x40, 0x60, 0xFF}));
    EXPECT_FLOAT_EQ(wld.Tiles[0].Uvs[2].x, 2);

    // How many lists the tail holds depends on the version; a tile in the last one is found, and nothing is read
    // past it.
    const std::pair<uint32_t, size_t> listsByVersion[] = {{0x110, 2}, {0x111, 3}, {0x112, 3},
                                                          {0x114, 4}, {0x115, 3}, {0x120, 3}};
    for (const auto& [version, count] : listsByVersion) {
        std::vector<std::vector<Bytes>> lists(count);
        // The tile stands in the last list on purpose. Reading one list too few would miss it, and
        // reading one too many would run into what follows and set the tail error.
        lists.back().push_back(testbed::WldTilingEntry("sand.dds", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}));
        const WldData tiled = Load({.Version = version, .Name = "Lake", .Lists = lists});
        EXPECT_FALSE(tiled.TailError) << std::hex << version;
        ASSERT_EQ(tiled.Tiles.size(), 1u) << std::hex << version;
        EXPECT_EQ(tiled.Tiles[0].Texture, "sand.dds");
    }

    // Rain points are walked field by field, laid out here by hand: the river behind them must still be found.
    const auto rain = [](uint32_t version, Bytes properties, auto data) {
        ByteWriter entry;
        entry.U32(0).U32(WldLoader::EffectRainPoint).U32(version).U32(static_cast<uint32_t>(properties.size()));
        entry.Raw(properties).U32(0);
        data(entry);
        return entry.Take();
    };
    // The array has 45 bytes so that index 44 is the last one.
    Bytes areaFlag(45);
    areaFlag[44] = 1;
    const std::vector<Bytes> rains = {
        // 0x104: S bytes, one object of two 144-byte faces.
        rain(0x104, {}, [](ByteWriter& e) { e.U32(8).Zeros(8).I32(1).U32(2).Zeros(40).Zeros(2 * 144); }),
        // 0x106 with property byte 44: S is not a block; two 36-byte areas.
        rain(0x106, areaFlag, [](ByteWriter& e) { e.U32(999).I32(2).Zeros(2 * 36); }),
        // 0x105: S bytes, one object of three 12-byte faces.
        rain(0x105, Bytes(10), [](ByteWriter& e) { e.U32(4).Zeros(4).I32(1).U32(3).Zeros(40).Zeros(3 * 12); }),
        // Any other version: S bytes only.
        rain(0x103, {}, [](ByteWriter& e) { e.U32(6).Zeros(6); }),
    };
    std::vector<Bytes> rainy = rains;
    // The river comes behind all four rain entries, so one wrong length in any of them would lose
    // it.
    rainy.push_back(testbed::WldRiverEntry({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    const WldData wet = Load({.Version = 0x116, .Name = "Rain", .Lists = {rainy}});
    EXPECT_FALSE(wet.TailError) << wet.TailError.value_or("");
    EXPECT_EQ(wet.Rivers.size(), 1u);
    // A face count beyond what the file holds fails the tail and names the rain entry in the next error.
    const WldData flooded = Load({.Version = 0x116, .Name = "Rain", .Lists = {{rain(0x104, {}, [](ByteWriter& e) {
                                                                        e.U32(0).I32(1).U32(1'000'000).Zeros(40);
                                                                    })}}});
    // The load itself returns normally. A broken tail is reported in the result and does not
    // throw.
    ASSERT_TRUE(flooded.TailError);
    // At 144 bytes a face, a million faces would need 144,000,000 bytes, far more than this file
    // has, so the count is refused.
    EXPECT_EQ(*flooded.TailError, "rain faces 1000000");
    EXPECT_TRUE(flooded.Rivers.empty());

    ByteWriter zeroType;
    // Effect type 0 is not valid. The error names the last good entry with its version, which
    // helps to find the place where reading went out of step.
    zeroType.U32(0).U32(0);
    const WldData broken =
        Load({.Version = 0x116, .Name = "Lake", .Lists = {{testbed::WldOtherEntry(0x2001, 4), zeroType.Take()}}});
    ASSERT_TRUE(broken.TailError);
    // The comparison is exact, so the space at the end of the message counts.
    EXPECT_EQ(*broken.TailError, "effect type 0x0 after 0x2001 v0x100 ");
    EXPECT_TRUE(broken.Rivers.empty());
    EXPECT_FALSE(broken.TailRead);
}

TEST_F(WldLoaderTest, HostileCountsAndNestingFailTheAttempt)
{
    // A frame chain nested far past any real map ends the attempt instead of the stack.
    WldFrame deep{.Name = "leaf"};
    // Each round wraps the chain so far in a new parent, which gives 300 levels above the leaf.
    for (int i = 0; i < 300; ++i)
        deep = WldFrame{.Name = "f", .Children = {deep}};
    EXPECT_THAT(Failure(testbed::WriteWld({.Version = 0x110, .Name = "Deep", .Frames = {deep}})),
                HasSubstr("frames nested deeper than"));

    // A mesh that claims a billion vertices fails before anything is made for them.
    WldMesh huge = Quad();
    Bytes bytes = testbed::WriteWld({.Version = 0x110, .Name = "Huge", .Frames = {{.Meshes = {huge}}}});
    const std::array<uint8_t, 12> countOf4{0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    // Looks for a zero word followed by a count of 4; only the first 8 bytes of the pattern are
    // compared. The search starts behind the 132-byte header. The byte at offset 7 is the high
    // byte of the count, so changing it to 0x40 makes the count 0x40000004.
    const auto at = std::search(bytes.begin() + 132, bytes.end(), countOf4.begin(), countOf4.begin() + 8);
    ASSERT_NE(at, bytes.end());
    *(at + 7) = 0x40;
    // The needed size has to be worked out in more than 32 bits: 0x40000004 * 32 is 0x800000080,
    // whose low 32 bits are 128, just the size of the four real vertices. A narrow product would
    // let the count pass.
    EXPECT_THAT(Failure(bytes), HasSubstr("vertices of 32 bytes past end of file"));
}

TEST_F(WldLoaderTest, EveryCutEndsInAMapOrAnError)
{
    ByteWriter trailer;
    trailer.Raw("theme.ogg").U8(0);
    // One map holds frames with a child, a placed object, navigation, two effect lists and a
    // trailer, so that the cuts fall into many kinds of data.
    const Bytes whole =
        testbed::WriteWld({.Version = 0x113,
                           .Name = "Cut",
                           .Frames = {{.Name = "f", .Meshes = {Quad()}, .Children = {{.Meshes = {Quad()}}}}},
                           .Placed = {{.File = "a.pie"}},
                           .Nav = Floor(),
                           .Lists = {{testbed::WldRiverEntry({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2})},
                                     {testbed::WldTilingEntry("t.dds", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}})}},
                           .Trailer = trailer.Take()});
    testbed::LogCapture log;
    int maps = 0;
    for (size_t length = 0; length < whole.size(); length += 7) {
        const Path path = Write(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        // Only data errors are accepted. Another exception, such as a failed allocation or an
        // index error, leaves the loop and fails the test.
        try {
            WldLoader::Load(path);
            ++maps;
        } catch (const InvalidData&) {
        }
    }
    // Cuts inside the tail, the side blocks or the trailer still give the map.
    EXPECT_GT(maps, 0);
}

TEST_F(WldLoaderTest, AScrambledPackReadsLikeAPlainOne)
{
    // Names in letter cases that no request uses, every file enciphered as the third build writes them.
    const WldFile map{
        .Version = 0x206, .Name = "Plain", .Frames = {{.Meshes = {Quad()}}}, .Table = &Keys().GetTable("Wld1BuildChy")};
    _folder.Write(Path("Data") / "map" / "FiElD_02.WlD", testbed::WriteWld(map));
    const testbed::TerrainLeaf leaf{.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, .Indices = {0, 1, 2}};
    _folder.Write(Path("Data") / "map" / "fIeLd_02.wLd0",
                  testbed::WriteMultiTerrain(
                      0x204, {testbed::TerrainBlock(0x103, {{{.Key = "g", .Leaves = {leaf}}}, {}, {}, {}, {}})},
                      &Keys().GetTable("V2021_2021_WLD2_V1_BuildChy")));
    // The configuration has its own cipher table, distinct from those used for the map and the
    // terrain.
    _folder.Write(
        Path("Data") / "animation" / "WaLk_02.CfG",
        testbed::WriteAnimCfg({.Version = 0x201, .Main = 2}, &Keys().GetTable("V2021_2021_ANI_CFG_V1_BuildChy")));
    AssetPaths::SetDataRoot(_folder.Path());

    // The request is in lower case while the stored name mixes cases. The path found must then
    // work for the map loader and also lead the terrain loader to its own file, whose name is
    // mixed in another way.
    const Path found = AssetPaths::FindFile("field_02.wld", {AssetPaths::Map()});
    ASSERT_FALSE(found.empty());
    const WldData wld = WldLoader::Load(found);
    EXPECT_EQ(wld.MapName, "Plain");
    EXPECT_EQ(wld.Meshes.size(), 1u);
    EXPECT_EQ(StaticTerrainLoader::Load(found).size(), 1u);
    // An animation is asked for by the name of its .x file, and the configuration is found by the
    // same stem.
    ASSERT_NE(AnimConfig::ForAnimation("walk_02.x"), nullptr);
    EXPECT_EQ(AnimConfig::ForAnimation("walk_02.x")->Main, 2);
    // The data root is shared state that this fixture does not reset, so the test does it.
    AssetPaths::SetDataRoot({});
}

TEST(NavMeshTest, LooksSaneNeedsSpreadAndFiniteVertices)
{
    NavMesh mesh;
    mesh.Vertices = {{0, 0, 0}, {10.5f, 0, 0}, {0, 0, 10.5f}};
    EXPECT_TRUE(mesh.LooksSane());
    // A depth of exactly 10 is too little, while 10.5 was enough above.
    mesh.Vertices[2].z = 10;
    EXPECT_FALSE(mesh.LooksSane());
    // The depth is made good again first, so that the far x in the next line is the only reason to
    // refuse the mesh.
    mesh.Vertices[2] = {0, 0, 11};
    mesh.Vertices[1].x = 200000.5f;
    EXPECT_FALSE(mesh.LooksSane());
    // Comparisons with NaN are false, so a test for values that are too small or too large would
    // not notice it by itself.
    mesh.Vertices[1].x = std::nanf("");
    EXPECT_FALSE(mesh.LooksSane());
    mesh.Vertices.resize(2);
    EXPECT_FALSE(mesh.LooksSane());
}

TEST(NavMeshTest, ReadsCellsLinksAndGrid)
{
    testbed::WldNav nav = Floor();
    // The floor has two cells, so 42 names none. The link is expected to come back as -1, an edge
    // without a neighbour, and the mesh is kept.
    nav.Links[1][1] = 42;
    ByteWriter body;
    body.Raw(testbed::WldNavSection(nav));
    SerialFile file(testbed::PcContainer("NAV", 1, body.Data()));
    // The section starts with a flag for its presence, which belongs to the caller. The mesh
    // reader starts at the vertex count behind it.
    file.ReadBool32();
    const NavMesh mesh = NavMesh::Read(file);
    EXPECT_EQ(mesh.CellCount(), 2);
    EXPECT_EQ(mesh.CellLinks, (std::vector<int32_t>{-1, -1, 1, 0, -1, -1}));
    // Both cells touch the first grid square, so both are listed there.
    EXPECT_EQ(mesh.Grid.at(NavMesh::GridKey(0, 0)), (std::vector<int32_t>{0, 1}));
    // Squares are rounded down, not towards zero. Otherwise the squares on both sides of 0 would
    // fall together.
    EXPECT_EQ(NavMesh::Square(-0.5f), -1);

    // The file holds the count and nothing else, so the message shows that 0 and anything above
    // the limit are refused before a vertex is read.
    for (const uint32_t count : {0u, 2'000'001u}) {
        ByteWriter bad;
        bad.U32(count);
        SerialFile badFile(testbed::PcContainer("NAV", 1, bad.Data()));
        EXPECT_THROW(
            {
                try {
                    NavMesh::Read(badFile);
                } catch (const InvalidData& error) {
                    EXPECT_EQ(std::string(error.what()), fmt::format("navmesh vertex count {}", count));
                    // Passes the error on so that the outer check still sees its type after the
                    // message was compared.
                    throw;
                }
            },
            InvalidData);
    }
}

} // namespace
} // namespace qel
