/*
 * Starts the development path over data written to a temporary folder and checks the cameras, the
 * HUD and the log that come of it. The fixture writes the data and clears what is shared by the
 * whole process: the data root, the map caches and the current navigation query. A test then calls
 * AutoWire with the fixture's settings and runs a few frames before it looks at the scene. The
 * overview camera is tested directly, on plain boxes.
 */
#include "app/BootstrapDriver.h"
#include "app/DevCharacterPreview.h"
#include "data/AssetPaths.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/driver/Driver.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"
#include "view/hud/GameHud.h"
#include "view/hud/MinimapCamera.h"
#include "world/MapAssembler.h"
#include "world/NavQuery.h"
#include "world/ThirdPersonFollowCamera.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qel {
namespace {

/// The start-up driver's development path in a real window, over the practice cast and maps.
class DevelopmentScene : public test::WithTestKeys {
protected:
    // The base class and the members are built before this body runs, so the keys, the folder and
    // the engine are all ready here.
    DevelopmentScene()
    {
        testbed::WritePracticeFx(_data.Path());
        testbed::PracticeCast::Write(_data.Path());
        testbed::WritePracticeMaps(_data.Path(), Keys());
        // Each test has a new folder, so paths and maps remembered from an earlier test would
        // belong to one that has been removed.
        AssetPaths::Reset();
        MapAssembler::ForgetCaches();
    }
    // This body runs before any member is destroyed, so the scene is cleared while the engine and
    // the data folder still exist. The shared state is reset afterwards, so that nothing of this
    // test reaches the next one.
    ~DevelopmentScene() override
    {
        _driver.GetEngine().GetScene().Clear();
        NavQuery::Current = nullptr;
        AssetPaths::SetDataRoot({});
        MapAssembler::ForgetCaches();
    }

    // Gives a fresh copy, which a test may change before it hands it to AutoWire.
    DriverSettings Settings() const
    {
        return {.DataRoot = _data.Path().string(),
                .ChfFile = std::string(testbed::PracticeCast::Male),
                .WldFile = std::string(testbed::PracticeMaps::Campus),
                .LiveWorld = false};
    }

    // Makes an object that has bounds but no mesh, which is enough for the framing.
    static SceneObject& Box(Vec3 min, Vec3 max)
    {
        SceneObject& object = SceneObject::Create("Box");
        object.Add<MeshRenderer>().SetLocalBounds(Bounds{min, max});
        return object;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the engine
    // that reads from it.
    testbed::TempFolder _data;
    testbed::Driver _driver{{.Width = 959, .Height = 438}};
};

TEST_F(DevelopmentScene, ShowsTheMapAndTheCharacterUnderASampleHudWithZoomButtons)
{
    BootstrapDriver::AutoWire(_driver.GetEngine().GetScene(), Settings());
    _driver.Frames(3);
    auto* follow = Camera::Main()->Object().Get<ThirdPersonFollowCamera>();
    // The ASSERT lines end the test here, because the next lines go through these pointers.
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(follow->Target.Get(), nullptr);
    EXPECT_EQ(follow->Target->Name(), "cast_m");
    ASSERT_NE(GameHud::Instance(), nullptr);
    // FindText tells of a missing text by throwing, so the check is that it does not throw.
    EXPECT_NO_THROW(_driver.FindText("Catalyst_Hero"));
    EXPECT_NO_THROW(_driver.FindText("You gained 120 EXP"));
    EXPECT_NO_THROW(_driver.FindText("School War begins in 04:32"));
    const auto minimaps = _driver.GetEngine().GetScene().FindAll<MinimapCamera>();
    ASSERT_EQ(minimaps.size(), 1u);
    // The minimap must follow the same object as the main camera.
    EXPECT_EQ(minimaps[0]->Target.Get(), follow->Target.Get());
    EXPECT_FLOAT_EQ(minimaps[0]->Range, 160);

#ifdef NDEBUG
    // The zoom buttons are a development aid of debug builds.
    EXPECT_THROW(_driver.Find("Zoom +"), std::runtime_error);
#else
    // "Zoom +" divides the value by the button's factor, so a smaller Zoom is a closer view. The
    // other button multiplies it back to 1.
    _driver.Tap(_driver.Find("Zoom +"));
    EXPECT_FLOAT_EQ(follow->Zoom, 1 / follow->ButtonZoomFactor);
    // The label holds the minus sign U+2212 and not the hyphen of the keyboard; a search with a
    // hyphen would be for another text.
    _driver.Tap(_driver.Find("Zoom \u2212"));
    EXPECT_FLOAT_EQ(follow->Zoom, 1);
#endif

    const Image frame = _driver.Capture();
    // The frame is captured in every run but kept only if QEL_SHOTS names a folder.
    if (const char* kept = std::getenv("QEL_SHOTS"))
        Files::Write(Path(kept) / "dev-scene.png", ImageCodec::EncodePng(frame));
}

TEST_F(DevelopmentScene, AMissingCharacterIsLoggedAndTheMapStaysWithoutTheSampleHud)
{
    testbed::LogCapture log;
    DriverSettings settings = Settings();
    // Only the character's file is wrong, so the map still has to load.
    settings.ChfFile = "absent.chf";
    BootstrapDriver::AutoWire(_driver.GetEngine().GetScene(), settings);
    _driver.Frames(2);
    EXPECT_TRUE(log.Has("[BOOT] character load failed: CHF not found: absent.chf"));
    EXPECT_EQ(GameHud::Instance(), nullptr);
    EXPECT_NE(_driver.GetEngine().GetScene().Find("Map_campus"), nullptr);
}

// Checks the camera's place and far plane with and without each object. For the character alone
// the camera stands 6 above and 44 behind its centre, which is 0.3 and 2.2 times its height of 20.
// With nothing to frame, the same ratios for a height of 2 at the origin give 0.6 and 4.4. With
// both, the map's offset (0, 500, -1000) is added to the character's centre (5, 10, 5), which
// gives (5, 510, -995).
TEST_F(DevelopmentScene, TheOverviewStandsFarEnoughBackForWhatItFrames)
{
    struct Case {
        bool Character, Map;
        Vec3 Camera;
        float Far;
    };
    // A character 20 tall with its centre at (5, 10, 5); a map 2000 x 50 x 1000.
    for (const Case c : {Case{false, true, {0, 500, -1000}, 3000}, Case{true, false, {5, 16, -39}, 500},
                         Case{false, false, {0, 0.6f, -4.4f}, 500}, Case{true, true, {5, 510, -995}, 3000}}) {
        SceneObject* character = c.Character ? &Box({0, 0, 0}, {10, 20, 10}) : nullptr;
        SceneObject* map = c.Map ? &Box({-1000, 0, -500}, {1000, 50, 500}) : nullptr;
        DevCharacterPreview::FrameOverview(character, map);
        const Camera& camera = *Camera::Main();
        const Vec3 at = camera.Object().Position();
        // A failure prints the case as two digits: 10 is a character without a map.
        EXPECT_NEAR(at.x, c.Camera.x, 1e-3f) << c.Character << c.Map;
        EXPECT_NEAR(at.y, c.Camera.y, 1e-3f) << c.Character << c.Map;
        EXPECT_NEAR(at.z, c.Camera.z, 1e-3f) << c.Character << c.Map;
        EXPECT_FLOAT_EQ(camera.Far, c.Far);
        EXPECT_FLOAT_EQ(camera.Near, 0.05f);
        // The next case must start without the boxes of this one.
        for (SceneObject* made : {character, map})
            if (made)
                made->Destroy();
    }
}

} // namespace
} // namespace qel
