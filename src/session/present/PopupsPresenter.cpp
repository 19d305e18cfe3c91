/*
 * Empties the fight's popup queue into the HUD every frame; the queue itself tells what is new, so
 * no mark is read.
 */
#include "session/present/PopupsPresenter.h"

#include "session/SessionContext.h"
#include "session/combat/CombatState.h"
#include "view/hud/GameHud.h"

namespace qel {

void PopupsPresenter::Present(GameHud& hud, const ViewMarks&)
{
    CombatState& combat = _session.Get<CombatState>();
    // Each text is moved out, so the entries are spent.
    for (CombatState::Popup& popup : combat.Popups)
        hud.ShowDamage(popup.World, std::move(popup.Text), popup.Tint, popup.Size, popup.Critical, popup.Lift);
    combat.Popups.clear();
}

void PopupsPresenter::Drop()
{
    _session.Get<CombatState>().Popups.clear();
}

} // namespace qel
