#include "session/present/StatusStripPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CharacterExtras.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void StatusStripPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::StatusStrip))
        return;
    const CharacterExtras& extras = _session.Get<CharacterExtras>();
    PlayerFrame& frame = hud.Player();
    frame.SetPeriod(extras.PeriodName());
    frame.SetGather(extras.GatherLine);
    // The counters are read from the player's state as the strip is drawn.
    frame.SetPoints();
}

} // namespace qel
