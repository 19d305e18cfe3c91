/*
 * Two view marks drive two separate parts: one refreshes the potion line in the player frame, the
 * other the Auto window. What the player sets in the window goes back through callbacks to
 * AutoPotion and AutoHunt.
 */
#include "session/present/AutoPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/AutoHunt.h"
#include "session/combat/AutoPotion.h"
#include "session/present/WhileAlive.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"

namespace qel {

void AutoPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    AutoPotion& potion = _session.Get<AutoPotion>();
    if (changed.Has(View::AutoPotionLabel))
        hud.Player().SetAutoPotion(potion.Label());
    if (!changed.Has(View::AutoWindow))
        return;
    // Without an open request, a marked window only gets its hunt state refreshed, so thresholds
    // being edited aren't overwritten from here.
    if (potion.TakeOpenRequest()) {
        const AutoPotion::Thresholds shown = potion.ShownThresholds();
        hud.ShowAutoPotion(shown.Hp, shown.Mp, shown.Sp, WhileAlive(_session, [this](float hp, float mp, float sp) {
                               _session.Get<AutoPotion>().SetAutoPotion(hp, mp, sp);
                           }));
    }
    AutoHunt& hunt = _session.Get<AutoHunt>();
    hud.AutoPotion().SetHunt(hunt.AutoHunting(), hunt.Range(), WhileAlive(_session, [this](bool on, float range) {
                                 _session.Get<AutoHunt>().SetAutoHunt(on, range);
                             }));
}

} // namespace qel
