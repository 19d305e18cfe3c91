#pragma once

#include "base/Math.h"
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

/// 3314, 3315 and 3318: a worn slot to the hand, swapped with it, or the hand into it.
template <int32_t T>
struct SlotHoldMsg {
    static constexpr int32_t Type = T;
    static constexpr Channel Link = Channel::Field;

    int32_t Slot = 0;

    void Write(ByteWriter& w) const { w.I32(Slot); }
};
using ReqSlotToHoldMsg = SlotHoldMsg<NetConstants::GctrlReqSlotToHold>;
using ReqSlotExHoldMsg = SlotHoldMsg<NetConstants::GctrlReqSlotExHold>;
using ReqHoldToSlotMsg = SlotHoldMsg<NetConstants::GctrlReqHoldToSlot>;

/// 3316: the hand's item onto the ground at a point in server coordinates.
struct ReqHoldToFieldMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqHoldToField;
    static constexpr Channel Link = Channel::Field;

    Vec3 Pos{};

    void Write(ByteWriter& w) const { w.V3(Pos).U32(0); }
};

/// 3322: an amount split off the stack of a cell into a new stack.
struct ReqInvenSplitMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqInvenSplit;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t Amount = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U16(Amount); }
};

} // namespace qel
