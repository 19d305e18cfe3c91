/*
 * Works out which transfers one bag item allows, by combining flag bits of its own record with
 * those of the bound costume and the game-master mark. Of computes the rights, and Packed lays
 * them out as bytes.
 */
#include "model/TradeRights.h"

#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"

namespace qel {

namespace {

bool Bit(uint32_t flags, int bit)
{
    return ((flags >> bit) & 1) != 0;
}

} // namespace

TradeRights TradeRights::Of(const InvItem* item)
{
    const ItemInfo* info = item ? item->Info() : nullptr;
    if (!info)
        return {};
    const uint32_t own = info->Flags;
    const ItemInfo* costume = InvItem::DisguiseOf(item);
    // A costume bound to the item carries its own restrictions, except for dropping and the trash can.
    const auto both = [&](int bit) { return Bit(own, bit) && (!costume || Bit(costume->Flags, bit)); };
    // The mark overrides the flags for selling, dropping and trading, but leaves both lockers and
    // the trash can to the flag bits.
    const bool gm = item->IsGmGenItem();
    TradeRights rights;
    rights.ShopSale = both(0) && !gm;
    rights.Drop = Bit(own, 2) && !gm;
    rights.Trade = both(1) && !gm;
    rights.Locker = both(11);
    rights.ClubLocker = both(16);
    rights.TrashCan = Bit(own, 7);
    rights.Bound = gm;
    return rights;
}

uint64_t TradeRights::Packed() const
{
    const bool rights[] = {ShopSale, Drop, Trade, Locker, ClubLocker, TrashCan, Bound};
    uint64_t packed = 0;
    // Widening before the shift matters, as the last right moves by 48 bits. ShopSale and Trade
    // alone give 1 + 65536 = 65537.
    for (int i = 0; i < 7; ++i)
        packed |= uint64_t{rights[i]} << (8 * i);
    return packed;
}

uint64_t EffectiveTradeFlags(const InvItem* item)
{
    return TradeRights::Of(item).Packed();
}

} // namespace qel
