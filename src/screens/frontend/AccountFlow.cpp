/*
 * Takes the player from the login screen to a filled character list. OnLogin and OnContinue check
 * the input and give FrontEnd a coroutine to run: LoginFlow fetches the server list and tries the
 * account on the first server, AgentFlow signs in on the chosen one. Both flows hold Busy while
 * they wait on the network, which keeps the handlers from starting a second one. They work on the
 * front end's shared LoginClient, and the Populate and Select methods build the screens from its
 * lists, so these run after the client has been filled.
 */
#include "screens/frontend/AccountFlow.h"

#include "base/Text.h"
#include "base/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Toggle.h"
#include "model/ClassNames.h"
#include "platform/Preferences.h"
#include "screens/frontend/CharactersScreen.h"
#include "screens/frontend/CreateWizard.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LobbyScene.h"
#include "screens/frontend/LoginScreen.h"
#include "screens/frontend/ScreenParts.h"
#include "screens/frontend/ServersScreen.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <array>

namespace qel {
namespace {

constexpr std::string_view RememberedUser = "qel.login.user";
constexpr std::array<std::string_view, 3> SchoolNamesUpper = {"SACRED GATE", "MYSTIC PEAK", "PHOENIX"};
const Color FullColor = UiKit::Hex("D9844A");

// A sole server is called "Tevaron I" whatever its number. Among several, numbers count from 0:
// number 3 gives "Tevaron IV", and number 10 gives "Tevaron 11" because Roman stops at ten.
std::string ServerName(size_t count, int32_t number)
{
    return count == 1 ? "Tevaron I" : "Tevaron " + AccountFlow::Roman(number + 1);
}

} // namespace

std::string AccountFlow::Roman(int32_t n)
{
    static constexpr std::array<std::string_view, 10> Numerals = {"I",  "II",  "III",  "IV", "V",
                                                                  "VI", "VII", "VIII", "IX", "X"};
    return n >= 1 && n <= 10 ? std::string(Numerals[n - 1]) : std::to_string(n);
}

std::string AccountFlow::LoadWord(int32_t current, int32_t max)
{
    // Also keeps a server without capacity from being rated: with a maximum of 0, any load would
    // pass the test for "High".
    if (max < 1)
        return "—";
    const float c = static_cast<float>(current), m = static_cast<float>(max);
    // With a maximum of 100, a load of 20 is "Low", 50 is "Medium" and 80 is "High".
    if (c < 0.3f * m)
        return "Low";
    return c >= 0.7f * m ? "High" : "Medium";
}

// Tolerates values outside the known ranges: a level below 1 shows as 1, an unknown class leaves
// its word empty, and a school other than 0 to 2 is left out together with its separator.
std::string AccountFlow::CharacterLine(const LobbyCharacter& character)
{
    const auto& classes = CharClassNames;
    const std::string classWord = character.ClassIndex >= 0 && character.ClassIndex < static_cast<int>(classes.size())
                                      ? ToUpper(classes[character.ClassIndex])
                                      : "";
    std::string text = fmt::format("LV. {} · {}", std::max(character.Level, 1), classWord);
    if (character.School >= 0 && character.School <= 2)
        text += " · " + std::string(SchoolNamesUpper[character.School]);
    return UiKit::Spaced(text, 1);
}

// Steps the fetch by hand instead of awaiting it, so that the time limit and the progress text get
// their turn in every frame. The outcome is not returned; the caller reads it from the client's
// LastError and Servers. A cap of 0 or less means no limit.
Task<> AccountFlow::FetchServers(float capSeconds)
{
    LoginClient& client = _frontEnd.Client();
    const float cap = Time::Real() + capSeconds;
    Task<> fetch = client.ConnectLoginServer();
    // The step comes before the time check, so a fetch that finishes in the very frame of the
    // deadline still counts.
    while (fetch.Step()) {
        if (capSeconds > 0 && Time::Real() >= cap) {
            // The fetch is ended before its connection is closed under it. LastError is set last,
            // as it is what makes LoginFlow report the failure.
            fetch.Stop();
            client.Close();
            client.LastError = "connect timed out";
            co_return;
        }
        if (!client.StatusText.empty())
            _frontEnd.SetStatus(client.StatusText, UiKit::TextDim);
        co_await NextFrame();
    }
}

Task<> AccountFlow::CheckServers()
{
    _frontEnd.SetStatus("Checking login server…", UiKit::TextDim);
    // A client of its own, so that the probe leaves the shared client's connection, lists and
    // errors alone. It lives in the coroutine and goes away with it.
    LoginClient probe;
    probe.Host = _frontEnd.Settings().Host;
    probe.LoginPort = _frontEnd.Settings().Port;
    Task<> fetch = probe.ConnectLoginServer();
    while (fetch.Step()) {
        if (!probe.StatusText.empty())
            _frontEnd.SetStatus(probe.StatusText, UiKit::TextDim);
        co_await NextFrame();
    }
    // An empty server list counts as unreachable even when the client reports no error.
    if (probe.LastError.empty() && !probe.Servers.empty())
        _frontEnd.SetStatus(probe.UsedTunnel ? "Connected (mobile tunnel)" : "Connected to login server", UiKit::Green);
    else
        _frontEnd.SetStatus(probe.LastError.empty() ? "Login server unreachable" : probe.LastError, UiKit::Red);
}

void AccountFlow::OnLogin()
{
    // Nothing may log in ahead of a mandatory update or the data pack.
    if (_frontEnd.Busy || !_frontEnd.Ready)
        return;
    LoginScreen& login = _frontEnd.Login();
    // A password made of spaces is let through, while a user name of spaces is not. LoginFlow
    // likewise trims only the name, since spaces may belong to a password.
    if (IsBlank(login.User->Text()) || login.Pass->Text().empty()) {
        login.Error->SetText("Enter your username and password.");
        return;
    }
    _frontEnd.Run(LoginFlow());
}

// Has four outcomes. A failed fetch or a refused account stays on the login screen, as does a full
// channel when there is no other server. A single server that accepts leads straight to the
// characters. With several servers, both acceptance and a full channel lead to the server list.
Task<> AccountFlow::LoginFlow()
{
    FrontEnd& fe = _frontEnd;
    LoginScreen& login = fe.Login();
    fe.Busy = true;
    login.Error->SetText("");
    login.SetButton(false, "CONNECTING…");
    fe.SetStatus("Connecting to login…", UiKit::TextDim);
    LoginClient& client = fe.Client();
    client.UserId = std::string(Trim(login.User->Text()));
    client.Password = login.Pass->Text();
    co_await FetchServers(LoginCap);

    // This exit has to undo Busy and the button itself; otherwise OnLogin would ignore every later
    // press.
    if (!client.LastError.empty() || client.Servers.empty()) {
        login.SetButton(true, "ENTER");
        fe.Busy = false;
        login.Error->SetText(client.LastError.empty() ? "No game servers are available."
                                                      : "Can't reach the login server: " + client.LastError);
        fe.SetStatus("Login server unreachable", UiKit::Red);
        co_return;
    }
    fe.SetStatus("Checking account…", UiKit::TextDim);
    login.SetButton(false, "LOGGING IN…");
    // The account is tried on the first server, so both records of the choice go back to it,
    // whatever an earlier login left there.
    fe.SelectedServer = 0;
    FrontEnd::LastServerPick = 0;
    co_await client.LoginAgent(client.Servers[0]);

    // Copied before any Close below, so the branches and messages don't depend on what closing
    // leaves in the client.
    const uint16_t result = client.LoginResult;
    const std::string error = client.LastError;
    login.SetButton(true, "ENTER");
    fe.Busy = false;
    if (CredentialRejectsServerSelect(result)) {
        client.Close();
        // The client's own message wins; the fixed texts only fill in when it has none.
        login.Error->SetText(!error.empty()                    ? error
                             : result == LoginClient::NoAnswer ? "Can't reach the game server."
                                                               : "Login failed.");
        fe.SetStatus("Login failed", UiKit::Red);
        co_return;
    }
    // Reached only with an account that wasn't refused, so a mistyped name is never remembered. A
    // full channel counts as good here. With the toggle off, a name stored earlier is removed.
    Preferences& preferences = Preferences::Shared();
    if (login.Remember->IsOn())
        preferences.SetString(RememberedUser, client.UserId);
    else
        preferences.Remove(RememberedUser);
    // Written at once rather than left for the app's next pause or end.
    preferences.Save();

    const bool several = client.Servers.size() > 1;
    // For example, result 15 with three servers closes the connection and goes on to the server
    // list below, while with one server it ends here with an error.
    if (result == ChannelFull) {
        client.Close();
        fe.SkippedServerSelect = false;
        if (!several) {
            login.Error->SetText(error.empty() ? "Login failed." : error);
            fe.SetStatus("Login failed", UiKit::Red);
            co_return;
        }
    } else if (!several) {
        // The agent connection stays open: the character list and the join use it.
        fe.SkippedServerSelect = true;
        fe.SetStatus("All servers operational", UiKit::Green);
        ShowServerLine(0);
        PopulateCharacters();
        fe.Show(*fe.Characters().Root);
        co_return;
    } else {
        // This login only checked the account. AgentFlow connects anew once a server has been
        // chosen.
        client.Close();
        fe.SkippedServerSelect = false;
    }
    fe.SetStatus("All servers operational", UiKit::Green);
    PopulateServers();
    fe.Show(*fe.Servers().Root);
}

void AccountFlow::PopulateServers()
{
    ServersScreen& screen = _frontEnd.Servers();
    // The old rows are destroyed before their pointers are dropped, so repeated calls don't pile
    // up rows in the list.
    for (RectTransform* row : screen.Rows)
        row->Object().Destroy();
    screen.Rows.clear();
    screen.Error->SetText("");
    const LoginClient* client = _frontEnd.CurrentClient();
    const size_t count = client ? client->Servers.size() : 0;
    // At most three rows are built. They are 63 high and start at 0, 77 and 154, which leaves gaps
    // of 14.
    for (size_t i = 0; i < std::min<size_t>(count, 3); ++i) {
        const GameServerInfo& server = client->Servers[i];
        RectTransform& row =
            UiKit::Place(UiKit::Rect(fmt::format("Server{}", i), *screen.List), ScreenParts::TL, 0, 77.f * i, 520, 63);
        // The index is captured by value because the loop variable is gone by the time of a click.
        // Busy is tested at the click, so the choice can't move while a login is under way.
        UiKit::Clickable(row, [this, i] {
            if (!_frontEnd.Busy)
                SelectServer(static_cast<int32_t>(i));
        });
        // SelectServer looks up "Fill" and "Line" by these names to recolour them; rename them in
        // both places.
        UiKit::Fill(UiKit::Image(row, "Fill", UiKit::Rounded(8), UiKit::ChipFill, true).Layout());
        UiKit::Fill(UiKit::Image(row, "Line", UiKit::RoundedStroke(8, 1.2f), UiKit::GoldLineFaint).Layout());
        RectTransform& iconBox = UiKit::Panel(row, "IconBox", 7, UiKit::SlotFill, UiKit::GoldLine);
        UiKit::Place(iconBox, ScreenParts::TL, 17, 13, 38, 38);
        UiKit::Icon(iconBox, "Icon", UiIcon::Server, UiKit::Gold, 22);
        UiKit::Place(UiKit::Label(row, "Name", ServerName(count, server.Number), 13, UiKit::TextMain,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     ScreenParts::TL, 68, 17, 250, 16);
        UiKit::Place(
            UiKit::Label(row, "Pop", "Population: " + LoadWord(server.Current, server.Max), 8, UiKit::TextDim).Layout(),
            ScreenParts::TL, 68, 35, 250, 12);
        // A server with a maximum of 0 is not full, in line with the dash that LoadWord gives it.
        const bool full = server.Max >= 1 && server.Current >= server.Max;
        const Color state = full ? FullColor : UiKit::Green;
        RectTransform& status = UiKit::Place(UiKit::Rect("Status", row), ScreenParts::TL, 330, 25, 100, 13);
        UiKit::PlaceCenter(UiKit::Image(status, "Dot", UiKit::Circle(), state).Layout(), ScreenParts::TL, 25, 6.5f, 6,
                           6);
        UiKit::Place(UiKit::Label(status, "Text", full ? "Full" : "Devuro", 9, state).Layout(), ScreenParts::TL, 33, 0,
                     70, 13);
        screen.Rows.push_back(&row);
    }
    // Runs even when there are no rows; OnContinue then refuses, because index 0 lies outside the
    // empty list.
    SelectServer(0);
}

void AccountFlow::SelectServer(int32_t index)
{
    _frontEnd.SelectedServer = index;
    const auto& rows = _frontEnd.Servers().Rows;
    // Recolours every row, so the earlier choice loses its highlight without having to be
    // remembered.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool selected = static_cast<int32_t>(i) == index;
        rows[i]->Object().FindChild("Fill")->Get<ImageWidget>()->SetColor(selected ? UiKit::TanFill : UiKit::ChipFill);
        rows[i]->Object().FindChild("Line")->Get<ImageWidget>()->SetColor(selected ? UiKit::Gold
                                                                                   : UiKit::GoldLineFaint);
    }
}

void AccountFlow::OnContinue()
{
    const LoginClient* client = _frontEnd.CurrentClient();
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (_frontEnd.Busy || !client || _frontEnd.SelectedServer < 0 ||
        static_cast<size_t>(_frontEnd.SelectedServer) >= client->Servers.size())
        return;
    _frontEnd.Run(AgentFlow());
}

// Signs in on the selected server, starting with a fresh server list because LoginFlow closed its
// connection. Success shows the characters, refused credentials lead back to the login screen, and
// a full channel stays here so that another server can be picked.
Task<> AccountFlow::AgentFlow()
{
    FrontEnd& fe = _frontEnd;
    ServersScreen& screen = fe.Servers();
    const std::string continueLabel = UiKit::Spaced("CONTINUE", 1) + "  ›";
    fe.Busy = true;
    screen.Error->SetText("");
    screen.ContinueButton->SetInteractable(false);
    screen.ContinueText->SetText(UiKit::Spaced("LOGGING IN…", 1));
    // Taken before the first wait, so the login goes by the choice made when the button was
    // pressed.
    size_t pick = static_cast<size_t>(fe.SelectedServer);
    LoginClient& client = fe.Client();
    co_await client.ConnectLoginServer();
    if (client.Servers.empty()) {
        screen.Error->SetText(client.LastError.empty() ? "No game servers are available." : client.LastError);
        fe.Busy = false;
        screen.ContinueButton->SetInteractable(true);
        screen.ContinueText->SetText(continueLabel);
        co_return;
    }
    // The new list may be shorter than the one on screen: index 2 with only two servers left
    // becomes 0.
    if (pick >= client.Servers.size())
        pick = 0;
    // The record of the server in use names the one really logged in to, also after a fall-back.
    FrontEnd::LastServerPick = static_cast<int32_t>(pick);
    co_await client.LoginAgent(client.Servers[pick]);
    // Restored before the result is looked at, so each of the exits below leaves a usable screen.
    screen.ContinueButton->SetInteractable(true);
    screen.ContinueText->SetText(continueLabel);
    fe.Busy = false;
    if (client.LoginResult != 0) {
        const std::string message = client.LastError.empty() ? "Login failed." : client.LastError;
        // The message goes to the screen that will be visible, since the server screen's error
        // line would be out of sight after the switch.
        if (CredentialRejectsServerSelect(client.LoginResult)) {
            fe.Login().Error->SetText(message);
            fe.Show(*fe.Login().Root);
        } else {
            screen.Error->SetText(message);
        }
        co_return;
    }
    fe.SkippedServerSelect = false;
    ShowServerLine(pick);
    PopulateCharacters();
    fe.Show(*fe.Characters().Root);
}

bool AccountFlow::CanCreateCharacter() const
{
    const LoginClient* client = _frontEnd.CurrentClient();
    // Up to 15 existing characters leave room for a sixteenth, the last one that
    // PopulateCharacters and SelectCharacter deal with. A ChaRemain of 0 forbids creation even
    // below that.
    return client && client->Characters.size() <= 15 && client->ChaRemain != 0;
}

void AccountFlow::ShowServerLine(size_t pick)
{
    const LoginClient* client = _frontEnd.CurrentClient();
    const size_t count = client ? client->Servers.size() : 0;
    // Without a client or with an index past the list, the number falls back to 0 and the line
    // reads "Tevaron I".
    const int32_t number = pick < count ? client->Servers[pick].Number : 0;
    _frontEnd.Characters().ServerLine->SetText("Server: " + ServerName(count, number) + " — Devuro");
}

// Brings the screen in line with the client's current character list, and can be called again
// whenever that list changes. With characters it leaves the info panel to SelectCharacter; without
// any it shows a hint and clears the panel itself.
void AccountFlow::PopulateCharacters()
{
    CharactersScreen& screen = _frontEnd.Characters();
    for (RectTransform* card : screen.Cards)
        card->Object().Destroy();
    screen.Cards.clear();
    screen.Error->SetText("");
    screen.CreateButton->SetInteractable(CanCreateCharacter());
    const LoginClient* client = _frontEnd.CurrentClient();
    const size_t count = client ? client->Characters.size() : 0;
    if (count > 0) {
        screen.EnterButton->SetInteractable(true);
        screen.DeleteButton->SetInteractable(true);
        // The count is at least 1 here, so the upper bound is never negative, as std::clamp
        // requires. If index 3 was selected and three characters remain, the selection moves to 2;
        // with 20 characters the last index is 15.
        const int32_t last = static_cast<int32_t>(std::min<size_t>(count, 16)) - 1;
        _frontEnd.SelectedChar = std::clamp(_frontEnd.SelectedChar, 0, last);
        SelectCharacter(_frontEnd.SelectedChar);
        return;
    }
    TextLabel& empty =
        UiKit::Label(*screen.List, "Empty", "This account has no characters yet.\nTap CREATE to make one.", 11,
                     UiKit::TextDim, TextAnchor::MiddleCenter);
    UiKit::Fill(empty.Layout());
    // The hint is kept among the cards so that the next call removes it like any other card.
    screen.Cards.push_back(&empty.Layout());
    screen.EnterButton->SetInteractable(false);
    screen.DeleteButton->SetInteractable(false);
    screen.InfoIcon->SetEnabled(false);
    screen.Pager->Object().SetActive(false);
    // Nobody is selected: no name of a deleted character may stay behind.
    screen.InfoName->SetText("");
    screen.InfoSub->SetText("");
}

// Stores the index as given; PopulateCharacters clamps it beforehand. An index outside the list
// leaves the name and the line below it empty.
void AccountFlow::SelectCharacter(int32_t index)
{
    _frontEnd.SelectedChar = index;
    CharactersScreen& screen = _frontEnd.Characters();
    const LoginClient* client = _frontEnd.CurrentClient();
    const int32_t n = client ? static_cast<int32_t>(std::min<size_t>(client->Characters.size(), 16)) : 0;
    // With a single character there is nothing to page through. The text counts from 1, so index 0
    // of three reads "1 / 3".
    screen.Pager->Object().SetActive(n > 1);
    screen.PagerText->SetText(fmt::format("{} / {}", index + 1, n));
    if (client && index >= 0 && static_cast<size_t>(index) < client->Characters.size()) {
        const LobbyCharacter& c = client->Characters[index];
        screen.InfoName->SetText(c.Name);
        screen.InfoIcon->SetEnabled(true);
        screen.InfoIcon->SetSprite(UiIcons::Get(CreateWizard::ClassIcon(c.ClassIndex)));
        screen.InfoSub->SetText(CharacterLine(c));
    } else {
        screen.InfoName->SetText("");
        screen.InfoSub->SetText("");
    }
    // The lobby scene may not exist yet, and asking this way copes with that; when it does exist,
    // it follows the selection.
    if (LobbyScene* lobby = _frontEnd.LobbyIfAny())
        lobby->Select(index);
}

} // namespace qel
