#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// Whether the character's detailed stats stay private: 1 hides them from other players.
struct PrivateStatsReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlPrivateStatsReq;
    static constexpr Channel Link = Channel::Field;

    bool Hidden = false;

    void Write(ByteWriter& w) const { w.I32(Hidden ? 1 : 0); }
};

} // namespace qel
