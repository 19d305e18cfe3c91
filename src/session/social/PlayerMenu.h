#pragma once

namespace qel {

class CrowActor;
class SessionContext;

/// The list of what the player can do towards another player's character, opened when the player taps one.
class PlayerMenu {
public:
    explicit PlayerMenu(SessionContext& session) : _session(session) {}

    /// Nothing for a missing actor, one without a record, or without a HUD.
    void OpenPlayerMenu(CrowActor* pc);

private:
    SessionContext& _session;
};

} // namespace qel
