#pragma once

#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>
#include <memory>

namespace qel {

// Requests. A page is numbered 0..4; the keeper is his global id, 0 without one.

/// 3450: one page of the player's locker.
struct ReqGetStorageMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqGetStorage;
    static constexpr Channel Link = Channel::Field;

    uint32_t Page = 0;
    uint32_t Keeper = 0;

    void Write(ByteWriter& w) const { w.U32(Page).U32(Keeper); }
};

/// A cell of the player's locker, as its three hand requests name it.
struct StorageCell {
    static constexpr Channel Link = Channel::Field;

    uint32_t Page = 0;
    uint32_t Keeper = 0;
    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U32(Page).U32(Keeper).U16(X).U16(Y); }
};

/// 3455: a locker item onto the hand.
struct ReqStorageToHoldMsg : StorageCell {
    static constexpr int32_t Type = NetConstants::GctrlReqStorageToHold;
};

/// 3456: the hand's item swapped with the locker item of a cell.
struct ReqStorageExHoldMsg : StorageCell {
    static constexpr int32_t Type = NetConstants::GctrlReqStorageExHold;
};

/// 3457: the hand's item into a locker cell.
struct ReqHoldToStorageMsg : StorageCell {
    static constexpr int32_t Type = NetConstants::GctrlReqHoldToStorage;
};

/// Gold into or out of the player's locker.
struct StorageGold {
    static constexpr Channel Link = Channel::Field;

    int64_t Amount = 0;
    uint32_t Keeper = 0;

    void Write(ByteWriter& w) const { w.I64(Amount).U32(Keeper); }
};

/// 3462: gold from the bag into the locker.
struct StorageSaveMoneyMsg : StorageGold {
    static constexpr int32_t Type = NetConstants::GctrlStorageSaveMoney;
};

/// 3463: gold from the locker into the bag.
struct StorageDrawMoneyMsg : StorageGold {
    static constexpr int32_t Type = NetConstants::GctrlStorageDrawMoney;
};

/// 3577: the end of a locker opened by a card.
struct InvenStorageCloseMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenStorageClose;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 3804: every page of the club's locker.
struct ClubGetStorageMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubGetStorage;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// A cell of the club's locker.
struct ClubStorageCell {
    static constexpr Channel Link = Channel::Field;

    uint32_t Page = 0;
    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U32(Page).U16(X).U16(Y); }
};

/// 3807: a club locker item onto the hand.
struct ClubStorageToHoldMsg : ClubStorageCell {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageToHold;
};

/// 3808: the hand's item swapped with the club locker item of a cell.
struct ClubStorageExHoldMsg : ClubStorageCell {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageExHold;
};

/// 3809: the hand's item into a club locker cell.
struct ClubHoldToStorageMsg : ClubStorageCell {
    static constexpr int32_t Type = NetConstants::GctrlClubHoldToStorage;
};

/// Gold into or out of the club's locker.
struct ClubStorageGold {
    static constexpr Channel Link = Channel::Field;

    int64_t Amount = 0;

    void Write(ByteWriter& w) const { w.I64(Amount); }
};

/// 3811: gold from the bag into the club locker.
struct ClubStorageSaveMoneyMsg : ClubStorageGold {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageSaveMoney;
};

/// 3812: gold from the club locker into the bag.
struct ClubStorageDrawMoneyMsg : ClubStorageGold {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageDrawMoney;
};

// Updates. The page is the u32 at 8; a page above 4 names no page of ours.

/// 3451: the locker's gold, and a page whose items follow.
struct ReqGetStorageFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqGetStorageFb;
    static constexpr size_t MinSize = 24;

    int64_t Money = 0;
    uint32_t Page = 0;

    void Read(ByteReader& r)
    {
        Money = BoundedGold(r.I64At(8));
        Page = r.U32At(16);
    }
};

/// A page's entry, at 12: it takes its cell, whatever lay there.
struct StorageEntry {
    static constexpr size_t MinSize = 60;

    uint32_t Page = 0;
    std::shared_ptr<InvItem> Item;

    void Read(ByteReader& r)
    {
        Page = r.U32At(8);
        Item = InvItem::ReadInvenItem(r.All(), 12);
    }
};

/// 3452: an entry of a page asked for.
struct ReqGetStorageItemMsg : StorageEntry {
    static constexpr int32_t Type = NetConstants::GctrlReqGetStorageItem;
    static constexpr bool Club = false;
};

