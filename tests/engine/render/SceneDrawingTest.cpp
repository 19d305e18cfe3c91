/*
 * Draws skinned strips, sprites, a sky and camera textures into a 64 x 64 frame and checks where
 * their colours land. A fixture supplies the engine, a black background and a fixed quality level,
 * and turns world points into pixels through the main camera. Tests build objects, draw a frame
 * and compare pixels, and some then change a bone, a rotation or the quality level and draw again
 * to see the difference.
 */
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "testbed/driver/Frames.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::DrawFrame;

constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};
constexpr Color32 Black{0, 0, 0, 255};

class SceneDrawing : public testing::Test {
protected:
    // Level 1 draws edges without smoothing, as the last test shows, so pixels can be compared
    // with pure colours. The level is set through a static call, and the destructor sets it again
    // after a test that changed it.
    SceneDrawing()
    {
        Camera::Main()->Background = Color::Black;
        RenderSettings::Fog() = {};
        QualitySettings::SetLevel(1);
    }
    ~SceneDrawing() override { QualitySettings::SetLevel(1); }

    Color32 PixelAt(const Image& frame, Vec3 world) const
    {
        // The point must be in front of the camera and in view. For example (0, 1.5, 10) lands 1.5
        // / 5.77 x 32 = 8.3 pixels above the middle, in row 40.
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        return frame.At(FloorToInt(screen.x), FloorToInt(screen.y));
    }

    Engine _engine{{.Width = 64, .Height = 64}};
};

/// Red below, green above.
std::shared_ptr<Texture> RedBelowGreen()
{
    Image image(1, 2);
    image.At(0, 0) = Red;
    image.At(0, 1) = Green;
    return Texture::FromImage(image, {.Mipmaps = false, .Filter = TextureFilter::Point, .Wrap = TextureWrap::Clamp});
}

