/*
 * Rebuilds the whole buff row from the combat status when the Buffs mark is set, and ticks the
 * HUD's status timers on every call, marked or not.
 */
#include "session/present/BuffsPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "view/hud/BuffRow.h"
#include "view/hud/GameHud.h"

#include <vector>

namespace qel {

void BuffsPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    if (changed.Has(View::Buffs)) {
        const StatusModel& status = _session.Get<CombatState>().Status;
        std::vector<BuffRow::Buff> buffs;
        // An empty buff entry and a blow whose Kind is 0 or less are both skipped, so the row is
        // given only real cells.
        for (const auto& buff : status.Buffs)
            if (buff)
                buffs.push_back({.Info = buff->Info(), .EndTime = buff->EndsAt});
        std::vector<BuffRow::Blow> blows;
        for (const StatusModel::Blow& blow : status.Blows)
            if (blow.Kind > 0)
                blows.push_back({.Kind = blow.Kind, .EndTime = blow.EndsAt});
        // The row shows itself only while it has a cell to show.
        hud.Buffs().SetBuffs(buffs, blows);
    }
    hud.TickStatus();
}

} // namespace qel
