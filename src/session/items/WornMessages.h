#pragma once

#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3212: a worn slot (or the hand) was emptied.
struct PutonReleaseMsg {
    static constexpr int32_t Type = NetConstants::GctrlPutonRelease;
    static constexpr size_t MinSize = 12;

    int32_t Slot = 0;

    void Read(ByteReader& r) { Slot = r.I32At(8); }
};

/// 3214: an item moved from one slot to another; a negative slot is the bag. The record at 16 is zero-filled where
/// the message ends early.
struct PutonUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPutonUpdate;
    static constexpr size_t MinSize = 24;

    int32_t From = 0;
    int32_t To = 0;
    Bytes Record;
    /// The record's item and costume ids.
    uint32_t Id = 0;
    uint32_t Disguise = 0;
    /// The larger of the record's two refine grades; 0 when the message ends before them.
    uint8_t Grade = 0;

    void Read(ByteReader& r)
    {
        From = r.I32At(8);
        To = r.I32At(12);
        Record = InvItem::ItemRaw(r.All(), 16);
        Id = r.U32At(16);
        Disguise = r.U32At(16 + InvItem::RecordCostume);
        Grade = static_cast<uint8_t>(InvItem::CustomGrade(r.All(), 16));
    }
};

/// 3217: a worn stack's new count; for the anti-destroy necklace, its charges.
struct PutonDrugUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPutonDrugUpdate;
    static constexpr size_t MinSize = 14;

    int32_t Slot = 0;
    uint16_t Count = 0;

    void Read(ByteReader& r)
    {
        Slot = r.I32At(8);
        Count = r.U16At(12);
    }
};

} // namespace qel
