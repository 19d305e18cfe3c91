#pragma once

#include "combat/PkLogic.h"

namespace qel {

class CombatState;
class MeleeLoop;
class SessionContext;

/// The PK switch kept in step with the map, and the player's own name coloured by its PK level. The switch is the
/// session's (CombatState's PkOn); the HUD's button shows it.
class PkSwitch {
public:
    PkSwitch(SessionContext& session, CombatState& combat, MeleeLoop& melee);

    /// The HUD's PK button: the player wants PK on or off.
    void OnPkToggled(bool wanted);
    /// On HUD binding, map entry, land-info and PvP messages: PK goes off where it is not allowed.
    void RefreshPkToggleUi();
    /// On HUD binding, after the character's stats and on Bright updates.
    void RefreshOwnPkVisuals();
    /// PK may be switched on here: not a peaceful map, and a PvP one.
    bool CanPkToggle() const;

private:
    SessionContext& _session;
    CombatState& _combat;
    MeleeLoop& _melee;
    PkTierWatch _tier;
};

} // namespace qel
