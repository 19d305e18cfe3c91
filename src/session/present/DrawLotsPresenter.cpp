/*
 * Follows the wheel on a DrawLots mark by comparing it with what was last seen: it closes when the
 * wheel goes from up to down, and opens or spins when the matching count has changed. Opening
 * comes before spinning, so a wheel opened and spun between two calls is shown first.
 */
#include "session/present/DrawLotsPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/present/WhileAlive.h"
#include "session/social/Extras.h"
#include "view/hud/DrawLots.h"
#include "view/hud/GameHud.h"

namespace qel {

void DrawLotsPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::DrawLots))
        return;
    Extras& extras = _session.Get<Extras>();
    const Extras::Wheel& wheel = extras.LotsWheel();
    if (!wheel.Up && _up)
        hud.Lots().HideDrawLots();
    _up = wheel.Up;
    if (wheel.Opens != _opens) {
        // The count is noted even if the wheel is down or spinning, so an opening skipped here
        // isn't tried again later.
        _opens = wheel.Opens;
        // A wheel that spins keeps its prizes until it stops.
        if (wheel.Up && !hud.Lots().DrawLotsSpinning())
            hud.Lots().ShowDrawLots(_session.State,
                                    {.Spin = WhileAlive(_session, [&extras](int n) { extras.RequestDrawLotsSpin(n); }),
                                     .Kind = WhileAlive(_session, [&extras](int k) { extras.OpenDrawLots(k); }),
                                     .Done = WhileAlive(_session, [&extras] { extras.OpenDrawLots(-1); })});
    }
    if (wheel.Spins != _spins) {
        _spins = wheel.Spins;
        hud.Lots().BeginDrawLotsSpin(wheel.Slots, wheel.Labels);
    }
}

} // namespace qel
