/*
 * Hands the finished plate list to the HUD when its view is marked; between marks the HUD gets no
 * new list.
 */
#include "session/present/PlatesPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/PlateList.h"
#include "view/hud/GameHud.h"

namespace qel {

void PlatesPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (!changed.Has(View::Plates))
        return;
    hud.SetPlates(_session.Get<PlateList>().Plates());
}

} // namespace qel
