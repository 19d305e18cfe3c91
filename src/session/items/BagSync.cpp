/*
 * Applies the server's bag messages to the inventory list, in which items are found by their cell.
 * SortBag only sends a request; the list changes when the answer arrives. BagChanged is the shared
 * step that marks the views to redraw.
 */
#include "session/items/BagSync.h"

#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/BagMessages.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace qel {

BagSync::BagSync(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &BagSync::OnInvenInsert);
    table.On(this, &BagSync::OnInvenDelete);
    table.On(this, &BagSync::OnInvenDelInsert);
    table.On(this, &BagSync::OnInvenDrugUpdate);
    table.On(this, &BagSync::OnInvenItemUpdate);
    table.On(this, &BagSync::OnSortUpdate);
}

void BagSync::SortBag()
{
    _session.Send(InvenSortMsg{.Entries = static_cast<uint32_t>(_session.State.Inventory.size())});
}

void BagSync::BagChanged()
{
    // The quick slots show how many of each of their items the bag holds.
    _session.Mark(View::SkillSlots);
    _session.Mark(View::MenuBag);
}

void BagSync::RemoveAt(int32_t x, int32_t y)
{
    ItemList& bag = _session.State.Inventory;
    // Erases whatever lies at the cell; an empty cell is no error. The list must hold no null
    // entries, as each is dereferenced.
    std::erase_if(bag, [x, y](const std::shared_ptr<InvItem>& item) { return item->X == x && item->Y == y; });
}

void BagSync::OnInvenInsert(const InvenInsertMsg& msg)
{
    const std::shared_ptr<InvItem>& item = msg.Item;
    // An insert that is not put in the bag leaves the silence standing for a later one.
    if (!Bag::PutInBag(_session.State, item))
        return;
    BagChanged();
    // Reads and clears the flag in one step, so it covers a single insert. This comes before the
    // info lookup, so an item without info uses it up too.
    if (std::exchange(_silentNext, false))
        return;
    if (const ItemInfo* info = item->Info()) {
        const std::string count = item->Count >= 2 ? fmt::format(" x{}", item->Count) : "";
        _session.Say(fmt::format("Obtained {}{}.", info->Name(), count));
    }
}

void BagSync::OnInvenDelete(const InvenDeleteMsg& msg)
{
    RemoveAt(msg.X, msg.Y);
    BagChanged();
}

void BagSync::OnInvenDelInsert(const InvenDelInsertMsg& msg)
{
    // Removal comes first: if the new entry has the same cell, removing afterwards would erase it
    // as well.
    RemoveAt(msg.X, msg.Y);
    Bag::PutInBag(_session.State, msg.Item);
    BagChanged();
}

void BagSync::OnInvenDrugUpdate(const InvenDrugUpdateMsg& msg)
{
    // The record keeps its old count bytes; only the shown count follows.
    if (const auto item = Bag::BagItemAt(_session.State, msg.X, msg.Y)) {
        item->Count = msg.Count;
        BagChanged();
    }
}

void BagSync::OnInvenItemUpdate(const InvenItemUpdateMsg& msg)
{
    const auto item = Bag::BagItemAt(_session.State, msg.X, msg.Y);
    // A record for an empty cell is dropped without a redraw.
    if (!item)
        return;
    item->SetRecord(msg.Record);
    BagChanged();
}

void BagSync::OnSortUpdate(const InvenSortUpdateMsg& msg)
{
    // Emptying the bag alone redraws nothing; the entries that follow do.
    if (msg.Clear != 0)
        _session.State.Inventory.clear();
    if (msg.Entries.empty())
        return;
    // With Clear at zero, these entries join the bag as it stands.
    for (const auto& item : msg.Entries)
        Bag::PutInBag(_session.State, item);
    BagChanged();
}

} // namespace qel
