#pragma once

namespace qel {

struct RebirthAnswer;
struct UpdateStateMsg;

class CombatState;
class MeleeLoop;
class SessionContext;
class StatusMessages;
class StatusUpkeep;

/// The player's death and revive: the dead state (combat stops, the death pose is held, the death panel shows),
/// the revive request of the panel's button, and the server's revive answers, which put the character back on
/// its feet where they say.
class DeathRevive {
public:
    DeathRevive(SessionContext& session, CombatState& combat, MeleeLoop& melee, StatusUpkeep& status,
                StatusMessages& statusMessages);

    /// Enters the dead state; nothing when already dead.
    void Die();
    /// The death panel's revive button.
    void RequestRevive();
    /// Leaves the dead state; also when a state update brings HP back while dead.
    void ClearDeadState();

private:
    /// Any of the revive answers, which share one layout.
    template <class M>
    void OnRebirthFb(const M& msg)
    {
        Revive(msg);
    }
    void Revive(const RebirthAnswer& msg);
    /// The gauges' update: HP back above 0 ends the dead state.
    void OnUpdateState(const UpdateStateMsg& msg);

    SessionContext& _session;
    CombatState& _combat;
    MeleeLoop& _melee;
    StatusUpkeep& _status;
    StatusMessages& _statusMessages;
};

} // namespace qel
