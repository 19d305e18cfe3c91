/*
 * Sends the premium state and the point pool to the player frame together: one mark covers both,
 * so a change to either must set it.
 */
#include "session/present/PremiumPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void PremiumPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Premium))
        return;
    const PlayerState& state = _session.State;
    PlayerFrame& frame = hud.Player();
    frame.SetPremium(state.Premium);
    frame.SetVumPointsPool(state.VumPointsPoolTotal, state.VumPointsPoolFound, state.VumPointsDropActive);
}

} // namespace qel
