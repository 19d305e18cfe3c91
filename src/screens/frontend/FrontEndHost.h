#pragma once

#include "engine/scene/Component.h"
#include "screens/frontend/FrontEndSettings.h"
#include "session/SessionHost.h"

#include <functional>

namespace qel {

class FrontEnd;

/// Puts a front end on every load of the scene, and hosts the sessions that it starts: when a session leaves
/// the world, the hand-over record goes to the next front end, the scene reloads and a new front end takes it.
/// Its object survives reloads, so there is one host for the life of the app.
class FrontEndHost : public Component, public SessionHost {
public:
    /// What makes the game menu; the app hands it down, as the menu stands above the front end.
    using MenuFactory = std::function<MenuPort&(SessionContext&)>;

    FrontEndHost(SceneObject& object, FrontEndSettings settings, MenuFactory menu = {});

    /// Adds the host on an object "FrontEndHost", unless there is one, and makes the first front end.
    static FrontEndHost& Start(FrontEndSettings settings, MenuFactory menu = {});

    void LeaveWorld(HandOver record) override;
    void Quit() override;
    int32_t ServerPick() const override;
    MenuPort* MakeMenu(SessionContext& session) override { return _menu ? &_menu(session) : nullptr; }

    /// How many front ends this host has made.
    int FrontEnds() const { return _made; }

private:
    void MakeFrontEnd();

    FrontEndSettings _settings;
    MenuFactory _menu;
    int _made = 0;
};

} // namespace qel
