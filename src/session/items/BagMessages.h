#pragma once

#include "model/Bag.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qel {

/// An item's cell must lie in the largest bag: a server that sends others would grow the bag without end.
inline void RefuseOutsideTheBag(const InvItem& item)
{
    if (!Bag::InLargestBag(item.X, item.Y))
        throw InvalidData("bag item at {},{} lies outside the bag", item.X, item.Y);
}

/// 3209: an item came into the bag; its entry at 8, zero-filled where the message ends early.
struct InvenInsertMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenInsert;
    static constexpr size_t MinSize = 56;

    std::shared_ptr<InvItem> Item;

    void Read(ByteReader& r)
    {
        Item = InvItem::ReadInvenItem(r.All(), 8);
        RefuseOutsideTheBag(*Item);
    }
};

/// 3210: the cell to empty.
struct InvenDeleteMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenDelete;
    static constexpr size_t MinSize = 12;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Read(ByteReader& r)
    {
        X = r.U16At(8);
        Y = r.U16At(10);
    }
};

/// 3211: the cell to empty, then the entry at 16 to put in.
struct InvenDelInsertMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenDelInsert;
    static constexpr size_t MinSize = 64;

    uint16_t X = 0;
    uint16_t Y = 0;
    std::shared_ptr<InvItem> Item;

    void Read(ByteReader& r)
    {
        X = r.U16At(8);
        Y = r.U16At(10);
        Item = InvItem::ReadInvenItem(r.All(), 16);
        RefuseOutsideTheBag(*Item);
    }
};

/// 3216: a stack's new count.
struct InvenDrugUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenDrugUpdate;
    static constexpr size_t MinSize = 18;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t Count = 0;

    void Read(ByteReader& r)
    {
        X = r.U16At(8);
        Y = r.U16At(10);
        Count = r.U16At(16);
    }
};

/// 3218: a bag item's new record, from 12.
struct InvenItemUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemUpdate;
    static constexpr size_t MinSize = 52;

    uint16_t X = 0;
    uint16_t Y = 0;
    Bytes Record;

    void Read(ByteReader& r)
    {
        X = r.U16At(8);
        Y = r.U16At(10);
        Record = InvItem::ItemRaw(r.All(), 12);
    }
};

/// 4861: sort the bag; the client's count of entries.
struct InvenSortMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemSort;
    static constexpr Channel Link = Channel::Field;

    uint32_t Entries = 0;

    void Write(ByteWriter& w) const { w.U32(Entries); }
};

/// 4863: the sorted bag. Entries lie an equal stride apart from 16; a stride below 48 cannot hold an entry's ids
/// and count, and then none is read. At most 20 are read.
struct InvenSortUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemSortUpdate;
    static constexpr size_t MinSize = 16;
    static constexpr int32_t EntriesMax = 20;
    static constexpr int64_t StrideMin = 48;

    int32_t Clear = 0;
    int32_t Count = 0;
    std::vector<std::shared_ptr<InvItem>> Entries;

    void Read(ByteReader& r)
    {
        Clear = r.I32At(8);
        Count = r.I32At(12);
        if (Count <= 0)
            return;
        const int64_t stride = (r.Size() - 16) / Count;
        if (stride < StrideMin)
            return;
        for (int32_t i = 0; i < std::min(Count, EntriesMax); ++i)
            if (auto item = InvItem::ReadInvenItem(r.All(), 16 + i * stride); Bag::InLargestBag(item->X, item->Y))
                Entries.push_back(std::move(item));
    }
};

} // namespace qel
