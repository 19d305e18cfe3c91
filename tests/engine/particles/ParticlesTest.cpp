/*
 * Steps particle systems and trails by hand and checks their state, then draws them into a 64 by
 * 64 image and checks pixels. The first tests need only a Scene and call Simulate with chosen
 * seconds. The drawing tests share a fixture with a manual clock, a black background and a
 * material that overwrites what lies behind it, so colours can be compared exactly.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "testbed/driver/Frames.h"
#include "testbed/support/ManualClock.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::DrawFrame;

TEST(Particles, EmitAtTheirRateUpToTheirCapForOneCycleUnlessLooping)
{
    Scene scene;
    auto& system = SceneObject::Create("fx").Add<ParticleSystem>();
    // Longer than all the time simulated before the lifetime is changed below, so no particle dies
    // and the count equals the number emitted.
    system.StartLifetime = 10;
    system.Play();
    system.Simulate(1);
    EXPECT_EQ(system.Particles().size(), 10u);
    // Ten more would make 20 in the next second; the cap stops it at 12.
    system.MaxParticles = 12;
    system.Simulate(1);
    EXPECT_EQ(system.Particles().size(), 12u);

    // The 12 living particles must go as well, or the count of 15 below would not come out.
    system.Stop(true);
    system.MaxParticles = 100;
    system.Looping = false;
    // 1.5 seconds at 10 a second give 15: the second step emits for only half its length and the
    // third not at all.
    system.Duration = 1.5f;
    system.Play();
    system.Simulate(1);
    system.Simulate(1);
    system.Simulate(1);
    EXPECT_EQ(system.Particles().size(), 15u);
    EXPECT_FALSE(system.IsPlaying());

    system.StartLifetime = {0.5f, 0.5f};
    // The 15 particles already out keep their lifetime of 10 and would outlive the 0.6 seconds
    // simulated next.
    system.Clear();
    system.Emit(3);
    system.Simulate(0.6f);
    EXPECT_TRUE(system.Particles().empty());
}

TEST(Particles, StartOnTheirShapeAndMoveInTheirSpace)
{
    Scene scene;
    SceneObject& object = SceneObject::Create("fx");
    object.SetLocalPosition({10, 0, 0});
    auto& ring = object.Add<ParticleSystem>();
    ring.Radius = 2;
    // No thickness puts each particle on the rim itself, and no start speed keeps it there.
    // Positions are local, so their length is 2 although the object stands at x = 10.
    ring.RadiusThickness = 0;
    ring.StartSpeed = 0;
    ring.Emit(20);
    for (const Particle& p : ring.Particles()) {
        EXPECT_NEAR(glm::length(p.Position), 2, 1e-4);
        EXPECT_EQ(p.Position.z, 0);
    }

    // A quarter turn about local z at 0.5 radians a second keeps the radius.
    ring.OrbitalVelocity = {0, 0, 0.5f};
    const Vec3 before = ring.Particles()[0].Position;
    // 0.5 * Pi is a quarter turn, so the two positions are perpendicular and their dot product is
    // 0. Moving straight along the tangent in this one big step would end about 3.72 from the
    // centre instead of 2.
    ring.Simulate(Pi);
    const Vec3 after = ring.Particles()[0].Position;
    EXPECT_NEAR(glm::dot(before, after), 0, 1e-3);
    EXPECT_NEAR(glm::length(after), 2, 1e-3);

    auto& box = SceneObject::Create("box").Add<ParticleSystem>();
    box.Shape = EmitterShape::Box;
    box.BoxSize = {2, 4, 6};
    box.Space = SimulationSpace::World;
    box.StartSpeed = 0;
    box.GravityModifier = 1;
    // Must come before Emit: world particles take their place from where the object stands when
    // they are emitted.
    box.Object().SetLocalPosition({0, 100, 0});
    box.Emit(50);
    for (const Particle& p : box.Particles())
        EXPECT_TRUE(Bounds::Around({0, 100, 0}, {2, 4, 6}).Contains(p.Position));
    const Vec3 start = box.Particles()[0].Position;
    box.Object().SetLocalPosition({50, 0, 0}); // world particles stay behind
    box.Simulate(1);
    // One second of gravity at modifier 1. Only x is compared with the start, since y falls.
    EXPECT_NEAR(box.Particles()[0].Velocity.y, -9.81f, 1e-4);
    EXPECT_NEAR(box.Particles()[0].Position.x, start.x, 1e-4);
}

/// The main camera at the origin looking along +z, onto black.
class ParticleDrawing : public testing::Test {
protected:
    ParticleDrawing()
    {
        // Relies on _engine being built already, which provides the main camera. Fog is reset
        // because it is reached statically and would tint the colours.
        Camera::Main()->Background = Color::Black;
        RenderSettings::Fog() = {};
    }

    static std::shared_ptr<Material> Replacing(std::shared_ptr<Texture> texture = nullptr)
    {
        // Source factor 1 and destination factor 0 let the particle's colour replace the
        // background unblended.
        auto material = testbed::FlatMaterial("QEL/Effect", Color::White);
        material->SetFloat("_SrcBlend", 1);
        material->SetFloat("_DstBlend", 0);
        material->SetMainTexture(std::move(texture));
        return material;
    }

    // Counts along the middle row; white pixels count too, as their red is full.
    int RedAcross(const Image& frame) const
    {
        int count = 0;
        for (int x = 0; x < 64; ++x)
            count += frame.At(x, 32).R > 128;
        return count;
    }

    testbed::ManualClock _clock; // Particles age only when a test says so.
    Engine _engine{{.Width = 64, .Height = 64}};
};

TEST_F(ParticleDrawing, CallerSetParticlesTakeTheirColourAndSizeFromTheirAge)
{
    SceneObject& object = SceneObject::Create("fx");
    object.SetLocalPosition({0, 0, 5});
    auto& system = object.Add<ParticleSystem>(Replacing());
    // The particles set below bring their own white StartColor, so this red must not show.
    system.StartColor = {{1, 0, 0, 1}, {1, 0, 0, 1}};
    system.ColorOverLifetime = Gradient({{0, Color::White}, {1, Color{0, 0, 1, 1}}}, {});
    system.SizeOverLifetime = Curve::Linear({{0, 1}, {1, 0.5f}});
    const Particle young{.StartSize = 2, .StartColor = {1, 1, 1, 1}, .Lifetime = 2, .Remaining = 2};
    system.SetParticles(std::span(&young, 1));
    Image frame = DrawFrame(_engine);
    EXPECT_EQ(frame.At(32, 32), (Color32{255, 255, 255, 255}));
    const int wide = RedAcross(frame);

    Particle old = young;
    // The age is 1 - 0.01 / 2 = 0.995 of the lifetime: red falls to about 1 of 255 and the size to
    // about half.
    old.Remaining = 0.01f;
    system.SetParticles(std::span(&old, 1));
    frame = DrawFrame(_engine);
    EXPECT_EQ(frame.At(32, 32).B, 255);
    EXPECT_LT(frame.At(32, 32).R, 5);
    int narrow = 0;
    for (int x = 0; x < 64; ++x)
        narrow += frame.At(x, 32).B > 128;
    EXPECT_NEAR(narrow, wide / 2, 1);
}

TEST_F(ParticleDrawing, FlatOnesLieOnTheGroundAndSheetsStepThroughTheirFrames)
{
    Image sheet(2, 1);
    sheet.At(0, 0) = {255, 0, 0, 255};
    sheet.At(1, 0) = {0, 255, 0, 255};
    SceneObject& object = SceneObject::Create("fx");
    object.SetLocalPosition({0, 0, 5});
    // Point filtering without mipmaps keeps the two one-pixel frames from mixing.
    auto& system = object.Add<ParticleSystem>(
        Replacing(Texture::FromImage(sheet, {.Mipmaps = false, .Filter = TextureFilter::Point})));
    system.SheetColumns = 2;
    Particle p{.StartSize = 2, .Lifetime = 1, .Remaining = 1};
    system.SetParticles(std::span(&p, 1));
    EXPECT_EQ(DrawFrame(_engine).At(32, 32), (Color32{255, 0, 0, 255}));
    // An age of 0.6 times 2 columns is 1.2, which falls in the second frame, the green one.
    p.Remaining = 0.4f;
    system.SetParticles(std::span(&p, 1));
    EXPECT_EQ(DrawFrame(_engine).At(32, 32), (Color32{0, 255, 0, 255}));

    // Lying flat, it is edge-on to a level camera and seen whole from above.
    system.Look = ParticleLook::Flat;
    EXPECT_EQ(DrawFrame(_engine).At(32, 40), (Color32{0, 0, 0, 255}));
    // Five units straight above the particle, pitched down to face it.
    Camera::Main()->Object().SetLocalPosition({0, 5, 5});
    Camera::Main()->Object().SetLocalRotation(Euler(90, 0, 0));
    EXPECT_EQ(DrawFrame(_engine).At(32, 32), (Color32{0, 255, 0, 255}));
}

TEST_F(ParticleDrawing, ATrailKeepsPointsByDistanceAndAgeAndNarrowsToItsTail)
{
    SceneObject& head = SceneObject::Create("head");
    auto& trail = head.Add<TrailRenderer>(Replacing());
    trail.Lifetime = 1;
    trail.MinVertexDistance = 0.5f;
    trail.Width = Curve::Linear({{0, 1}, {1, 0}});
    trail.Colors = Gradient({{0, {1, 0, 0, 1}}, {1, {1, 0, 0, 1}}}, {});
    // The steps span only 0.5 seconds of a lifetime of 1, so no point ages out and distance alone
    // decides how many there are.
    for (int step = 0; step <= 10; ++step) {
        head.SetLocalPosition({-2 + step * 0.2f, 0, 5});
        trail.Advance(step * 0.05f);
    }
    EXPECT_EQ(trail.Points().size(), 4u); // steps of 0.2 make a point every third step, at least 0.5 apart
    const Image frame = DrawFrame(_engine);
    EXPECT_GT(RedAcross(frame), 10);
    // Full width at the head, none at the tail.
    const auto tall = [&](int x) {
        int count = 0;
        for (int y = 0; y < 64; ++y)
            count += frame.At(x, y).R > 128;
        return count;
    };
    // The head ends at x = 0 and the tail lies at -2, so this compares a column near each end.
    EXPECT_GT(tall(FloorToInt(Camera::Main()->WorldToScreenPoint({-0.2f, 0, 5}).x)),
              tall(FloorToInt(Camera::Main()->WorldToScreenPoint({-1.6f, 0, 5}).x)));

    // Advance takes the current time, not a step: at 2, the points made up to 0.45 are all older
    // than the lifetime of 1.
    trail.Advance(2);
    EXPECT_EQ(trail.Points().size(), 1u); // only the point made now
}

} // namespace
} // namespace qel
