/*
 * Builds the bag model by filtering the inventory into a map of cells; with a live session, the
 * sale queue decides which items are hidden or coloured as queued.
 */
#include "session/present/BagMenu.h"

#include "model/Bag.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/items/SellQueue.h"

namespace qel {

BagMenuModel BagMenu::Of(const PlayerState& state, const SessionContext* live)
{
    BagMenuModel model{.UsableRows = live ? Bag::UsableBagRows(state) : Bag::BagDefRows};
    const SellQueue* queue = live ? &live->Get<SellQueue>() : nullptr;
    for (const auto& item : state.Inventory) {
        if (!item || (queue && queue->IsSellHidden(*item)))
            continue;
        // Positions outside the grid are skipped. Column 3 in row 2 gets key 203, and if two items
        // claim one cell, emplace keeps the first.
        if (item->X >= 0 && item->X < Bag::BagColumns && item->Y >= 0 && item->Y < Bag::BagMaxRows)
            model.Cells.emplace(BagMenuModel::CellKey(item->X, item->Y),
                                BagMenuModel::Cell{item, queue && queue->IsQueuedForSell(*item)});
    }
    return model;
}

} // namespace qel
