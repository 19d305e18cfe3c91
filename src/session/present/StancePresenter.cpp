/*
 * Passes the session's drawn state and skill tray page to the HUD's mode buttons and action bar,
 * and leaves both alone unless the stance mark is set.
 */
#include "session/present/StancePresenter.h"

#include "engine/widgets/RectTransform.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/Stance.h"
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"
#include "view/hud/ModeButtons.h"

namespace qel {

void StancePresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Stance))
        return;
    const Stance& stance = _session.Get<Stance>();
    hud.Modes().SetStance(stance.Drawn());
    hud.Actions().SetSkillTrayTab(stance.SkillTrayTab());
}

} // namespace qel
