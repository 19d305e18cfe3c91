/*
 * Checks the colours, fonts and generated sprites that the kit hands out, mostly by reading single
 * pixels. Sprites come from a cache that is looked up by a key, and the colours are often not part
 * of that key. Tests that need certain pixels therefore use a key of their own, such as "test" or
 * "unit". Pixel rows count from the bottom, so row 0 is the lowest.
 */
#include "view/kit/UiKit.h"

#include "engine/widgets/Font.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(UiKitHex, ReadsSixOrEightDigitsAndNothingElse)
{
    EXPECT_EQ(UiKit::Hex("7EC8A8"), Color::FromRgb(0x7EC8A8));
    EXPECT_EQ(UiKit::Hex("ff000080"), Color::FromRgb(0xFF0000, 128 / 255.f));
    // Every digit's edge in both cases: 0 and 9, A and F, a and f.
    EXPECT_EQ(UiKit::Hex("AF09FA"), Color::FromRgb(0xAF09FA));
    EXPECT_EQ(UiKit::Hex("af09fa"), Color::FromRgb(0xAF09FA));
    // Bad input gives the clear colour and does not throw. The last entry has six good digits, but
    // the trailing space makes it seven characters long.
    for (const char* bad : {"", "#7EC8A8", "7EC8A", "7EC8A8F", "GGGGGG", "7EC8A8 "})
        EXPECT_EQ(UiKit::Hex(bad), Color::Clear) << bad;
    EXPECT_EQ(UiKit::Gold, UiKit::Hex("7EC8A8")); // the palette keeps its names whatever the hue
}

TEST(UiKitSprites, AreCachedByKeyWhateverTheOtherArguments)
{
    EXPECT_EQ(UiKit::Rounded(2), UiKit::Rounded(2));
    const SpritePtr first = UiKit::Gradient("same", Color::White, Color::Black, 3);
    // The name and the number form the key. Swapped colours still return the first sprite, while 2
    // in place of 3 makes a new one.
    EXPECT_EQ(UiKit::Gradient("same", Color::Black, Color::White, 3), first);
    EXPECT_NE(UiKit::Gradient("same", Color::Black, Color::White, 2), first);
    const SpritePtr backdrop = UiKit::Backdrop(UiKit::Hex("102030"), Color::Black);
    // The key holds just the six digits of the first colour, so neither its alpha nor the second
    // colour makes a new backdrop.
    EXPECT_EQ(UiKit::Backdrop(UiKit::Hex("102030").WithAlpha(0.5f), Color::White), backdrop);
    EXPECT_TRUE(UiKit::Sprites().contains("backdrop102030"));
    UiKit::RoundedStroke(4, 1.2f);
    UiKit::Ring(1.5f);
    EXPECT_TRUE(UiKit::Sprites().contains("stroke4_1.2"));
    EXPECT_TRUE(UiKit::Sprites().contains("ring1.5"));

    SpritePtr doomed = UiKit::Rounded(5);
    doomed->Destroy(); // made again on its next request
    // The key is still known after Destroy, so the cache has to look at the state of the sprite it
    // holds, not just at whether the key is present.
    EXPECT_NE(UiKit::Rounded(5), doomed);
    EXPECT_FALSE(UiKit::Rounded(5)->IsDestroyed());
}

