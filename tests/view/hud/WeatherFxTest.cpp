/*
 * Checks the weather effects of the HUD: which particles play for a set of flags, when thunder
 * strikes, where the weather stands and what its generated pictures look like. SetWeatherFx takes
 * flags that can be combined, and one main particle system serves every falling kind, with a
 * second one for splashes. Thunder runs on its own schedule in unscaled time, which the tests
 * reach by stepping frames. The picture tests at the end need no HUD.
 */
#include "view/hud/WeatherFx.h"

#include "base/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct WeatherFxTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    WeatherFx& weather = hud.Weather();
};

TEST_F(WeatherFxTest, OneParticleKindPlaysByPriorityAndRainTurnsToSnow)
{
    // Both flags are set, but rain wins: the stretched look and the rate of 460 are those of rain.
    // Below, snow wins over leaves and leaves over spores.
    hud.SetWeatherFx(WeatherFx::Rain | WeatherFx::Snow);
    // Enough frames for drops to exist; otherwise the check that they survive the change to snow
    // would prove nothing.
    driver.Frames(20);
    ParticleSystem& main = *weather.Main();
    ParticleSystem& splash = *weather.Splashes();
    EXPECT_TRUE(main.IsPlaying());
    EXPECT_TRUE(splash.IsPlaying());
    EXPECT_EQ(main.Look, ParticleLook::Stretched);
    EXPECT_EQ(main.RateOverTime, 460);
    EXPECT_FALSE(main.Particles().empty());

    hud.SetWeatherFx(WeatherFx::Snow | WeatherFx::Leaves);
    // The running system changes kind without restarting: its rain stays until it has fallen.
    EXPECT_FALSE(main.Particles().empty());
    EXPECT_TRUE(main.IsPlaying());
    EXPECT_EQ(main.Look, ParticleLook::Billboard);
    EXPECT_EQ(main.RateOverTime, 130);
    // Unlike the main system, the splashes stop and are cleared at once.
    EXPECT_FALSE(splash.IsPlaying());
    EXPECT_TRUE(splash.Particles().empty());

    hud.SetWeatherFx(WeatherFx::Leaves | WeatherFx::Spores);
    EXPECT_EQ(main.RateOverTime, 50);
    // Thunder has no particles of its own, so the main system stops and its remaining particles go
    // too.
    hud.SetWeatherFx(WeatherFx::Thunder);
    EXPECT_FALSE(main.IsPlaying());
    EXPECT_TRUE(main.Particles().empty());
}

TEST_F(WeatherFxTest, SnowFromNothingStartsWithoutSplashes)
{
    hud.SetWeatherFx(WeatherFx::Snow);
    EXPECT_TRUE(weather.Main()->IsPlaying());
    // Coming from no weather is a separate case from rain turning to snow: the splash system
    // exists but must not be started along with the main one.
    EXPECT_FALSE(weather.Splashes()->IsPlaying());
}

TEST_F(WeatherFxTest, ThunderKeepsItsScheduleAndFlashesFade)
{
    hud.SetWeatherFx(WeatherFx::Thunder);
    const float at = weather.NextThunderAt();
    // The first strike comes 4 to 9 s after thunder is switched on.
    EXPECT_GE(at - Time::Unscaled(), 4);
    EXPECT_LE(at - Time::Unscaled(), 9);
    driver.Frames(3);
    hud.SetWeatherFx(WeatherFx::Thunder | WeatherFx::Rain);
    // Adding rain must not draw a new time, or frequent weather changes could put the strike off
    // again and again.
    EXPECT_EQ(weather.NextThunderAt(), at);

    // Long steps lead up to the last 0.2 s, then normal frames take over. A long step across the
    // strike could miss much of a flash that lasts only 0.3 s.
    while (Time::Unscaled() < at - 0.2f)
        driver.Frames(1, 0.1f);
    while (Time::Unscaled() < at)
        driver.Frames();
    driver.Frames();
    EXPECT_GT(weather.LightningAlpha(), 0.3f);
    EXPECT_GE(weather.NextThunderAt() - at, 9);
    EXPECT_LE(weather.NextThunderAt() - Time::Unscaled(), 18);
    // 19 frames of 1/60 s are about 0.32 s, just past the end of the fade.
    driver.Frames(19); // 0.3 s fades it out
    EXPECT_LE(weather.LightningAlpha(), 0.001f);

    hud.TriggerLightningFlash();
    driver.Frames(6);
    hud.TriggerLightningFlash();
    // A second flash during the fade starts again from the full 0.42 and is not added to what is
    // left.
    EXPECT_FLOAT_EQ(weather.LightningAlpha(), 0.42f);
    hud.SetWeatherFx(0);
    EXPECT_EQ(weather.NextThunderAt(), 0);
    // The flash lies behind every other HUD widget.
    EXPECT_EQ(hud.SafeRoot().Object().Children().front()->Name(), "LightningFlash");
}

