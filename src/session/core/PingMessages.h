#pragma once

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

} // namespace qel
