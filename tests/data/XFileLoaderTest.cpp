/*
 * Checks how XFileLoader turns .x content into bones, meshes, materials and skin data, and what it
 * does with damaged input. Most tests hand a text body to ParseText, which adds the header;
 * XFileWriter builds the binary form for tokens and empty lists that text can't express. The last
 * test goes through Load, with files on disk and a key. Tests that check a warning create their
 * LogCapture before parsing.
 */
#include "data/mesh/XFileLoader.h"
#include "testbed/pack/XFileWriter.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

XFileData ParseText(std::string_view body)
{
    return XFileLoader::Parse(ToBytes(std::string("xof 0303txt 0032\n") + std::string(body)));
}

// Returns a transform that moves by (10, 0, 0) for 1 and by (0, 5, 0) for any other number; the
// different axes show which frames a result has passed through.
constexpr std::string_view Translate(int which)
{
    return which == 1 ? "FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.0,0.0,0.0,1.0;; }"
                      : "FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,5.0,0.0,1.0;; }";
}

TEST(XFileLoader, AMatrixFromAFileKeepsItsTranslationAndTurn)
{
    // A row-vector matrix that turns +x to +y and then moves by (5, 6, 7), as a file writes it.
    const float dx[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    const Mat4 m = XFileLoader::MatrixFromDx(dx);
    // The turn takes (1, 0, 0) to (0, 1, 0), and the move then gives (5, 7, 7); moving first would
    // give another point.
    EXPECT_EQ(TransformPoint(m, {1, 0, 0}), Vec3(5, 7, 7));
    EXPECT_EQ(m[3], Vec4(5, 6, 7, 1));
    EXPECT_THROW(XFileLoader::MatrixFromDx(std::span(dx, 15)), std::invalid_argument);
}

TEST(XFileLoader, FramesBecomeBonesAndMeshesTakeTheirTransforms)
{
    const XFileData data = ParseText(fmt::format(R"(
        template Frame {{ <3D82AB46-62DA-11CF-AB39-0020AF71E433> [...] }}
        Frame Root {{ {}
          Frame {{ {}
            Mesh m {{ 1; 1.0; 2.0; 3.0;; 0; }}
            Frame Hand {{ }}
          }}
          Frame Arm {{ Mesh {{ 1; 0.0;0.0;0.0;; 0; }} }}
        }}
        Mesh {{ 1; 0.0;0.0;0.0;; 0; }})",
                                                 Translate(1), Translate(2)));
    // The template and the unnamed frame make no bones, which leaves Root, Hand and Arm.
    ASSERT_EQ(data.Bones.size(), 3u);
    EXPECT_EQ(data.Bones[0].Name, "Root");
    EXPECT_EQ(data.Bones[0].Local[3], Vec4(10, 0, 0, 1));
    EXPECT_EQ(data.Bones[1].Name, "Hand");
    EXPECT_EQ(data.Bones[1].Parent, -1); // An unnamed frame breaks the chain.
    EXPECT_EQ(data.Bones[2].Parent, 0);

    ASSERT_EQ(data.Meshes.size(), 3u);
    const XMesh& m = data.Meshes[0];
    EXPECT_EQ(m.Name, "m");
    EXPECT_EQ(m.FrameName, "Root");
    // Both frames above the mesh add up to (10, 5, 0), and the vertices are stored already moved
    // by it: (1, 2, 3) becomes (11, 7, 3). The mesh belongs to the nearest named frame, and
    // PivotLocals keeps the transform of the unnamed one between.
    EXPECT_EQ(m.Transform[3], Vec4(10, 5, 0, 1));
    ASSERT_EQ(m.PivotLocals.size(), 1u);
    EXPECT_EQ(m.PivotLocals[0][3], Vec4(0, 5, 0, 1));
    EXPECT_THAT(m.Vertices, ElementsAre(Vec3(11, 7, 3)));
    EXPECT_EQ(data.Meshes[1].Name, "Arm");
    EXPECT_TRUE(data.Meshes[1].PivotLocals.empty());
    EXPECT_EQ(data.Meshes[2].Name, "");
    EXPECT_EQ(data.FindMesh("Arm[2]"), &data.Meshes[1]);
    // An empty name asks for the first mesh, not for the one whose name is empty.
    EXPECT_EQ(data.FindMesh(""), &data.Meshes[0]);
}

