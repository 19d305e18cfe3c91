/*
 * Writes the practice maps into a temporary data root, builds them through the map assembler and
 * checks the result by ground height, walkable mesh, gates and rendered pictures. Build leaves its
 * results in shared places, namely the main camera, the current walkable mesh and the last music
 * name, which the tests read after each call. Gates are checked on a separate load of the same map
 * file.
 */
#include "testbed/pack/maps/PracticeMaps.h"
#include "data/AssetPaths.h"
#include "data/map/WldLoader.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/driver/Frames.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"
#include "world/Ground.h"
#include "world/MapAssembler.h"
#include "world/NavQuery.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace qel {
namespace {

namespace P = testbed::PracticeMaps;

class PracticeMapsTest : public test::WithTestKeys {
protected:
    PracticeMapsTest()
    {
        testbed::WritePracticeMaps(_folder.Path(), Keys());
        AssetPaths::SetDataRoot(_folder.Path());
        // The maps are written and the root is set first; cached data from an earlier test's
        // folder must not serve the next Build.
        MapAssembler::ForgetCaches();
    }
    ~PracticeMapsTest() override { AssetPaths::SetDataRoot({}); }

    /// The frame as a picture, kept in QEL_SHOTS when that names a folder.
    Image Shot(const std::string& name, Vec3 eye, Vec3 target)
    {
        Camera::Main()->Object().SetPosition(eye);
        Camera::Main()->Object().LookAt(target);
        const Image frame = testbed::DrawFrame(_engine);
        // Without the variable the frame is still drawn and returned, but nothing is written.
        if (const char* kept = std::getenv("QEL_SHOTS"))
            Files::Write(Path(kept) / name, ImageCodec::EncodePng(frame));
        return frame;
    }

    Engine _engine{{.Width = 640, .Height = 360}};
    testbed::TempFolder _folder;
};

float SnappedHeight(float x, float z)
{
    // The probe starts at y = 40, so ground is looked for from that height rather than from the
    // floor.
    return Ground::Snap({x, 40, z}).y;
}

TEST_F(PracticeMapsTest, TheCampusStandsWithItsSlopeWallsMusicAndGate)
{
    // The capture has to exist before Build, or the piece count logged there would be missed.
    testbed::LogCapture log;
    SceneObject& root = MapAssembler::Build(std::string(P::Campus));
    EXPECT_TRUE(log.Has("[MAP] campus.wld realPieces=16"));
    EXPECT_EQ(MapAssembler::LastBgm, "campus.ogg");
    ASSERT_TRUE(NavQuery::Current);
    EXPECT_NE(Camera::Main()->Object().FindChild("SkyDome"), nullptr);

    // Ground, platform and half-way up the slope.
    EXPECT_NEAR(SnappedHeight(200, 200), 0, 1e-3);
    EXPECT_NEAR(SnappedHeight(20, 60), P::PlatformHeight, 1e-3);
    EXPECT_NEAR(SnappedHeight((P::SlopeTopX + P::SlopeFootX) / 2, 60), P::PlatformHeight / 2, 1e-3);
    const NavMesh& nav = *NavQuery::Current;
    const int onSlope = NavQuery::FindCell(nav, {72, 8, 57});
    ASSERT_GE(onSlope, 0);
    // 28 / 60 is about 0.467, a little under the half expected at the slope's middle. The y given
    // here is 0, so the height has to come from the cell and not from the point.
    EXPECT_NEAR(NavQuery::HeightIn(nav, onSlope, {72, 0, 57}), P::PlatformHeight * 28 / 60, 0.01);

    // The wall is walked round, not through.
    const Vec3 south{183, 0, P::WallZ - 20}, north{181, 0, P::WallZ + 20};
    EXPECT_FALSE(NavQuery::CanWalk(nav, south, north));
    const auto path = NavQuery::FindPath(nav, south, north, NavQuery::StandardBudget);
    ASSERT_TRUE(path);
    // The straight way is blocked near x = 182, so a valid path needs at least one point beyond
    // either end of the wall.
    EXPECT_TRUE(std::any_of(path->begin(), path->end(), [](Vec3 p) { return p.x < P::WallFromX || p.x > P::WallToX; }));

    const WldData wld = WldLoader::Load(AssetPaths::Map() / std::string(P::Campus));
    ASSERT_TRUE(wld.Gates);
    ASSERT_EQ(wld.Gates->size(), 1u);
    EXPECT_EQ(wld.Gates->front().Exits.at(0).Mid, P::FieldMapId);
    EXPECT_TRUE(wld.Gates->front().Contains({200, 1, 390}));

    const Image frame = Shot("campus.png", {200, 70, -60}, {200, 0, 170});
    // Sky at the top of the picture, ground at the bottom: the map stands upright.
    const Color32 top = frame.At(320, 350), bottom = frame.At(450, 20);
    // The picture is 360 rows high and the sky sample is taken at row 350, so rows count upward
    // from the bottom edge. Comparing two channels keeps the check independent of exact shades.
    EXPECT_GT(top.B, top.G);
    EXPECT_GT(bottom.G, bottom.B);
    root.Destroy();
}

TEST_F(PracticeMapsTest, TheFieldAndTheSelectPlazaBuildWithTheirGates)
{
    SceneObject& field = MapAssembler::Build(std::string(P::Field));
    EXPECT_FALSE(MapAssembler::LastBgm);
    EXPECT_EQ(Camera::Main()->Object().FindChild("SkyDome"), nullptr);
    Shot("field.png", {200, 40, -30}, {200, 0, 150});
    // The field goes before the plaza is built, so its ground cannot affect the heights measured
    // next.
    field.Destroy();

    MapAssembler::Build(std::string(P::Select));
    EXPECT_NEAR(SnappedHeight(60, 60), 0, 1e-3);
    // The probe already starts at this height and must keep it, whereas at (60, 60) it drops the
    // full 40 units.
    EXPECT_NEAR(SnappedHeight(20, 20), 40, 1e-3); // on a pillar's top
    const WldData wld = WldLoader::Load(AssetPaths::Map() / std::string(P::Select));
    ASSERT_TRUE(wld.Gates);
    // West and east, four character stands and the creation spot.
    EXPECT_EQ(wld.Gates->size(), 7u);
    Shot("select.png", {60, 30, -20}, {60, 10, 60});
}

} // namespace
} // namespace qel
