/*
 * Passes the fight's PK switches to the mode buttons and colours the player's own name, all under
 * one mark.
 */
#include "session/present/PkPresenter.h"

#include "combat/PkLogic.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "view/hud/GameHud.h"
#include "view/hud/ModeButtons.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void PkPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Pk))
        return;
    const CombatState& combat = _session.Get<CombatState>();
    hud.Modes().SetPkAllowed(combat.PkAllowed);
    hud.Modes().SetPkOn(combat.PkOn);
    // Bright lives in the session's state, so a change to it shows only once the PK view is marked
    // too.
    const auto rgba = PkLogic::GetPkColor(_session.State.Bright);
    hud.Player().SetOwnPkNameColor(Color{rgba[0], rgba[1], rgba[2], rgba[3]});
}

} // namespace qel
