#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <array>

namespace qel {

/// 3573: a locker card opens the locker of that index (1..3).
struct InvenStorageCardMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenStorageCard;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t Locker = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U16(Locker); }
};

/// 3617: the trash can destroys the item of a cell. The can has five slots; only the first is used, the others
/// always name (5, 50).
struct GarbageResultMsg {
    static constexpr int32_t Type = NetConstants::GctrlGarbageResult;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t Slots = 5;
    static constexpr uint16_t UnusedX = 5;
    static constexpr uint16_t UnusedY = 50;

    uint16_t X = 0;
    uint16_t Y = 0;
    /// The can was opened by a card.
    bool ByCard = false;

    void Write(ByteWriter& w) const
    {
        w.U16(X);
        for (size_t slot = 1; slot < Slots; ++slot)
            w.U16(UnusedX);
        w.U16(Y);
        for (size_t slot = 1; slot < Slots; ++slot)
            w.U16(UnusedY);
        w.I32(ByCard ? 1 : 0);
    }
};

/// 4740: the upgrades and options of the source item move onto the target item.
struct InvenItemTransferMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemTransfer;
    static constexpr Channel Link = Channel::Field;

    uint16_t FromX = 0;
    uint16_t FromY = 0;
    uint16_t ToX = 0;
    uint16_t ToY = 0;

    void Write(ByteWriter& w) const { w.U16(FromX).U16(FromY).U16(ToX).U16(ToY); }
};

/// 4859: the random options of the target are rolled again, keeping those flagged, which the stamp pays for.
struct InvenItemRandomOptionRebuildMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenItemRandomOptionRebuild;
    static constexpr Channel Link = Channel::Field;
    /// The stamp's cell without a stamp.
    static constexpr uint16_t NoStamp = 0xFFFF;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t StampX = NoStamp;
    uint16_t StampY = NoStamp;
    /// Options 1..4; true keeps it.
    std::array<bool, 4> Keep{};

    void Write(ByteWriter& w) const
    {
        w.U16(X).U16(Y).U16(StampX).U16(StampY);
        for (const bool keep : Keep)
            w.I32(keep ? 1 : 0);
    }
};

/// 4865: a box opens with the one item chosen from its list.
struct InvenReqOpenItemBoxSpecificMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenReqOpenItemBoxSpecific;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint32_t BoxId = 0;
    uint32_t ItemId = 0;
    /// The choice's place in the box's list.
    int32_t Index = 0;
    uint16_t Level = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U32(BoxId).U32(ItemId).I32(Index).U16(Level); }
};

/// 4713: the character's new size.
struct InvenScaleChangeMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenScaleChange;
    static constexpr Channel Link = Channel::Field;

    float Scale = 1;

    void Write(ByteWriter& w) const { w.F32(Scale); }
};

} // namespace qel