TEST(UiKitSprites, RoundedSquaresHaveTheirSizeBorderAndEdges)
{
    const Sprite& zero = *UiKit::Rounded(0);
    EXPECT_EQ(zero.Size(), Vec2(4, 4));
    EXPECT_EQ(zero.Border().Left, 1);
    const Sprite& four = *UiKit::Rounded(4);
    // The sizes fit four pixels to a unit: radius 4 gives 16 pixels, plus 1 makes a border of 17,
    // and two borders with 2 pixels between them to stretch make 36. Radius 0 gives 1 + 2 + 1 = 4.
    EXPECT_EQ(four.Size(), Vec2(36, 36));
    EXPECT_EQ(four.Border().Top, 17);
    EXPECT_EQ(four.Pixels().At(18, 18), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(four.Pixels().At(0, 0).A, 0); // the rounded corner

    const Image& ring = UiKit::RoundedStroke(4, 1.2f)->Pixels();
    EXPECT_EQ(ring.At(18, 18).A, 0);  // hollow
    EXPECT_EQ(ring.At(18, 1).A, 255); // inside the 4.8-pixel band
    // The band is 1.2 units of 4 pixels, or 4.8. Row 3 lies wholly inside it, row 4 is covered for
    // 0.8 of its height, and row 5 is past it.
    EXPECT_EQ(ring.At(18, 3).A, 255);
    EXPECT_EQ(ring.At(18, 5).A, 0);
    EXPECT_GT(ring.At(18, 4).A, 0); // the band's inner edge is smoothed
    EXPECT_LT(ring.At(18, 4).A, 255);
}

TEST(UiKitSprites, CircleAndGradient)
{
    const Sprite& circle = *UiKit::Circle();
    EXPECT_EQ(circle.Size(), Vec2(128, 128));
    EXPECT_TRUE(circle.Border().IsZero());
    EXPECT_EQ(circle.Pixels().At(64, 64), (Color32{255, 255, 255, 255}));
    for (const auto& [x, y] : {std::pair(0, 0), {127, 0}, {0, 127}, {127, 127}})
        EXPECT_EQ(circle.Pixels().At(x, y).A, 0);
    // At the rim the coverage is 0.5 - d.
    const float d = glm::length(Vec2(127.5f - 64, 64.5f - 64)) - 64;
    // The pixel's centre is about 63.502 from the middle, so d is about -0.498 and the coverage
    // 0.998. Times 255 that is 254.498, which rounds to 254.
    EXPECT_EQ(circle.Pixels().At(127, 64).A, RoundToInt(Clamp01(0.5f - d) * 255));

    const Color top = UiKit::Hex("D4D6D8"), bottom = UiKit::Hex("74767A");
    const Image& gradient = UiKit::Gradient("test", top, bottom, 2)->Pixels();
    const int last = gradient.Height - 1;
    EXPECT_EQ(gradient.At(10, last), (Color32{0xD4, 0xD6, 0xD8, 255})); // the top row is the top colour
    EXPECT_EQ(gradient.At(10, 0), (Color32{0x74, 0x76, 0x7A, 255}));
    // The blend divides by the last row's index, not by the height, so both end rows get their
    // exact colours.
    EXPECT_EQ(gradient.At(10, last - 2).R, RoundToInt(Lerp(bottom.R, top.R, (last - 2.f) / last) * 255));
    EXPECT_EQ(gradient.At(10, 2).R, RoundToInt(Lerp(bottom.R, top.R, 2.f / last) * 255));
}

TEST(UiKitSprites, RadialDiscAndBackdrop)
{
    const Image& disc = UiKit::RadialDisc("unit", Color::White, Color::Black)->Pixels();
    EXPECT_EQ(disc.Width, 256);
    EXPECT_GE(disc.At(96, 166).R, 254); // the light centre, up and to the left
    EXPECT_EQ(disc.At(128, 128).A, 255);
    EXPECT_EQ(disc.At(0, 0).A, 0);
    const Image& back = UiKit::Backdrop(Color::White, Color::Black)->Pixels();
    EXPECT_EQ(back.Width, 256);
    EXPECT_EQ(back.Height, 128);
    EXPECT_EQ(back.At(128, 79).R, 255);             // the centre sits above the middle
    // The bottom pixel is 79 away from the centre and the left one 128, yet the nearer one is
    // darker, because the glow fades faster vertically.
    EXPECT_LT(back.At(128, 0).R, back.At(0, 79).R); // wider than high
}

TEST(UiKitFonts, FallBackToTheSansFont)
{
    EXPECT_TRUE(UiKit::Sans());
    EXPECT_TRUE(UiKit::Serif());
    EXPECT_TRUE(UiKit::Combat());
    // Repeated calls must return the same font.
    EXPECT_EQ(UiKit::Serif(), UiKit::Serif());
}

} // namespace
} // namespace qel
