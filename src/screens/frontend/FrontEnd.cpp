/*
 * Ties the screens, the flows, the login client and the 3D lobby together for one load of the
 * scene. Create makes the canvas and the screens; Start then picks the first flow (reconnect,
 * return to character select or the data check) and runs it behind the version gate. Show is the
 * one place that switches screens, and with them the flat backdrops and the lobby. Static
 * hand-over records carry a request across a scene reload, and a per-frame step turns presses on
 * the lobby into a character selection.
 */
#include "screens/frontend/FrontEnd.h"

#include "base/Log.h"
#include "base/Text.h"
#include "base/Utf8.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/ArtBackdrop.h"
#include "screens/frontend/CharacterEdit.h"
#include "screens/frontend/CharactersScreen.h"
#include "screens/frontend/CreateWizard.h"
#include "screens/frontend/DeleteScreen.h"
#include "screens/frontend/LoadingScreen.h"
#include "screens/frontend/LobbyScene.h"
#include "screens/frontend/LoginScreen.h"
#include "screens/frontend/PackCheck.h"
#include "screens/frontend/RegisterScreen.h"
#include "screens/frontend/Registration.h"
#include "screens/frontend/ServersScreen.h"
#include "screens/frontend/VersionGate.h"
#include "screens/frontend/WorldEntry.h"
#include "session/LiveSession.h"
#include "settings/GameSettings.h"
#include "view/hud/GameHud.h"
#include "view/kit/NewsPanels.h"
#include "view/kit/UiKit.h"
#include "view/kit/VirtualJoystick.h"

