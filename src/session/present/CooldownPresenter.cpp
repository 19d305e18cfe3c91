/*
 * Compares each slot's current sweep with a kept copy of the one last drawn, and sends the action
 * bar the slots that differ. The copy is updated along with each draw, so the next frame compares
 * with what is on screen.
 */
#include "session/present/CooldownPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"

namespace qel {
namespace {

// An empty copy matches nothing, so a slot is drawn on its first pass even when its sweep is zero.
bool Same(const std::optional<StatusMessages::SlotCooldown>& drawn, const StatusMessages::SlotCooldown& now)
{
    return drawn && drawn->Fraction == now.Fraction && drawn->SecondsLeft == now.SecondsLeft;
}

} // namespace

void CooldownPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    // A new bar of slots draws everything again.
    const bool all = changed.Has(View::SkillSlots);
    const StatusMessages& news = _session.Get<StatusMessages>();
    for (size_t slot = 0; slot < _skills.size(); ++slot) {
        const StatusMessages::SlotCooldown& now = news.SkillSweeps()[slot];
        if (!all && Same(_skills[slot], now))
            continue;
        _skills[slot] = now;
        hud.Actions().SetSkillCooldown(static_cast<int>(slot), now.Fraction, now.SecondsLeft);
    }
    // The SkillSlots mark forces the item slots to be drawn again too, not just the skills.
    for (size_t slot = 0; slot < _items.size(); ++slot) {
        const StatusMessages::SlotCooldown& now = news.ItemSweeps()[slot];
        if (!all && Same(_items[slot], now))
            continue;
        _items[slot] = now;
        hud.Actions().SetItemCooldown(static_cast<int>(slot), now.Fraction, now.SecondsLeft);
    }
}

} // namespace qel
