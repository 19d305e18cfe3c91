#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 3417: ride the bus with the ticket at a bag cell, from a stop keeper to a line.
struct ReqBusMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqBus;
    static constexpr Channel Link = Channel::Field;

    uint16_t TicketX = 0;
    uint16_t TicketY = 0;
    uint32_t NpcId = 0;
    uint32_t LinkId = 0;

    void Write(ByteWriter& w) const { w.U16(TicketX).U16(TicketY).U32(NpcId).U32(LinkId); }
};

/// 3418: the bus's code; 1 is a ride.
struct ReqBusFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqBusFb;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(8); }
};

/// 4557: a taxi card at a bag cell to a station of a map, on the agent link.
struct ReqTaxiMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqTaxi;
    static constexpr Channel Link = Channel::Agent;

    uint16_t CardX = 0;
    uint16_t CardY = 0;
    uint32_t MapIndex = 0;
    uint32_t StationIndex = 0;
    uint32_t GaeaId = 0;

    void Write(ByteWriter& w) const { w.U16(CardX).U16(CardY).U32(MapIndex).U32(StationIndex).U32(GaeaId).Zeros(12); }
};

/// 4558: the taxi's code; 1 is a ride.
struct ReqTaxiFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqTaxiFb;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(8); }
};

} // namespace qel
