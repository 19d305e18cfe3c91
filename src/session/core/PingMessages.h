#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// 5241: a round-trip probe, the header alone.
struct PingRequestMsg {
    static constexpr int32_t Type = 5241;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 5242: the answer to a probe; nothing in it is read.
struct PingAnswerMsg {
    static constexpr int32_t Type = 5242;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 161 on the field link: the keep-alive heartbeat, sixteen zero bytes after the header.
struct HeartbeatAnswerMsg {
    static constexpr int32_t Type = NetConstants::HeartbeatClientAns;
    static constexpr Channel Link = Channel::Field;
    static constexpr size_t BodySize = 16;

    void Write(ByteWriter& w) const { w.Zeros(BodySize); }
};

/// The same heartbeat on the agent link.
struct AgentHeartbeatAnswerMsg : HeartbeatAnswerMsg {
    static constexpr Channel Link = Channel::Agent;
};

} // namespace qel
