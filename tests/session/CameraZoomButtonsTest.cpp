/*
 * Checks where the debug zoom buttons lie on the HUD at several window shapes: clear of the listed
 * controls while the map window is closed, and beneath that window while it is open. Positions are
 * compared as screen rectangles, and taps go through the driver, so both layout and input order
 * are covered.
 */
#include "session/CameraZoomDebugButtons.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"
#include "view/hud/MapWindow.h"
#include "view/hud/Minimap.h"
#include "view/hud/MinimapMap.h"
#include "world/ThirdPersonFollowCamera.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// The HUD and the follow camera with its zoom buttons, at one window size.
struct CameraZoomButtonsTest : testing::TestWithParam<std::pair<int, int>> {
    // Members are initialised in declaration order, so the driver exists before the HUD and the
    // camera object are created.
    testbed::Driver driver{{.Width = GetParam().first, .Height = GetParam().second}};
    GameHud& hud = GameHud::Create();
    ThirdPersonFollowCamera& follow = []() -> ThirdPersonFollowCamera& {
        SceneObject& eye = SceneObject::Create("Eye");
        eye.Add<Camera>().IsMain = true;
        return eye.Add<ThirdPersonFollowCamera>();
    }();
};

// The buttons exist in debug builds only, which the tests are.
#ifndef NDEBUG
TEST_P(CameraZoomButtonsTest, TheyCoverNoHudControl)
{
    ASSERT_NE(CameraZoomDebugButtons::Create(&follow), nullptr);
    driver.Frames(2);
    const auto box = [&](std::string_view name) {
        // Corners 0 and 2 are opposite each other; taking the minimum and maximum gives a proper
        // rectangle whichever way the axes run.
        const auto corners = driver.Find(name).Get<RectTransform>()->ScreenCorners();
        return Rect::Between(glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2]));
    };
    for (const char* button : {"Zoom \u2212", "Zoom +"}) {
        const Rect zoom = box(button);
        for (const char* name : {"Menu_hold", "MenuCap_hold", "Menu_more", "MenuCap_more", "Quick_qbox", "MapSide",
                                 "Minimap", "Clock", "Skill3", "Skill4"}) {
            // The overlap is judged by its area, so a button may touch a control's edge.
            const Vec2 both = zoom.Intersection(box(name)).Size();
            EXPECT_EQ(both.x * both.y, 0) << button << " over " << name;
        }
    }
}

// The map window opens over the corner where the buttons lie; while it is open it lies above them, and its picture
// takes those taps.
TEST_P(CameraZoomButtonsTest, TheOpenMapWindowLiesOverTheButtonsAndTakesTheTapsOverItsPicture)
{
    ASSERT_NE(CameraZoomDebugButtons::Create(&follow), nullptr);
    auto map = std::make_shared<MinimapMap>();
    map->Picture = Texture::White();
    map->TexW = map->TexH = 512;
    map->SizeX = map->SizeY = 400;
    hud.Mini().SetMinimapMap(map);
    std::vector<Vec2> walks;
    hud.MapWalkRequested.Connect([&](Vec2 at) { walks.push_back(at); });
    driver.Frames(2);
    // The positions are taken while the buttons are uncovered; the later taps go to these points
    // on the screen, whatever lies on top by then.
    const Vec2 plus = driver.CentreOf(driver.Find("Zoom +"));
    const Vec2 minus = driver.CentreOf(driver.Find("Zoom \u2212"));

    driver.Tap(driver.Find("Minimap"));
    ASSERT_TRUE(hud.Map().IsOpen());
    // Centres the view on the middle of the 400 by 400 map, so both taps fall on places that can
    // be walked to.
    hud.Mini().SetMinimapCenter({200, 0, 200}, {0, 0, 1});
    driver.Frames(1);
    driver.Tap(plus);
    driver.Tap(minus);
    EXPECT_EQ(follow.Zoom, 1) << "the zoom buttons took the taps";
    EXPECT_EQ(walks.size(), 2u);

    driver.Tap(*hud.SafeRoot().Object().FindDescendant("MapWindow")->FindDescendant("Close"));
    driver.Tap(plus);
    // Zooming in lowers the value: it starts at 1 and one tap on plus takes it below.
    EXPECT_LT(follow.Zoom, 1) << "closed, the buttons zoom again";
}

// The shapes run from 4:3 (1600 by 1200) to about 2.33:1 (2520 by 1080), with a small window of
// about 2.19:1 between them.
INSTANTIATE_TEST_SUITE_P(Aspects, CameraZoomButtonsTest,
                         testing::Values(std::pair(959, 438), std::pair(1600, 1200), std::pair(2520, 1080)));
#endif

} // namespace
} // namespace qel