/// 3458: an item came into the locker.
struct StorageInsertMsg : StorageEntry {
    static constexpr int32_t Type = NetConstants::GctrlStorageInsert;
    static constexpr bool Club = false;
};

/// 3806: an entry of the club locker asked for.
struct ClubGetStorageItemMsg : StorageEntry {
    static constexpr int32_t Type = NetConstants::GctrlClubGetStorageItem;
    static constexpr bool Club = true;
};

/// 3813: an item came into the club locker.
struct ClubStorageInsertMsg : StorageEntry {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageInsert;
    static constexpr bool Club = true;
};

/// A page's cell, at 12.
struct StorageCellAt {
    static constexpr size_t MinSize = 16;

    uint32_t Page = 0;
    uint16_t X = 0;
    uint16_t Y = 0;

    void Read(ByteReader& r)
    {
        Page = r.U32At(8);
        X = r.U16At(12);
        Y = r.U16At(14);
    }
};

/// 3459: the cell to empty.
struct StorageDeleteMsg : StorageCellAt {
    static constexpr int32_t Type = NetConstants::GctrlStorageDelete;
    static constexpr bool Club = false;
};

/// 3814: the club locker's cell to empty.
struct ClubStorageDeleteMsg : StorageCellAt {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageDelete;
    static constexpr bool Club = true;
};

/// The cell to empty, then the entry at 16 to put in.
struct StorageSwap : StorageCellAt {
    static constexpr size_t MinSize = 64;

    std::shared_ptr<InvItem> Item;

    void Read(ByteReader& r)
    {
        StorageCellAt::Read(r);
        Item = InvItem::ReadInvenItem(r.All(), 16);
    }
};

/// 3460: the player's locker.
struct StorageDelInsertMsg : StorageSwap {
    static constexpr int32_t Type = NetConstants::GctrlStorageDelInsert;
    static constexpr bool Club = false;
};

/// 3815: the club's locker.
struct ClubStorageDelInsMsg : StorageSwap {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageDelIns;
    static constexpr bool Club = true;
};

/// A stack's new count, at 16.
struct StorageCount : StorageCellAt {
    static constexpr size_t MinSize = 18;

    uint16_t Count = 0;

    void Read(ByteReader& r)
    {
        StorageCellAt::Read(r);
        Count = r.U16At(16);
    }
};

/// 3461: the player's locker.
struct StorageDrugUpdateMsg : StorageCount {
    static constexpr int32_t Type = NetConstants::GctrlStorageDrugUpdate;
    static constexpr bool Club = false;
};

/// 3816: the club's locker.
struct ClubStorageUpdateItemMsg : StorageCount {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageUpdateItem;
    static constexpr bool Club = true;
};

/// 4269: a locker item's new id, costume and count.
struct StorageItemUpdateMsg : StorageCellAt {
    static constexpr int32_t Type = NetConstants::GctrlStorageItemUpdate;
    static constexpr size_t MinSize = 50;

    uint32_t Id = 0;
    uint32_t Disguise = 0;
    uint16_t Count = 0;

    void Read(ByteReader& r)
    {
        StorageCellAt::Read(r);
        Id = r.U32At(16);
        Disguise = r.U32At(20);
        Count = r.U16At(48);
    }
};

/// A locker's gold, at 8.
struct StorageMoney {
    static constexpr size_t MinSize = 16;

    int64_t Money = 0;

    void Read(ByteReader& r) { Money = BoundedGold(r.I64At(8)); }
};

/// 3464: the player's locker.
struct StorageUpdateMoneyMsg : StorageMoney {
    static constexpr int32_t Type = NetConstants::GctrlStorageUpdateMoney;
    static constexpr bool Club = false;
};

/// 3817: the club's locker.
struct ClubStorageUpdateMoneyMsg : StorageMoney {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageUpdateMoney;
    static constexpr bool Club = true;
};

/// 3466: which of pages 1..3 are rented, one byte each from 8; a short message names only the first ones.
struct StorageStateMsg {
    static constexpr int32_t Type = NetConstants::GctrlStorageState;
    static constexpr size_t MinSize = 8;

    std::array<bool, 3> Rented{};
    /// How many of the flags the message holds.
    size_t Count = 0;

    void Read(ByteReader& r)
    {
        for (; Count < Rented.size() && r.Holds(8 + static_cast<int64_t>(Count), 1); ++Count)
            Rented[Count] = r.U8At(8 + static_cast<int64_t>(Count)) != 0;
    }
};

/// 3820: the club's pages are gone.
struct ClubStorageResetMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubStorageReset;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

} // namespace qel
