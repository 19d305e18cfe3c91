#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>

namespace qel {

/// An NPC's answer that is its code at 8; `Fallback` when the message is shorter than 12 bytes.
template <int32_t MessageType, int32_t Fallback = -1>
struct NpcCodeFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    int32_t Code = Fallback;

    void Read(ByteReader& r)
    {
        if (r.Size() >= 12)
            Code = r.I32At(8);
    }
};

using NpcShopPurchaseFbMsg = NpcCodeFbMsg<NetConstants::GctrlNpcShopPurchaseMoneyFb>;
using ContributionPurchaseFbMsg = NpcCodeFbMsg<NetConstants::GctrlContributionShopPurchaseFb>;
using ItemExchangeFbMsg = NpcCodeFbMsg<NetConstants::GctrlNpcItemExchangeTradeFb>;
using ItemMixFbMsg = NpcCodeFbMsg<NetConstants::GctrlInvenItemMixFb>;

/// Buy a count of the ware at a cell of a sale page of an NPC.
struct BuyFromNpcMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqBuyFromNpc;
    static constexpr Channel Link = Channel::Field;

    uint32_t NpcRecord = 0;
    uint32_t Page = 0;
    uint32_t NpcGlobalId = 0;
    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t Count = 0;

    void Write(ByteWriter& w) const { w.U32(NpcRecord).U32(Page).U32(NpcGlobalId).U16(X).U16(Y).U16(Count); }
};

/// Buy an item of an NPC's own shop for gold.
struct NpcShopPurchaseMsg {
    static constexpr int32_t Type = NetConstants::GctrlNpcShopPurchaseMoney;
    static constexpr Channel Link = Channel::Field;

    uint32_t NpcRecord = 0;
    uint32_t ItemId = 0;

    void Write(ByteWriter& w) const { w.U32(NpcRecord).U32(ItemId).U16(0); }
};

/// Buy an item for contribution points, or (with its own type) for a currency.
template <int32_t MessageType>
struct NpcPointsPurchaseMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Field;

    uint32_t NpcRecord = 0;
    uint32_t ItemId = 0;

    void Write(ByteWriter& w) const { w.U32(NpcRecord).U32(ItemId); }
};

using ContributionPurchaseMsg = NpcPointsPurchaseMsg<NetConstants::GctrlContributionShopPurchase>;
using CurrencyPurchaseMsg = NpcPointsPurchaseMsg<NetConstants::GctrlCurrencyShopPurchase>;

/// Trade items for an exchange offer.
struct ItemExchangeMsg {
    static constexpr int32_t Type = NetConstants::GctrlNpcItemExchangeTrade;
    static constexpr Channel Link = Channel::Field;

    uint32_t NpcRecord = 0;
    uint16_t ExchangeId = 0;

    void Write(ByteWriter& w) const { w.U32(NpcRecord).U16(ExchangeId); }
};

/// Mix the stacks at five bag cells (-1, -1 for none) by a recipe, at an NPC.
struct ItemMixMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemMix;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t Cells = 5;

    struct Cell {
        int16_t X = -1;
        int16_t Y = -1;
    };
    uint32_t MixKey = 0;
    std::array<Cell, Cells> From{};
    uint32_t NpcGlobalId = 0;

    void Write(ByteWriter& w) const
    {
        w.U32(MixKey);
        for (const Cell& cell : From)
            w.I16(cell.X).I16(cell.Y);
        w.U32(NpcGlobalId);
    }
};

} // namespace qel
