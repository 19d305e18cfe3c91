#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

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

/// The body of a registration request; which of the optional fields an event's request carries is the
/// registry's: the contribution, the team and the device digest (at most 127 bytes, the rest of its 128 zero).
struct EventRegistration {
    static constexpr size_t DigestWidth = 128;

    uint32_t CharId = 0;
    int16_t Level = 0;
    std::optional<uint32_t> Contribution;
    /// Register (1) or cancel (0).
    bool Register = true;
    std::optional<int16_t> Team;
    std::optional<std::string> Digest;

    void Write(ByteWriter& w) const
    {
        w.U32(CharId).I16(Level);
        if (Contribution)
            w.U32(*Contribution);
        w.I32(Register ? 1 : 0);
        if (Team)
            w.I16(*Team);
        if (Digest) {
            const size_t length = std::min(Digest->size(), DigestWidth - 1);
            w.Raw(std::string_view(*Digest).substr(0, length)).Zeros(DigestWidth - length);
        }
    }
};

/// The registration request of the event whose request type is `MessageType`; on the agent link.
template <int32_t MessageType>
struct EventRegisterReqMsg : EventRegistration {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Agent;
};

/// The registration requests of the six events, by type: Tyranny, School Wars, Capture the Flag, War of
/// Emperium, Club Death Match and PBG.
template <int32_t... Types>
struct EventRegisterReqs {
    /// Sends `body` as the request of `type`; false for a type not in the list, or when it did not leave.
    template <class Sender>
    static bool Send(const Sender& sender, int32_t type, const EventRegistration& body)
    {
        bool sent = false;
        (void)((type == Types && (sent = sender.Send(EventRegisterReqMsg<Types>{body}), true)) || ...);
        return sent;
    }
};
using EventRegisterRequests = EventRegisterReqs<4647, 4757, 4797, 6211, 5018, NetConstants::GctrlPbgRegisterReq>;

} // namespace qel
