/*
 * Takes the player from the front end's screens into the world and back, in coroutines that mark
 * the front end busy and show the loading screen while they work. SignIn and JoinField are the
 * shared steps and report through an Outcome, which the flows turn into a retry, a message or the
 * next screen. JoinField hands the login client and the field link to a new LiveSession and keeps
 * a handle to it in _session; that handle later tells whether a failed join left a session behind.
 * The fade is started by the session's own signal, not by the flow that waits for it.
 */
#include "screens/frontend/WorldEntry.h"

#include "base/Math.h"
#include "base/Random.h"
#include "base/Text.h"
#include "base/Time.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "net/FieldClient.h"
#include "screens/frontend/AccountFlow.h"
#include "screens/frontend/ArtBackdrop.h"
#include "screens/frontend/CharactersScreen.h"
#include "screens/frontend/FrontEnd.h"
#include "screens/frontend/LoadingScreen.h"
#include "screens/frontend/LobbyScene.h"
#include "screens/frontend/LoginScreen.h"
#include "session/LiveSession.h"
#include "view/hud/GameHud.h"
#include "view/kit/NewsPanels.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

/// The loading picture of a map, or none for the slide show.
std::string LoadingImageOf(uint16_t mid, uint16_t sid)
{
    // 0xFFFF stands for no map. The empty result selects the slide show, as does a map that
    // GameData doesn't know.
    if (mid == 0xFFFF)
        return {};
    const MapInfo* map = GameData::FindMap(mid, sid);
    return map ? map->LoadingImage : std::string();
}

std::string LoadingImageOf(const LobbyCharacter& character)
{
    // SaveMap packs two ids: the low 16 bits are the mid and the high 16 bits the sid, so
    // 0x00020005 means mid 5, sid 2. With all bits set there is no saved map.
    if (character.SaveMap == 0xFFFFFFFF)
        return {};
    return LoadingImageOf(static_cast<uint16_t>(character.SaveMap & 0xFFFF),
                          static_cast<uint16_t>(character.SaveMap >> 16));
}

} // namespace

bool WorldEntry::IsLoadingAssetName(std::string_view text)
{
    if (text.empty())
        return false;
    // The tests below are written in lower case, so the text is lowered once first and "ROCK.DDS"
    // counts as an asset too. The view t points into this string, which must outlive it.
    const std::string lower = ToLower(text);
    const std::string_view t = lower;
    if (t == "ground tiles")
        return true;
    for (std::string_view end : {" terrain", ".wld", ".wld0", ".pis", ".dds", ".x"})
        if (t.ends_with(end))
            return true;
    // These may stand anywhere in the text, unlike the endings above, so "town.wld (2)" is also
    // recognised.
    return Contains(t, ".wld") || Contains(t, ".pis") || Contains(t, "/");
}

void WorldEntry::SetLoading(std::string_view text, float fraction)
{
    LoadingScreen& loading = _frontEnd.Loading();
    loading.Bar.Set(fraction);
    const auto percent = RoundToInt(fraction * 100);
    // Asset names change quickly and mean little to a player, so they go to the subtitle under a
    // fixed headline: "rock.dds" at 0.45 gives "Loading world — 45%" above "rock.dds".
    if (IsLoadingAssetName(text)) {
        loading.Pct->SetText(fmt::format("Loading world — {}%", percent));
        loading.Sub->SetText(std::string(text));
        return;
    }
    loading.Pct->SetText(fmt::format("{} — {}%", text, percent));
    // For other texts the subtitle stays as it was, which is why the flows set their own, such as
    // "RECONNECTING", before they report progress.
    if (StartsWithIgnoreCase(text, "Loading world"))
        loading.Sub->SetText(UiKit::Spaced("LOADING THE MAP", 2));
    else if (ContainsIgnoreCase(text, "game data"))
        loading.Sub->SetText(UiKit::Spaced(ToUpper(text), 1));
}

void WorldEntry::OnEnterWorld()
{
    const LoginClient* client = _frontEnd.CurrentClient();
    if (_frontEnd.Busy || !client)
        return;
    // A selection of -1 turns into a huge number here; the test for >= 0 on the signed value
    // rejects it before the list is indexed.
    const auto selected = static_cast<size_t>(_frontEnd.SelectedChar);
    // EnterFlow takes the character by value. The list belongs to the login client, which may sign
    // in again or be handed to the session while the flow is suspended.
    if (_frontEnd.SelectedChar >= 0 && selected < client->Characters.size())
        _frontEnd.Run(EnterFlow(client->Characters[selected]));
}

