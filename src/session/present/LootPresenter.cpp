/*
 * Rebuilds the HUD's whole loot list from the ground loot table and sets the loot button's target,
 * in frames whose marks name the loot list.
 */
#include "session/present/LootPresenter.h"

#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/GroundLootTable.h"
#include "view/hud/GameHud.h"
#include "view/hud/ModeButtons.h"

namespace qel {

void LootPresenter::Present(GameHud& hud, const ViewMarks& changed)
{
    GroundLootTable& loot = _session.Get<GroundLootTable>();
    if (!changed.Has(View::LootList))
        return;
    std::vector<GameHud::LootEntry> rows;
    for (const GroundLootTable::ListRow& row : loot.ListShown())
        rows.push_back({.Key = row.Key, .Icon = row.Icon, .Name = row.Name, .Money = row.Money});
    hud.SetLootList(rows);
    // The button shares the list's mark, so a changed target reaches it only when LootList is
    // marked.
    hud.Modes().SetLootTarget(loot.ButtonTarget());
}

} // namespace qel
