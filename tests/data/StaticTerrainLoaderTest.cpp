/*
 * Checks that static terrain is read into meshes for several map and block versions, and that
 * broken terrain ends in a data error. The fixture writes a small map file and a terrain file
 * beside it, and the loader is given the path of the map: it takes the version from there and
 * finds the terrain by name. Most terrain comes from the testbed's writers, while one block is
 * laid out by hand as a check that does not depend on them. The data root is shared state, set
 * when a map is written and cleared when the fixture ends.
 */
#include "data/map/StaticTerrainLoader.h"

#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "data/map/ReplacePieceLoader.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/map/TerrainWriter.h"
#include "testbed/pack/map/WldWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::TerrainEntry;
using testbed::TerrainLeaf;
using testing::HasSubstr;

// One flat triangle with legs of length 1 along x and z, its first corner at the given point, so a
// test can tell leaves apart by position.
TerrainLeaf Triangle(Vec3 at = {})
{
    return {.Positions = {at, at + Vec3(1, 0, 0), at + Vec3(0, 0, 1)}, .Indices = {0, 1, 2}};
}

class StaticTerrainLoaderTest : public test::WithTestKeys {
protected:
    /// A map file of `version` and its terrain file.
    Path Map(uint32_t version, const Bytes& terrain, std::string_view terrainName = "field.wld0")
    {
        // The names are the same on each call unless a test passes another, so a later call in one
        // test replaces the files of an earlier one.
        _folder.Write(Path("Data") / "map" / terrainName, terrain);
        AssetPaths::SetDataRoot(_folder.Path());
        // Eight zero bytes are no complete map, but they are enough here because the terrain
        // loader needs only the version from the header.
        return _folder.Write(Path("Data") / "map" / "field.wld", testbed::PcContainer("WORLD", version, Bytes(8)));
    }
    // The root outlives the fixture, so without this a later test would look into a folder that no
    // longer belongs to it.
    ~StaticTerrainLoaderTest() override { AssetPaths::SetDataRoot({}); }
    std::string Failure(const Path& wld)
    {
        try {
            StaticTerrainLoader::Load(wld);
        } catch (const InvalidData& error) {
            return error.what();
        }
        // A load that succeeds gives a text that no test expects, so a missing error fails the
        // comparison. Exceptions of another type are not caught and fail the test directly.
        return "no error";
    }
    testbed::TempFolder _folder;
};

