/*
 * Leaving the world goes through a scene reload. LeaveWorld parks the record in static members of
 * FrontEnd, and the Reloaded handler then runs MakeFrontEnd. Start calls MakeFrontEnd itself for
 * the first front end.
 */
#include "screens/frontend/FrontEndHost.h"

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "screens/frontend/FrontEnd.h"

namespace qel {

FrontEndHost::FrontEndHost(SceneObject& object, FrontEndSettings settings, MenuFactory menu)
    : Component(object), _settings(std::move(settings)), _menu(std::move(menu))
{
    Scene::Current().Reloaded.Connect(*this, [this] { MakeFrontEnd(); });
}

FrontEndHost& FrontEndHost::Start(FrontEndSettings settings, MenuFactory menu)
{
    // An existing host, even an inactive one, is returned as it is: the settings and menu of this
    // call are then dropped.
    if (FrontEndHost* existing = Scene::Current().Find<FrontEndHost>(Inactive::Include))
        return *existing;
    SceneObject& object = SceneObject::Create("FrontEndHost");
    object.SurviveReloads();
    FrontEndHost& host = object.Add<FrontEndHost>(std::move(settings), std::move(menu));
    host.MakeFrontEnd();
    return host;
}

void FrontEndHost::MakeFrontEnd()
{
    FrontEnd::Create(_settings, *this);
    ++_made;
}

void FrontEndHost::LeaveWorld(HandOver record)
{
    // Stored before Reload, so the record is in place when the next front end is made.
    if (auto* reconnect = std::get_if<ReconnectInfo>(&record))
        FrontEnd::PendingReconnect = std::move(*reconnect);
    else if (auto* charSelect = std::get_if<CharSelectResume>(&record))
        FrontEnd::PendingCharSelect = std::move(*charSelect);
    Scene::Current().Reload();
}

void FrontEndHost::Quit()
{
    if (Engine::Exists())
        Engine::Current().Quit();
}

int32_t FrontEndHost::ServerPick() const
{
    return FrontEnd::LastServerPick;
}

} // namespace qel