TEST(XFileLoader, PolygonsAreFannedAndKeepOneMaterialEntryEach)
{
    const XFileData data = ParseText(R"(
        Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "top.dds"; } }
        Mesh {
          5; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;, 2.0;2.0;2.0;;
          5; 4; 0,1,2,3;, 2; 0,1;, 3; 0,1,2;, 3; 0,1,7;, 3; 4,3,2;;
          MeshMaterialList { 3; 5; 1, 2, 0, 2;
            Material { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "red.dds"; } }
            Material { 0.0;1.0;0.0;0.5;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
            Material { 1.0;1.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
          }
          MeshTextureCoords { 5; 0.25;0.75;, 0.0;0.0;, 0.0;0.0;, 0.0;0.0;, 1.0;1.0;; }
          MeshNormals { 5; 2.0;0.0;0.0;, 0.0;0.0;0.0;, 0.0;1.0;0.0;, 0.0;0.0;1.0;, 1.0;0.0;0.0;; 0; }
        })");
    ASSERT_EQ(data.Meshes.size(), 1u);
    const XMesh& mesh = data.Meshes[0];
    // The quad gives two triangles, the pair none, and the triangle naming vertex 7 is dropped.
    EXPECT_THAT(mesh.Triangles, ElementsAre(0, 1, 2, 0, 2, 3, 0, 1, 2, 4, 3, 2));
    // One entry a polygon of the file, the fifth missing from the list; each triangle takes its polygon's.
    EXPECT_THAT(mesh.FaceMaterials, ElementsAre(1, 2, 0, 2, 0));
    EXPECT_THAT(mesh.TrianglePolygons, ElementsAre(0, 0, 2, 4));
    // Each triangle looks up its polygon: triangle 2 comes from polygon 2 and triangle 3 from
    // polygon 4, and both have material 0.
    EXPECT_THAT(mesh.TriangleMaterials(), ElementsAre(1, 1, 0, 0));
    ASSERT_EQ(mesh.Materials.size(), 3u);
    EXPECT_EQ(mesh.Materials[0].TextureFile, "red.dds");
    EXPECT_EQ(mesh.Materials[1].Diffuse, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(mesh.Materials[1].TextureFile, "top.dds"); // From the first top-level material with a texture.
    // V is turned over, 1 - 0.75 = 0.25, while U stays as it was.
    EXPECT_EQ(mesh.UVs[0], Vec2(0.25f, 0.25f));
    // Normals are brought to length 1; one of zero length stays zero rather than being divided by
    // it.
    EXPECT_EQ(mesh.Normals[0], Vec3(1, 0, 0));
    EXPECT_EQ(mesh.Normals[1], Vec3(0, 0, 0));
}

TEST(XFileLoader, AMaterialListNamesPolygonsNotTriangles)
{
    // A triangle, a quad and a pentagon: one, two and three triangles.
    struct Case {
        std::string_view List;
        std::vector<int> Polygons, Triangles;
    };
    // Values missing from a list read as material 0. A list that declares fewer faces than the
    // mesh has polygons isn't padded, yet the triangles past it still get 0, as the pentagon's
    // three do in the third case. A face count of 0 leaves both results empty.
    const Case cases[] = {
        {"2; 3; 1, 1;", {1, 1, 0}, {1, 1, 1, 0, 0, 0}},
        {"2; 3; 1, 0, 1;", {1, 0, 1}, {1, 0, 0, 1, 1, 1}},
        {"2; 2; 0, 1;", {0, 1}, {0, 1, 1, 0, 0, 0}},
        // A face count far past the polygons and the values makes no more entries than the polygons.
        {"2; 4000000000; 1;", {1, 0, 0}, {1, 0, 0, 0, 0, 0}},
        {"2; 0;", {}, {}},
    };
    for (const Case& c : cases) {
        const XFileData data = ParseText(fmt::format(R"(
            Mesh {{
              5; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;, 0.5;2.0;0.0;;
              3; 3; 0,1,2;, 4; 0,1,2,3;, 5; 0,1,2,4,3;;
              MeshMaterialList {{ {} }}
            }})",
                                                     c.List));
        ASSERT_EQ(data.Meshes.size(), 1u);
        const XMesh& mesh = data.Meshes[0];
        // Each polygon is fanned from its first corner: 0,1,2,4,3 gives 0,1,2, then 0,2,4, then
        // 0,4,3.
        EXPECT_THAT(mesh.Triangles, ElementsAre(0, 1, 2, 0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 4, 0, 4, 3)) << c.List;
        EXPECT_EQ(mesh.FaceMaterials, c.Polygons) << c.List;
        EXPECT_EQ(mesh.TriangleMaterials(), c.Triangles) << c.List;
    }
}