TEST_F(WeatherFxTest, TheWeatherFollowsTheMinimapCentreOrFallsAheadOfTheCamera)
{
    // Clears the flag on one main camera after another until none is found, which leaves the
    // weather without anything to follow.
    while (Camera* camera = Camera::Main())
        camera->IsMain = false;
    hud.SetWeatherFx(WeatherFx::Rain);
    // A position other than the origin shows that the object was left alone and not reset.
    weather.Object()->SetPosition({1, 2, 3});
    driver.Frames();
    EXPECT_EQ(weather.Object()->Position(), (Vec3{1, 2, 3})); // no anchor, no camera: it stays

    SceneObject& eye = SceneObject::Create("Eye");
    eye.Add<Camera>().IsMain = true;
    eye.SetPosition({10, 0, 0});
    eye.LookAt({10, 0, 1});
    driver.Frames();
    // The camera at x = 10 looks along +z, so the weather stands 45 ahead of it, at (10, 0, 45).
    EXPECT_NEAR(glm::distance(weather.Object()->Position(), Vec3(10, 0, 45)), 0, 1e-3f);
    // Once the minimap has a centre it takes precedence, although the camera is still there.
    hud.Mini().SetMinimapCenter({-5, 0, 7}, {0, 0, 1});
    driver.Frames();
    EXPECT_EQ(weather.Object()->Position(), (Vec3{-5, 0, 7}));
}

TEST_F(WeatherFxTest, TheWeatherObjectGoesWithItsHud)
{
    hud.SetWeatherFx(WeatherFx::Rain);
    // Held by handle because the weather object is expected to be gone after the HUD is destroyed.
    // `hud` must not be used from there on.
    Handle<SceneObject> object = *weather.Object();
    hud.Object().Destroy();
    driver.Frames(2);
    EXPECT_FALSE(object);
}

TEST(WeatherTextures, EdgesAreClearAndTheStreakPeaksInItsMiddleColumns)
{
    using enum WeatherFx::Picture;
    const Image dot = WeatherFx::Pixels(SoftDot), splash = WeatherFx::Pixels(SplashRing);
    const Image rain = WeatherFx::Pixels(RainStreak);
    const auto alpha = [](const Image& image, int x, int y) { return image.At(x, y).A / 255.f; };
    ASSERT_EQ(rain.Width, 16);
    ASSERT_EQ(rain.Height, 64);
    EXPECT_EQ(alpha(dot, 0, 0), 0);
    EXPECT_EQ(alpha(splash, 0, 0), 0);
    // The border texels have to be fully clear: with clamped wrapping, any alpha left there would
    // show as a hard edge.
    for (int y = 0; y < 64; ++y) {
        EXPECT_EQ(alpha(rain, 0, y), 0);
        EXPECT_EQ(alpha(rain, 15, y), 0);
    }
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(alpha(rain, x, 0), 0);
        EXPECT_EQ(alpha(rain, x, 63), 0);
    }
    float best = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x)
            best = std::max(best, alpha(rain, x, y));
    // Columns 7 and 8 are the middle pair of 16 and share the peak. Row 28 lies a little off the
    // middle of 64, so the streak is not the same at both ends.
    EXPECT_EQ(alpha(rain, 7, 28), best);
    EXPECT_EQ(alpha(rain, 8, 28), best);
    EXPECT_NEAR(best, 0.68f, 0.02f);
}

TEST(WeatherTextures, TheParticleMaterialBlendsInTheTransparentQueue)
{
    testbed::Driver driver;
    const auto texture = WeatherFx::MakeRainStreakTexture();
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->HasMipmaps());
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_EQ(texture->Wrap(), TextureWrap::Clamp);
    const auto material = WeatherFx::MakeTransparentParticleMat(texture);
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    // With depth writing off, overlapping particles blend instead of cutting each other out.
    EXPECT_EQ(material->GetFloat("_ZWrite"), 0);
    EXPECT_EQ(material->GetFloat("_DstBlend"), 10);
}

} // namespace
} // namespace qel
