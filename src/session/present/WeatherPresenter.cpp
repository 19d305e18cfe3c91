/*
 * Passes the session's weather flags to the HUD when the weather mark is set: as a name for the
 * player frame, and unchanged for the screen effects.
 */
#include "session/present/WeatherPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/world/Weather.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void WeatherPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Weather))
        return;
    const uint32_t flags = _session.Get<Weather>().Flags();
    hud.Player().SetWeather(Weather::NameOf(flags));
    hud.SetWeatherFx(flags);
}

} // namespace qel
