/*
 * Writes small maps, textures and pieces into a temporary data root, builds them with MapAssembler
 * and checks the resulting scene. Build runs the asynchronous assembly to its end, keeps the root
 * it reports and returns the progress fractions. Ground is mostly judged through SnapsTo, which
 * asks the physics scene where a point lands. Navigation, fog, the sky dome and the piece cache
 * live outside the map root, so several tests check what a new build or a destroyed root does to
 * them.
 */
#include "world/MapAssembler.h"
#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/driver/Frames.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/map/TerrainWriter.h"
#include "testbed/pack/map/WldWriter.h"
#include "testbed/pack/maps/NavGrid.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"
#include "world/Ground.h"
#include "world/GroundTiles.h"
#include "world/NavQuery.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace qel {
namespace {

// WithTestKeys supplies the table that WriteWld needs for the maps' Table entry.
class MapAssemblerTest : public test::WithTestKeys {
protected:
    MapAssemblerTest()
    {
        AssetPaths::SetDataRoot(_folder.Path());
        // The caches are static; a piece or a remembered miss from an earlier test's folder would
        // otherwise answer for this one.
        MapAssembler::ForgetCaches();
        std::filesystem::create_directories(_folder.Path() / "Data" / "map");
        std::filesystem::create_directories(_folder.Path() / "Textures");
    }
    ~MapAssemblerTest() override { AssetPaths::SetDataRoot({}); }

    void WriteMap(const std::string& name, const testbed::WldFile& file)
    {
        // The data root is this same folder, so BuildAsync finds the map by its bare file name.
        Files::Write(_folder.Path() / "Data" / "map" / name, testbed::WriteWld(file));
    }

    /// A checker of two colours, so that a screenshot shows the texture's orientation.
    void WriteTexture(const std::string& name, Color32 a, Color32 b)
    {
        // Squares are 4 pixels wide: at (5, 2) the sum is 1 + 0, odd, giving a; at (5, 6) it is 1
        // + 1, even, giving b.
        Image image(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.At(x, y) = (x / 4 + y / 4) % 2 ? a : b;
        image.At(0, 7) = {255, 255, 255, 255}; // top left marks which way up it is
        Files::Write(_folder.Path() / "Textures" / name, ImageCodec::EncodePng(image));
    }

    /// A piece of one upward triangle, 10 units a side, as Data/piece/stone.pie.
    void WriteStonePiece()
    {
        ByteWriter body;
        body.Zeros(24).I32(0).U32(0).I32(0).U32(0).I32(0).U32(1);
        // Just the first of the five lists holds geometry. The corner order makes the triangle
        // face up, which rays from above need to hit it.
        body.Raw(testbed::TerrainBlock(
            0x103, {{{.Key = "bark.dds",
                      .Leaves = {{.Positions = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}}, .Indices = {0, 1, 2}}}}},
                    {},
                    {},
                    {},
                    {}}));
        Files::Write(_folder.Path() / "Data" / "piece" / "stone.pie",
                     testbed::PcContainer("PIECE", 0x100, body.Data()));
    }

    // Returns the progress fractions in the order reported, and leaves the map's root in _root.
    std::vector<float> Build(const std::string& name)
    {
        std::vector<float> fractions;
        // The callbacks refer to fractions and this, so the task has to finish before the function
        // returns.
        Task<> task = MapAssembler::BuildAsync(
            name, [this](SceneObject& root) { _root = &root; },
            [&](float fraction, const std::string&) { fractions.push_back(fraction); });
        task.RunToEnd();
        return fractions;
    }

    Engine _engine{{.Width = 320, .Height = 200}};
    // Declared after _engine, so the folder is removed before the engine shuts down.
    testbed::TempFolder _folder;
    SceneObject* _root = nullptr;
};

