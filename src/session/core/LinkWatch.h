#pragma once

#include "base/Bytes.h"
#include "session/HandOver.h"

#include <string>

namespace qel {

struct DropOutForcedMsg;

class SessionContext;

/// Watches both links once a frame. When either has been down for OutageSeconds of real time, the session
/// leaves the world: with a reconnect record when the login data allow one, so that the next front end puts the
/// same character back, else to the login screen.
class LinkWatch {
public:
    static constexpr float OutageSeconds = 1.5f;

    explicit LinkWatch(SessionContext& session);

    /// The link watch; runs after the tick in every frame.
    void CheckConnection();
    /// Hands the host a reconnect record and leaves, when the stored login allows it.
    bool TryBeginReconnect();
    /// Closes both links and leaves with `record`.
    void ReturnToLogin(HandOver record = {});

    /// Asks the player whether to leave for character select; on yes the session logs in again there. Nothing
    /// without a HUD.
    void RequestCharacterSelect();
    /// Asks the player whether to quit; on yes both links close and the app ends. Nothing without a HUD.
    void RequestExitGame();

    /// The session has decided to leave; nothing more is watched or resumed.
    bool Disconnected() const { return _disconnectShown; }

    /// Seconds after the join at which each link was first seen down; -1 while it has not been.
    float FieldDownAt() const { return _fieldDownAt; }
    float AgentDownAt() const { return _agentDownAt; }

private:
    void OnDropOutForced(const DropOutForcedMsg& message);
    std::string Reason(bool fieldUp, bool agentUp) const;
    void StopAttack() const;

    SessionContext& _session;
    float _linkDownSince = -1;
    float _fieldDownAt = -1;
    float _agentDownAt = -1;
    bool _disconnectShown = false;
};

} // namespace qel
