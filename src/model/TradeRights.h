#pragma once

#include <cstdint>

namespace qel {

struct InvItem;

/// What the server lets the player do with one bag item, from its own record, the costume bound to it and whether
/// a game master made it. Each right is one byte of the packed form, 0 or 1.
struct TradeRights {
    bool ShopSale = false;
    bool Drop = false;
    bool Trade = false;
    bool Locker = false;
    bool ClubLocker = false;
    bool TrashCan = false;
    /// Made by a game master: shown as bound, and neither sold, dropped nor traded.
    bool Bound = false;

    /// All false for no item or an item that the item table lacks.
    static TradeRights Of(const InvItem* item);
    /// Byte i is right i in the order above.
    uint64_t Packed() const;
};

/// The packed rights of an item (TradeRights::Of(item).Packed()).
uint64_t EffectiveTradeFlags(const InvItem* item);

} // namespace qel
