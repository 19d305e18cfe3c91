#include "session/present/DuelPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/PlayerFrame.h"

namespace qel {

void DuelPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (changed.Has(View::Duel))
        hud.Player().SetDuelBars(_session.State.Dueling);
}

} // namespace qel
