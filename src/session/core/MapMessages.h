#pragma once

#include "base/Math.h"
#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/core/MapTravel.h"

#include <cmath>
#include <optional>

namespace qel {

/// 3141: the answer to a gate-out request, 0 for a move. A move carries the map and the position; a position
/// that is not a number would reach the ground rays and the navigation mesh, so it refuses the message. Even an
/// answer too short for its result ends the wait for it, so the header alone is taken.
struct GateOutFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqGateOutFb;
    static constexpr size_t MinSize = NetConstants::HeaderSize;
    static constexpr size_t ResultMinSize = 12;
    static constexpr size_t MoveMinSize = 28;

    /// Absent in a message too short for it.
    std::optional<int32_t> Result;
    /// With result 0 in a message long enough for it.
    std::optional<MapMove> Move;
    size_t Length = 0;

    void Read(ByteReader& r)
    {
        Length = r.All().size();
        if (Length < ResultMinSize)
            return;
        Result = r.I32At(8);
        if (Result != 0 || Length < MoveMinSize)
            return;
        const MapMove move{.Mid = r.U16At(12), .Sid = r.U16At(14), .Pos = r.V3At(16)};
        if (!std::isfinite(move.Pos.x) || !std::isfinite(move.Pos.y) || !std::isfinite(move.Pos.z))
            throw InvalidData("map move position is not finite");
        Move = move;
    }
};

/// 3139: leave by an exit of a gate.
struct GateOutReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqGateOutReq;
    static constexpr Channel Link = Channel::Field;

    uint32_t GateId = 0;
    uint32_t Exit = 0;

    void Write(ByteWriter& w) const { w.U32(GateId).U32(Exit); }
};

/// 3142: the character has landed on its map.
struct ReqLandinMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqLandin;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 3143: the client is ready for the map's actors.
struct ReqReadyMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqReady;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

} // namespace qel
