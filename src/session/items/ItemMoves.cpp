/*
 * Moves items between bag cells, worn slots, the hold and the ground by sending field requests,
 * then watches HoldActive to learn whether the server carried them out. The plain methods send and
 * return at once; the coroutines wait. UnequipCo runs TakeOffToBagCo, which empties the hold
 * through ReturnHoldCo, and these two leave the cell they used in _takeOffCell and
 * _lastReturnCell. Nothing here edits the bag or the worn slots.
 */
#include "session/items/ItemMoves.h"

#include "base/ByteWriter.h"
#include "session/SessionContext.h"
#include "session/items/HoldMessages.h"
#include "session/items/WornSync.h"

#include <set>

namespace qel {

ItemMoves::ItemMoves(SessionContext& session) : _session(session) {}

bool ItemMoves::HoldActive() const
{
    return _session.Get<WornSync>().HoldActive();
}

bool ItemMoves::Linked() const
{
    return _session.Field() != nullptr;
}

namespace {

uint16_t U16(int32_t value)
{
    return static_cast<uint16_t>(value);
}

template <class M>
M AtCell(Bag::Cell cell)
{
    return M{.X = U16(cell.X), .Y = U16(cell.Y)};
}

} // namespace

void ItemMoves::InvenToHold(Bag::Cell cell)
{
    _session.Send(AtCell<ReqInvenToHoldMsg>(cell));
}

void ItemMoves::InvenExHold(Bag::Cell cell)
{
    _session.Send(AtCell<ReqInvenExHoldMsg>(cell));
}

void ItemMoves::SlotToHold(int slot)
{
    _session.Send(ReqSlotToHoldMsg{.Slot = slot});
}

void ItemMoves::SlotExHold(int slot)
{
    _session.Send(ReqSlotExHoldMsg{.Slot = slot});
}

void ItemMoves::HoldToField(Vec3 serverPoint)
{
    _session.Send(ReqHoldToFieldMsg{.Pos = serverPoint});
}

void ItemMoves::HoldToInven(Bag::Cell cell)
{
    _session.Send(AtCell<ReqHoldToInvenMsg>(cell));
}

void ItemMoves::HoldToSlot(int slot)
{
    _session.Send(ReqHoldToSlotMsg{.Slot = slot});
}

void ItemMoves::InvenSplit(Bag::Cell cell, uint16_t amount)
{
    _session.Send(ReqInvenSplitMsg{.X = U16(cell.X), .Y = U16(cell.Y), .Amount = amount});
}

void ItemMoves::EquipFromCell(Bag::Cell cell, int slot)
{
    if (!Linked())
        return;
    InvenToHold(cell);
    HoldToSlot(slot);
    // If the wear is refused, the item stays in the hold, so the guard checks later and returns
    // it.
    _session.StartTask(HoldToSlotGuardCo(slot));
}

void ItemMoves::SwapIntoSlot(Bag::Cell cell, int slot)
{
    // The order matters: the new item must be in the hold before the exchange, which leaves the
    // old one there for the last request. No guard is started here.
    InvenToHold(cell);
    SlotExHold(slot);
    HoldToInven(cell);
}

Task<> ItemMoves::HoldToSlotGuardCo(int slot)
{
    co_await WaitRealSeconds(HoldGuardSeconds);
    // While UnequipBusy is set, the held item belongs to the running take-off, which returns it
    // itself.
    if (!Linked() || _session.Worn.Occupied(slot) || !HoldActive() || UnequipBusy)
        co_return;
    co_await ReturnHoldCo();
}

Task<> ItemMoves::ReturnHoldCo()
{
    _lastReturnCell.reset();
    std::set<Bag::Cell> tried;
    bool warned = false;
    // Six attempts of at most 0.8 seconds each give up after about 4.8 seconds, with the item
    // still on hold.
    for (int attempt = 0; attempt < ReturnAttempts; ++attempt) {
        if (!HoldActive() || !Linked())
            co_return;
        const std::optional<Bag::Cell> cell = Bag::FreeBagCellExcept(_session.State, tried);
        if (cell) {
            // A cell the server refused is not asked for again until the bag was found full once.
            tried.insert(*cell);
            HoldToInven(*cell);
            co_await WaitUntil([this] { return !HoldActive(); }, ReturnWaitSeconds);
            if (!HoldActive()) {
                _lastReturnCell = cell;
                co_return;
            }
            continue;
        }
        if (!warned) {
            _session.Say("Your bag is full -- free a space to put the item away.");
            warned = true;
        }
        co_await WaitUntil([this] { return !HoldActive(); }, ReturnWaitSeconds);
        // Refused cells may be tried again now, since the bag may have changed during the wait.
        tried.clear();
    }
}

Task<> ItemMoves::TakeOffToBagCo(int slot)
{
    _takeOffCell.reset();
    if (HoldActive())
        co_await ReturnHoldCo();
    if (!Linked())
        co_return;
    if (HoldActive()) {
        _session.Say("Free a bag space first -- an item is still on hold.");
        co_return;
    }
    if (!_session.Worn.Occupied(slot))
        co_return;
    SlotToHold(slot);
    if (!co_await WaitUntil([this] { return HoldActive(); }, HoldGuardSeconds))
        co_return; // The server did not move the item.
    co_await NextFrame();
    co_await ReturnHoldCo();
    // The cell can still be none here, when the hold emptied without one of the put-backs above.
    if (!HoldActive())
        _takeOffCell = _lastReturnCell;
}

Task<> ItemMoves::UnequipCo(int slot)
{
    // Cleared however the routine ends, also when the session stops it.
    struct Busy {
        bool& Flag;
        explicit Busy(bool& flag) : Flag(flag) { Flag = true; }
        ~Busy() { Flag = false; }
    } busy(UnequipBusy);
    co_await TakeOffToBagCo(slot);
}

} // namespace qel
