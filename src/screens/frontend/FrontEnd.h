#pragma once

#include "base/Color.h"
#include "base/Task.h"
#include "engine/scene/Component.h"
#include "net/LoginClient.h"
#include "screens/frontend/FrontEndSettings.h"
#include "session/HandOver.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qel {

class ArtBackdrop;
class Canvas;
class LiveSession;
class LobbyScene;
class RectTransform;
class SessionHost;
class ImageWidget;

class AccountFlow;
class CharacterEdit;
class CreateWizard;
class PackCheck;
class Registration;
class VersionGate;
class WorldEntry;
struct CharactersScreen;
struct DeleteScreen;
struct LoadingScreen;
struct LoginScreen;
struct RegisterScreen;
struct ServersScreen;

/// Everything between the app's start and the player's arrival in the world, on the scene object "FrontEnd":
/// the version gate, the data-pack check, login, registration, the server list, character select, creation and
/// deletion, entering the world, the reconnect after a lost link and the return to character select.
///
/// It owns the screens and the flows and decides which runs; each flow is a class of its own. A flow that talks
/// to a server sets Busy while it runs, and every tap handler returns at once while it is set, so that at most
/// one such flow runs at a time. Each front end lives as long as one load of the scene.
class FrontEnd : public Component {
public:
    /// Sorting order of the front end's canvas: above the world and the HUD.
    static constexpr int CanvasOrder = 50;

    FrontEnd(SceneObject& object, FrontEndSettings settings, SessionHost& host);
    ~FrontEnd() override;

    /// Makes the object "FrontEnd" with its canvas and screens; the login screen shows.
    static FrontEnd& Create(FrontEndSettings settings, SessionHost& host);
    static FrontEnd* Current();

    // Hand-over records, left by the session before it reloads the scene and taken by the next front end.
    static inline std::optional<ReconnectInfo> PendingReconnect;
    static inline std::optional<CharSelectResume> PendingCharSelect;
    /// The index into the server list of the server last used for an agent login.
    static inline int32_t LastServerPick = 0;

    const FrontEndSettings& Settings() const { return _settings; }
    SessionHost& Host() const { return _host; }

    /// The login/agent client; made on first use.
    LoginClient& Client();
    /// The client in use: the front end's own, or the one handed to a session; null when there is none.
    LoginClient* CurrentClient() const;
    bool HasClient() const { return CurrentClient() != nullptr; }
    /// Gives the client away, for a session. Null when there is none.
    std::unique_ptr<LoginClient> TakeClient() { return std::move(_client); }
    /// Closes and forgets the own client.
    void DropClient();

    bool Busy = false;
    /// Set once the version gate and the data-pack check have passed: only then may the player log in.
    bool Ready = false;
    bool AutoLoginPending = false;
    int32_t SelectedServer = 0;
    int32_t SelectedChar = 0;
    /// The character list was reached without the server screen; its Back then goes to login.
    bool SkippedServerSelect = false;

    /// Runs a frame-stepped flow on this component.
    TaskHandle Run(Task<> flow) { return StartTask(std::move(flow)); }

    /// Makes one screen the visible one, keeping the backdrops and the 3D scene in step.
    void Show(RectTransform& screen);
    void SetStatus(std::string_view text, Color color);
    /// The common failure exit of entering the world: the error on the characters screen.
    void Fail(std::string error);
    /// Hides (or shows) the joystick and HUD canvases of the world.
    static void HideWorldUi(bool hide);
    /// Development credentials from "-qelAutoLogin=user:pass" or the auto-login file.
    static bool TryLoadAutoLogin(std::span<const std::string> arguments, std::string& user, std::string& password);
    static Path AutoLoginFilePath();
    /// The process's arguments, for the development auto-login; the app sets them.
    static inline std::vector<std::string> Arguments;

    /// The 3D select scene, made on first use.
    LobbyScene& Lobby();
    LobbyScene* LobbyIfAny() const;
    void ForgetLobby();
    ArtBackdrop& Art() const { return *_art; }
    Canvas& GetCanvas() const { return *_canvas; }
    RectTransform& Safe() const { return *_safe; }

    LoginScreen& Login() const { return *_login; }
    RegisterScreen& Register() const { return *_register; }
    ServersScreen& Servers() const { return *_servers; }
    CharactersScreen& Characters() const { return *_chars; }
    CreateWizard& Create() const { return *_create; }
    DeleteScreen& Delete() const { return *_delete; }
    LoadingScreen& Loading() const { return *_loading; }

    AccountFlow& Accounts() const { return *_accounts; }
    CharacterEdit& Edit() const { return *_edit; }
    WorldEntry& Entry() const { return *_entry; }
    Registration& Registrar() const { return *_registration; }
    PackCheck& Pack() const { return *_pack; }
    VersionGate& Gate() const { return *_gate; }

    /// A new rect of that name filling the safe area, hidden.
    RectTransform& MakeScreen(std::string name);

private:
    void Build();
    void Start() override;
    void PickInLobby();
    Task<> BootWithVersionGate(Task<> next);

    FrontEndSettings _settings;
    SessionHost& _host;
    std::unique_ptr<LoginClient> _client;
    Canvas* _canvas = nullptr;
    RectTransform* _safe = nullptr;
    ImageWidget* _backdrop = nullptr;
    ArtBackdrop* _art = nullptr;
    Handle<LobbyScene> _lobby;
    bool _announced = false;

    std::unique_ptr<LoginScreen> _login;
    std::unique_ptr<RegisterScreen> _register;
    std::unique_ptr<ServersScreen> _servers;
    std::unique_ptr<CharactersScreen> _chars;
    std::unique_ptr<CreateWizard> _create;
    std::unique_ptr<DeleteScreen> _delete;
    std::unique_ptr<LoadingScreen> _loading;

    std::unique_ptr<AccountFlow> _accounts;
    std::unique_ptr<CharacterEdit> _edit;
    std::unique_ptr<WorldEntry> _entry;
    std::unique_ptr<Registration> _registration;
    std::unique_ptr<PackCheck> _pack;
    std::unique_ptr<VersionGate> _gate;
};

} // namespace qel
