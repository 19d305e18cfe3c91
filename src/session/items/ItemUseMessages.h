#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3409: use the bag item at a cell; every usable item without a request of its own.
struct UseDrugMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqInvenDrug;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y); }
};

/// 3505, 3594 and 3578: open a box, a random box or a premium set at a cell, with the character's level.
template <int32_t MessageType>
struct OpenAtCellMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Field;

    uint16_t X = 0;
    uint16_t Y = 0;
    uint16_t Level = 0;

    void Write(ByteWriter& w) const { w.U16(X).U16(Y).U16(Level); }
};

using BoxOpenMsg = OpenAtCellMsg<NetConstants::GctrlInvenBoxOpen>;
using RandomBoxOpenMsg = OpenAtCellMsg<NetConstants::GctrlInvenRandomBoxOpen>;
using PremiumSetMsg = OpenAtCellMsg<NetConstants::GctrlInvenPremiumSet>;

} // namespace qel
