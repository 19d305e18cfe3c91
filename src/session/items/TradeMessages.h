#pragma once

#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <memory>

namespace qel {

/// 3489: ask another player to trade.
struct TradeRequestMsg {
    static constexpr int32_t Type = NetConstants::GctrlTrade;
    static constexpr Channel Link = Channel::Field;

    uint32_t GlobalId = 0;

    void Write(ByteWriter& w) const { w.U32(GlobalId); }
};

/// 3490: the answer to the own request: the partner and 0 when the trade begins.
struct TradeFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeFb;
    static constexpr size_t MinSize = 16;

    uint32_t Partner = 0;
    int32_t Code = 0;

    void Read(ByteReader& r)
    {
        Partner = r.U32At(8);
        Code = r.I32At(12);
    }
};

/// 3491: another player asks to trade.
struct TradeTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeTar;
    static constexpr size_t MinSize = 12;

    uint32_t Asker = 0;

    void Read(ByteReader& r) { Asker = r.U32At(8); }
};

/// 3492: the answer to an asker: 0 yes, 1 no.
struct TradeTarAnsMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeTarAns;
    static constexpr Channel Link = Channel::Field;

    uint32_t Asker = 0;
    int32_t Answer = 0;

    void Write(ByteWriter& w) const { w.U32(Asker).I32(Answer); }
};

/// 3493: agree to the locked trade.
struct TradeAgreeMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeAgree;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 3495: a side's agreement: 0 agreed, 1 withdrawn, 2 too soon after a change.
struct TradeAgreeTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeAgreeTar;
    static constexpr size_t MinSize = 16;

    uint32_t Side = 0;
    int32_t Code = 0;

    void Read(ByteReader& r)
    {
        Side = r.U32At(8);
        Code = r.I32At(12);
    }
};

/// 3496: put the bag item at a cell into a trade cell.
struct TradeItemRegistMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeItemRegist;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t BagX = 0;
    uint16_t BagY = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U16(BagX).U16(BagY); }
};

/// 3497: an item in a side's trade box, as a bag entry at 12 whose cell is the trade cell.
struct TradeItemRegistTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeItemRegistTar;
    static constexpr size_t MinSize = 60;

    uint32_t Side = 0;
    std::shared_ptr<InvItem> Item;

    void Read(ByteReader& r)
    {
        Side = r.U32At(8);
        Item = InvItem::ReadInvenItem(r.All(), 12);
    }
};

/// 3498: take an item out of the own trade box.
struct TradeItemRemoveMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeItemRemove;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// 3499: an item left a side's trade box.
struct TradeItemRemoveTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeItemRemoveTar;
    static constexpr size_t MinSize = 16;

    uint32_t Side = 0;
    uint16_t X = 0;
    uint16_t Y = 0;

    void Read(ByteReader& r)
    {
        Side = r.U32At(8);
        X = r.U16At(12);
        Y = r.U16At(14);
    }
};

/// 3500: the gold the own side offers.
struct TradeMoneyMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeMoney;
    static constexpr Channel Link = Channel::Field;

    int64_t Gold = 0;

    void Write(ByteWriter& w) const { w.I64(Gold); }
};

/// 3501: the gold a side offers.
struct TradeMoneyTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeMoneyTar;
    static constexpr size_t MinSize = 20;

    uint32_t Side = 0;
    int64_t Gold = 0;

    void Read(ByteReader& r)
    {
        Side = r.U32At(8);
        Gold = BoundedGold(r.I64At(12));
    }
};

/// 3502: the trade went through.
struct TradeCompleteTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeCompleteTar;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 3503: a cancel, sent by the own side and answered by the server with the same type.
struct TradeCancelMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeCancel;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
    void Write(ByteWriter&) const {}
};

/// 3504: the trade ended; the reason at 8, 1 (the other side) when the message is too short to hold it.
struct TradeCancelTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeCancelTar;
    static constexpr size_t MinSize = 8;

    int32_t Reason = 1;

    void Read(ByteReader& r)
    {
        if (r.Size() >= 12)
            Reason = r.I32At(8);
    }
};

/// 4707: lock the own side.
struct TradeLockMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeLock;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 4708: a side's lock: 0 locked.
struct TradeLockTarMsg {
    static constexpr int32_t Type = NetConstants::GctrlTradeLockTar;
    static constexpr size_t MinSize = 16;

    uint32_t Side = 0;
    int32_t Code = 0;

    void Read(ByteReader& r)
    {
        Side = r.U32At(8);
        Code = r.I32At(12);
    }
};

} // namespace qel
