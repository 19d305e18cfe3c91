#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <optional>
#include <string>

namespace qel {

/// An open war's state and the seconds until it changes, as every battle information carries them.
struct BattleState {
    int32_t State = 0;
    float Seconds = 0;

    void Read(const ByteReader& r, int64_t at)
    {
        State = r.I32At(at);
        Seconds = r.F32At(at + 4);
    }
};

/// School Wars' battle information: the state at 38, registered at 58.
struct SchoolWarsBattleInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlSchoolWarsBattleInfo;
    static constexpr size_t MinSize = 60;

    BattleState Battle;
    bool Registered = false;

    void Read(ByteReader& r)
    {
        Battle.Read(r, 38);
        Registered = r.U8At(58) != 0;
    }
};

/// Capture the Flag's battle information: the state at 38, registered at 56 when the message holds it.
struct CtfBattleInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlCtfBattleInfo;
    static constexpr size_t MinSize = 56;

    BattleState Battle;
    bool Registered = false;

    void Read(ByteReader& r)
    {
        Battle.Read(r, 38);
        Registered = r.Holds(56, 1) && r.U8At(56) != 0;
    }
};

/// PBG's battle information: the state at 34, registered at 52, then the queue when the message holds it.
struct PbgBattleInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlPbgBattleInfo;
    static constexpr size_t MinSize = 56;

    BattleState Battle;
    bool Registered = false;
    bool Queued = false;
    int32_t QueueNum = 0;

    void Read(ByteReader& r)
    {
        Battle.Read(r, 34);
        Registered = r.I32At(52) != 0;
        Queued = r.Holds(56, 4) && r.I32At(56) != 0;
        QueueNum = r.Holds(60, 2) ? r.U16At(60) : 0;
    }
};

/// War of Emperium's battle information: the state at 34, registered at 46.
struct WoeBattleInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlWoeBattleInfo;
    static constexpr size_t MinSize = 50;

    BattleState Battle;
    bool Registered = false;

    void Read(ByteReader& r)
    {
        Battle.Read(r, 34);
        Registered = r.U8At(46) != 0;
    }
};

/// An open war's message that is told or shown without reading it.
template <int32_t MessageType>
struct OpenWarNoticeMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
/// The next schedules.
using SchoolWarsNextSchedMsg = OpenWarNoticeMsg<NetConstants::GctrlSchoolWarsNextSched>;
using CtfNextSchedMsg = OpenWarNoticeMsg<NetConstants::GctrlCtfNextSched>;
using PbgNextSchedMsg = OpenWarNoticeMsg<NetConstants::GctrlPbgNextSched>;
using WoeNextSchedMsg = OpenWarNoticeMsg<NetConstants::GctrlWoeNextSched>;
/// School Wars' score.
using SchoolWarsScoreInfoMsg = OpenWarNoticeMsg<NetConstants::GctrlSchoolWarsScoreInfo>;
using SchoolWarsScoreUpdateMsg = OpenWarNoticeMsg<NetConstants::GctrlSchoolWarsScoreUpdate>;
/// The rankings closed.
using SchoolWarsRankingEndMsg = OpenWarNoticeMsg<NetConstants::GctrlSchoolWarsRankingEnd>;
using CtfRankingEndMsg = OpenWarNoticeMsg<NetConstants::GctrlCtfRankingEnd>;
using PbgRankingEndMsg = OpenWarNoticeMsg<NetConstants::GctrlPbgRankingEnd>;
/// What the client does not show: the teams, the flag's place, the towers' owners and damage.
using CtfPlayerTeamBrdMsg = OpenWarNoticeMsg<NetConstants::GctrlCtfPlayerTeamBrd>;
using CtfFlagPositionMsg = OpenWarNoticeMsg<NetConstants::GctrlCtfFlagPosition>;
using WoeCrowOwnerMsg = OpenWarNoticeMsg<NetConstants::GctrlWoeCrowOwner>;
using WoeCrowDamageMsg = OpenWarNoticeMsg<NetConstants::GctrlWoeCrowDamage>;
/// The PBG queue let the player in.
using PbgQueueMovedMsg = OpenWarNoticeMsg<NetConstants::GctrlPbgQueueMoved>;
/// The towers' information.
using WoeTowerInfoMsg = OpenWarNoticeMsg<NetConstants::GctrlWoeTowerInfo>;

/// A rejoin reply: its code at 8.
template <int32_t MessageType>
struct RejoinFbMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 12;

    int32_t Code = 0;

    void Read(ByteReader& r) { Code = r.I32At(8); }
};
using SchoolWarsRejoinFbMsg = RejoinFbMsg<NetConstants::GctrlSchoolWarsRejoinFb>;
using CtfRejoinFbMsg = RejoinFbMsg<NetConstants::GctrlCtfRejoinFb>;
using WoeRejoinFbMsg = RejoinFbMsg<NetConstants::GctrlWoeRejoinFb>;
using PbgRejoinFbMsg = RejoinFbMsg<NetConstants::GctrlPbgRejoinFb>;

/// Capture the Flag's score.
struct CtfScoreInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlCtfScoreInfo;
    static constexpr size_t MinSize = 12;

    void Read(ByteReader&) {}
};

/// A flag was captured: the two sides' scores.
struct CtfCaptureUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlCtfCaptureUpdate;
    static constexpr size_t MinSize = 12;

    uint16_t ScoreA = 0;
    uint16_t ScoreB = 0;

    void Read(ByteReader& r)
    {
        ScoreA = r.U16At(8);
        ScoreB = r.U16At(10);
    }
};

/// A name of 33 bytes at `At`, in a message of at least `Size` bytes.
template <int32_t MessageType, int64_t At, size_t Size>
struct OpenWarNameMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = Size;

    std::string Name;

    void Read(ByteReader& r) { Name = r.CStrAt(At, 33); }
};
/// Who holds the flag; nobody when it was dropped.
using CtfFlagHoldMsg = OpenWarNameMsg<NetConstants::GctrlCtfFlagHold, 12, 45>;
using CtfFlagHoldBrdMsg = OpenWarNameMsg<NetConstants::GctrlCtfFlagHoldBrd, 12, 45>;
/// Who captured a tower, who won the war.
using WoeTowerCaptureMsg = OpenWarNameMsg<NetConstants::GctrlWoeTowerCapture, 12, 45>;
using WoeTowerWinnerMsg = OpenWarNameMsg<NetConstants::GctrlWoeTowerWinner, 8, 41>;

/// The player's place in the PBG queue; 0 is none.
struct PbgQueueUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPbgQueueUpdate;
    static constexpr size_t MinSize = 10;

    uint16_t Place = 0;

    void Read(ByteReader& r) { Place = r.U16At(8); }
};

/// The player's PBG score.
struct PbgPlayerScoreUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPbgPlayerScoreUpdate;
    static constexpr size_t MinSize = 12;

    uint16_t Score = 0;

    void Read(ByteReader& r) { Score = r.U16At(8); }
};

} // namespace qel
