/*
 * Draws the bonus-time gauge when its mark is set or when the gauge differs from the one last
 * drawn; while there is no avatar, nothing is drawn.
 */
#include "session/present/BonusTimePresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"

namespace qel {

void BonusTimePresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!_session.Actors.Avatar.Get())
        return;
    const BonusTime::Gauge gauge = _session.Get<BonusTime>().GaugeNow();
    if (!changed.Has(View::BonusTime) && _drawn == gauge)
        return;
    _drawn = gauge;
    hud.Info().SetBonusTime(gauge.Visible, gauge.Charging, gauge.Fraction);
}

} // namespace qel