/// Whether a snapped point landed at that height.
testing::AssertionResult SnapsTo(Vec3 point, float y)
{
    // x and z must come back untouched. Where no ground is found the point returns unchanged, so
    // passing the point's own height as y asserts that nothing was hit.
    const Vec3 snapped = Ground::Snap(point);
    if (snapped.x == point.x && snapped.z == point.z && std::abs(snapped.y - y) < 1e-3f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "snapped to y " << snapped.y;
}

/// A square floor of `size` at height y, facing up, one textured material.
testbed::WldMesh Floor(float size, float y, std::string texture)
{
    // The corners run from the origin to (size, size) and the two triangles are wound to face up.
    // The texture coordinates reach 4, so the texture repeats four times across the floor.
    return {.Name = "floor",
            .Positions = {{0, y, 0}, {0, y, size}, {size, y, size}, {size, y, 0}},
            .Uvs = {{0, 1}, {0, 0}, {4, 0}, {4, 1}},
            .Indices = {0, 1, 2, 0, 2, 3},
            .Diffuse = {Color::White},
            .Textures = {std::move(texture)},
            .Ranges = {{0, 0, 2}}};
}

TEST_F(MapAssemblerTest, AMissingMapGivesAFloorToStandOnAndLeavesNothingWhenDestroyed)
{
    const auto fractions = Build("nowhere.wld");
    // A missing map skips the steps at 0.37 and 0.92 that a real one reports.
    EXPECT_THAT(fractions, testing::ElementsAre(0.02f, 0.12f, 0.78f, 1.0f));
    ASSERT_TRUE(_root);
    EXPECT_EQ(_root->Name(), "Map_nowhere");
    ASSERT_EQ(_root->Children().size(), 1u);
    EXPECT_EQ(_root->Children()[0]->Name(), "PlaceholderGround (NOT real map data)");
    EXPECT_FALSE(NavQuery::Current);
    EXPECT_FALSE(MapAssembler::LastBgm);
    EXPECT_FALSE(RenderSettings::Fog().Enabled);
    EXPECT_TRUE(SnapsTo({5, 8, 5}, 0));

    // Counted before the destruction, so a smaller number afterwards shows that the floor's
    // renderer has left the live list.
    const size_t renderers = Renderer::Live().size();
    _root->Destroy();
    // One step carries the destruction through; until then the floor could still be hit.
    _engine.Step();
    // With no floor left the point keeps its own height of 8.
    EXPECT_TRUE(SnapsTo({5, 8, 5}, 8));
    EXPECT_LT(Renderer::Live().size(), renderers);
    for (const Renderer* renderer : Renderer::Live())
        EXPECT_THAT(renderer->Object().Name(), testing::Not(testing::HasSubstr("Placeholder")));
}

/// Fog from 100 to 900 in the day colour (0x40, 0x80, 0xFF), with or without a sky.
Bytes FogBlock(bool sky)
{
    ByteWriter fog;
    // Two colours are written; the second, 0xFF4080FF, is the day colour that the map test expects
    // as red 0x40, green 0x80 and blue 0xFF.
    fog.U32(0).U32(1).U32(0x107).U32(28).I32(1).I32(1).F32(100).F32(900).U32(0xFF102030).U32(0xFF4080FF).U32(0);
    // The sky flag is the one value that differs between the two variants.
    fog.U32(1).U32(0).U32(8).I32(sky ? 1 : 0).I32(0);
    return fog.Take();
}

TEST_F(MapAssemblerTest, AMapBuildsItsMeshesFogSkyAndNavigation)
{
    WriteTexture("grass.png", {40, 140, 40, 255}, {90, 180, 60, 255});
    ByteWriter trailer;
    // The track is a path ended by a zero byte; LastBgm keeps just its file name, campus.ogg.
    trailer.Raw("music\\campus.ogg").U8(0);
    WriteMap("field.wld", {.Name = "Field",
                           .Frames = {{.Meshes = {Floor(40, 0, "grass.png")}}},
                           .Nav = testbed::MakeNavGrid({.Columns = 4, .Rows = 4, .Size = 10}),
                           .Fog = FogBlock(true),
                           .Gates = ByteWriter().U32(0).Take(),
                           .Trailer = trailer.Take(),
                           .Table = &Keys().GetTable("Wld1Else")});
    // Set low on purpose, so the later 4000 can come only from the build.
    Camera::Main()->Far = 100;
    testbed::LogCapture log;
    EXPECT_THAT(Build("field.wld"), testing::ElementsAre(0.02f, 0.12f, 0.37f, 0.78f, 0.92f, 1.0f));
    ASSERT_TRUE(_root);
    EXPECT_TRUE(log.Has("[MAP] field.wld realPieces=1"));
    ASSERT_TRUE(NavQuery::Current);
    // 4 by 4 squares of two triangles each make 32 cells.
    EXPECT_EQ(NavQuery::Current->CellCount(), 32);
    EXPECT_EQ(MapAssembler::LastBgm, "campus.ogg");
    ASSERT_NE(_root->FindChild("floor"), nullptr);
    // The PNG was found and decoded, as the material has a texture.
    EXPECT_TRUE(_root->FindChild("floor")->Get<MeshRenderer>()->GetMaterial()->MainTexture());
    EXPECT_TRUE(SnapsTo({10, 5, 10}, 0));
    EXPECT_TRUE(SnapsTo({10, -11, 10}, 0));   // a floor up to 12 units above is stood on
    EXPECT_TRUE(SnapsTo({10, -13, 10}, -13)); // one higher is not seen

    // Day colour, the far plane pushed out, and a dome round the camera that never hides the map.
    EXPECT_TRUE(RenderSettings::Fog().Enabled);
    EXPECT_FLOAT_EQ(RenderSettings::Fog().End, 900);
    EXPECT_NEAR(Camera::Main()->Background.B, 1, 1e-6);
    EXPECT_NEAR(RenderSettings::Fog().Tint.R, 0x40 / 255.0, 1e-6); // stored blue, green, red
    EXPECT_NEAR(RenderSettings::Fog().Tint.G, 0x80 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(Camera::Main()->Far, 4000);
    SceneObject* dome = Camera::Main()->Object().FindChild("SkyDome");
    ASSERT_NE(dome, nullptr);
    EXPECT_TRUE(dome->Get<MeshRenderer>()->Backdrop);
    // A collider around the camera could catch the rays that look for ground.
    EXPECT_EQ(dome->Get<Collider>(), nullptr);
    // The negative x mirrors the dome, which reverses the way its triangles face.
    EXPECT_EQ(dome->LocalScale(), Vec3(-1400, 1400, 1400));

    // A map without a sky takes the old dome away.
    WriteMap("plain.wld", {.Name = "Plain",
                           .Frames = {{.Meshes = {Floor(40, 0, "grass.png")}}},
                           .Fog = FogBlock(false),
                           .Gates = ByteWriter().U32(0).Take(),
                           .Table = &Keys().GetTable("Wld1Else")});
    // The dome hangs from the camera and not from the map root, so this does not remove it; the
    // build of a map without a sky has to.
    _root->Destroy();
    Build("plain.wld");
    EXPECT_TRUE(dome->IsDestroyed());
    EXPECT_EQ(Camera::Main()->Object().FindChild("SkyDome"), nullptr);
    // plain.wld has no navigation, and the mesh of the map before must not stay current.
    EXPECT_FALSE(NavQuery::Current);
}

TEST_F(MapAssemblerTest, AMapWithoutGroundGeometryStandsOnItsNavigationMesh)
{
    // Vertices without triangles: the mesh exists but gives nothing to stand on, so it does not
    // count as a real piece.
    testbed::WldMesh empty = Floor(40, 0, "");
    empty.Indices.clear();
    empty.Ranges.clear();
    WriteMap("bare.wld", {.Name = "Bare",
                          .Frames = {{.Meshes = {empty}}},
                          .Nav = testbed::MakeNavGrid(
                              {.Columns = 2, .Rows = 2, .Size = 10, .Height = [](float, float) { return 3.0f; }}),
                          .Table = &Keys().GetTable("Wld1Else")});
    testbed::LogCapture log;
    Build("bare.wld");
    ASSERT_TRUE(_root);
    EXPECT_TRUE(log.Has("[MAP] bare.wld realPieces=0"));
    // The floor is made from the navigation cells: 2 by 2 squares are 8 triangles, and 8 * 3
    // indices for two sides make 48.
    SceneObject* floor = _root->FindChild("NavGround (navmesh as floor; real ground not in pack)");
    ASSERT_NE(floor, nullptr);
    // Both sides of every cell, so rays find it from above whatever the cells' winding.
    EXPECT_EQ(floor->Get<MeshRenderer>()->GetMesh()->IndexCount(), 2 * 3 * 8u);
    // The height function returns 3 everywhere, so that is where the point lands.
    EXPECT_TRUE(SnapsTo({5, 10, 7}, 3));
}

TEST_F(MapAssemblerTest, AMapWhoseOnlyGroundIsAPlacedPieceStandsOnIt)
{
    WriteStonePiece();
    // The map has no meshes of its own but does have navigation, so the fallback floor could be
    // built; the placed piece must prevent it.
    WriteMap("rock.wld", {.Name = "Rock",
                          .Placed = {{.File = "stone.pie"}},
                          .Nav = testbed::MakeNavGrid({.Columns = 2, .Rows = 2, .Size = 10}),
                          .Table = &Keys().GetTable("Wld1Else")});
    testbed::LogCapture log;
    Build("rock.wld");
    ASSERT_TRUE(_root);
    // The object is named after the piece's file without its extension.
    EXPECT_NE(_root->FindChild("Piece_stone"), nullptr);
    EXPECT_FALSE(log.Has("drawing its navmesh as the floor"));
    EXPECT_EQ(_root->FindChild("NavGround (navmesh as floor; real ground not in pack)"), nullptr);
}

TEST_F(MapAssemblerTest, TilesShareTexturesByNameWhateverTheCaseAndSkipMissingOnes)
{
    // Stored with a capital S, while the tiles ask for sand.png and SAND.PNG.
    WriteTexture("Sand.png", {200, 180, 120, 255}, {220, 200, 150, 255});
    const std::vector<Vec3> corners{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const std::vector<Vec2> uvs{{0, 0}, {0, 1}, {1, 0}};
    const std::vector<Color32> colours(3, Color32{255, 255, 255, 255});
    SceneObject& root = SceneObject::Create("root");
    testbed::LogCapture log;
    // Three tiles with the same shape: two spell one texture differently and the third names a
    // missing file, so two are built.
    GroundTiles::Build({{.Texture = "sand.png", .Positions = corners, .Uvs = uvs, .Colors = colours},
                        {.Texture = "SAND.PNG", .Positions = corners, .Uvs = uvs, .Colors = colours},
                        {.Texture = "gone.dds", .Positions = corners, .Uvs = uvs, .Colors = colours}},
                       root);
    EXPECT_TRUE(log.Has("[MAP] tile texture not found: gone.dds"));
    EXPECT_TRUE(log.Has("[MAP] ground tiling: 2/3 materials"));
    SceneObject* layer = root.FindChild("GroundTiles");
    ASSERT_NE(layer, nullptr);
    // The small lift keeps the tiles out of the plane of the ground they cover.
    EXPECT_EQ(layer->LocalPosition(), Vec3(0, 0.05f, 0));
    ASSERT_EQ(layer->Children().size(), 2u);
    const auto* first = layer->Children()[0]->Get<MeshRenderer>();
    const auto* second = layer->Children()[1]->Get<MeshRenderer>();
    // The same material, not an equal one: the second spelling must not load the texture again.
    EXPECT_EQ(first->GetMaterial(), second->GetMaterial());
    EXPECT_EQ(first->GetMaterial()->GetRenderQueue(), RenderQueue::Tiles);
    // The second corner's v was 1 and becomes 1 - 1 = 0.
    EXPECT_EQ(first->GetMesh()->Uvs()[1], Vec2(0, 0)); // v is turned over
    // Tiles are decals: rays pass through them to the ground.
    EXPECT_TRUE(SnapsTo({0.2f, 3, 0.2f}, 3));
}

TEST_F(MapAssemblerTest, FogTakesTheDayColourForDayNightMapsAndNeverShrinksTheFarPlane)
{
    Camera::Main()->Far = 100;
    // The end lies before the start, so it is moved to 300 + 100 = 400. Colour is red and Day
    // blue, so a blue tint and background show which of the two was taken.
    MapAssembler::ApplyFog(WldFog{
        .Enabled = true, .StaticRange = true, .Start = 300, .End = 200, .Color = {1, 0, 0, 1}, .Day = {0, 0, 1, 1}});
    EXPECT_TRUE(RenderSettings::Fog().Enabled);
    EXPECT_FLOAT_EQ(RenderSettings::Fog().End, 400);
    EXPECT_EQ(RenderSettings::Fog().Tint.B, 1);
    EXPECT_EQ(Camera::Main()->Background.B, 1);
    EXPECT_FLOAT_EQ(Camera::Main()->Far, 4000);
    // Already beyond 4000, so the next call must leave it as it is.
    Camera::Main()->Far = 9000;
    // With no range or colour given, the fog runs from 750 to 2200 in a tint whose red is 0.5.
    MapAssembler::ApplyFog(WldFog{.NewRange = true});
    EXPECT_FLOAT_EQ(RenderSettings::Fog().Start, 750);
    EXPECT_FLOAT_EQ(RenderSettings::Fog().End, 2200);
    EXPECT_EQ(RenderSettings::Fog().Tint.R, 0.5f);
    EXPECT_FLOAT_EQ(Camera::Main()->Far, 9000);
    // A map without fog data has to switch off what the map before it set.
    MapAssembler::ApplyFog(std::nullopt);
    EXPECT_FALSE(RenderSettings::Fog().Enabled);
}

TEST_F(MapAssemblerTest, PlacedPiecesAreReadOnceAndMissingOnesWarnedOnce)
{
    WriteStonePiece();

    std::vector<PlacedObject> records;
    // Copies stand 20 apart at height 5, so number 3 covers x 60 to 70.
    for (int i = 0; i < 10; ++i)
        records.push_back({.FileName = "stone.pie", .Transform = glm::translate(Mat4(1), {20.0f * i, 5, 0})});
    records.push_back({.FileName = "gone.pie"});
    records.push_back({.FileName = "gone.pie"});
    // A record without a file name is passed over: it counts among the 13 but not among the 2
    // failures.
    records.push_back({});
    SceneObject& root = SceneObject::Create("root");
    testbed::LogCapture log;
    EXPECT_EQ(MapAssembler::BuildPlacedObjects(records, root), 10);
    // Two records name the missing file, but the miss is cached after the first.
    EXPECT_EQ(log.Count("[MAP] piece not found: gone.pie"), 1);
    EXPECT_TRUE(log.Has("[MAP] 2 of 13 placed object instance(s) could not be built"));
    ASSERT_EQ(root.Children().size(), 10u);
    EXPECT_EQ(root.Children()[3]->Name(), "Piece_stone");
    // One entry for stone.pie and one for the miss of gone.pie, whatever the number of copies.
    EXPECT_EQ(MapAssembler::PieceCache.size(), 2u);
    // Each copy stands where its matrix puts it.
    EXPECT_TRUE(SnapsTo({62, 10, 2}, 5));
    // x 72 lies past copy 3, which ends at 70, and before copy 4, which starts at 80, so the point
    // stays at 10.
    EXPECT_TRUE(SnapsTo({72, 10, 8}, 10));
}

TEST_F(MapAssemblerTest, PlacedCopiesShareTheSourcesListsAndAMirroredOneStillFacesUp)
{
    XMesh quad;
    // The corner order 0, 1, 2 makes the quad face up before it is mirrored.
    quad.Vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    quad.UVs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad.Triangles = {0, 1, 2, 0, 2, 3};
    quad.FaceMaterials = {0, 0};
    quad.Materials.resize(1);

    // Moving changes just the vertices. The other lists are pointed at and not copied, so quad has
    // to outlive moved and its parts.
    const PlacedMesh moved = MapAssembler::TransformMesh(quad, glm::translate(Mat4(1), {0, 0, 20}));
    const MeshParts shared = moved.Parts();
    EXPECT_EQ(shared.UVs.data(), quad.UVs.data());
    EXPECT_EQ(shared.FaceMaterials.data(), quad.FaceMaterials.data());
    EXPECT_EQ(shared.Triangles.data(), quad.Triangles.data());
    // Vertex 1 was (0, 0, 10) and moves 20 along z.
    EXPECT_EQ(shared.Vertices[1], Vec3(0, 0, 30));

    // Mirroring one axis reverses the winding, so this copy needs a triangle list of its own in
    // turned order. Reordering the shared list instead would flip the source and its other copies.
    const PlacedMesh mirrored = MapAssembler::TransformMesh(quad, glm::scale(Mat4(1), {-1, 1, 1}));
    const MeshParts parts = mirrored.Parts();
    EXPECT_EQ(parts.UVs.data(), quad.UVs.data());
    EXPECT_EQ(parts.FaceMaterials.data(), quad.FaceMaterials.data());
    EXPECT_NE(parts.Triangles.data(), quad.Triangles.data());
    EXPECT_EQ(quad.Triangles, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3})) << "the source stays as it was";
    // parts points into mirrored and quad, so both must still exist when the mesh object is built
    // from it.
    SceneObject& holder = SceneObject::Create("holder");
    ASSERT_TRUE(MapAssembler::BuildMeshObject(parts, holder));
    // The mirrored quad covers x -10 to 0. With the old winding it would face down, and the ray
    // from above would miss it.
    EXPECT_TRUE(SnapsTo({-5, 3, 5}, 0));
    EXPECT_EQ(parts.Vertices[2], Vec3(-10, 0, 10));
}

} // namespace
} // namespace qel
