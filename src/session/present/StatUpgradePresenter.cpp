/*
 * Hides the raise window when ProgressionMessages reports a close, which it is asked about only if
 * the stat upgrade mark is set.
 */
#include "session/present/StatUpgradePresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/ProgressionMessages.h"
#include "view/hud/GameHud.h"

namespace qel {

void StatUpgradePresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (changed.Has(View::StatUpgrade) && _session.Get<ProgressionMessages>().TakeStatUpgradeClose())
        hud.HideStatUpgrade();
}

} // namespace qel
