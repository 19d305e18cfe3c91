/*
 * Sets or clears the map window's destination mark from the combat state in frames that mark this
 * view.
 */
#include "session/present/MapDestinationPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/items/WalkPoint.h"
#include "view/hud/GameHud.h"
#include "view/hud/MapWindow.h"

namespace qel {

void MapDestinationPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::MapDestination))
        return;
    const CombatState& combat = _session.Get<CombatState>();
    // Both are needed: a walk point without MapWalk clears the mark too. The mark takes the
    // point's x and z.
    if (combat.MapWalk && combat.WalkPoint)
        hud.Map().SetMapDestination(Vec2{combat.WalkPoint->x, combat.WalkPoint->z});
    else
        hud.Map().SetMapDestination(std::nullopt);
}

} // namespace qel
