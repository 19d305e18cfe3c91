#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <string>

namespace qel {

/// 3240: a buddy transmission to a friend, paid with the card in the given bag cell; 45 bytes in all.
struct FriendMoveReqMsg {
    static constexpr int32_t Type = NetConstants::Gctrl2FriendReq;
    static constexpr Channel Link = Channel::Agent;
    static constexpr size_t NameWidth = 34;
    /// The card's cell overlaps the name field's last byte, as the server lays it out.
    static constexpr size_t CardAt = 33;

    std::string Name;
    int16_t CardX = 0;
    int16_t CardY = 0;

    void Write(ByteWriter& w) const
    {
        w.CStr(Name, NameWidth);
        w.At(CardAt).I16(CardX).I16(CardY);
    }
};

} // namespace qel
