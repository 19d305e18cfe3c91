#include "view/kit/UiIcons.h"

#include <gmock/gmock.h>
#include <set>

namespace qel {
namespace {

/// Alpha at a point of the shown icon, x right and y down in 0..1.
uint8_t AlphaAt(const Image& image, float x, float y)
{
    const int px = std::min(static_cast<int>(x * UiIcons::Size), UiIcons::Size - 1);
    const int py = std::min(static_cast<int>(y * UiIcons::Size), UiIcons::Size - 1);
    return image.At(px, UiIcons::Size - 1 - py).A;
}

TEST(UiIcons, EveryIconIsDrawnOnceWithTenStepsOfAlpha)
{
    const std::set<int> steps{0, 28, 56, 85, 113, 141, 170, 198, 226, 255};
    for (int i = 0; i < UiIcons::Count; ++i) {
        const auto icon = static_cast<UiIcon>(i);
        const SpritePtr& sprite = UiIcons::Get(icon);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(UiIcons::Get(icon), sprite);
        EXPECT_EQ(sprite->Size(), Vec2(96, 96));
        int opaque = 0;
        for (const Color32 pixel : sprite->Pixels().Pixels) {
            EXPECT_TRUE(steps.contains(pixel.A));
            opaque += pixel.A == 255;
        }
        EXPECT_GT(opaque, 50) << i; // each draws something
    }
    EXPECT_THROW(UiIcons::Get(static_cast<UiIcon>(30)), std::out_of_range);
    EXPECT_THROW(UiIcons::Get(static_cast<UiIcon>(-1)), std::out_of_range);
}

TEST(UiIcons, ShapesLandWhereTheyShould)
{
    const Image& ring = UiIcons::Get(UiIcon::Ring)->Pixels();
    EXPECT_EQ(AlphaAt(ring, 0.5f, 0.5f), 0);
    EXPECT_EQ(AlphaAt(ring, 0.5f + 0.28f, 0.5f), 255);
    EXPECT_EQ(AlphaAt(ring, 0.5f, 0.5f - 0.28f), 255);

    const Image& skull = UiIcons::Get(UiIcon::Pk)->Pixels();
    EXPECT_EQ(AlphaAt(skull, 0.37f, 0.36f), 0); // the eye holes are cut out of the head
    EXPECT_EQ(AlphaAt(skull, 0.5f, 0.2f), 255);

    // Close is symmetric about both diagonals; Arrow points right and Back left; ChevronDown's point is low.
    const Image& close = UiIcons::Get(UiIcon::Close)->Pixels();
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(close.At(x, y).A, close.At(y, x).A);
    const Image& arrow = UiIcons::Get(UiIcon::Arrow)->Pixels();
    EXPECT_EQ(AlphaAt(arrow, 0.6f, 0.37f), 255);
    EXPECT_EQ(AlphaAt(arrow, 0.3f, 0.37f), 0);
    const Image& back = UiIcons::Get(UiIcon::Back)->Pixels();
    EXPECT_EQ(AlphaAt(back, 0.37f, 0.5f), 255);
    EXPECT_EQ(AlphaAt(back, 0.62f, 0.5f), 0);
    const Image& chevron = UiIcons::Get(UiIcon::ChevronDown)->Pixels();
    EXPECT_EQ(AlphaAt(chevron, 0.5f, 0.63f), 255);
    EXPECT_EQ(AlphaAt(chevron, 0.5f, 0.4f), 0);
}

TEST(UiIcons, ShapeTests)
{
    const UiIcons::Box box(0.2f, 0.2f, 0.4f, 0.4f);
    EXPECT_TRUE(box.Contains({0.2f, 0.2f}));  // left and top edges in
    EXPECT_FALSE(box.Contains({0.6f, 0.3f})); // right edge out
    EXPECT_FALSE(box.Contains({0.3f, 0.6f})); // bottom edge out
    const UiIcons::Box rounded(0, 0, 1, 1, 0.3f);
    EXPECT_FALSE(rounded.Contains({0.01f, 0.01f}));
    EXPECT_TRUE(rounded.Contains({0.5f, 0.01f}));
    const UiIcons::Poly star({0.5f, 0, 1, 1, 0, 1});
    EXPECT_TRUE(star.Contains({0.5f, 0.5f}));
    EXPECT_FALSE(star.Contains({0.1f, 0.1f}));
    const UiIcons::Seg seg({0, 0}, {0, 0}, 0.2f); // a point with a width
    EXPECT_TRUE(seg.Contains({0.09f, 0}));
    const UiIcons::BoxStroke frame(0, 0, 1, 1, 0, 0.1f);
    EXPECT_FALSE(frame.Contains({0.5f, 0.5f}));
    EXPECT_TRUE(frame.Contains({0.05f, 0.5f}));
}

} // namespace
} // namespace qel