TEST_F(StaticTerrainLoaderTest, HandLaidSingleBlock)
{
    // Block 0x101: corners, then three groups; one mapMesh entry whose mesh (version 0x100) has one old-form
    // leaf of format 0x002 in a type-0 tree.
    ByteWriter block;
    block.U32(0x101).U32(0).Zeros(24).U32(1);
    testbed::CountedString(block, "ground.dds");
    // The size 4 + 8 covers the counted string that follows: a 4-byte length and the 8 characters
    // of rock.dds.
    block.U32(0x100).U32(4 + 8);
    testbed::CountedString(block, "rock.dds");
    block.U32(1);
    block.U32(0x101).U32(0).Zeros(24).U32(1);
    block.U32(1).U32(0x101).U32(0).Zeros(28);
    // Format 0x002 stores positions only, here 3 vertices and 1 triangle with 16-bit indices. The
    // normal and the texture coordinates expected below therefore have to be supplied by the
    // loader.
    block.U32(1).U32(0x002).U32(3).U32(1).V3({0, 0, 0}).V3({2, 0, 0}).V3({0, 0, 2}).U16(0).U16(1).U16(2).U32(0);
    block.U32(0).U32(0).U32(0);
    block.U32(0).U32(0);
    testbed::LogCapture log;
    const auto meshes = StaticTerrainLoader::Load(Map(0x110, testbed::WriteSingleTerrain(block.Data())));
    ASSERT_EQ(meshes.size(), 1u);
    // Both the mesh name and the texture come from the inner name, not from ground.dds at the head
    // of the entry.
    EXPECT_EQ(meshes[0].Name, "rock.dds");
    EXPECT_EQ(meshes[0].Vertices[1], Vec3(2, 0, 0));
    EXPECT_EQ(meshes[0].Normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(meshes[0].UVs[0], Vec2(0));
    EXPECT_EQ(meshes[0].Materials.at(0).TextureFile, "rock.dds");
    EXPECT_FALSE(meshes[0].Materials[0].SoftBlend);
    EXPECT_TRUE(log.Has("[TERRAIN] field.wld0 wldVer=0x110 meshes=1 skippedLightMap=0"));
}

TEST_F(StaticTerrainLoaderTest, GroupsInTheirOrderWithSoftAlpha)
{
    // Builds a group of one entry with one leaf, so each group gives exactly one mesh: two blocks
    // of five groups make the 10 expected below.
    const auto one = [](std::string key) { return std::vector<TerrainEntry>{{.Key = key, .Leaves = {Triangle()}}}; };
    const Bytes v102 = testbed::TerrainBlock(0x102, {one("a"), one("b"), one("c"), one("d"), one("e")});
    const Bytes v103 = testbed::TerrainBlock(0x103, {one("a"), one("c"), one("d"), one("e"), one("b")});
    const auto meshes = StaticTerrainLoader::Load(Map(0x120, testbed::WriteMultiTerrain(0x100, {v102, v103})));
    ASSERT_EQ(meshes.size(), 10u);
    std::vector<bool> soft;
    for (const XMesh& mesh : meshes)
        soft.push_back(mesh.Materials.at(0).SoftBlend);
    // Alpha is the second group of 0x102 and the last of 0x103; only the soft groups blend.
    EXPECT_EQ(soft, (std::vector<bool>{false, false, true, true, true, false, true, true, true, false}));
    EXPECT_EQ(meshes[1].Name, "b");
    EXPECT_EQ(meshes[9].Name, "b");
    EXPECT_FLOAT_EQ(meshes[0].UVs[0].y, 0.75f);
}

TEST_F(StaticTerrainLoaderTest, AnOldOctreeNestsItsFirstChildren)
{
    // Three leaves, each node the first child of the one before; the entry after the tree is still read.
    const Bytes block = testbed::TerrainBlock(
        0x103, {{{.Key = "old", .Leaves = {Triangle(), Triangle({5, 0, 0}), Triangle({9, 0, 0})}, .OldTree = true},
                 {.Key = "next", .Leaves = {Triangle()}}},
                {},
                {},
                {},
                {}});
    // The total is 3 leaves of the first entry plus 1 of the second. If the nested nodes were
    // stepped over with a wrong size, the second entry could not be read.
    const auto meshes = StaticTerrainLoader::Load(Map(0x110, testbed::WriteSingleTerrain(block)));
    ASSERT_EQ(meshes.size(), 4u);
    EXPECT_EQ(meshes[0].Name, "old");
    EXPECT_EQ(meshes[2].Vertices.at(0), Vec3(9, 0, 0));
    EXPECT_EQ(meshes[3].Name, "next");
}

TEST_F(StaticTerrainLoaderTest, GenerationsAndTables)
{
    const Bytes block =
        testbed::TerrainBlock(0x105, {{{.Key = "k", .Leaves = {Triangle(), Triangle()}}}, {}, {}, {}, {}});
    // For map version 0x108 a well-formed block gives no meshes and no error. The same block gives
    // its 2 leaves under the later versions below.
    EXPECT_EQ(StaticTerrainLoader::Load(Map(0x108, testbed::WriteSingleTerrain(block))).size(), 0u);
    EXPECT_EQ(StaticTerrainLoader::Load(
                  Map(0x200, testbed::WriteMultiTerrain(0x202, {block}, &Keys().GetTable("WLD2_VER_3"))))
                  .size(),
              2u);
    EXPECT_EQ(StaticTerrainLoader::Load(Map(0x206, testbed::WriteMultiTerrain(
                                                       0x204, {block}, &Keys().GetTable("V2021_2021_WLD2_V1_BuildCh"))))
                  .size(),
              2u);
    // Nine bytes of 0x33 make sense under none of the tables tried, which is reported as a failed
    // decryption. An unknown version of the list, next, has its own message.
    EXPECT_THAT(Failure(Map(0x206, testbed::WriteMultiTerrain(0x204, {Bytes(9, 0x33)}))),
                HasSubstr("DxMultiStaticMesh 0x204 decrypt failed for "));
    EXPECT_THAT(Failure(Map(0x206, testbed::WriteMultiTerrain(0x205, {}))),
                HasSubstr("Unsupported DxMultiStaticMesh version 0x205 in "));
    ByteWriter many;
    // The count is refused before a block is read: none follows it here, and yet the message names
    // the count and not the end of the file.
    many.U32(0x100).U32(0).U32(1001);
    EXPECT_EQ(Failure(Map(0x120, testbed::PcContainer("T", 1, many.Data()))), "implausible static mesh count 1001");

    // A block of an unknown version is passed over by its size.
    ByteWriter skipped;
    // Size 3 covers the three zeros. The readable block behind them adds no meshes, because the
    // list holds a single entry.
    skipped.U32(0x106).U32(3).Zeros(3).Raw(block);
    EXPECT_EQ(StaticTerrainLoader::Load(Map(0x120, testbed::WriteMultiTerrain(0x100, {skipped.Data()}))).size(), 0u);
}

TEST_F(StaticTerrainLoaderTest, LeavesLightMapsAndBadIndices)
{
    // The size is the sum of the parts named by the Direct3D format bits: 0x112 is position 12,
    // normal 12 and one texture pair 8, together 32. In 0x142 a 4-byte colour replaces the normal,
    // giving 24.
    EXPECT_EQ(StaticTerrainLoader::FvfVertexSize(0x112), 32);
    EXPECT_EQ(StaticTerrainLoader::FvfVertexSize(0x142), 24);
    const auto load = [&](TerrainEntry entry) {
        return StaticTerrainLoader::Load(
            Map(0x110, testbed::WriteSingleTerrain(testbed::TerrainBlock(0x103, {{entry}, {}, {}, {}, {}}))));
    };
    EXPECT_TRUE(load({.Key = "lit", .LightMap = true}).empty());
    // This counter is static and describes the latest load, so it has to be read before the next
    // one.
    EXPECT_EQ(StaticTerrainLoader::LastSkippedLightMapTrees, 1);
    TerrainLeaf withSkipped = Triangle();
    withSkipped.Z = 0;
    EXPECT_EQ(load({.Key = "z", .Leaves = {withSkipped, Triangle()}}).size(), 2u);

    TerrainLeaf bad = Triangle();
    // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
    bad.Indices[2] = 3;
    EXPECT_THAT(Failure(Map(0x110, testbed::WriteSingleTerrain(testbed::TerrainBlock(
                                       0x103, {{{.Key = "hole", .Leaves = {bad}}}, {}, {}, {}, {}})))),
                HasSubstr("terrain index out of range in 'hole'"));
    TerrainLeaf odd = Triangle();
    odd.LeafVersion = 0x10002;
    EXPECT_THAT(Failure(Map(0x110, testbed::WriteSingleTerrain(testbed::TerrainBlock(
                                       0x103, {{{.Key = "odd", .Leaves = {odd}}}, {}, {}, {}, {}})))),
                HasSubstr("Unsupported OBJOCTreeOrig leaf version 0x10002 for 'odd'"));
}

TEST_F(StaticTerrainLoaderTest, TheTerrainFileIsFoundInAnyLetterCase)
{
    const Bytes block = testbed::TerrainBlock(0x103, {{{.Key = "k", .Leaves = {Triangle()}}}, {}, {}, {}, {}});
    const Path wld = Map(0x110, testbed::WriteSingleTerrain(block), "FIELD.WLD0");
    EXPECT_EQ(StaticTerrainLoader::Load(wld).size(), 1u);

    // Without its map, a terrain file is read as a single block.
    testbed::LogCapture log;
    std::filesystem::remove(wld);
    EXPECT_EQ(StaticTerrainLoader::Load(wld).size(), 1u);
    // With no map file to give a version, 0x113 is assumed.
    EXPECT_TRUE(log.Has("wldVer=0x113"));
}

TEST_F(StaticTerrainLoaderTest, ACutAnywhereIsADataErrorAndTheWholeFileReads)
{
    TerrainLeaf skipped = Triangle();
    skipped.Z = 0;
    const Bytes block = testbed::TerrainBlock(
        0x105, {{{.Key = "a", .Leaves = {Triangle(), skipped}}, {.Key = "lit", .LightMap = true}}, {}, {}, {}, {}});
    const Bytes whole = testbed::WriteMultiTerrain(0x100, {block, block});
    // A cut anywhere is a data error, never meshes read in part or another kind of failure.
    for (size_t length = 0; length < whole.size(); length += 3) {
        const Path wld = Map(0x120, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_THROW(StaticTerrainLoader::Load(wld), InvalidData) << length;
    }
    // Two leaves in each of two blocks make 4; the light map entries add none.
    EXPECT_EQ(StaticTerrainLoader::Load(Map(0x120, whole)).size(), 4u);
}

TEST_F(StaticTerrainLoaderTest, PieceFiles)
{
    const auto piece = [&](const Bytes& body) {
        return ReplacePieceLoader::Load(_folder.Write("tree.pie", testbed::PcContainer("PIECE", 0x100, body)));
    };
    // The body may end after these 36 bytes, which means a piece without meshes.
    ByteWriter empty;
    empty.Zeros(24).I32(0).U32(0).I32(0);
    EXPECT_TRUE(piece(empty.Data()).Meshes.empty());

    ByteWriter stopped;
    // The first 36 bytes equal the empty case. The 5 stands where the full piece below has 0, and
    // it makes the loader stop early: no terrain block follows the final 1, yet nothing is thrown.
    stopped.Zeros(24).I32(0).U32(0).I32(0).U32(5).I32(0).U32(1);
    EXPECT_TRUE(piece(stopped.Data()).Meshes.empty());

    ByteWriter full;
    full.Zeros(24).I32(0).U32(0).I32(0).U32(0).I32(0).U32(1);
    full.Raw(testbed::TerrainBlock(0x103, {{{.Key = "bark.dds", .Leaves = {Triangle()}}}, {}, {}, {}, {}}));
    const ReplacePieceData data = piece(full.Data());
    ASSERT_EQ(data.Meshes.size(), 1u);
    EXPECT_EQ(data.Meshes[0].Name, "bark.dds");
}

} // namespace
} // namespace qel
