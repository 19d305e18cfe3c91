/*
 * Starts the app on one of two paths chosen by `LiveWorld`: the front end, or a development path
 * that builds a sample scene and can then log in without screens. `AutoWire` puts the driver in
 * the scene, and `Start` does the choosing. On the development path the scene is built first, and
 * `RunAndMaybeExit` then runs the login client and feeds its results to the field client. Both
 * clients belong to the driver, so they are still there for callers after the task has ended.
 */
#include "app/BootstrapDriver.h"

#include "app/DevCharacterPreview.h"
#include "base/Log.h"
#include "data/AssetPaths.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "screens/frontend/FrontEndHost.h"
#include "screens/menu/GameMenu.h"
#include "session/CameraZoomDebugButtons.h"
#include "view/hud/GameHud.h"
#include "view/hud/MinimapCamera.h"
#include "view/hud/PlayerFrame.h"
#include "world/MapAssembler.h"
#include "world/ThirdPersonFollowCamera.h"

namespace qel {
namespace {

std::string_view Flag(bool value)
{
    return value ? "True" : "False";
}

} // namespace

BootstrapDriver::BootstrapDriver(SceneObject& object, DriverSettings settings)
    : Component(object), _settings(std::move(settings))
{
}

BootstrapDriver& BootstrapDriver::AutoWire(Scene& scene, DriverSettings settings)
{
    // The search includes inactive objects, so a driver that is switched off still counts. When
    // one is found, the settings passed in are dropped and its own stay in force.
    if (BootstrapDriver* existing = scene.Find<BootstrapDriver>(Inactive::Include))
        return *existing;
    SceneObject& object = SceneObject::Create("BootstrapDriver");
    object.SurviveReloads();
    return object.Add<BootstrapDriver>(std::move(settings));
}

void BootstrapDriver::Start()
{
    // Set ahead of the branch because both paths come after it; an empty value leaves the current
    // root alone.
    if (!_settings.DataRoot.empty())
        AssetPaths::SetDataRoot(_settings.DataRoot);
    if (_settings.LiveWorld) {
        FrontEndHost::Start(_settings.FrontEnd,
                            [](SessionContext& session) -> MenuPort& { return GameMenu::Create(session); });
        return;
    }
    ShowDevelopmentScene();
    if (_settings.RunLogin) {
        _login = std::make_unique<LoginClient>();
        _login->Host = _settings.LoginHost;
        _login->LoginPort = _settings.LoginPort;
        _login->UserId = _settings.UserId;
        _login->Password = _settings.Password;
        _login->Pin = _settings.Pin;
        _login->JoinCharacterId = _settings.JoinCharacterId;
        // Only an explicitly chosen character joins on this path.
        _login->JoinFirstCharacter = _settings.LiveWorld;
        // Runs as a task because the login and the field join are awaited one after the other.
        StartTask(RunAndMaybeExit());
    }
}

void BootstrapDriver::ShowDevelopmentScene()
{
    // Each pointer stays null when its part is switched off or fails to load. The two loads are
    // caught separately, so a failed map still lets the character appear, and neither failure
    // keeps `Start` from going on to the login.
    SceneObject* map = nullptr;
    if (_settings.LoadMap) {
        try {
            map = &MapAssembler::Build(_settings.WldFile);
        } catch (const std::exception& error) {
            Log::Error("[BOOT] map load failed: {}", error.what());
        }
    }
    SceneObject* character = nullptr;
    if (_settings.LoadCharacter) {
        auto& preview = Object().Add<DevCharacterPreview>();
        preview.DataRoot = _settings.DataRoot;
        preview.ChfFile = _settings.ChfFile;
        try {
            character = &preview.Spawn();
        } catch (const std::exception& error) {
            Log::Error("[BOOT] character load failed: {}", error.what());
        }
    }
    // The sample HUD follows a sample player over the map, so it needs both.
    if (!map || !character)
        return;
    // `Spawn` has already framed the character alone; this replaces that view with one that takes
    // in the map. It remains the final view only when the follow camera is off, and in that case
    // no HUD is made either.
    DevCharacterPreview::FrameOverview(character, map);
    if (!_settings.UseFollowCamera)
        return;
    if (Camera* camera = Camera::Main()) {
        // An existing follow component is reused. The target has to be set before the snap, which
        // moves to it.
        auto& follow = camera->Object().GetOrAdd<ThirdPersonFollowCamera>();
        follow.Target = *character;
        follow.SnapToTarget();
        CameraZoomDebugButtons::Create(&follow);
    }
    GameHud& hud = GameHud::Create();
    hud.Player().SetPlayer("Catalyst_Hero", 1, "Sacred Gate", 42);
    hud.Player().SetHp(3240, 3500);
    hud.Player().SetMp(980, 1200);
    hud.Player().SetExp(0.64f);
    hud.ShowDesignSamples();
    hud.AddSystem("You gained 120 EXP");
    hud.SetNameplateTarget(*character, 24);
    MinimapCamera::Create(*character, SampleMinimapRange);
}

Task<> BootstrapDriver::RunAndMaybeExit()
{
    LoginClient& login = *_login;
    co_await login.Run();
    Log::Info("[LOGIN] DONE result={} chars={} fieldReady={} error={}", login.LoginResult, login.Characters.size(),
              Flag(login.FieldReady), login.LastError.empty() ? "none" : login.LastError);
    // Without a ready field there is no address to join, and `Field()` keeps returning null.
    if (!login.FieldReady)
        co_return;
    _field = std::make_unique<FieldClient>();
    _field->Host = login.FieldIp;
    _field->Port = login.FieldPort;
    _field->GaeaId = login.FieldGaeaId;
    _field->SlotFieldAgent = login.FieldSlotAgent;
    _field->JoinType = login.FieldJoinType;
    // The field connection prefers the tunnel exactly when the login went through it.
    _field->PreferTunnel = login.UsedTunnel;
    co_await _field->Run();
    Log::Info("[FIELD] DONE joined={} error={}", Flag(_field->Joined),
              _field->LastError.empty() ? "none" : _field->LastError);
}

} // namespace qel