TEST_F(SceneDrawing, ASkinnedStripBendsWithItsBone)
{
    SceneObject& root = SceneObject::Create("root");
    root.SetLocalPosition({0, -2, 10});
    SceneObject& elbow = root.CreateChild("elbow");
    elbow.SetLocalPosition({0, 2, 0});

    // Ten rows from y = -2 to 2 around x = 0; the upper half follows the elbow.
    std::vector<Vec3> points;
    std::vector<BoneWeight> weights;
    std::vector<uint32_t> triangles;
    for (int row = 0; row <= 8; ++row) {
        const float y = -2 + row * 0.5f;
        points.insert(points.end(), {{-0.3f, y, 10}, {0.3f, y, 10}});
        const uint16_t bone = y > 0 ? 1 : 0;
        weights.insert(weights.end(), 2, BoneWeight{.Bones = {bone}, .Weights = {1}});
        if (row > 0) {
            // Index of the lower left point of the band between this row and the one before; a + 1
            // is lower right, a + 2 and a + 3 lie above. Rows 0 to 8 give eight bands and 48
            // indices.
            const auto a = static_cast<uint32_t>(2 * row - 2);
            triangles.insert(triangles.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
        }
    }
    auto mesh = Mesh::Create("strip");
    mesh->SetVertices(points);
    // The points are given in world space, so the inverse of a bone's world matrix cancels its
    // rest pose and the strip starts undistorted. This has to be read before the elbow turns. The
    // order, root then elbow, must match SetBones and the bone numbers 0 and 1 in the weights.
    const Mat4 poses[] = {Inverse(root.WorldMatrix()), Inverse(elbow.WorldMatrix())};
    mesh->SetBindPoses(poses);
    mesh->SetBoneWeights(weights);
    mesh->SetTriangles(triangles);

    SceneObject& holder = SceneObject::Create("skin");
    holder.SetLocalPosition({50, 0, 0}); // The renderer's own place does not move the skin.
    auto& skin = holder.Add<SkinnedMeshRenderer>();
    skin.SetMesh(mesh);
    skin.SetBones({&root, &elbow});
    skin.SetMaterial(testbed::FlatMaterial("QEL/CharacterUnlit", Color{1, 0, 0, 1}));

    Image frame = DrawFrame(_engine);
    EXPECT_EQ(PixelAt(frame, {0, 1.5f, 10}), Red);
    EXPECT_EQ(PixelAt(frame, {1.5f, 0.2f, 10}), Black);

    elbow.SetLocalRotation(Euler(0, 0, -90)); // The upper half turns to the right.
    frame = DrawFrame(_engine);
    EXPECT_EQ(PixelAt(frame, {0, 1.5f, 10}), Black);
    EXPECT_EQ(PixelAt(frame, {1.5f, 0.2f, 10}), Red);
    // Turning by -90 degrees around the elbow at (0, 0, 10) takes (x, y) to (y, -x). The top at y
    // = 2 becomes x = 2, and the left edge at x = -0.3 becomes y = 0.3, above the lower half,
    // which ends at 0.
    EXPECT_NEAR(skin.WorldBounds().Max.x, 2, 1e-4);
    EXPECT_NEAR(skin.WorldBounds().Max.y, 0.3f, 1e-4);

    auto baked = Mesh::Create("baked");
    skin.BakeMesh(*baked);
    EXPECT_NEAR(baked->GetBounds().Max.x, 2 - 50, 1e-4); // in the holder's space
    EXPECT_EQ(baked->Triangles(0).size(), triangles.size());
}

TEST_F(SceneDrawing, ACameraFillsATextureOnDemandTheRightWayUp)
{
    SceneObject& eye = SceneObject::Create("eye");
    eye.SetLocalPosition({100, 0, 0});
    auto& camera = eye.Add<Camera>();
    camera.Target = RenderTexture::Create(16, 16, "view");
    // Disabled, the camera takes no part in DrawFrame and fills its target when Render is called.
    // It stands at x = 100 so that the main camera does not see its square.
    camera.SetEnabled(false);
    SceneObject& seen = SceneObject::Create("seen");
    seen.SetLocalPosition({100, 0, 2});
    seen.SetLocalScale(Vec3(4));
    auto material = testbed::FlatMaterial("QEL/CharacterUnlit", Color::White);
    material->SetMainTexture(RedBelowGreen());
    seen.Add<MeshRenderer>(testbed::Square(), std::vector{material});

    DrawFrame(_engine);
    camera.Render();
    const Image view = camera.Target->ReadPixels();
    EXPECT_EQ(view.At(8, 2), Red);
    EXPECT_EQ(view.At(8, 13), Green);

    // Shown on the screen, it keeps its way up.
    SceneObject& screen = SceneObject::Create("screen");
    screen.SetLocalPosition({0, 0, 5});
    screen.SetLocalScale(Vec3(6));
    auto shown = testbed::FlatMaterial("QEL/CharacterUnlit", Color::White);
    shown->SetMainTexture(camera.Target->ColorTexture());
    screen.Add<MeshRenderer>(testbed::Square(), std::vector{shown});
    const Image frame = DrawFrame(_engine);
    EXPECT_EQ(frame.At(32, 16), Red);
    EXPECT_EQ(frame.At(32, 48), Green);
}

TEST_F(SceneDrawing, ScreenPointsArePixelsFromTheBottomLeft)
{
    Camera& camera = *Camera::Main();
    EXPECT_EQ(camera.WorldToScreenPoint({0, 0, 5}), Vec3(32, 32, 5));
    const Vec3 upperRight = camera.WorldToScreenPoint({1, 1, 5});
    EXPECT_GT(upperRight.x, 32);
    EXPECT_GT(upperRight.y, 32);

    camera.Object().SetLocalPosition({3, 1, -2});
    camera.Object().SetLocalRotation(Euler(20, 40, 0));
    const Vec3 point{4, 2, 9};
    const Ray ray = camera.ScreenPointToRay(Vec2(camera.WorldToScreenPoint(point)));
    // The nearest point of the ray to the original one, found by projection, which needs a
    // direction of length 1. The distance is 0 if the ray passes through the point; the moved and
    // turned camera makes this a test of the whole transform.
    const Vec3 along = ray.PointAt(glm::dot(point - ray.Origin, ray.Direction));
    EXPECT_NEAR(glm::distance(along, point), 0, 1e-3);

    camera.Orthographic = true;
    // Without perspective the rays are parallel, so even a pixel far from the middle looks
    // straight ahead.
    EXPECT_NEAR(glm::dot(camera.ScreenPointToRay({5, 60}).Direction, camera.Object().Forward()), 1, 1e-5);
}

TEST_F(SceneDrawing, SpritesStandAtAHundredPixelsAUnitTintedAndTwoSided)
{
    Camera& camera = *Camera::Main();
    camera.Orthographic = true;
    camera.OrthographicSize = 0.32f; // 100 screen pixels a unit
    Image white(20, 10, {255, 255, 255, 255});
    SceneObject& object = SceneObject::Create("sprite");
    object.SetLocalPosition({0, 0, 5});
    auto& sprite = object.Add<SpriteRenderer>(Texture::FromImage(white, {.Mipmaps = false}));
    sprite.SetTint({1, 0, 0, 1});

    for (const float turn : {0.f, 180.f}) {
        object.SetLocalRotation(Euler(0, turn, 0));
        const Image frame = DrawFrame(_engine);
        int wide = 0;
        int high = 0;
        for (int x = 0; x < 64; ++x)
            wide += frame.At(x, 32) == Red;
        for (int y = 0; y < 64; ++y)
            high += frame.At(32, y) == Red;
        // At 100 pixels a unit the 20 x 10 image is 0.2 x 0.1 units, and the screen also shows 64
        // / 0.64 = 100 pixels a unit, so texels and pixels match one to one. The same count after
        // a half turn shows that the back is drawn too.
        EXPECT_EQ(wide, 20);
        EXPECT_EQ(high, 10);
    }
}

TEST_F(SceneDrawing, ASkySeenFromInsideNeverHidesTheMap)
{
    SceneObject& sky = Primitives::Create(PrimitiveKind::Sphere, "SkyDome", &Camera::Main()->Object());
    sky.SetLocalScale({-10, 10, 10});
    auto& renderer = *sky.Get<MeshRenderer>();
    renderer.SetMaterial(testbed::FlatMaterial("QEL/CharacterUnlit", Color{0, 1, 0, 1}));
    // The map at 20 lies behind the sphere's wall at 5, so by depth alone the sky would cover it.
    renderer.Backdrop = true;
    SceneObject& map = SceneObject::Create("map");
    map.SetLocalPosition({0, 0, 20}); // beyond the sky's radius of 5
    map.SetLocalScale(Vec3(4));
    map.Add<MeshRenderer>(testbed::Square(),
                          std::vector{testbed::FlatMaterial("QEL/CharacterUnlit", Color{1, 0, 0, 1})});

    const Image frame = DrawFrame(_engine);
    EXPECT_EQ(frame.At(32, 32), Red);
    EXPECT_EQ(frame.At(2, 2), Green);
}

TEST_F(SceneDrawing, DetailLevelsDifferInEdgesAndFiltering)
{
    const auto countBetween = [](const Image& frame) {
        return std::ranges::count_if(frame.Pixels, [](Color32 p) { return p.R > 20 && p.R < 235; });
    };
    SceneObject& tilted = SceneObject::Create("tilted");
    tilted.SetLocalPosition({0, 0, 5});
    tilted.SetLocalRotation(Euler(0, 0, 30));
    tilted.SetLocalScale(Vec3(3));
    tilted.Add<MeshRenderer>(testbed::Square(), std::vector{testbed::FlatMaterial("QEL/CharacterUnlit", Color::White)});

    QualitySettings::SetLevel(1);
    EXPECT_EQ(countBetween(DrawFrame(_engine)), 0);
    QualitySettings::SetLevel(3);
    EXPECT_GT(countBetween(DrawFrame(_engine)), 20); // smoothed edges
    tilted.Destroy();

    // A black and a white texel across the screen: blended between at Low, hard at Fastest.
    Image pair(2, 1);
    pair.At(0, 0) = {0, 0, 0, 255};
    pair.At(1, 0) = {255, 255, 255, 255};
    auto material = testbed::FlatMaterial("QEL/CharacterUnlit", Color::White);
    material->SetMainTexture(Texture::FromImage(pair, {.Mipmaps = true, .Wrap = TextureWrap::Clamp}));
    SceneObject& wide = SceneObject::Create("wide");
    wide.SetLocalPosition({0, 0, 1});
    wide.SetLocalScale(Vec3(3));
    // The screen shows 1.15 of the square's 3 units, so u runs from about 0.31 to 0.69, between
    // the texel centres at 0.25 and 0.75. Blended, that gives greys from about 29 to 226, inside
    // the counted range. The later switch to level 0 has to act on this texture although it is
    // already made.
    wide.Add<MeshRenderer>(testbed::Square(), std::vector{material});
    QualitySettings::SetLevel(1);
    EXPECT_GT(countBetween(DrawFrame(_engine)), 64 * 20);
    QualitySettings::SetLevel(0);
    EXPECT_EQ(countBetween(DrawFrame(_engine)), 0);
}

} // namespace
} // namespace qel
