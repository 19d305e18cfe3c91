/*
 * Builds water surfaces from a small hand-made pond and checks their colours, their layers and
 * their drift over time. A pond always gets a dark layer, and naming a flash texture adds a second
 * sub-mesh with its own material. Movement is driven by a manual clock, so the drift depends on
 * the steps a test takes and not on real time.
 */
#include "world/WaterSurface.h"
#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "testbed/support/LogCapture.h"
#include "testbed/support/ManualClock.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// A flat rectangle of 200 by 100 units, cut into two triangles along the diagonal from corner 0 to
// corner 2. The flash texture name is the one thing that varies; an empty one means no second
// layer.
WldRiver Pond(std::string flash)
{
    return {.Vertices = {{10, 0, 20}, {10, 0, 120}, {210, 0, 120}, {210, 0, 20}},
            .Indices = {0, 1, 2, 0, 2, 3},
            .Color = {200, 100, 50, 1},
            .Alpha = 0.65f,
            .Vel = 0.5f,
            .Scale = 0,
            .DarkVel = {0.1f, 0.2f},
            .TexDark = "dark.dds",
            .TexFlash = std::move(flash)};
}

TEST(WaterSurfaceTest, ColoursGivenInBytesBecomeFractions)
{
    // 200 / 255 is 0.784, 100 / 255 is 0.392 and 50 / 255 is 0.196. The alpha of 0.3 is not kept
    // but becomes 1.
    const Color bytes = WaterSurface::Byte({200, 100, 50, 0.3f});
    EXPECT_NEAR(bytes.R, 0.784, 1e-3);
    EXPECT_NEAR(bytes.G, 0.392, 1e-3);
    EXPECT_NEAR(bytes.B, 0.196, 1e-3);
    EXPECT_EQ(bytes.A, 1);
    // No component exceeds 1 here, so the colour counts as fractions already and is not divided.
    EXPECT_EQ(WaterSurface::Byte({1, 0.5f, 0.2f, 0.3f}).G, 0.5f);
}

TEST(WaterSurfaceTest, AFlashTextureAddsASecondLayer)
{
    Engine engine({.Width = 16, .Height = 16});
    const testbed::LogCapture log; // the ponds' textures are not installed
    SceneObject& map = SceneObject::Create("map");
    const WaterSurface& plain = WaterSurface::Build(Pond(""), map);
    EXPECT_EQ(plain.WaterMesh()->SubMeshCount(), 1);
    EXPECT_FALSE(plain.Flash());
    EXPECT_EQ(plain.Object().Get<MeshRenderer>()->Materials().size(), 1u);
    EXPECT_NEAR(plain.Dark()->MainColor().R, 0.784, 1e-3);
    // The opacity comes from the pond's Alpha of 0.65, not from the 1 in its colour.
    EXPECT_FLOAT_EQ(plain.Dark()->MainColor().A, 0.65f);
    EXPECT_EQ(plain.Dark()->GetRenderQueue(), 2990);

    const WaterSurface& bright = WaterSurface::Build(Pond("flash.dds"), map);
    EXPECT_EQ(bright.WaterMesh()->SubMeshCount(), 2);
    ASSERT_TRUE(bright.Flash());
    // One above the dark layer's 2990, so the flash layer is drawn after it.
    EXPECT_EQ(bright.Flash()->GetRenderQueue(), 2991);
    EXPECT_FLOAT_EQ(bright.Flash()->MainColor().A, 0.35f);
    EXPECT_NE(bright.Flash(), bright.Dark());
    const auto& layers = bright.Object().Get<MeshRenderer>()->Materials();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0], bright.Dark());
    EXPECT_EQ(layers[1], bright.Flash());
}

TEST(WaterSurfaceTest, TheSurfaceDriftsWithTheGameClock)
{
    // Declared before the engine, so the clock is in place when the engine starts and outlives it.
    testbed::ManualClock clock;
    Engine engine({.Width = 16, .Height = 16});
    const testbed::LogCapture log; // the ponds' textures are not installed
    SceneObject& map = SceneObject::Create("map");
    const WaterSurface& water = WaterSurface::Build(Pond("flash.dds"), map);
    // A scale of 0 or less stands for 0.01: the far corner is 200 x 100 units from the near one.
    const Vec2 start0 = water.WaterMesh()->Uvs()[0], start2 = water.WaterMesh()->Uvs()[2];
    // 200 * 0.01 gives 2 and 100 * 0.01 gives 1.
    EXPECT_NEAR(start2.x - start0.x, 2, 1e-4);
    EXPECT_NEAR(start2.y - start0.y, 1, 1e-4);
    // Ten steps of 0.1 add up to one second of game time.
    for (int frame = 0; frame < 10; ++frame) {
        clock.Advance(0.1f);
        engine.Step();
    }
    const Vec2 dark = water.Dark()->GetTextureOffset("_MainTex");
    EXPECT_GT(dark.x, 0.05);
    // The dark velocity is (0.1, 0.2), so the offset along y stays twice that along x.
    EXPECT_NEAR(dark.y, 2 * dark.x, 1e-4);
    EXPECT_NE(water.WaterMesh()->Uvs()[0], start0);
}

} // namespace
} // namespace qel
