#pragma once

#include "base/Bytes.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <optional>
#include <string>

namespace qel {

/// A shop title's field: 101 bytes, cut where the message ends.
inline constexpr int64_t ShopTitleWidth = 101;

// Requests.

/// 3710: the own shop's title, as code page 1252 bytes of at most 100; the rest of the field is zero.
struct PMarketTitleMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketTitle;
    static constexpr Channel Link = Channel::Field;

    Bytes Title;

    void Write(ByteWriter& w) const
    {
        w.Raw(Title).Zeros(static_cast<size_t>(ShopTitleWidth) - std::min(Title.size(), size_t{ShopTitleWidth}));
    }
};

/// 3712: a bag item listed in the own shop, at a price each.
struct PMarketRegItemMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketRegItem;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    int64_t Price = 0;
    uint32_t Count = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).I64(Price).U32(Count); }
};

/// 3714: a listing taken off the own shop.
struct PMarketDisItemMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketDisItem;
    static constexpr Channel Link = Channel::Field;

    uint32_t SalePos = 0;

    void Write(ByteWriter& w) const { w.U32(SalePos); }
};

/// 3716: the own shop opens, with the permit of that bag cell.
struct PMarketOpenMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketOpen;
    static constexpr Channel Link = Channel::Field;

    uint16_t PermitX = 0;
    uint16_t PermitY = 0;

    void Write(ByteWriter& w) const { w.U16(PermitX).U16(PermitY); }
};

/// 3719: the own shop closes.
struct PMarketCloseMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketClose;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 3724: the wares of another player's shop.
struct PMarketItemInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketItemInfo;
    static constexpr Channel Link = Channel::Field;

    uint32_t Owner = 0;

    void Write(ByteWriter& w) const { w.U32(Owner); }
};

/// 3722: a purchase from another player's shop.
struct PMarketBuyMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketBuy;
    static constexpr Channel Link = Channel::Field;

    uint32_t Owner = 0;
    uint32_t SalePos = 0;
    uint32_t Count = 0;

    void Write(ByteWriter& w) const { w.U32(Owner).U32(SalePos).U32(Count); }
};

// Answers and broadcasts.

/// 3711: the own shop's title as the server took it.
struct PMarketTitleFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketTitleFb;
    static constexpr size_t MinSize = 9;

    std::string Title;

    void Read(ByteReader& r) { Title = r.CStrAt(8, std::min(ShopTitleWidth, r.Size() - 8)); }
};

/// 3713: a listing's answer; code 1 lists it at the sale position.
struct PMarketRegItemFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketRegItemFb;
    static constexpr size_t MinSize = 32;

    int32_t Code = 0;
    uint16_t X = 0;
    uint16_t Y = 0;
    int64_t Price = 0;
    uint32_t Count = 0;
    uint32_t SalePos = 0;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        X = r.U16At(12);
        Y = r.U16At(14);
        Price = BoundedGold(r.I64At(16));
        Count = r.U32At(24);
        SalePos = r.U32At(28);
    }
};

/// 3715: a listing taken off.
struct PMarketDisItemFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketDisItemFb;
    static constexpr size_t MinSize = 12;

    uint32_t SalePos = 0;

    void Read(ByteReader& r) { SalePos = r.U32At(8); }
};

/// 3717: the answer to opening the own shop; a message without the code reads as code 0.
struct PMarketOpenFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketOpenFb;
    static constexpr size_t MinSize = 8;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.Holds(8, 4) ? r.I32At(8) : 0; }
};

/// 3718: a player's shop opened on the map.
struct PMarketOpenBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketOpenBrd;
    static constexpr size_t MinSize = 12;

    uint32_t Owner = 0;
    std::string Title;

    void Read(ByteReader& r)
    {
        Owner = r.U32At(8);
        Title = r.CStrAt(12, std::min(ShopTitleWidth, r.Size() - 12));
    }
};

/// 3721: a player's shop closed.
struct PMarketCloseBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketCloseBrd;
    static constexpr size_t MinSize = 12;

    uint32_t Owner = 0;

    void Read(ByteReader& r) { Owner = r.U32At(8); }
};

/// 3723: the answer to a purchase, or, to a seller, what was bought from him. The code is -1 when the message
/// ends before it.
struct PMarketBuyFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketBuyFb;
    static constexpr size_t MinSize = 8;
    static constexpr int64_t BuyerWidth = 33;

    /// What a seller is told; only a message of 24 bytes or more holds it.
    struct Sale {
        uint32_t Seller = 0;
        uint32_t SalePos = 0;
        uint32_t Count = 0;
        /// None when the message ends before the name.
        std::optional<std::string> Buyer;
    };

    int32_t Code = -1;
    std::optional<Sale> Sold;

    void Read(ByteReader& r)
    {
        if (r.Holds(8, 4))
            Code = r.I32At(8);
        if (!r.Holds(8, 16))
            return;
        Sold = Sale{.Seller = r.U32At(12), .SalePos = r.U32At(16), .Count = r.U32At(20)};
        if (r.Size() > 24)
            Sold->Buyer = r.CStrAt(24, std::min(BuyerWidth, r.Size() - 24));
    }
};

/// 3725: a ware of the shop being browsed. The price, the count and the removed flag are counted from the end.
struct PMarketItemInfoBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketItemInfoBrd;
    static constexpr size_t MinSize = 67;

    uint32_t Owner = 0;
    uint32_t SalePos = 0;
    uint32_t ItemId = 0;
    int64_t Price = 0;
    uint32_t Count = 0;
    bool Removed = false;

    void Read(ByteReader& r)
    {
        const int64_t end = r.Size();
        Owner = r.U32At(8);
        SalePos = r.U32At(12);
        ItemId = r.U32At(20);
        Price = BoundedGold(r.I64At(end - 13));
        Count = r.U32At(end - 5);
        Removed = r.U8At(end - 1) != 0;
    }
};

/// 3726: a listing's new count, or that it sold out.
struct PMarketItemUpdateBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlPMarketItemUpdateBrd;
    static constexpr size_t MinSize = 21;

    uint32_t Owner = 0;
    uint32_t SalePos = 0;
    uint32_t Count = 0;
    bool Sold = false;

    void Read(ByteReader& r)
    {
        Owner = r.U32At(8);
        SalePos = r.U32At(12);
        Count = r.U32At(16);
        Sold = r.U8At(20) != 0;
    }
};

/// 4935: the answer to a purchase in a currency shop; -1 when the message ends before the code.
struct CurrencyShopPurchaseFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlCurrencyShopPurchaseFb;
    static constexpr size_t MinSize = 8;

    int32_t Code = -1;

    void Read(ByteReader& r) { Code = r.Holds(8, 4) ? r.I32At(8) : -1; }
};

} // namespace qel
