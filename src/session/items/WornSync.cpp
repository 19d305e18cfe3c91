#include "session/items/WornSync.h"

#include "base/ByteReader.h"
#include "model/InvItem.h"
#include "model/WornTable.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/social/Vehicle.h"

namespace qel {
namespace {

constexpr size_t ReleaseMin = 12;
constexpr size_t UpdateMin = 24;
constexpr size_t DrugUpdateMin = 14;
constexpr int Hold = static_cast<int>(WornSlot::Hold);

bool InTable(int slot)
{
    return slot >= 0 && slot < WornTable::SlotCount;
}

} // namespace

WornSync::WornSync(SessionContext& session) : _session(session)
{
    MessageTable& table = session.Messages;
    table.On(NetConstants::GctrlPutonRelease, this, &WornSync::OnPutonRelease);
    table.On(NetConstants::GctrlPutonUpdate, this, &WornSync::OnPutonUpdate);
    table.On(NetConstants::GctrlPutonDrugUpdate, this, &WornSync::OnPutonDrugUpdate);
}

void WornSync::SetWorn(int slot, uint32_t id, uint32_t disguise, uint8_t grade, std::optional<Bytes> record)
{
    _session.Worn.Set(slot, id, disguise, grade, std::move(record));
    _session.EquipDirty = true;
    if (slot == static_cast<int>(WornSlot::Vehicle)) {
        // An id of 0 counts as no vehicle here, though the slot keeps its entry.
        if (id == 0 || id == WornTable::Remove) {
            _session.State.ClearVehicle();
            _session.Ride().CancelPendingMount();
        } else {
            _session.Ride().ReqGetVehicle();
        }
        _session.Ride().RefreshRideButton();
    }
    _session.RefreshMenu();
}

void WornSync::OnPutonRelease(ByteSpan message)
{
    if (message.size() < ReleaseMin)
        return;
    const int slot = ByteReader(message).I32At(8);
    if (slot == Hold) {
        _holdActive = false;
        return;
    }
    if (InTable(slot))
        SetWorn(slot, WornTable::Remove, 0, 0, std::nullopt);
}

void WornSync::OnPutonUpdate(ByteSpan message)
{
    if (message.size() < UpdateMin)
        return;
    const ByteReader in(message);
    const int from = in.I32At(8);
    const int to = in.I32At(12);
    if (to == Hold) {
        _holdActive = true;
        // From the bag (or the hand itself): nothing worn changed.
        if (from == Hold || from < 0)
            return;
        if (InTable(from))
            SetWorn(from, WornTable::Remove, 0, 0, std::nullopt);
        _session.RefreshMenu();
        return;
    }
    if (from == Hold) {
        _holdActive = false;
        if (to < 0)
            return;
    }
    if (from < 0 && to < 0)
        return;
    if (InTable(from))
        SetWorn(from, WornTable::Remove, 0, 0, std::nullopt);
    if (InTable(to)) {
        const Bytes record = InvItem::ItemRaw(message, 16);
        const ByteReader r(record);
        SetWorn(to, r.U32At(0), r.U32At(4), static_cast<uint8_t>(InvItem::CustomGrade(message, 16)), record);
    }
    _session.RefreshMenu();
}

void WornSync::OnPutonDrugUpdate(ByteSpan message)
{
    if (message.size() < DrugUpdateMin)
        return;
    const ByteReader in(message);
    const int slot = in.I32At(8);
    const WornItem* worn = InTable(slot) ? _session.Worn.At(slot) : nullptr;
    if (!worn || worn->Id == 0 || worn->Id == WornTable::Remove)
        return;
    // A record too short to hold the count keeps working without it. The necklace's charges show on the
    // menu's screens, which the refresh redraws.
    _session.Worn.SetCount(slot, in.U16At(12));
    _session.RefreshMenu();
}

} // namespace qel