TEST(XFileLoader, SkinWeightsKeepTheMeshInItsOwnSpace)
{
    testbed::LogCapture log;
    const XFileData data = ParseText(fmt::format(R"(
        Frame Root {{ {}
          Mesh body {{ 3; 1.0;0.0;0.0;, 0.0;1.0;0.0;, 0.0;0.0;1.0;; 1; 3; 0,1,2;;
            SkinWeights {{ "Spine"; 3; 0, 1, 2; 0.5, 0.25, 1.0; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }}
            SkinWeights {{ "Spine"; 1; 2; 0.5; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 4.0,0.0,0.0,1.0;; }}
            SkinWeights {{ "Short"; 3; 0, 1, 2; 0.5, 0.25, 1.0; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0;; }}
          }}
        }})",
                                                 Translate(1)));
    const XMesh& mesh = data.Meshes.at(0);
    ASSERT_TRUE(mesh.IsSkinned());
    // Skinned vertices stay as the file has them, although Root moves by 10.
    EXPECT_THAT(mesh.Vertices, ElementsAre(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)));
    // Both blocks for Spine feed one offset, which takes the later matrix; their influences add
    // up, 3 + 1 = 4. Short adds neither.
    ASSERT_EQ(mesh.SkinOffsets.size(), 1u);
    EXPECT_EQ(mesh.SkinOffsets[0].Bone, "Spine");
    EXPECT_EQ(mesh.SkinOffsets[0].Matrix[3], Vec4(4, 0, 0, 1));
    ASSERT_EQ(mesh.SkinInfluences.size(), 4u);
    EXPECT_EQ(mesh.SkinInfluences[1].Vertex, 1);
    EXPECT_EQ(mesh.SkinInfluences[1].Weight, 0.25f);
    // Three influences need 3 + 16 = 19 floats, and the block has 18, one short in its matrix.
    EXPECT_TRUE(log.Has("[X] SkinWeights for 'Short' has unexpected sizes n=3 ints=4 floats=18"));
}

TEST(XFileLoader, AReferenceIsPassedOverWhole)
{
    // A reference is a name in braces of its own. If its closing brace were taken for the end of
    // the block around it, the skin weights would fall outside the mesh and Child outside Root.
    const XFileData data = ParseText(R"(
        Material Red { 1.0;0.0;0.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
        Frame Root {
          Mesh m { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3; 0,1,2;;
            MeshMaterialList { 1; 1; 0;; { Red } }
            SkinWeights { "Root"; 1; 0; 1.0; 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
          }
          { m }
          Frame Child { }
        })");
    ASSERT_EQ(data.Meshes.size(), 1u);
    EXPECT_TRUE(data.Meshes[0].IsSkinned());
    ASSERT_EQ(data.Bones.size(), 2u);
    EXPECT_EQ(data.Bones[1].Parent, 0);
}

TEST(XFileLoader, EveryTokenConsumesItsData)
{
    // An integer and a GUID whose bytes read as codes, and a string, inside a mesh and a material list.
    const Bytes lookAlike{11, 0, 11, 0};
    Bytes guid(16, 0);
    guid[0] = 11;
    testbed::XFileWriter file;
    file.Begin("Frame", "Root")
        .Begin("Mesh", "m")
        .Code(3, lookAlike)
        .Code(5, guid)
        .String("}")
        .Ints({3})
        .Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})
        .Ints({1, 3, 0, 1, 2})
        .Begin("MeshMaterialList")
        .Code(3, lookAlike)
        .Ints({1, 1, 0})
        .Close()
        .Close()
        .Begin("Frame", "Child")
        .Close()
        .Close();
    const XFileData data = XFileLoader::Parse(file.Take());
    ASSERT_EQ(data.Meshes.size(), 1u);
    EXPECT_THAT(data.Meshes[0].Triangles, ElementsAre(0, 1, 2));
    EXPECT_THAT(data.Meshes[0].FaceMaterials, ElementsAre(0));
    ASSERT_EQ(data.Bones.size(), 2u);
    EXPECT_EQ(data.Bones[1].Parent, 0);
}

