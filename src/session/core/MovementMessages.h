#pragma once

#include "base/Bytes.h"
#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/world/ActorWire.h"

namespace qel {

/// 3947: the server puts the own character back where it says it stands.
struct PositionCorrectionMsg {
    static constexpr int32_t Type = NetConstants::GctrlMove2GateFb;
    static constexpr size_t MinSize = 20;

    Vec3 Position{};

    void Read(ByteReader& r)
    {
        Position = {r.F32At(8), r.F32At(12), r.F32At(16)};
        // A broken point must never reach the ground ray or the navigation grid.
        if (!ActorWire::SanePos(Position))
            throw InvalidData("position correction is not a sane point");
    }
};

/// 3137: the server ends the stay; nothing in it is read.
struct DropOutForcedMsg {
    static constexpr int32_t Type = NetConstants::GctrlDropOutForced;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

} // namespace qel
