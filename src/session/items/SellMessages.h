#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <optional>
#include <vector>

namespace qel {

/// 3361: sell the items at these bag cells to a merchant.
struct SaleBulkMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSaleToNpcBulk;
    static constexpr Channel Link = Channel::Field;

    struct Cell {
        uint16_t X = 0;
        uint16_t Y = 0;
    };
    uint32_t NpcRecordId = 0;
    uint32_t NpcGlobalId = 0;
    std::vector<Cell> Cells;

    void Write(ByteWriter& w) const
    {
        w.U32(NpcRecordId).U32(NpcGlobalId).U16(static_cast<uint16_t>(Cells.size()));
        for (const Cell& cell : Cells)
            w.U16(cell.X).U16(cell.Y);
    }
};

/// 3362: the sale's code, and from 24 bytes on the character's money after it. A message too short for the code
/// is a failed sale.
struct SaleBulkFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqSaleToNpcBulkFb;
    static constexpr size_t MinSize = 8;

    bool HasCode = false;
    int32_t Code = 0;
    std::optional<int64_t> Money;

    void Read(ByteReader& r)
    {
        HasCode = r.Size() >= 12;
        if (!HasCode)
            return;
        Code = r.I32At(8);
        if (r.Size() >= 24)
            Money = BoundedGold(r.I64At(16));
    }
};

/// 3510: refine the gear at a bag cell with the stones in the hand.
struct GrindingMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenGrinding;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// 3511: a refine's outcome.
struct GrindingFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlInvenGrindingFb;
    static constexpr size_t MinSize = 18;

    bool Reset = false;
    bool Destroyed = false;
    int32_t Protection = 0;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        Reset = r.U8At(8) != 0;
        Destroyed = r.U8At(9) != 0;
        Protection = r.I32At(10);
        Result = r.I32At(14);
    }
};

} // namespace qel
