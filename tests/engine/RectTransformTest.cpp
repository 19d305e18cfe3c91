#include "engine/widgets/Canvas.h"

#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct RectTransformTest : testing::Test {
    testbed::Driver driver{{.Width = 959 * 2, .Height = 438 * 3}}; // wider than the reference: scale 2
    SceneObject& root = SceneObject::Create("Canvas");
    Canvas& canvas = root.Add<Canvas>();

    RectTransform& Child(SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size)
    {
        auto& rect = parent.CreateChild("w").Add<RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }
};

void ExpectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(RectTransformTest, CanvasScalesByTheNarrowerSideAndCoversTheScreen)
{
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);
    ExpectNear(root.Get<RectTransform>()->Size(), {959, 657});
    // A box in the top right corner keeps its distance from that corner whatever the screen.
    RectTransform& corner = Child(root, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 30});
    ExpectNear(corner.ScreenCorners()[2], {1918 - 20, 1314 - 40});
    driver.Resize(959 * 3, 438 * 2);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);
    ExpectNear(corner.ScreenCorners()[2], {2877 - 20, 876 - 40}); // valid at once, without a frame
}

TEST_F(RectTransformTest, AnchorsPivotOffsetsRotationAndScale)
{
    RectTransform& panel = Child(root, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100});
    RectTransform& stretched = Child(panel.Object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    stretched.SetOffsetMin({10, 10});
    stretched.SetOffsetMax({-10, -20});
    ExpectNear(stretched.Size(), {180, 70});
    ExpectNear(stretched.ScreenCorners()[0], {(100 + 10) * 2, (50 + 10) * 2});

    RectTransform& half = Child(panel.Object(), {0, 0.5f}, {1, 1}, {0, 1}, {}, {0, 0});
    ExpectNear(half.Size(), {200, 50});
    half.SetSize({50, 20});
    ExpectNear(half.Size(), {50, 20});

    // A quarter turn counter-clockwise about the pivot takes the box's right edge upwards.
    RectTransform& turned = Child(panel.Object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 10});
    turned.SetRotation(90);
    turned.SetScale({2, 1});
    ExpectNear(turned.ScreenCorners()[3], {100 * 2, (50 + 80) * 2});
    EXPECT_TRUE(turned.ContainsScreenPoint({195, 200}));
    EXPECT_FALSE(turned.ContainsScreenPoint({205, 200}));
}

TEST_F(RectTransformTest, AChangeMarksTheCanvasesThatHoldTheWidgetNowAfterTheHierarchyChanged)
{
    RectTransform& box = Child(root, {0, 0}, {0, 0}, {0, 0}, {}, {10, 10});
    SceneObject& other = SceneObject::Create("Other");
    Canvas& otherCanvas = other.Add<Canvas>();
    // Each step changes the box's place once and says which canvases that change reached.
    float x = 0;
    const auto marks = [&] {
        const uint64_t rootBefore = canvas.ChangeStamp(), otherBefore = otherCanvas.ChangeStamp();
        box.SetAnchoredPosition({++x, 0});
        return std::pair(canvas.ChangeStamp() - rootBefore, otherCanvas.ChangeStamp() - otherBefore);
    };
    using Marks = std::pair<uint64_t, uint64_t>;
    EXPECT_EQ(marks(), Marks(1, 0));

    // A canvas made between the box and its root: both hear of it.
    SceneObject& panel = root.CreateChild("Panel");
    box.Object().SetParent(&panel);
    EXPECT_EQ(marks(), Marks(1, 0));
    Canvas& nested = panel.Add<Canvas>();
    const uint64_t nestedBefore = nested.ChangeStamp();
    EXPECT_EQ(marks(), Marks(1, 0));
    EXPECT_EQ(nested.ChangeStamp(), nestedBefore + 1);

    // Destroyed, it holds the box no more, within the frame too.
    nested.Destroy();
    EXPECT_EQ(marks(), Marks(1, 0));
    EXPECT_EQ(nested.ChangeStamp(), nestedBefore + 1);
    driver.Frames();
    EXPECT_EQ(marks(), Marks(1, 0));

    // Moved to another tree, the box marks that one only.
    box.Object().SetParent(&other);
    EXPECT_EQ(marks(), Marks(0, 1));
    other.Destroy();
    driver.Frames();
}

} // namespace
} // namespace qel