TEST(XFileLoader, DamagedFilesFailOrWarnWithoutHarm)
{
    // One byte short of the 16-byte header: the result is empty and nothing is thrown.
    EXPECT_TRUE(XFileLoader::Parse(ToBytes("xof 0303bin 003")).Meshes.empty());

    std::string deep;
    for (int i = 0; i < XFileLoader::MaxFrameDepth + 2; ++i)
        deep += "Frame {";
    EXPECT_THAT([&] { ParseText(deep); }, testing::ThrowsMessage<InvalidData>(testing::HasSubstr("nest deeper")));

    testbed::XFileWriter huge;
    // A count of 0x7FFFFFFF integers with none behind it has to end in InvalidData.
    huge.Begin("Mesh").Code(6, Bytes{0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_THROW(XFileLoader::Parse(huge.Take()), InvalidData);

    // Four vertices need 12 floats and only 6 are given, which is an error; the mesh with no
    // floats at all, below, is kept empty with a warning.
    EXPECT_THROW(ParseText("Mesh { 4; 0.0;0.0;0.0;, 1.0;1.0;1.0;; 0; }"), InvalidData);

    testbed::LogCapture log;
    EXPECT_EQ(ParseText("Mesh half { 4; }").Meshes.at(0).Vertices.size(), 0u);
    EXPECT_TRUE(log.Has("[X] mesh 'half' missing arrays header=1 floats= faces="));

    // The stray brace at top level ends the parsing, so B isn't read.
    EXPECT_EQ(ParseText("Frame A { } } Frame B { }").Bones.size(), 1u);

    // Empty lists, which only the binary form can hold.
    testbed::XFileWriter empty;
    empty.Begin("Mesh").Ints({1}).Floats({0, 0, 0}).Ints({}).Begin("MeshNormals").Floats({}).Close();
    empty.Begin("MeshTextureCoords").Floats({}).Close().Close();
    const XFileData none = XFileLoader::Parse(empty.Take());
    EXPECT_TRUE(none.Meshes.at(0).Normals.empty());
    EXPECT_TRUE(none.Meshes.at(0).Triangles.empty());
}

class XFileLoad : public test::WithTestKeys {};

TEST_F(XFileLoad, ReadsTheTwinThroughItsLayerAndCompression)
{
    const testbed::TempFolder folder;
    const Bytes plain =
        ToBytes("xof 0303txt 0032 Frame Bone { Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3; 0,1,2;; } }");
    // The requested file exists but holds junk, so a successful load proves that piece.mxf beside
    // it was preferred.
    folder.Write("piece.x", "not a mesh file");
    // Compression goes on first and the XOR layer over it, so loading has to remove the layer
    // before it can inflate.
    folder.Write("piece.mxf", testbed::XFileWriter::XorLayer(testbed::XFileWriter::Compress(plain), 513,
                                                             Keys().GetKey("XorKeyV3BuildCh")));
    testbed::LogCapture log;
    const XFileData data = XFileLoader::Load(folder / "piece.x", CryptTables::Variant::BuildCh);
    EXPECT_EQ(data.SourcePath, folder / "piece.mxf");
    EXPECT_EQ(data.Meshes.at(0).Triangles.size(), 3u);
    EXPECT_TRUE(log.Has("[X] piece.mxf meshes=1"));
    EXPECT_THROW(XFileLoader::Load(folder / "none.x", CryptTables::Variant::Else), std::system_error);
}

} // namespace
} // namespace qel
