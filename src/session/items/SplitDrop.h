#pragma once

#include "base/Task.h"

#include <cstdint>
#include <memory>

namespace qel {

class SessionContext;
struct InvItem;

/// Two bag actions of the menu: split part of a stack into a free cell, and drop an item on the ground.
class SplitDrop {
public:
    /// How long a dropped item may take to appear on the ground (real seconds).
    static constexpr float DropWaitSeconds = 1.2f;

    explicit SplitDrop(SessionContext& session);

    /// The item piles and holds more than one.
    static bool CanSplitInventory(const InvItem* item);
    /// Splits `amount` (clamped to 1..count - 1) off the stack; the new stack arrives as an insert.
    void SplitInventory(const std::shared_ptr<InvItem>& item, int32_t amount);

    bool CanDrop(const InvItem* item) const;
    /// Asks first, then drops the item at the character's feet.
    void DropItem(const std::shared_ptr<InvItem>& item);

private:
    /// Picks the item up, drops it, and puts it back into the bag when no drop of it shows up in time.
    Task<> DropItemCo(int32_t x, int32_t y, uint32_t itemId);
    /// The bag item at the cell when it still has the id; the bag may have changed since it was chosen.
    std::shared_ptr<InvItem> Refind(int32_t x, int32_t y, uint32_t itemId) const;

    SessionContext& _session;
};

} // namespace qel
