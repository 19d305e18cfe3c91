/*
 * Carries changes in the game settings over to the engine. `ConnectSettingsToEngine` attaches one
 * handler to each of three signals, and the handlers write to `QualitySettings` or to objects in
 * the current scene. `RunClient` connects them before it creates the engine, so the handlers that
 * touch the scene first check that one exists.
 */
#include "app/EngineSettings.h"

#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Scene.h"
#include "settings/GameSettings.h"
#include "world/ThirdPersonFollowCamera.h"

namespace qel {
namespace {

void ApplyToEngine(const AppliedSettings& applied)
{
    // A level that this engine does not define leaves the current one.
    if (applied.DetailLevel < QualitySettings::LevelCount())
        QualitySettings::SetLevel(applied.DetailLevel);
    // Shadows on means whatever the detail level allows, which is all of them.
    QualitySettings::SetShadows(applied.EngineShadows ? ShadowQuality::Soft : ShadowQuality::Disabled);
    // With VSync off, the target frame rate sets the pace.
    QualitySettings::SetVSync(false);
    QualitySettings::SetTargetFrameRate(applied.TargetFrameRate);
    if (Scene::Exists()) {
        // Inactive cameras are included, so one that is switched on later already has the chosen
        // pitch direction.
        for (ThirdPersonFollowCamera* camera : Scene::Current().FindAll<ThirdPersonFollowCamera>(Inactive::Include))
            camera->InvertPitch = applied.InvertCameraPitch;
    }
}

void ApplyToDirectionalLights(bool on)
{
    if (!Scene::Exists())
        return;
    for (Light* light : Scene::Current().FindAll<Light>(Inactive::Include)) {
        // Other kinds of light keep their own shadow setting.
        if (light->Kind == LightKind::Directional)
            light->Shadows = on ? ShadowQuality::Soft : ShadowQuality::Disabled;
    }
}

} // namespace

void ConnectSettingsToEngine()
{
    GameSettings::Applied.Connect(ApplyToEngine);
    GameSettings::MainLightShadows.Connect(ApplyToDirectionalLights);
    GameSettings::ScreenSleepChanged.Connect(
        [](ScreenSleep sleep) { QualitySettings::SetKeepScreenOn(sleep == ScreenSleep::Never); });
}

} // namespace qel