void WorldEntry::DropEarlierSession()
{
    if (LiveSession* earlier = _session.Get()) {
        // The links are closed while the session still exists to reach them, then the session
        // goes. Clearing the handle makes later tests of _session mean the next join.
        earlier->Context().CloseLinks();
        earlier->Destroy();
    }
    _session = {};
}

Task<std::string> WorldEntry::TakeBackAgent()
{
    LiveSession* earlier = _session.Get();
    // Without an earlier session the front end's client still has its link, so nothing is signed
    // in again and the empty string reports success.
    if (!earlier)
        co_return std::string();
    const LoginClient* old = earlier->Context().Login();
    // The account is copied out before the drop, because the old client is reached through the
    // session that is about to be destroyed.
    std::string user = old ? old->UserId : "", pass = old ? old->Password : "";
    DropEarlierSession();
    const Outcome signedIn = co_await SignIn(std::move(user), std::move(pass), FrontEnd::LastServerPick);
    co_return signedIn.Ok ? std::string() : signedIn.Reason;
}

Task<WorldEntry::Outcome> WorldEntry::SignIn(std::string user, std::string pass, int32_t serverPick)
{
    LoginClient& client = _frontEnd.Client();
    client.Close();
    client.UserId = std::move(user);
    client.Password = std::move(pass);
    // Cleared before each network step, so that a message found afterwards comes from that step
    // and not from an earlier one.
    client.LastError.clear();
    co_await client.ConnectLoginServer();
    if (client.Servers.empty())
        co_return Outcome{.Reason = client.LastError.empty() ? "No game servers are available." : client.LastError};
    // A pick outside the list falls back to the first server: with three servers, 2 stays 2, while
    // -1 and 3 become 0. The index actually used is remembered for TakeBackAgent.
    const size_t index = serverPick >= 0 && static_cast<size_t>(serverPick) < client.Servers.size() ? serverPick : 0;
    FrontEnd::LastServerPick = static_cast<int32_t>(index);
    client.LastError.clear();
    co_await client.LoginAgent(client.Servers[index]);
    // Zero is success. The retry loops stop on BadCredentials but try again after other login
    // results.
    if (client.LoginResult != 0)
        co_return Outcome{.Reason = client.LastError.empty() ? "Login failed." : client.LastError,
                          .BadCredentials = client.LoginResult == 1 || client.LoginResult == 5};
    co_return Outcome{.Ok = true};
}

Task<WorldEntry::Outcome> WorldEntry::JoinField(LobbyCharacter character, float fieldFraction, float waitFraction)
{
    LoginClient& client = _frontEnd.Client();
    co_await client.JoinCharacter(character.CharId);
    // Up to the point where the session is added, a failure returns a reason and leaves _session
    // untouched. After it, a failure has no reason, and the callers supply their own text.
    if (!client.FieldReady)
        co_return Outcome{.Reason =
                              client.LastError.empty() ? "The server didn't send a field address." : client.LastError};
    SetLoading("Connecting to the field server", fieldFraction);
    auto field = std::make_unique<FieldClient>();
    field->Host = client.FieldIp;
    field->Port = client.FieldPort;
    field->GaeaId = client.FieldGaeaId;
    field->SlotFieldAgent = client.FieldSlotAgent;
    field->JoinType = client.FieldJoinType;
    // The field link goes through the tunnel when the login link did.
    field->PreferTunnel = client.UsedTunnel;
    co_await field->Run();
    if (!field->Joined)
        co_return Outcome{.Reason =
                              field->LastError.empty() ? "The field server closed the connection." : field->LastError};

    SetLoading("Waiting for character data", waitFraction);
    // Ownership of both links passes to the session here, so the client reference above must not
    // be used below this line. The field values were copied from it earlier for the same reason.
    LiveSession& session = _frontEnd.Object().Add<LiveSession>(SessionLinks{_frontEnd.TakeClient(), std::move(field)},
                                                               character.Name, _frontEnd.Host());
    _session = session;
    session.Loading().Connect(_frontEnd, [this](std::string_view text, float fraction) { SetLoading(text, fraction); });
    // Reveal hangs on the signal and not on the wait below, so a session that reports its world
    // after the deadline still gets its fade, as long as it hasn't been dropped.
    session.WorldReady().Connect(_frontEnd, [this] { _frontEnd.Run(Reveal()); });
    // The handle is tested on each poll because the session may be destroyed during the wait. The
    // result is false when WorldDeadline passes first.
    const bool ready = co_await WaitUntil([this] { return _session && _session->IsWorldReady(); }, WorldDeadline);
    co_return Outcome{.Ok = ready};
}

