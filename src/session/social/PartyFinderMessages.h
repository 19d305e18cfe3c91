#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <string>

namespace qel {

/// 4 is "the search runs"; a message that stops before the code tells nothing.
struct PartyFinderSearchFbMsg {
    static constexpr int32_t Type = NetConstants::PartyFinderSearchFb;
    static constexpr size_t MinSize = 8;

    bool HasResult = false;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        HasResult = r.Size() >= 12;
        Result = HasResult ? r.I32At(8) : 0;
    }
};

/// The search's results, which the menu reads from the server's list as they come; nothing is read here.
template <int32_t MessageType>
struct PartyFinderResultsMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
using PartyFinderResultUpdateMsg = PartyFinderResultsMsg<NetConstants::PartyFinderResultUpdate>;
using PartyFinderResultDoneMsg = PartyFinderResultsMsg<NetConstants::PartyFinderResultDone>;

/// The answer to a request to join a party found.
struct PartyFinderJoinFbMsg {
    static constexpr int32_t Type = NetConstants::PartyFinderJoinFb;
    static constexpr size_t MinSize = 8;

    bool HasResult = false;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        HasResult = r.Size() >= 12;
        Result = HasResult ? r.I32At(8) : 0;
    }
};

/// Someone who found the own party asks to join it.
struct PartyFinderQuestionMsg {
    static constexpr int32_t Type = NetConstants::PartyFinderQuestion;
    static constexpr size_t MinSize = 56;

    uint32_t PartyId = 0;
    uint32_t Asker = 0;
    uint16_t Level = 0;
    std::string Name;

    void Read(ByteReader& r)
    {
        PartyId = r.U32At(8);
        Asker = r.U32At(12);
        Level = r.U16At(20);
        r.Seek(22);
        Name = r.CStr(33);
    }
};

/// The leader's answer to a join request.
struct PartyFinderReplyMsg {
    static constexpr int32_t Type = NetConstants::PartyFinderReply;
    static constexpr Channel Link = Channel::Agent;

    uint32_t PartyId = 0;
    uint32_t Asker = 0;
    bool Yes = false;

    void Write(ByteWriter& w) const { w.U32(PartyId).U32(Asker).I32(Yes ? 1 : 0); }
};

} // namespace qel
