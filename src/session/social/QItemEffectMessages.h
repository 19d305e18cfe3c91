#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3554: a question-item box took effect on a player.
struct QitemFactBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlQitemFactBrd;
    static constexpr size_t MinSize = 24;

    uint32_t GaeaId = 0;
    int32_t Kind = 0;
    float Seconds = 0;
    uint16_t Param1 = 0;
    uint16_t Param2 = 0;

    void Read(ByteReader& r)
    {
        GaeaId = r.U32At(8);
        Kind = r.I32At(12);
        Seconds = r.F32At(16);
        Param1 = r.U16At(20);
        Param2 = r.U16At(22);
    }
};

/// 3555: a player's question-item effect is over.
struct QitemFactEndBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlQitemFactEndBrd;
    static constexpr size_t MinSize = 12;

    uint32_t GaeaId = 0;

    void Read(ByteReader& r) { GaeaId = r.U32At(8); }
};

} // namespace qel
