/*
 * Hands the event registry's current banner to the info frames on an EventBanner mark, and
 * otherwise leaves the HUD alone.
 */
#include "session/present/EventBannerPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/EventRegistry.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"

namespace qel {

void EventBannerPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (changed.Has(View::EventBanner))
        hud.Info().SetEvent(_session.Get<EventRegistry>().EventBanner());
}

} // namespace qel
