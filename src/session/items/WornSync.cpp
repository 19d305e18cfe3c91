/*
 * The constructor registers three handlers that turn put-on messages into changes of the session's
 * worn table and of the hand flag. Putting on, taking off and moving go through SetWorn, which
 * also flags the avatar for rebuilding, refreshes the stats and keeps the vehicle in step. A
 * message about the hand flips _holdActive, and touches the table only when the item came out of a
 * worn slot. A new count bypasses SetWorn, since it needs no rebuild.
 */
#include "session/items/WornSync.h"

#include "model/WornTable.h"
#include "session/MenuPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/items/WornMessages.h"
#include "session/social/Inspect.h"
#include "session/social/Vehicle.h"

namespace qel {
namespace {

constexpr int Hold = static_cast<int>(WornSlot::Hold);
constexpr int Necklace = 7;

// Slot numbers come straight from messages, so they are tested here before they reach the table.
bool InTable(int slot)
{
    return slot >= 0 && slot < WornTable::SlotCount;
}

} // namespace

WornSync::WornSync(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(this, &WornSync::OnPutonRelease);
    table.On(this, &WornSync::OnPutonUpdate);
    table.On(this, &WornSync::OnPutonDrugUpdate);
}

void WornSync::StatsStale() const
{
    // What is worn changes the figures; the stale stats redraw the menu and the inspect window.
    _session.Get<Inspect>().InvalidateSelfStats();
    _session.Mark(View::MenuCharacter);
}

void WornSync::SetWorn(int slot, uint32_t id, uint32_t disguise, uint8_t grade, std::optional<Bytes> record)
{
    _session.Worn.Set(slot, id, disguise, grade, std::move(record));
    _session.EquipDirty = true;
    if (slot == static_cast<int>(WornSlot::Vehicle)) {
        Vehicle& ride = _session.Get<Vehicle>();
        // An id of 0 counts as no vehicle here, though the slot keeps its entry.
        if (id == 0 || id == WornTable::Remove) {
            _session.State.ClearVehicle();
            ride.CancelPendingMount();
        } else {
            ride.ReqGetVehicle();
        }
        ride.RefreshRideButton();
    }
    StatsStale();
}

void WornSync::OnPutonRelease(const PutonReleaseMsg& msg)
{
    if (msg.Slot == Hold) {
        _holdActive = false;
        return;
    }
    // A slot outside the table stores nothing but still makes the stats stale.
    if (InTable(msg.Slot))
        SetWorn(msg.Slot, WornTable::Remove, 0, 0, std::nullopt);
    else
        StatsStale();
}

// Hand moves are settled first; the rest is a clear followed by a store. For slots other than the
// hand, 2 to -1 only empties 2, -1 to 2 only fills 2, and 2 to 5 does both.
void WornSync::OnPutonUpdate(const PutonUpdateMsg& msg)
{
    const int from = msg.From;
    const int to = msg.To;
    if (to == Hold) {
        _holdActive = true;
        // From the bag (or the hand itself): nothing worn changed.
        if (from == Hold || from < 0)
            return;
        if (InTable(from))
            SetWorn(from, WornTable::Remove, 0, 0, std::nullopt);
        StatsStale();
        return;
    }
    if (from == Hold) {
        _holdActive = false;
        if (to < 0)
            return;
    }
    if (from < 0 && to < 0)
        return;
    // The source is emptied before the target is filled; in the other order, a message with the
    // same slot on both sides would lose the item.
    if (InTable(from))
        SetWorn(from, WornTable::Remove, 0, 0, std::nullopt);
    if (InTable(to))
        SetWorn(to, msg.Id, msg.Disguise, msg.Grade, msg.Record);
    StatsStale();
}

void WornSync::OnPutonDrugUpdate(const PutonDrugUpdateMsg& msg)
{
    // A count for a slot outside the table or without an item is dropped.
    const WornItem* worn = InTable(msg.Slot) ? _session.Worn.At(msg.Slot) : nullptr;
    if (!worn || worn->Id == 0 || worn->Id == WornTable::Remove)
        return;
    // A record too short to hold the count keeps working without it.
    _session.Worn.SetCount(msg.Slot, msg.Count);
    if (msg.Slot == Necklace) {
        if (_session.Menu)
            _session.Menu->NotifyProtectCharge(msg.Count);
    } else {
        _session.Mark(View::MenuCharacter);
    }
}

} // namespace qel
