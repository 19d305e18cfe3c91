#include "session/present/LightningPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CharacterExtras.h"
#include "view/hud/GameHud.h"

namespace qel {

void LightningPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    const uint32_t asked = _session.Get<CharacterExtras>().LightningFlashes;
    // Drawing everything anew, as a new HUD does, is no flash.
    if (!changed.Has(View::Lightning) || asked == _shown)
        return;
    _shown = asked;
    hud.TriggerLightningFlash();
}

void LightningPresenter::Drop()
{
    _shown = _session.Get<CharacterExtras>().LightningFlashes;
}

} // namespace qel
