#include "engine/widgets/WidgetRenderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Font.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/Shadow.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/UiAtlas.h"

#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct WidgetRendererTest : testing::Test {
    testbed::Driver driver{{.Width = 959, .Height = 438}}; // one pixel a unit
    SceneObject& canvas = SceneObject::Create("Canvas");

    WidgetRendererTest() { canvas.Add<Canvas>(); }

    ImageWidget& Box(SceneObject& parent, Rect at, Color color)
    {
        auto& image = parent.CreateChild("Box").Add<ImageWidget>();
        image.Layout().SetAnchors({0, 0}, {0, 0});
        image.Layout().SetPivot({0, 0});
        image.Layout().SetAnchoredPosition(at.Min());
        image.Layout().SetSizeDelta(at.Size());
        image.SetColor(color);
        return image;
    }
};

TEST_F(WidgetRendererTest, DrawsInOrderWithMasksAndGroupAlphaInFewCalls)
{
    Box(canvas, {10, 10, 100, 100}, {1, 0, 0, 1});
    Box(canvas, {60, 60, 100, 100}, {0, 0, 1, 1}); // later siblings draw on top
    ImageWidget& view = Box(canvas, {200, 10, 50, 50}, {0, 0, 0, 0});
    view.Object().Add<RectMask>();
    Box(view.Object(), {-20, -20, 220, 90}, {0, 1, 0, 1}); // sticks out of its masked parent on every side
    auto& label = canvas.CreateChild("Label").Add<TextLabel>();
    label.Layout().SetAnchoredPosition({0, 100});
    label.Layout().SetSizeDelta({300, 40});
    label.SetFontSize(30);
    label.SetText("<b>Hello</b>");

    const Image shot = driver.Capture();
    EXPECT_EQ(shot.At(20, 20), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot.At(80, 80), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(shot.At(220, 20), (Color32{0, 255, 0, 255}));
    const Color32 background = shot.At(900, 400);
    EXPECT_EQ(shot.At(300, 20), background); // clipped by the mask
    // Cut at each of the mask's edges, no further.
    using Point = std::pair<int, int>;
    for (const auto& [x, y] : {Point{201, 11}, Point{249, 11}, Point{201, 59}, Point{249, 59}})
        EXPECT_EQ(shot.At(x, y), (Color32{0, 255, 0, 255})) << x << ", " << y;
    for (const auto& [x, y] : {Point{198, 30}, Point{225, 8}, Point{225, 62}})
        EXPECT_EQ(shot.At(x, y), background) << x << ", " << y;
    int lit = 0;
    for (int y = 300; y < 340; ++y)
        for (int x = 330; x < 630; ++x)
            lit += shot.At(x, y).R > 128;
    EXPECT_GT(lit, 200); // the text is there
    EXPECT_EQ(driver.GetEngine().GetWidgetRenderer().LastDrawCalls(), 1);

    const uint64_t builds = driver.GetEngine().GetWidgetRenderer().Rebuilds();
    driver.Frames(3);
    EXPECT_EQ(driver.GetEngine().GetWidgetRenderer().Rebuilds(), builds); // nothing changed
    canvas.Add<CanvasGroup>().SetAlpha(0.5f);
    const Image faded = driver.Capture();
    EXPECT_NEAR(faded.At(20, 20).R, (255 + background.R) / 2, 2);
}

TEST_F(WidgetRendererTest, AShapeMaskClipsToItsSpriteAndLeavesSiblingsAlone)
{
    Image disc(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            disc.At(x, y) = glm::length(Vec2(x - 31.5f, y - 31.5f)) < 30 ? Color32{255, 255, 255, 255} : Color32{};
    ImageWidget& mask = Box(canvas, {10, 10, 64, 64}, Color::White);
    mask.SetSprite(Sprite::Create(disc));
    mask.Object().Add<ShapeMask>().SetShowsGraphic(false);
    Box(mask.Object(), {0, 0, 64, 64}, {1, 0, 0, 1});
    Box(canvas, {10, 100, 64, 64}, {0, 1, 0, 1});

    const Image shot = driver.Capture();
    EXPECT_EQ(shot.At(42, 42), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot.At(12, 12), shot.At(900, 400));          // outside the disc: the background
    EXPECT_EQ(shot.At(12, 102), (Color32{0, 255, 0, 255})); // a sibling after the mask is whole
}

TEST_F(WidgetRendererTest, RawImagesShowTheirTexturesOnEveryCanvas)
{
    auto& raw = canvas.CreateChild("Raw").Add<RawImageWidget>();
    raw.Layout().SetAnchors({0, 0}, {0, 0});
    raw.Layout().SetPivot({0, 0});
    raw.Layout().SetSizeDelta({40, 40});
    raw.SetTexture(Texture::FromImage(Image(2, 2, {255, 0, 0, 255})));
    SceneObject& later = SceneObject::Create("Later");
    later.Add<Canvas>().SetSortingOrder(1);
    Box(later, {100, 100, 10, 10}, Color::White);
    EXPECT_EQ(driver.Capture().At(20, 20), (Color32{255, 0, 0, 255}));
}

TEST_F(WidgetRendererTest, AChangeOnOneCanvasBuildsOnlyThatCanvas)
{
    Box(canvas, {10, 10, 40, 40}, {1, 0, 0, 1});
    auto& label = canvas.CreateChild("Label").Add<TextLabel>();
    label.Layout().SetAnchoredPosition({0, 100});
    label.Layout().SetSizeDelta({300, 40});
    label.SetFontSize(30);
    label.SetText("Elixir");
    label.Object().Add<Shadow>().SetOutline(true);
    SceneObject& other = SceneObject::Create("Other");
    other.Add<Canvas>().SetSortingOrder(1);
    ImageWidget& moving = Box(other, {100, 10, 40, 40}, {0, 0, 1, 1});
    WidgetRenderer& renderer = driver.GetEngine().GetWidgetRenderer();
    const Image before = driver.Capture();

    const uint64_t builds = renderer.CanvasBuilds();
    moving.Layout().SetAnchoredPosition({200, 10});
    Image after = driver.Capture();
    EXPECT_EQ(renderer.CanvasBuilds(), builds + 1);
    EXPECT_EQ(after.At(220, 30), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(after.At(120, 30), before.At(900, 400));

    moving.Layout().SetAnchoredPosition({100, 10});
    after = driver.Capture();
    EXPECT_EQ(renderer.CanvasBuilds(), builds + 2);
    EXPECT_TRUE(after.Pixels == before.Pixels); // the first canvas, text and all, draws as it did

    label.SetText("Elixirs"); // and a change on the first builds the first alone
    driver.Frames(1);
    EXPECT_EQ(renderer.CanvasBuilds(), builds + 3);
}

TEST_F(WidgetRendererTest, ACanvasInsideAnotherDrawsInItsPlaceAndIsBuiltAloneWhenTheChangeIsItsOwn)
{
    Box(canvas, {10, 10, 100, 100}, {1, 0, 0, 1});
    SceneObject& holder = canvas.CreateChild("Holder");
    auto& fill = holder.Add<RectTransform>();
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetSizeDelta({0, 0});
    SceneObject& inner = holder.CreateChild("Inner");
    inner.Add<Canvas>();
    inner.Get<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    inner.Get<RectTransform>()->SetSizeDelta({0, 0});
    ImageWidget& moving = Box(inner, {60, 60, 100, 100}, {0, 0, 1, 1});
    ImageWidget& after = Box(canvas, {120, 120, 20, 20}, {0, 1, 0, 1});
    WidgetRenderer& renderer = driver.GetEngine().GetWidgetRenderer();

    // Over what comes before it, under what comes after.
    Image shot = driver.Capture();
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(shot.At(20, 20), red);
    EXPECT_EQ(shot.At(80, 80), blue);
    EXPECT_EQ(shot.At(130, 130), green);
    const Color32 background = shot.At(900, 400);

    // Its own change builds its own graphic alone, and it still draws between the two.
    uint64_t built = renderer.GraphicsBuilt();
    moving.Layout().SetAnchoredPosition({40, 40});
    shot = driver.Capture();
    EXPECT_EQ(renderer.GraphicsBuilt(), built + 1);
    EXPECT_EQ(shot.At(50, 50), blue);
    EXPECT_EQ(shot.At(150, 150), background);
    EXPECT_EQ(shot.At(130, 130), green);

    // A change around it builds the outer graphics; the inner one draws on as it was built.
    built = renderer.GraphicsBuilt();
    after.SetColor({1, 1, 0, 1});
    shot = driver.Capture();
    EXPECT_EQ(renderer.GraphicsBuilt(), built + 2);
    EXPECT_EQ(shot.At(50, 50), blue);
    EXPECT_EQ(shot.At(130, 130), (Color32{255, 255, 0, 255}));

    // What holds where it stands reaches it: a group's alpha, a move of the box it is laid out in.
    holder.Add<CanvasGroup>().SetAlpha(0.5f);
    shot = driver.Capture();
    EXPECT_NEAR(shot.At(125, 60).B, (255 + background.B) / 2, 2);
    fill.SetAnchoredPosition({300, 0});
    shot = driver.Capture();
    EXPECT_EQ(shot.At(125, 60), background);
    EXPECT_NEAR(shot.At(425, 60).B, (255 + background.B) / 2, 2);

    // Switched off, it draws nothing; the rest draws on.
    inner.Get<Canvas>()->SetEnabled(false);
    shot = driver.Capture();
    EXPECT_EQ(shot.At(425, 60), background);
    EXPECT_EQ(shot.At(20, 20), red);
}

TEST_F(WidgetRendererTest, WhatIsAddedToTheAtlasLaterGoesUpAloneAndDrawsAsItIs)
{
    Box(canvas, {10, 10, 40, 40}, {1, 0, 0, 1});
    WidgetRenderer& renderer = driver.GetEngine().GetWidgetRenderer();
    const Color32 background = driver.Capture().At(900, 400);
    const size_t pages = UiAtlas::Shared().PageCount();
    const uint64_t sent = renderer.AtlasBytesUploaded();
    ASSERT_GE(sent, size_t{UiAtlasPage::Side} * UiAtlasPage::Side * 4); // the first upload is whole

    // A picture whose every pixel differs shows a block that lands in the wrong rows or columns.
    Image ramp(8, 6);
    for (int y = 0; y < ramp.Height; ++y)
        for (int x = 0; x < ramp.Width; ++x)
            ramp.At(x, y) = {static_cast<uint8_t>(20 + 30 * x), static_cast<uint8_t>(20 + 40 * y), 90, 255};
    Box(canvas, {300, 200, 8, 6}, Color::White).SetSprite(Sprite::Create(ramp));
    // A glyph at a size nothing else uses is new to the atlas too: one frame sends both.
    auto& label = canvas.CreateChild("Label").Add<TextLabel>();
    label.Layout().SetAnchors({0, 0}, {0, 0});
    label.Layout().SetPivot({0, 0});
    label.Layout().SetAnchoredPosition({500, 100});
    label.Layout().SetSizeDelta({100, 100});
    label.SetFontSize(61);
    label.SetText("W");
    const Image shot = driver.Capture();
    ASSERT_EQ(UiAtlas::Shared().PageCount(), pages) << "a new page would go up whole";
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "atlas-added-later.png");

    for (int y = 0; y < ramp.Height; ++y)
        for (int x = 0; x < ramp.Width; ++x) {
            const Color32 drawn = shot.At(300 + x, 200 + y);
            EXPECT_NEAR(drawn.R, ramp.At(x, y).R, 2) << x << ", " << y;
            EXPECT_NEAR(drawn.G, ramp.At(x, y).G, 2) << x << ", " << y;
        }
    const Glyph& glyph = *Font::Default()->Find(U'W', 61, false);
    const Rect uv = glyph.Slot.Uv;
    const Image& atlas = glyph.Slot.Page->Pixels;
    double coverage = 0, lit = 0;
    for (int y = 0; y < static_cast<int>(glyph.Size.y); ++y)
        for (int x = 0; x < static_cast<int>(glyph.Size.x); ++x)
            coverage +=
                atlas.At(static_cast<int>(uv.X * UiAtlasPage::Side) + x, static_cast<int>(uv.Y * UiAtlasPage::Side) + y)
                    .A /
                255.0;
    for (int y = 100; y < 200; ++y)
        for (int x = 500; x < 600; ++x)
            lit += (shot.At(x, y).R - background.R) / (255.0 - background.R);
    EXPECT_GT(coverage, 300);
    EXPECT_NEAR(lit, coverage, coverage * 0.05); // the whole glyph, not a stale or blank block

    // The sprite's block with its padding and the glyph's: far below a page.
    const uint64_t added = renderer.AtlasBytesUploaded() - sent;
    const size_t blocks = (8 + 4) * (6 + 4) + static_cast<size_t>((glyph.Size.x + 2) * (glyph.Size.y + 2));
    EXPECT_GE(added, blocks * 4);
    EXPECT_LT(added, 64 * 1024);
    driver.Frames(2);
    EXPECT_EQ(renderer.AtlasBytesUploaded() - sent, added); // and nothing more while nothing is added
}

TEST_F(WidgetRendererTest, APictureFarIntoTheAtlasDrawsEachOfItsPixels)
{
    // A row of columns as wide as a page, each unlike its neighbours: the right half of the picture lies past the
    // middle of the atlas, where a texture coordinate kept at half precision falls between two columns and draws
    // their mean (thin strokes of small glyphs went so).
    constexpr int width = UiAtlasPage::Side - 8;
    Image columns(width, 4);
    for (int y = 0; y < columns.Height; ++y)
        for (int x = 0; x < width; ++x)
            columns.At(x, y) = {static_cast<uint8_t>((x * 97) % 256), static_cast<uint8_t>(x % 2 ? 255 : 0), 0, 255};
    const SpritePtr sprite = Sprite::Create(columns);
    ASSERT_GT(sprite->Slot().Uv.X + sprite->Slot().Uv.Width, 0.9f);
    constexpr int shown = width - 900; // the last 900 columns, one a screen pixel
    Box(canvas, {-static_cast<float>(shown), 50, width, 4}, Color::White).SetSprite(sprite);
    const Image shot = driver.Capture();
    int wrong = 0;
    for (int x = 0; x < 900; ++x) {
        const Color32 drawn = shot.At(x, 51), meant = columns.At(shown + x, 1);
        wrong += std::abs(drawn.R - meant.R) > 2 || std::abs(drawn.G - meant.G) > 2;
    }
    EXPECT_EQ(wrong, 0) << "of 900 columns";
}

} // namespace
} // namespace qel
