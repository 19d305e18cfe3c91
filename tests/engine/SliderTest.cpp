/*
 * Drags a simulated finger along a slider, then sets it by code, and checks the value, the fill's
 * anchor and the list of reported changes.
 */
#include "engine/widgets/Slider.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"

#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(Slider, FollowsAPressAndADragAndRoundsWhenAsked)
{
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.Add<Canvas>();
    auto& track = canvas.CreateChild("Track").Add<ImageWidget>();
    track.Layout().SetSizeDelta({200, 20});
    auto& fill = track.Object().CreateChild("Fill").Add<RectTransform>();
    auto& slider = track.Object().Add<Slider>();
    slider.SetFillRect(&fill);
    slider.SetRange(0, 10);
    std::vector<float> values;
    slider.Changed.Connect([&](float value) { values.push_back(value); });

    const Vec2 centre = driver.CentreOf(track.Object());
    // The track is 200 wide, so 50 right of its centre is 150 / 200 = 0.75 of the range 0 to 10,
    // or 7.5.
    driver.Press(centre + Vec2(50, 0)); // three quarters along
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.75f);
    driver.MoveTo(centre + Vec2(500, 0)); // past the end: the maximum
    driver.Release(centre + Vec2(500, 0));
    EXPECT_FLOAT_EQ(slider.Value(), 10);
    slider.SetWholeNumbers(true);
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    // With false the value changes without raising Changed, so 4 is missing from the list below.
    slider.SetValue(4, false);
    EXPECT_THAT(values, testing::ElementsAre(7.5f, 10, 3));
}

} // namespace
} // namespace qel