Task<> WorldEntry::EnterFlow(LobbyCharacter character)
{
    FrontEnd& fe = _frontEnd;
    LoadingScreen& loading = fe.Loading();
    // Set before the first suspension, so that a second press of the enter button is turned away
    // by OnEnterWorld.
    fe.Busy = true;
    fe.Characters().Error->SetText("");
    loading.Tip->SetText(std::string(LoadingScreen::Tips[Random::Shared().Range(0, LoadingScreen::Tips.size())]));
    loading.Sub->SetText(UiKit::Spaced("ENTERING THE WORLD", 2));
    SetLoading("Joining the game server", 0.1f);
    fe.Show(*loading.Root);
    fe.Art().ShowOnly(LoadingImageOf(character));
    if (LobbyScene* lobby = fe.LobbyIfAny()) {
        lobby->Clear();
        fe.ForgetLobby();
    }
    // An attempt that timed out left its session and links behind; a second pair on the same agent link
    // would answer the server twice.
    if (std::string failed = co_await TakeBackAgent(); !failed.empty()) {
        fe.Fail(std::move(failed));
        co_return;
    }
    const Outcome joined = co_await JoinField(character, 0.3f, 0.45f);
    if (joined.Ok) {
        fe.Busy = false;
        co_return;
    }
    // JoinField names a reason only for its network steps; a session that missed the deadline gets
    // the fixed message below instead.
    if (!_session) {
        fe.Fail(joined.Reason);
        co_return;
    }
    // The session stays: should it report the world later, the front end still fades out.
    fe.Fail("The server didn't send your character. Please try again.");
}

Task<> WorldEntry::ResumeFlow(ReconnectInfo record)
{
    FrontEnd& fe = _frontEnd;
    LoadingScreen& loading = fe.Loading();
    fe.Busy = true;
    loading.Tip->SetText("Hold on - putting " + (record.CharName.empty() ? "your character" : record.CharName) +
                         " back in the world.");
    loading.Sub->SetText(UiKit::Spaced("RECONNECTING", 2));
    SetLoading("Reconnecting to the server", 0.05f);
    fe.Show(*loading.Root);
    fe.Art().ShowOnly(LoadingImageOf(record.MapMid, record.MapSid));
    // Declared outside the loop because the message on the login screen uses the outcome of the
    // last attempt.
    Outcome outcome;
    bool giveUp = false;
    for (int retries = 0;; ++retries) {
        SetLoading("Reconnecting to the server", 0.1f);
        outcome = co_await SignIn(record.User, record.Pass, record.ServerPick);
        if (outcome.Ok) {
            const auto& listed = fe.Client().Characters;
            const auto found = std::ranges::find(listed, record.CharId, &LobbyCharacter::CharId);
            if (found == listed.end()) {
                outcome = {.Reason = "Your character wasn't found on the server."};
                // The sign-in itself worked and the list lacks the character, so the loop ends
                // instead of repeating the same request.
                giveUp = true;
            } else {
                SetLoading("Joining the game server", 0.3f);
                // The character is copied into the call, since the list that found points into
                // leaves with the client during the join.
                outcome = co_await JoinField(*found, 0.45f, 0.55f);
                if (outcome.Ok) {
                    fe.Busy = false;
                    co_return;
                }
                // The world didn't come in time. Unlike EnterFlow, this path drops the session,
                // because the login screen comes next and a late report would fade the front end
                // out over it.
                if (_session) {
                    outcome.Reason = "The server didn't send your character.";
                    DropEarlierSession();
                    giveUp = true;
                }
            }
        }
        // With ten attempts, retries runs from 0 to 9 and the tenth failure breaks before another
        // wait, so there are at most nine pauses of ResumeDelay, 36 seconds.
        if (giveUp || outcome.BadCredentials || retries >= ResumeAttempts - 1)
            break;
        // After the first failure, retries is 0: the text announces attempt 2 and the bar stands
        // at 0.1 * 0.35 + 0.05 = 0.085.
        SetLoading(fmt::format("Server not ready, trying again ({}/{})", retries + 2, ResumeAttempts),
                   std::clamp((retries + 1) / 10.f, 0.f, 1.f) * 0.35f + 0.05f);
        co_await WaitRealSeconds(ResumeDelay);
    }
    fe.Busy = false;
    fe.Art().ShowOnly("");
    fe.Login().User->SetText(record.User);
    fe.Login().Error->SetText((outcome.BadCredentials ? "Couldn't sign back in: " : "Couldn't reconnect: ") +
                              outcome.Reason);
    fe.Show(*fe.Login().Root);
}

