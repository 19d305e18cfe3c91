#include "app/BootstrapDriver.h"

#include "base/Log.h"
#include "data/AssetPaths.h"
#include "engine/scene/Scene.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/hud/GameHud.h"
#include "ui/menu/GameMenu.h"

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
    if (BootstrapDriver* existing = scene.Find<BootstrapDriver>(Inactive::Include))
        return *existing;
    SceneObject& object = SceneObject::Create("BootstrapDriver");
    object.SurviveReloads();
    return object.Add<BootstrapDriver>(std::move(settings));
}

void BootstrapDriver::Start()
{
    if (!_settings.DataRoot.empty())
        AssetPaths::SetDataRoot(_settings.DataRoot);
    if (_settings.LiveWorld) {
        FrontEndHost::Start(_settings.FrontEnd,
                            [](PlayerState& state) -> MenuPort& { return GameMenu::Create(state); });
        return;
    }
    // The development path shows the HUD filled with its samples, for looking at without a server.
    GameHud::Create().ShowDesignSamples();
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
        StartTask(RunAndMaybeExit());
    }
}

Task<> BootstrapDriver::RunAndMaybeExit()
{
    LoginClient& login = *_login;
    co_await login.Run();
    Log::Info("[LOGIN] DONE result={} chars={} fieldReady={} error={}", login.LoginResult, login.Characters.size(),
              Flag(login.FieldReady), login.LastError.empty() ? "none" : login.LastError);
    if (!login.FieldReady)
        co_return;
    _field = std::make_unique<FieldClient>();
    _field->Host = login.FieldIp;
    _field->Port = login.FieldPort;
    _field->GaeaId = login.FieldGaeaId;
    _field->SlotFieldAgent = login.FieldSlotAgent;
    _field->JoinType = login.FieldJoinType;
    _field->PreferTunnel = login.UsedTunnel;
    co_await _field->Run();
    Log::Info("[FIELD] DONE joined={} error={}", Flag(_field->Joined),
              _field->LastError.empty() ? "none" : _field->LastError);
}

} // namespace qel
