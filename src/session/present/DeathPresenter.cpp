/*
 * Shows or hides the death panel on a Death mark; marks that come before the first death are
 * ignored.
 */
#include "session/present/DeathPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "view/hud/GameHud.h"
#include "view/hud/TimedPanels.h"

namespace qel {

void DeathPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Death) || (!_session.Dead && !_built))
        return;
    _built = true;
    hud.Timed().ShowDeath(_session.Dead);
}

} // namespace qel
