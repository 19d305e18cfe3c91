/*
 * Checks the triangles that image widgets produce, without drawing them. Build appends to a shared
 * geometry with three vertices a triangle, and Shadow then inserts copies in front of a shape
 * already built there. Tests therefore clear the geometry between builds unless they want shapes
 * to pile up. The last test runs a whole driver instead, since a button's tint changes over
 * frames.
 */
#include "engine/widgets/ImageWidget.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RawImageWidget.h"
#include "engine/widgets/Shadow.h"

#include "testbed/driver/Driver.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace qel {
namespace {

/// The smallest box round some vertices.
Rect Around(std::span<const UiVertex> vertices)
{
    // The box starts inside out, so the first vertex sets both corners. With no vertices it stays
    // that way.
    Vec2 min{Infinity}, max{-Infinity};
    for (const UiVertex& v : vertices) {
        min = glm::min(min, v.Position);
        max = glm::max(max, v.Position);
    }
    return Rect::Between(min, max);
}

float Area(const UiGeometry& geometry)
{
    float area = 0;
    for (size_t i = 0; i + 2 < geometry.Vertices.size(); i += 3) {
        const Vec2 a = geometry.Vertices[i].Position, b = geometry.Vertices[i + 1].Position,
                   c = geometry.Vertices[i + 2].Position;
        // Half the absolute cross product is a triangle's area in either winding. Overlapping
        // triangles count twice, so the sum also shows up pieces drawn over each other.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST(ImageGeometry, SlicedBordersShrinkInProportionWhenTheBoxIsSmall)
{
    Scene scene;
    auto& image = SceneObject::Create("Sliced").Add<ImageWidget>();
    image.SetSprite(Sprite::Create(Image(36, 36, {255, 255, 255, 255}), {.Border = {17, 17, 17, 17}}));
    image.SetType(ImageType::Sliced);
    image.SetPixelsPerUnitMultiplier(4); // 17 pixels are 4.25 units
    image.Layout().SetSizeDelta({100, 40});
    UiGeometry out;
    image.Build(out, 1);
    // Nine pieces of two triangles each. The box is centred on the origin, so its left edge is at
    // -50 and its bottom at -20.
    EXPECT_EQ(out.Vertices.size(), 9u * 6);
    EXPECT_FLOAT_EQ(out.Vertices[0].Position.x, -50);
    EXPECT_FLOAT_EQ(out.Vertices[1].Position.y, -20 + 4.25f); // the bottom-left corner piece's top

    image.Layout().SetSizeDelta({6, 40}); // narrower than 8.5 units of borders: each side gets 3
    out.Clear();
    image.Build(out, 1);
    // The corner piece runs from -3 to 0, where the right-hand border begins, so the borders meet
    // without overlapping.
    EXPECT_FLOAT_EQ(out.Vertices[2].Position.x, 0);
    EXPECT_FLOAT_EQ(Around(out.Vertices).Width, 6);
}

TEST(ImageGeometry, AspectRadialFillRawUvAndShadows)
{
    Scene scene;
    auto& image = SceneObject::Create("Image").Add<ImageWidget>();
    image.Layout().SetSizeDelta({100, 40});
    image.SetSprite(Sprite::Create(Image(20, 10, {255, 255, 255, 255})));
    image.SetPreserveAspect(true);
    UiGeometry out;
    image.Build(out, 1);
    // The sprite is twice as wide as high. The height of 40 limits it to 80 by 40, centred in the
    // 100 wide box, which leaves 10 free on each side.
    EXPECT_EQ(Around(out.Vertices), (Rect{-40, -20, 80, 40}));

    image.SetPreserveAspect(false);
    image.SetType(ImageType::Filled);
    // Eighths end at corners or edge middles, where the share of area equals the share of the turn.
    for (const float amount : {0.f, 0.125f, 0.375f, 0.5f, 1.f}) {
        image.SetFillAmount(amount);
        out.Clear();
        image.Build(out, 1);
        EXPECT_NEAR(Area(out), 100 * 40 * amount, 0.5f) << amount;
    }
    // The wedge is the triangle from the centre to (0, -20) and (-50, -20), with an area of 50 *
    // 20 / 2 = 500, an eighth of 4000.
    image.SetFillAmount(0.125f); // from the bottom middle clockwise to the lower-left corner
    out.Clear();
    image.Build(out, 1);
    const Rect wedge = Around(out.Vertices);
    EXPECT_NEAR(wedge.X, -50, 1e-3f);
    EXPECT_NEAR(wedge.Width, 50, 1e-3f);
    EXPECT_NEAR(wedge.Y, -20, 1e-3f);
    EXPECT_NEAR(wedge.Height, 20, 1e-3f);

    auto& raw = SceneObject::Create("Raw").Add<RawImageWidget>();
    raw.SetUvRect({1, 0, -1, 1}); // mirrored
    raw.SetTexture(Texture::White());
    out.Clear();
    raw.Build(out, 1);
    EXPECT_EQ(out.Textures[0], Texture::White().get());
    // With a negative width the left edge starts at 1 and the right edge ends at 0.
    EXPECT_EQ(out.Vertices[0].Uv, Vec2(1, 0));

    auto& shadow = raw.Object().Add<Shadow>();
    shadow.SetOutline(true);
    shadow.SetDistance({1, -1});
    // The second argument is the index of the shape's first vertex; everything from there on is
    // copied.
    shadow.Apply(out, 0);
    EXPECT_EQ(out.Vertices.size(), 6u * 5); // four copies behind the original
    // Earlier triangles are drawn first, so the dark copies lead and the untouched white original
    // comes last.
    EXPECT_EQ(out.Vertices[0].Tint.R, 0);
    EXPECT_EQ(out.Vertices.back().Tint, (Color32{255, 255, 255, 255}));

    // Behind a shape that follows others, the copies go between them, and every shape keeps its texture.
    out.Clear();
    image.SetType(ImageType::Simple);
    for (int i = 0; i < 3; ++i)
        image.Build(out, 1);
    // Marks where the raw image's vertices will start, so that the shadow leaves the three images
    // before it alone.
    const size_t before = out.Vertices.size();
    const std::vector<const void*> imageTextures = out.Textures;
    raw.Build(out, 1);
    shadow.Apply(out, before);
    // Textures holds one entry per triangle: 2 for the raw image and 8 for its four copies. If
    // vertices were inserted without their entries, later triangles would be drawn with the wrong
    // texture.
    ASSERT_EQ(out.Textures.size(), imageTextures.size() + 2 * 5);
    EXPECT_TRUE(std::equal(imageTextures.begin(), imageTextures.end(), out.Textures.begin()));
    EXPECT_TRUE(std::all_of(out.Textures.begin() + static_cast<ptrdiff_t>(imageTextures.size()), out.Textures.end(),
                            [](const void* t) { return t == Texture::White().get(); }));
    EXPECT_EQ(out.Vertices[before].Tint.R, 0) << "the first copy";
}

TEST(ButtonTint, ShowsPressedAndDisabledStatesOnItsTarget)
{
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.Add<Canvas>();
    auto& face = canvas.CreateChild("Face").Add<ImageWidget>();
    auto& button = face.Object().Add<Button>();
    button.SetTargetGraphic(&face);
    driver.Press(driver.CentreOf(face.Object()));
    // The tint fades over several frames, and ten are enough for it to arrive exactly at its
    // target.
    driver.Frames(10);
    EXPECT_EQ(face.Tint(), button.Tints().Pressed);
    driver.Release(driver.CentreOf(face.Object()));
    driver.Frames(10);
    EXPECT_EQ(face.Tint(), button.Tints().Normal);
    button.SetInteractable(false);
    driver.Frames(3); // halfway through the fade
    EXPECT_NE(face.Tint(), button.Tints().Disabled);
    driver.Frames(10);
    EXPECT_EQ(face.Tint(), button.Tints().Disabled);
}

} // namespace
} // namespace qel
