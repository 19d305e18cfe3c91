#include "session/core/LinkWatch.h"

#include "base/Log.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "engine/scene/Scene.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/SessionHost.h"
#include "session/combat/MeleeLoop.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MovementMessages.h"
#include "view/kit/VirtualJoystick.h"

#include <cmath>

namespace qel {
namespace {

// Whole seconds, halves to the even neighbour.
long Seconds(float value)
{
    return std::lrint(value);
}

/// Listens for one scene reload only: it ends its own life when it has heard it.
struct OneReload final : Tracked {
    void End() { EndLife(); }
};

} // namespace

LinkWatch::LinkWatch(SessionContext& session) : _session(session)
{
    session.Messages.On(this, &LinkWatch::OnDropOutForced);
}

void LinkWatch::OnDropOutForced(const DropOutForcedMsg&)
{
    Log::Error("[LIVE] server forced a drop-out (DROP_OUT_FORCED)");
}

void LinkWatch::CheckConnection()
{
    // Before the join message the front end's join deadline watches the links.
    if (!_session.Get<CharacterJoin>().Joined() || _disconnectShown)
        return;
    const FieldClient* field = _session.Field();
    const LoginClient* login = _session.Login();
    const float now = Time::Real();
    const float sinceJoin = now - _session.Get<CharacterJoin>().JoinedAt();
    const bool fieldUp = !field || field->Connected();
    const bool agentUp = !login || login->AgentConnected();
    if (_fieldDownAt < 0 && !fieldUp)
        _fieldDownAt = sinceJoin;
    if (_agentDownAt < 0 && !agentUp)
        _agentDownAt = sinceJoin;
    if (fieldUp && agentUp) {
        _linkDownSince = -1;
        return;
    }
    // The outage must last without a single frame in which both links are up.
    if (_linkDownSince < 0) {
        _linkDownSince = now;
        return;
    }
    if (now - _linkDownSince < OutageSeconds)
        return;

    _disconnectShown = true;
    StopAttack();
    const std::string reason = Reason(fieldUp, agentUp);
    Log::Warning("[LIVE] server link lost: field={} agent={} {} ({} / {})", fieldUp ? "True" : "False",
                 agentUp ? "True" : "False", reason, field ? field->LastError : "", login ? login->LastError : "");
    if (TryBeginReconnect())
        return;
    // Either answer leaves: there is no world left to stay in. With nobody to ask, it leaves at once.
    _session.Ask().ShowConfirm(
        "Disconnected",
        "The connection to the server was lost.\n" + RichText::Escape(reason) + "\nReturn to the login screen?",
        [this](bool) { ReturnToLogin(); }, AskPort::IfUnseen::Decline);
}

void LinkWatch::StopAttack() const
{
    if (MeleeLoop* melee = _session.Find<MeleeLoop>())
        melee->StopAttack();
}

void LinkWatch::RequestCharacterSelect()
{
    _session.Ask().ShowConfirm("Character select",
                               "Leave the world and return to character select? Unsaved progress on the field will be "
                               "saved by the server on disconnect.",
                               [this](bool yes) {
                                   if (!yes)
                                       return;
                                   // First, so that closing the links here is not taken for a lost link.
                                   _disconnectShown = true;
                                   StopAttack();
                                   HandOver record;
                                   const LoginClient* login = _session.Login();
                                   if (login && !login->UserId.empty() && !login->Password.empty())
                                       record = CharSelectResume{.User = login->UserId,
                                                                 .Pass = login->Password,
                                                                 .ServerPick = _session.Host.ServerPick()};
                                   ReturnToLogin(std::move(record));
                               });
}

void LinkWatch::RequestExitGame()
{
    _session.Ask().ShowConfirm("Exit game", "Close QEL Devuro now?", [this](bool yes) {
        if (!yes)
            return;
        _session.CloseLinks();
        _session.Host.Quit();
    });
}

std::string LinkWatch::Reason(bool fieldUp, bool agentUp) const
{
    bool agentNamed = false;
    if (fieldUp != agentUp)
        agentNamed = fieldUp;
    else
        agentNamed = _agentDownAt <= _fieldDownAt;
    const FieldClient* field = _session.Field();
    const LoginClient* login = _session.Login();
    std::string reason =
        fmt::format("{} link ({}) closed after {}s", agentNamed ? "Agent" : "Field",
                    field ? field->TransportName() : "?", Seconds(agentNamed ? _agentDownAt : _fieldDownAt));
    if (_agentDownAt >= 0 && _fieldDownAt >= 0)
        reason += fmt::format(" [agent {}s, field {}s]", Seconds(_agentDownAt), Seconds(_fieldDownAt));
    const std::string* error = nullptr;
    if (agentNamed && login)
        error = &login->LastError;
    else if (!agentNamed && field)
        error = &field->LastError;
    if (error && !error->empty())
        reason += ": " + *error;
    return reason;
}

bool LinkWatch::TryBeginReconnect()
{
    const LoginClient* login = _session.Login();
    if (!login || login->UserId.empty() || login->Password.empty() || login->JoinCharacterId < 0)
        return false;
    ReconnectInfo record{.User = login->UserId,
                         .Pass = login->Password,
                         .ServerPick = _session.Host.ServerPick(),
                         .CharId = static_cast<uint32_t>(login->JoinCharacterId),
                         .CharName = _session.CharacterName,
                         .MapMid = _session.Map.Mid,
                         .MapSid = _session.Map.Sid};
    Log::Info("[LIVE] reconnecting {} (map {}/{})", _session.CharacterName, _session.Map.Mid, _session.Map.Sid);
    ReturnToLogin(std::move(record));
    return true;
}

void LinkWatch::ReturnToLogin(HandOver record)
{
    _session.CloseLinks();
    // The host's reload takes the world away, the stick with it, and the session too: once it is done, the stick is
    // made again for the front end and the next stay in the world.
    auto once = std::make_shared<OneReload>();
    Scene::Current().Reloaded.Connect(*once, [once] {
        VirtualJoystick::EnsureExists();
        once->End();
    });
    _session.Host.LeaveWorld(std::move(record));
}

} // namespace qel
