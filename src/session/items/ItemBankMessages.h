#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

/// The ASCII bytes of `text`, cut to `longest` and NUL-padded to a field one byte wider, so that the field always
/// ends in a NUL.
inline void WriteAsciiField(ByteWriter& w, std::string_view text, size_t longest)
{
    const size_t n = std::min(text.size(), longest);
    w.Raw(text.substr(0, n)).Zeros(longest + 1 - n);
}

/// Purchase keys come as code page 1252 strings of at most 31 bytes, ending at the first zero byte.
inline constexpr int64_t PurchaseKeyWidth = 31;
inline constexpr size_t PurchaseKeyLongest = 30;
inline constexpr size_t UserIdLongest = 20;

/// 3588: the item bank's entries for the joined character and its account.
struct ChargedItemsReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlGetChargedItemFromDb;
    static constexpr Channel Link = Channel::Field;

    uint32_t CharacterId = 0;
    std::string UserId;

    void Write(ByteWriter& w) const
    {
        w.U32(CharacterId);
        WriteAsciiField(w, UserId, UserIdLongest);
    }
};

/// 3590: take a bank entry into the bag.
struct ChargedItemGetMsg {
    static constexpr int32_t Type = NetConstants::GctrlChargedItemGet;
    static constexpr Channel Link = Channel::Field;

    /// X | Y << 16 of the entry.
    uint32_t Slot = 0;
    std::string PurKey;

    void Write(ByteWriter& w) const
    {
        w.U32(Slot);
        WriteAsciiField(w, PurKey, PurchaseKeyLongest);
    }
};

/// 4502: the item shop's window opened (1) or closed (0).
struct ItemShopOpenMsg {
    static constexpr int32_t Type = NetConstants::GctrlItemShopOpen;
    static constexpr Channel Link = Channel::Field;

    bool Open = false;

    void Write(ByteWriter& w) const { w.U8(Open ? 1 : 0); }
};

/// 5774: buy an offer of the item shop.
struct BuyItemShopMsg {
    static constexpr int32_t Type = NetConstants::GctrlBuyItemShop;
    static constexpr Channel Link = Channel::Field;

    std::string PurKey;

    void Write(ByteWriter& w) const
    {
        w.Zeros(8);
        WriteAsciiField(w, PurKey, PurchaseKeyLongest);
    }
};

/// 5776: the point balances.
struct RetrievePointsMsg {
    static constexpr int32_t Type = NetConstants::RetrievePoints;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// A bank entry's key from `offset` to at most the key's width, and the item id in the message's last 4 bytes.
struct BankEntryFields {
    std::string PurKey;
    uint32_t ItemId = 0;

    void Read(const ByteReader& r, int64_t offset)
    {
        const int64_t end = r.Size();
        PurKey = r.CStrAt(offset, std::min(PurchaseKeyWidth, end - offset));
        ItemId = r.U32At(end - 4);
    }
};

/// 2456: an item bought elsewhere waits in the bank.
struct ChargeItemMsg {
    static constexpr int32_t Type = NetConstants::LobbyChargeItem;
    static constexpr size_t MinSize = 43;

    BankEntryFields Entry;

    void Read(ByteReader& r) { Entry.Read(r, 8); }
};

/// 3589: one bank entry (code 1, from 47 bytes on) or the end of the list (any other code).
struct ChargedItemFromDbMsg {
    static constexpr int32_t Type = NetConstants::GctrlGetChargedItemFromDbFb;
    static constexpr size_t MinSize = 12;
    static constexpr int64_t EntryMin = 47;

    int32_t Code = 0;
    std::optional<BankEntryFields> Entry;

    void Read(ByteReader& r)
    {
        Code = r.I32At(8);
        if (Code == 1 && r.Size() >= EntryMin) {
            Entry.emplace();
            Entry->Read(r, 12);
        }
    }
};

/// 3591: the take's code.
struct ChargedItemGetFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlChargedItemGetFb;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(8); }
};

/// 3592: an entry left the bank, named X | Y << 16.
struct ChargedItemDelMsg {
    static constexpr int32_t Type = NetConstants::GctrlChargedItemDel;
    static constexpr size_t MinSize = 12;

    uint32_t Slot = 0;

    void Read(ByteReader& r) { Slot = r.U32At(8); }
};

/// 4503: someone's item shop window; nothing in it is read.
struct ItemShopOpenBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlItemShopOpenBrd;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 5773: a catalogue row (code 1 with more than 54 bytes; the key in the last 31 bytes), else the end marker.
struct ItemShopOfferMsg {
    static constexpr int32_t Type = NetConstants::GctrlGetItemShopFromDbFb;
    static constexpr size_t MinSize = 12;
    static constexpr int64_t RowMin = 55;

    struct Row {
        std::string PurKey;
        uint32_t ItemId = 0;
        int32_t Price = 0;
        int32_t Stock = 0;
        int32_t Category = 0;
        int32_t Currency = 0;
    };
    std::optional<Row> Offer;

    void Read(ByteReader& r)
    {
        if (r.I32At(8) != 1 || r.Size() < RowMin)
            return;
        Offer = Row{.PurKey = r.CStrAt(r.Size() - PurchaseKeyWidth, PurchaseKeyWidth),
                    .ItemId = r.U32At(12),
                    .Price = r.U16At(16),
                    .Stock = r.U16At(18),
                    .Category = r.U16At(20),
                    .Currency = r.U16At(22)};
    }
};

/// 5775: a purchase's result: done when the byte at 12 is there and not zero.
struct ItemShopBoughtMsg {
    static constexpr int32_t Type = NetConstants::GctrlBuyItemShopItem;
    static constexpr size_t MinSize = 8;

    bool Done = false;

    void Read(ByteReader& r) { Done = r.Size() > 12 && r.U8At(12) != 0; }
};

/// 5777: the two point balances.
struct PointsFbMsg {
    static constexpr int32_t Type = NetConstants::RetrievePointsFb;
    static constexpr size_t MinSize = 16;

    uint32_t Premium = 0;
    uint32_t Vote = 0;

    void Read(ByteReader& r)
    {
        Premium = r.U32At(8);
        Vote = r.U32At(12);
    }
};

} // namespace qel