Task<> WorldEntry::CharSelectFlow(CharSelectResume record)
{
    FrontEnd& fe = _frontEnd;
    LoadingScreen& loading = fe.Loading();
    fe.Busy = true;
    // Filled in up front, so that the login screen already holds the account if the sign-in fails.
    fe.Login().User->SetText(record.User);
    fe.Login().Pass->SetText(record.Pass);
    loading.Tip->SetText("Returning to character select…");
    loading.Sub->SetText(UiKit::Spaced("CHARACTER SELECT", 2));
    SetLoading("Signing back in", 0.1f);
    fe.Show(*loading.Root);
    fe.Art().ShowOnly("");
    Outcome outcome;
    for (int retries = 0;; ++retries) {
        outcome = co_await SignIn(record.User, record.Pass, record.ServerPick);
        if (outcome.Ok) {
            const LoginClient& client = fe.Client();
            // With a single server there was nothing to choose, and the flag records that the
            // server list was passed over.
            fe.SkippedServerSelect = client.Servers.size() == 1;
            SetLoading("Loading characters", 0.7f);
            // With several servers Back leads to the server list, which must hold its rows.
            fe.Accounts().PopulateServers();
            fe.Accounts().PopulateCharacters();
            fe.Show(*fe.Characters().Root);
            fe.Busy = false;
            co_return;
        }
        // Eight attempts allow at most seven pauses of ReturnDelay, 21 seconds, before the login
        // screen appears.
        if (outcome.BadCredentials || retries >= ReturnAttempts - 1)
            break;
        // The 8 in the text and the factor 0.125, one eighth, both mirror ReturnAttempts and must
        // change with it. After the first failure the bar stands at 0.125 * 0.3 + 0.1 = 0.1375.
        SetLoading(fmt::format("Server not ready, trying again ({}/8)", retries + 2),
                   std::clamp((retries + 1) * 0.125f, 0.f, 1.f) * 0.3f + 0.1f);
        co_await WaitRealSeconds(ReturnDelay);
    }
    fe.Busy = false;
    fe.Login().Error->SetText("Couldn't open character select: " + outcome.Reason);
    fe.Show(*fe.Login().Root);
}

Task<> WorldEntry::Reveal()
{
    FrontEnd& fe = _frontEnd;
    co_await NextFrame();
    // A late report finds the lobby rebuilt behind the characters screen: it must let go of the camera first.
    if (LobbyScene* lobby = fe.LobbyIfAny()) {
        lobby->Clear();
        fe.ForgetLobby();
    }
    // The world's interface comes back before the fade starts, so that it shows through as the
    // front end grows transparent.
    FrontEnd::HideWorldUi(false);
    CanvasGroup& group = fe.Object().GetOrAdd<CanvasGroup>();
    group.SetAlpha(1);
    // Unscaled time keeps the fade at the same speed whatever the game's time scale. After 0.1 of
    // 0.4 seconds alpha is 0.75.
    for (float t = 0; t < RevealSeconds; t += Time::UnscaledDelta()) {
        group.SetAlpha(1 - t / RevealSeconds);
        co_await NextFrame();
    }
    // The loop ends without setting alpha to 0, so switching the canvas off is what removes the
    // last faint remainder.
    fe.GetCanvas().SetEnabled(false);
    if (GameHud* hud = GameHud::Instance())
        NewsPanels::ShowNews(*hud->Object().Get<RectTransform>());
}

} // namespace qel
