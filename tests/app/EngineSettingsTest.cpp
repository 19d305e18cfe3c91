/*
 * Follows the player's options from GameSettings to the engine: quality, frame rate, shadows,
 * screen sleep and camera pitch. ConnectSettingsToEngine joins the two sides through signals, so
 * it has to run before the options are loaded or changed. The lights and the camera are made
 * before the load, so that it can reach them.
 */
#include "app/EngineSettings.h"

#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Scene.h"
#include "settings/GameSettings.h"
#include "world/ThirdPersonFollowCamera.h"

#include "testbed/support/TempFolder.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(EngineSettings, TheOptionsReachTheEngineWhenApplied)
{
    // This comes first because it moves the persistent folder to an empty one; the load below then
    // finds no preferences and gives the defaults.
    const testbed::FreshDevice device;
    ConnectSettingsToEngine();
    Scene scene;
    Light& sun = SceneObject::Create("sun").Add<Light>(LightKind::Directional);
    Light& lamp = SceneObject::Create("lamp").Add<Light>(LightKind::Point);
    auto& follow = SceneObject::Create("camera").Add<ThirdPersonFollowCamera>();

    GameSettings::Load();
    EXPECT_EQ(QualitySettings::Level(), GameSettings::QualityLevels[1]);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 60);
    EXPECT_FALSE(QualitySettings::VSync());
    EXPECT_TRUE(QualitySettings::KeepScreenOn());
    EXPECT_EQ(sun.Shadows, ShadowQuality::Soft);

    GameSettings::SetQuality(2);
    GameSettings::SetFrameRate(30);
    GameSettings::SetShadowsEnabled(false);
    GameSettings::SetKeepScreenOn(false);
    EXPECT_EQ(QualitySettings::Level(), GameSettings::QualityLevels[2]);
    EXPECT_EQ(QualitySettings::TargetFrameRate(), 30);
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Disabled);
    EXPECT_EQ(sun.Shadows, ShadowQuality::Disabled);
    EXPECT_EQ(lamp.Shadows, ShadowQuality::Disabled); // Only directional lights follow the option.
    EXPECT_FALSE(QualitySettings::KeepScreenOn());

    GameSettings::SetInvertCameraPitch(true);
    EXPECT_TRUE(follow.InvertPitch);

    GameSettings::SetShadowsEnabled(true);
    EXPECT_EQ(QualitySettings::Shadows(), ShadowQuality::Soft);
    EXPECT_EQ(sun.Shadows, ShadowQuality::Soft);
    // The signals belong to the whole process, so connections left here would still act in later
    // tests.
    GameSettings::Applied.DisconnectAll();
    GameSettings::MainLightShadows.DisconnectAll();
    GameSettings::ScreenSleepChanged.DisconnectAll();
}

} // namespace
} // namespace qel
