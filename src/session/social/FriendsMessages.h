#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/social/SocialWire.h"

#include <string>

namespace qel {

/// Names of friends on the wire: ASCII, at most 33 bytes and a NUL.
constexpr size_t FriendNameWidth = 34;

/// 3240: a buddy transmission to a friend, paid with the card in the given bag cell; 45 bytes in all.
struct FriendMoveReqMsg {
    static constexpr int32_t Type = NetConstants::Gctrl2FriendReq;
    static constexpr Channel Link = Channel::Agent;
    /// The card's cell overlaps the name field's last byte, as the server lays it out.
    static constexpr size_t CardAt = 33;

    std::string Name;
    int16_t CardX = 0;
    int16_t CardY = 0;

    void Write(ByteWriter& w) const
    {
        AsciiField(w, Name, FriendNameWidth);
        w.At(CardAt).I16(CardX).I16(CardY);
    }
};

/// 3059: asks for the friend list.
struct FriendListMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendList;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 3060 a friend request, 3064 a removal: the other player's name.
template <int32_t MessageType>
struct FriendNameReqMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Agent;

    std::string Name;

    void Write(ByteWriter& w) const { AsciiField(w, Name, FriendNameWidth); }
};
using FriendAddMsg = FriendNameReqMsg<NetConstants::GctrlFriendAdd>;
using FriendDelMsg = FriendNameReqMsg<NetConstants::GctrlFriendDel>;

/// 3062: the answer to someone's friend request.
struct FriendAddAnsMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendAddAns;
    static constexpr Channel Link = Channel::Agent;

    bool Accept = false;
    std::string Name;

    void Write(ByteWriter& w) const
    {
        w.U8(Accept ? 1 : 0);
        AsciiField(w, Name, FriendNameWidth);
    }
};

/// 3245: cancels a waiting buddy transmission.
struct FriendMoveCancelMsg {
    static constexpr int32_t Type = NetConstants::Gctrl2FriendReqCancel;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 3061: someone asks to add the player as a friend.
struct FriendAddLureMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendAddLure;
    static constexpr size_t MinSize = 8;

    std::string Name;

    void Read(ByteReader& r) { Name = TextUpTo(r, 8, FriendNameWidth); }
};

/// 3063: the answer to the player's friend request: 1 added, 2 refused, 3 offline.
struct FriendAddFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendAddFb;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};

/// 3065: the result of a removal, 1 removed; a message that stops before it failed.
struct FriendDelFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendDelFb;
    static constexpr size_t MinSize = 8;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.Size() >= 12 ? r.I32At(8) : 0; }
};

/// 3066: one entry of the friend list: 0 removes it, negative is blocked.
struct FriendInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendInfo;
    static constexpr size_t MinSize = 50;

    int32_t State = 0;
    std::string Name;
    /// Read only from a message longer than 64 bytes.
    bool Online = false;

    void Read(ByteReader& r)
    {
        State = r.I32At(12);
        Name = TextUpTo(r, 16, FriendNameWidth);
        Online = r.Size() > 64 && r.U8At(64) != 0;
    }
};

/// 3067: a friend came online or went.
struct FriendStateMsg {
    static constexpr int32_t Type = NetConstants::GctrlFriendState;
    static constexpr size_t MinSize = 47;

    std::string Name;
    bool Online = false;

    void Read(ByteReader& r)
    {
        Name = TextUpTo(r, 8, FriendNameWidth);
        Online = r.U8At(46) != 0;
    }
};

/// 3244: how a buddy transmission goes.
struct FriendMoveFbMsg {
    static constexpr int32_t Type = NetConstants::Gctrl2FriendFb;
    static constexpr size_t MinSize = 12;

    int32_t Result = 0;

    void Read(ByteReader& r) { Result = r.I32At(8); }
};

} // namespace qel
