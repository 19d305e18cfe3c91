/*
 * Sets the player frame's duel bars from the session's Dueling flag whenever the Duel mark is set.
 */
#include "session/present/DuelPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void DuelPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (changed.Has(View::Duel))
        hud.Player().SetDuelBars(_session.State.Dueling);
}

} // namespace qel
