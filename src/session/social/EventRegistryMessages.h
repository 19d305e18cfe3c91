#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// Each PvP event has its own run of state messages (registration open, battle, reward, off, and the minutes
/// before the start), its registration reply and its winner; their layouts are shared, so these structs name
/// no single type: the registry owns one of each per event.
namespace EventWire {
constexpr int32_t PerEvent = 0;
} // namespace EventWire

/// A state message of an event: the seconds the new state lasts, or the minutes before the start.
struct EventStateMsg {
    static constexpr int32_t Type = EventWire::PerEvent;
    static constexpr size_t MinSize = 8;

    /// 0 when the message stops before it.
    float Seconds = 0;
    /// Present in a message longer than 9 bytes.
    bool HasMinutes = false;
    uint16_t Minutes = 0;

    void Read(ByteReader& r)
    {
        Seconds = r.Size() >= 12 ? r.F32At(8) : 0.f;
        HasMinutes = r.Size() > 9;
        Minutes = HasMinutes ? r.U16At(8) : 0;
    }
};

/// The answer to a registration request; code 0 when the message stops before it.
struct EventRegisterFbMsg {
    static constexpr int32_t Type = EventWire::PerEvent;
    static constexpr size_t MinSize = 8;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.Size() >= 12 ? r.I32At(8) : 0; }
};

/// The winner of an event: a school, or a team for the team events.
struct EventWinnerMsg {
    static constexpr int32_t Type = EventWire::PerEvent;
    static constexpr size_t MinSize = 8;

    bool HasWinner = false;
    uint16_t Index = 0;

    void Read(ByteReader& r)
    {
        HasWinner = r.Size() >= 10;
        Index = HasWinner ? r.U16At(8) : 0;
    }
};

/// 3556 and 3557: a server-wide bonus (move speed, attack speed, attack power) starts or ends.
template <int32_t MessageType>
struct EventFactMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 16;

    int32_t Kind = 0;
    /// 0 when the message stops before it.
    uint16_t Percent = 0;

    void Read(ByteReader& r)
    {
        Kind = r.I32At(12);
        Percent = r.Size() > 17 ? r.U16At(16) : 0;
    }
};
using EventFactBrdMsg = EventFactMsg<NetConstants::GctrlEventFactBrd>;
using EventFactEndBrdMsg = EventFactMsg<NetConstants::GctrlEventFactEndBrd>;

} // namespace qel