namespace qel {
namespace {

FrontEnd* current = nullptr;

constexpr std::string_view RememberedUser = "qel.login.user";
constexpr std::string_view AutoLoginSwitch = "-qelAutoLogin=";

} // namespace

// The flows receive this object before Build has run, so their constructors may keep the reference
// but must not reach for a screen, the canvas or the safe area: those pointers are still null.
FrontEnd::FrontEnd(SceneObject& object, FrontEndSettings settings, SessionHost& host)
    : Component(object),
      _settings(std::move(settings)),
      _host(host),
      _accounts(std::make_unique<AccountFlow>(*this)),
      _edit(std::make_unique<CharacterEdit>(*this)),
      _entry(std::make_unique<WorldEntry>(*this)),
      _registration(std::make_unique<Registration>(*this)),
      _pack(std::make_unique<PackCheck>(*this)),
      _gate(std::make_unique<VersionGate>(*this))
{
    current = this;
    EachFrame(Phase::Logic, [this] { PickInLobby(); });
}

FrontEnd::~FrontEnd()
{
    // A newer front end may have registered itself before this one is destructed; clearing without
    // the test would wipe out its entry.
    if (current == this)
        current = nullptr;
}

FrontEnd* FrontEnd::Current()
{
    // An object already marked destroyed counts as gone, even if its destructor has not run yet.
    return current && !current->IsDestroyed() ? current : nullptr;
}

FrontEnd& FrontEnd::Create(FrontEndSettings settings, SessionHost& host)
{
    EventSystem::EnsureExists();
    SceneObject& object = SceneObject::Create("FrontEnd");
    // The canvas has to be added before Build, which fetches it from the same object.
    object.Add<Canvas>().SetSortingOrder(CanvasOrder);
    FrontEnd& frontEnd = object.Add<FrontEnd>(std::move(settings), host);
    frontEnd.Build();
    return frontEnd;
}

LoginClient& FrontEnd::Client()
{
    // Host and port are copied from the settings only when a client is made. After TakeClient has
    // given the client away, the next call makes a fresh one.
    if (!_client) {
        _client = std::make_unique<LoginClient>();
        _client->Host = _settings.Host;
        _client->LoginPort = _settings.Port;
    }
    return *_client;
}

LoginClient* FrontEnd::CurrentClient() const
{
    // The own client wins over the session's, so a client made after a hand-over is the one
    // reported.
    if (_client)
        return _client.get();
    LiveSession* session = _entry->Session();
    return session ? session->Context().Login() : nullptr;
}

void FrontEnd::DropClient()
{
    if (_client)
        _client->Close();
}

RectTransform& FrontEnd::MakeScreen(std::string name)
{
    RectTransform& screen = UiKit::Fill(UiKit::Rect(std::move(name), *_safe));
    screen.Object().SetActive(false);
    return screen;
}

void FrontEnd::Build()
{
    _canvas = Object().Get<Canvas>();
    RectTransform& root = *Object().Get<RectTransform>();
    _backdrop = &UiKit::Image(root, "Backdrop", UiKit::Backdrop(UiKit::Hex("15241F"), UiKit::Hex("0A1210")),
                              Color::White, true);
    UiKit::Fill(_backdrop->Layout());
    _art = &ArtBackdrop::Create(root);
    // The safe area must exist before the screens, since MakeScreen parents them to it. All seven
    // screens must exist before Show, which reads each one's Root.
    _safe = &UiKit::Fill(UiKit::Rect("Safe", root));
    _login = std::make_unique<LoginScreen>(*this);
    _register = std::make_unique<RegisterScreen>(*this);
    _servers = std::make_unique<ServersScreen>(*this);
    _chars = std::make_unique<CharactersScreen>(*this);
    _create = std::make_unique<CreateWizard>(*this);
    _delete = std::make_unique<DeleteScreen>(*this);
    _loading = std::make_unique<LoadingScreen>(*this);
    Show(*_login->Root);
}

// Activates one screen and deactivates the other six. The characters, create and delete screens
// have the lobby behind them, so both flat backdrops go off for these.
void FrontEnd::Show(RectTransform& screen)
{
    for (RectTransform* each :
         {_login->Root, _register->Root, _servers->Root, _chars->Root, _create->Root, _delete->Root, _loading->Root})
        each->Object().SetActive(each == &screen);
    const bool sceneView = &screen == _chars->Root || &screen == _create->Root || &screen == _delete->Root;
    _backdrop->SetEnabled(!sceneView);
    _art->Object().SetActive(!sceneView);
    // The announcement appears on the first visit to the server list only, once per front end.
    if (&screen == _servers->Root && !_announced) {
        _announced = true;
        NewsPanels::ShowAnnouncement(*_safe);
    }
    // Each visit hands the lobby the client's current list and restores the selection. Without a
    // client the lobby is left as it was.
    if (&screen == _chars->Root) {
        if (const LoginClient* client = CurrentClient()) {
            Lobby().ShowCharacters(client->Characters);
            Lobby().Select(SelectedChar);
        }
        return;
    }
    if (&screen == _create->Root) {
        _create->ShowPreview();
        return;
    }
    // The delete screen gets here too and leaves the lobby untouched. LobbyIfAny is used because
    // Lobby() would create a scene just to hide it.
    if (!sceneView)
        if (LobbyScene* lobby = LobbyIfAny())
            lobby->Hide();
}

void FrontEnd::SetStatus(std::string_view text, Color color)
{
    _login->Status->SetText(std::string(text));
    _login->StatusDot->SetColor(color);
}

void FrontEnd::Fail(std::string error)
{
    // Without this reset, handlers that test Busy, such as the delete card's Cancel, would stay
    // blocked after the failure.
    Busy = false;
    _art->ShowOnly("");
    _chars->Error->SetText(std::move(error));
    Show(*_chars->Root);
}

void FrontEnd::HideWorldUi(bool hide)
{
    // Only the canvas components are switched, so the objects stay active. Either one may be
    // absent, in which case it is skipped.
    if (SceneObject* stick = VirtualJoystick::FindJoystickCanvas())
        if (Canvas* canvas = stick->Get<Canvas>())
            canvas->SetEnabled(!hide);
    if (GameHud* hud = GameHud::Instance())
        if (Canvas* canvas = hud->Object().Get<Canvas>())
            canvas->SetEnabled(!hide);
}

Path FrontEnd::AutoLoginFilePath()
{
    return Folders::Persistent() / "qel-auto-login.txt";
}

// The first argument with the switch decides; the file is read only if there is none or its value
// has no colon or no user. On false the outputs may still be partly filled, so callers must go by
// the result.
bool FrontEnd::TryLoadAutoLogin(std::span<const std::string> arguments, std::string& user, std::string& password)
{
    user.clear();
    password.clear();
    for (const std::string& argument : arguments) {
        if (!argument.starts_with(AutoLoginSwitch))
            continue;
        const std::string_view rest = std::string_view(argument).substr(AutoLoginSwitch.size());
        // The split is at the first colon, so a password may contain more: "ann:x:y" gives user
        // "ann" and password "x:y".
        const size_t colon = rest.find(':');
        if (colon == std::string_view::npos || colon == 0)
            break;
        user = rest.substr(0, colon);
        password = rest.substr(colon + 1);
        return !user.empty() && !password.empty();
    }
    try {
        const Path file = AutoLoginFilePath();
        if (!Files::IsFile(file))
            return false;
        const std::string text = Files::ReadText(file);
        auto lines = Split(text, "\n");
        // A last line break ends the last line; it does not start another.
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        // "ann\npw\n" leaves two lines and passes; "ann\n" leaves one and is refused.
        if (lines.size() < 2)
            return false;
        user = Trim(lines[0]);
        password = Trim(lines[1]);
        return !user.empty() && !password.empty();
    } catch (const std::exception& error) {
        Log::Warning("[LOGIN] auto-login file read failed: {}", error.what());
        user.clear();
        password.clear();
        return false;
    }
}

LobbyScene& FrontEnd::Lobby()
{
    if (!_lobby)
        _lobby = LobbyScene::Create();
    return *_lobby;
}

LobbyScene* FrontEnd::LobbyIfAny() const
{
    return _lobby.Get();
}

void FrontEnd::ForgetLobby()
{
    // Only the handle is emptied; the next Lobby() call then creates a new scene.
    _lobby = {};
}

void FrontEnd::Start()
{
    GameSettings::Load();
    // The remembered name is cut to what the login can send, whatever the preferences file holds.
    std::string user(Utf8::Left(Preferences::Shared().GetString(RememberedUser), NetConstants::UsrIdLength));
    std::string password;
#ifdef QEL_DEV_AUTO_LOGIN
    // Debug builds only (the build defines the switch for them alone): no other configuration holds a way
    // to log in unattended, whatever it does with assertions.
    std::string autoUser, autoPassword;
    if (TryLoadAutoLogin(Arguments, autoUser, autoPassword)) {
        if (!autoUser.empty())
            user = autoUser;
        password = autoPassword;
        AutoLoginPending = !user.empty() && !password.empty();
    }
#endif
    _login->User->SetText(user);
    _login->Pass->SetText(password);
    HideWorldUi(true);

    // The records are static and outlive this object, so they are taken and cleared together;
    // otherwise the next scene load would run them again. If both are set, the reconnect wins and
    // the other is dropped.
    std::optional<ReconnectInfo> reconnect = std::exchange(PendingReconnect, std::nullopt);
    std::optional<CharSelectResume> charSelect = std::exchange(PendingCharSelect, std::nullopt);
    Task<> first = reconnect    ? _entry->ResumeFlow(std::move(*reconnect))
                   : charSelect ? _entry->CharSelectFlow(std::move(*charSelect))
                                : _pack->EnsureGameData();
    // Only the data-pack check decides when the login screen may be used; the other two leave it usable.
    if (reconnect || charSelect)
        first = [](FrontEnd& self, Task<> flow) -> Task<> {
            // The lambda captures nothing on purpose: a coroutine keeps its parameters in its
            // frame, while captures would vanish with the temporary lambda.
            self.Ready = true;
            co_await std::move(flow);
        }(*this, std::move(first));
    Run(BootWithVersionGate(std::move(first)));
}

Task<> FrontEnd::BootWithVersionGate(Task<> next)
{
    // Quitting on a mandatory update ends the app: nothing else may start.
    if (!co_await _gate->CheckAppVersionGate())
        co_return;
    co_await std::move(next);
}

// Runs every frame but acts only while the characters screen is active, so the lobby behind the
// delete card cannot be picked.
void FrontEnd::PickInLobby()
{
    if (!_chars->Root->Object().IsActive() || !_lobby || !Input::Exists())
        return;
    const Input& input = Input::Current();
    const Pointer* pointer = nullptr;
    for (const Pointer& each : input.Pointers())
        if (each.Id != Pointer::MouseId) {
            // The first touch takes precedence over the mouse, and further touches are ignored.
            pointer = &each;
            break;
        }
    if (!pointer)
        pointer = input.Find(Pointer::MouseId);
    // Only the frame in which the press begins counts, giving one pick per press, and a press on a
    // widget does not reach the characters behind it.
    if (!pointer || pointer->Phase != PointerPhase::Began || EventSystem::IsPointerOverWidget(pointer->Id))
        return;
    const int index = _lobby->Pick(pointer->Position);
    if (index >= 0)
        _accounts->SelectCharacter(index);
}

} // namespace qel
