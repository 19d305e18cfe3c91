#pragma once

#include "base/Bytes.h"
#include "base/Math.h"
#include "base/Task.h"
#include "model/Bag.h"

#include <optional>

namespace qel {

class SessionContext;

/// The one owner of the hand: every item move is a short run of field requests through the hand (worn slot 20),
/// and the routines here guard a hold and bring a stranded item back into the bag. The client's copies of the
/// bag and the worn slots follow only the server's answers.
class ItemMoves {
public:
    /// How long a wear or a take-off may take before the hand counts as stuck (real seconds).
    static constexpr float HoldGuardSeconds = 1.5f;
    /// How long one put-back into a bag cell may take (real seconds).
    static constexpr float ReturnWaitSeconds = 0.8f;
    static constexpr int ReturnAttempts = 6;

    explicit ItemMoves(SessionContext& session);

    // The requests, each sent at once; nothing without the field link.
    void InvenToHold(Bag::Cell cell);
    void InvenExHold(Bag::Cell cell);
    void SlotToHold(int slot);
    void SlotExHold(int slot);
    /// Drops the hand's item at a point in server coordinates.
    void HoldToField(Vec3 serverPoint);
    void HoldToInven(Bag::Cell cell);
    void HoldToSlot(int slot);
    void InvenSplit(Bag::Cell cell, uint16_t amount);

    /// Wears the bag item at a cell in an empty slot, and guards the hold.
    void EquipFromCell(Bag::Cell cell, int slot);
    /// Wears the bag item at a cell in an occupied slot: the item taken off lands in the cell the new one left.
    void SwapIntoSlot(Bag::Cell cell, int slot);

    /// After HoldGuardSeconds, puts a refused wear back into the bag unless the slot got filled meanwhile.
    Task<> HoldToSlotGuardCo(int slot);
    /// Puts the hand's item into a free bag cell; LastReturnCell tells where, or none.
    Task<> ReturnHoldCo();
    /// Takes a worn item off into the bag; TakeOffCell tells where, or none.
    Task<> TakeOffToBagCo(int slot);
    /// TakeOffToBagCo with UnequipBusy set for the whole run, also when it is stopped early.
    Task<> UnequipCo(int slot);

    bool HoldActive() const;
    /// An unequip (or a routine that takes worn gear off and on) is running.
    bool UnequipBusy = false;
    const std::optional<Bag::Cell>& LastReturnCell() const { return _lastReturnCell; }
    const std::optional<Bag::Cell>& TakeOffCell() const { return _takeOffCell; }

private:
    bool Linked() const;

    SessionContext& _session;
    std::optional<Bag::Cell> _lastReturnCell;
    std::optional<Bag::Cell> _takeOffCell;
};

} // namespace qel
