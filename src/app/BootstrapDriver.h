#pragma once

#include "engine/scene/Component.h"
#include "net/FieldClient.h"
#include "net/LoginClient.h"
#include "screens/frontend/FrontEndSettings.h"

#include <memory>
#include <string>

namespace qel {

class Scene;

/// The build settings of the start-up driver, read from the deployment file's "driver" section.
struct DriverSettings {
    /// The folder of the PC data; when not empty it becomes the data lookup's root.
    std::string DataRoot;
    /// The development path: the character file to show and the map to load.
    std::string ChfFile = "o_w.chf";
    bool LoadCharacter = true;
    bool LoadMap = true;
    std::string WldFile = "tradezone.wld";
    /// The development path: a login and field join without screens, logging the results.
    bool RunLogin = false;
    /// An IP address literal; the deployment's login host unless the section names one.
    std::string LoginHost;
    int32_t LoginPort = 5101;
    std::string UserId;
    /// Never in the file: from the environment variables QEL_DRIVER_PASSWORD and QEL_DRIVER_PIN.
    std::string Password;
    std::string Pin;
    /// -1 joins no character.
    int32_t JoinCharacterId = -1;
    bool UseFollowCamera = true;
    /// The normal start (the front end); false takes the development path.
    bool LiveWorld = true;
    /// The normal start's servers and services.
    FrontEndSettings FrontEnd;
};

/// What the app runs at start-up. In the normal configuration it points the data lookup at its folder and starts
/// the front end, whose host then puts a new front end on every load of the scene; the development configuration runs a
/// login and a field join without screens.
///
/// Its object survives scene reloads, so that there is one driver for the life of the app.
class BootstrapDriver : public Component {
public:
    /// The world range of the sample HUD's minimap.
    static constexpr float SampleMinimapRange = 160;

    BootstrapDriver(SceneObject& object, DriverSettings settings);

    /// Run once at start-up: adds the driver on an object "BootstrapDriver", unless the scene has one.
    static BootstrapDriver& AutoWire(Scene& scene, DriverSettings settings);

    const DriverSettings& Settings() const { return _settings; }
    /// The development path's clients; null until it makes them. They stay for the app's life.
    LoginClient* Login() const { return _login.get(); }
    FieldClient* Field() const { return _field.get(); }

private:
    void Start() override;
    /// The development path's map, character and sample HUD.
    void ShowDevelopmentScene();
    Task<> RunAndMaybeExit();

    DriverSettings _settings;
    std::unique_ptr<LoginClient> _login;
    std::unique_ptr<FieldClient> _field;
};

} // namespace qel
