/*
 * Brings the HUD's minimap and map name in line with the map travelled to, when the map view is
 * marked.
 */
#include "session/present/MapPresenter.h"

#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/MapTravel.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"
#include "view/hud/MinimapMap.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void MapPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Map))
        return;
    const MapTravel& travel = _session.Get<MapTravel>();
    // A new HUD has no minimap yet even if the level is the same, so either change loads. Both are
    // remembered only after the load, so one that throws is tried again at the next mark.
    if (_drawnOn.Get() != &hud || _drawnLevel != travel.Level()) {
        hud.Mini().SetMinimapMap(MinimapMap::Load(travel.Level()));
        _drawnOn = hud;
        _drawnLevel = travel.Level();
    }
    // An empty name keeps the label already shown.
    if (!travel.DisplayName().empty() && hud.ServerLabel != travel.DisplayName()) {
        hud.ServerLabel = travel.DisplayName();
        // At once, not with the clock's next tick.
        hud.Player().RefreshClock();
    }
}

} // namespace qel
