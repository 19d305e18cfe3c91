#include "session/CameraZoomDebugButtons.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "ui/hud/GameHud.h"
#include "world/ThirdPersonFollowCamera.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct CameraZoomButtonsTest : testing::TestWithParam<std::pair<int, int>> {};

// The buttons exist in debug builds only, which the tests are.
#ifndef NDEBUG
TEST_P(CameraZoomButtonsTest, TheyCoverNoHudControl)
{
    const auto [width, height] = GetParam();
    testbed::Driver driver({.Width = width, .Height = height});
    GameHud::Create();
    SceneObject& eye = SceneObject::Create("Eye");
    eye.Add<Camera>().IsMain = true;
    ThirdPersonFollowCamera& follow = eye.Add<ThirdPersonFollowCamera>();
    ASSERT_NE(CameraZoomDebugButtons::Create(&follow), nullptr);
    driver.Frames(2);
    const auto box = [&](std::string_view name) {
        const auto corners = driver.Find(name).Get<RectTransform>()->ScreenCorners();
        return Rect::Between(glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2]));
    };
    for (const char* button : {"Zoom \u2212", "Zoom +"}) {
        const Rect zoom = box(button);
        for (const char* name : {"Menu_hold", "MenuCap_hold", "Menu_more", "MenuCap_more", "Quick_qbox", "MapSide",
                                 "Minimap", "Clock", "Skill3", "Skill4"}) {
            const Vec2 both = zoom.Intersection(box(name)).Size();
            EXPECT_EQ(both.x * both.y, 0) << button << " over " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraZoomButtonsTest,
                         testing::Values(std::pair(959, 438), std::pair(1600, 1200), std::pair(2520, 1080)));
#endif

} // namespace
} // namespace qel
