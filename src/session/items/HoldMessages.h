#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3312: a bag item onto the hand.
struct ReqInvenToHoldMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqInvenToHold;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// 3313: the hand's item swapped with the bag item of a cell.
struct ReqInvenExHoldMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqInvenExHold;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// 3317: whatever the hand holds into a bag cell.
struct ReqHoldToInvenMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqHoldToInven;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U32(0); }
};

} // namespace qel
