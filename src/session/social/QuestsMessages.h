#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

namespace qel {

/// One record of the quest lists (2454 and 3663 the finished, 2455 and 3664 the current); only quest records,
/// of kind 512, are read.
template <int32_t MessageType, bool Finished>
struct QuestRecordMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 41;
    static constexpr bool FinishedList = Finished;
    static constexpr uint32_t QuestKind = 512;

    uint32_t Kind = 0;
    uint32_t QuestId = 0;
    bool Done = false;
    int32_t Step = 0;

    void Read(ByteReader& r)
    {
        Kind = r.U32At(12);
        QuestId = r.U32At(16);
        Done = r.U8At(32) != 0;
        Step = static_cast<int32_t>(r.U32At(37));
    }
};
using QuestFinishedListMsg = QuestRecordMsg<2454, true>;
using QuestCurrentListMsg = QuestRecordMsg<2455, false>;
using QuestFinishedListExMsg = QuestRecordMsg<3663, true>;
using QuestCurrentListExMsg = QuestRecordMsg<3664, false>;

/// A quest message that names the quest at 8, with `Size` bytes at least.
template <int32_t MessageType, size_t Size>
struct QuestIdMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = Size;

    uint32_t QuestId = 0;

    void Read(ByteReader& r) { QuestId = r.U32At(8); }
};
/// 3661: a quest was removed.
using QuestRemovedMsg = QuestIdMsg<3661, 12>;
/// 3671: the step's NPC was talked to.
using QuestProgNpcTalkFbMsg = QuestIdMsg<NetConstants::GctrlQuestProgNpcTalkFb, 16>;
/// 3679, 3680 and 4499: the quest failed.
using QuestProgTimeOverMsg = QuestIdMsg<NetConstants::GctrlQuestProgTimeOver, 12>;
using QuestProgNonDieMsg = QuestIdMsg<NetConstants::GctrlQuestProgNonDie, 12>;
using QuestProgLeaveMapMsg = QuestIdMsg<NetConstants::GctrlQuestProgLeaveMap, 12>;
/// 3692 and 3693: a quest item came into the bag or left it.
using QuestProgInvenInsertMsg = QuestIdMsg<NetConstants::GctrlQuestProgInvenInsert, 16>;
using QuestProgInvenDeleteMsg = QuestIdMsg<NetConstants::GctrlQuestProgInvenDelete, 16>;

/// Quest messages the client takes and does nothing with: 3662 and 3690.
template <int32_t MessageType>
struct QuestQuietMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};
using QuestIgnoredMsg = QuestQuietMsg<3662>;
using QuestProgInvenTurnMsg = QuestQuietMsg<NetConstants::GctrlQuestProgInvenTurn>;

/// 3665: the quest moved on to another step.
struct QuestStepChangedMsg {
    static constexpr int32_t Type = 3665;
    static constexpr size_t MinSize = 16;

    uint32_t QuestId = 0;
    int32_t Step = 0;

    void Read(ByteReader& r)
    {
        QuestId = r.U32At(8);
        Step = static_cast<int32_t>(r.U32At(12));
    }
};

/// 3672: the step's monsters defeated so far.
struct QuestKillCountMsg {
    static constexpr int32_t Type = 3672;
    static constexpr size_t MinSize = 21;

    uint32_t QuestId = 0;
    int32_t Kills = 0;

    void Read(ByteReader& r)
    {
        QuestId = r.U32At(8);
        Kills = static_cast<int32_t>(r.U32At(17));
    }
};

/// An objective of a step is met (3673 to 3676): the quest, the step it belongs to and the flag.
template <int32_t MessageType>
struct QuestFlagMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 17;

    uint32_t QuestId = 0;
    int32_t Step = 0;
    bool Met = false;

    void Read(ByteReader& r)
    {
        QuestId = r.U32At(8);
        Step = static_cast<int32_t>(r.U32At(12));
        Met = r.U8At(16) != 0;
    }
};
using QuestPartyProgMobKillMsg = QuestFlagMsg<NetConstants::GctrlQuestPartyProgMobKill>;
using QuestProgQItemMsg = QuestFlagMsg<NetConstants::GctrlQuestProgQItem>;
using QuestPartyProgQItemMsg = QuestFlagMsg<NetConstants::GctrlQuestPartyProgQItem>;
using QuestProgReachZoneMsg = QuestFlagMsg<NetConstants::GctrlQuestProgReachZone>;

/// 3678: the seconds elapsed of a timed quest.
struct QuestProgTimeMsg {
    static constexpr int32_t Type = NetConstants::GctrlQuestProgTime;
    static constexpr size_t MinSize = 16;

    uint32_t QuestId = 0;
    float Elapsed = 0;

    void Read(ByteReader& r)
    {
        QuestId = r.U32At(8);
        Elapsed = r.F32At(12);
    }
};

/// 3682: the answer to a completion request.
struct QuestCompleteFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlQuestCompleteFb;
    static constexpr size_t MinSize = 16;
    static constexpr int32_t Completed = 1, BagFull = 2;

    uint32_t QuestId = 0;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        QuestId = r.U32At(8);
        Result = r.I32At(12);
    }
};

/// 3691: a quest item was picked up.
struct QuestProgInvenPickupMsg {
    static constexpr int32_t Type = NetConstants::GctrlQuestProgInvenPickup;
    static constexpr size_t MinSize = 12;

    uint32_t ItemId = 0;

    void Read(ByteReader& r) { ItemId = r.U32At(8); }
};

/// 4483: the party leader's Q-box lock.
struct QBoxOptionMemberMsg {
    static constexpr int32_t Type = NetConstants::GctrlQBoxOptionMember;
    static constexpr size_t MinSize = 9;

    bool Enabled = false;

    void Read(ByteReader& r) { Enabled = r.U8At(8) != 0; }
};

/// A request that names a quest: 3683 complete it, 3660 give it up.
template <int32_t MessageType>
struct QuestReqMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr Channel Link = Channel::Field;

    uint32_t QuestId = 0;

    void Write(ByteWriter& w) const { w.U32(QuestId); }
};
using ReqQuestCompleteMsg = QuestReqMsg<NetConstants::GctrlReqQuestComplete>;
using QuestProgGiveUpMsg = QuestReqMsg<NetConstants::GctrlQuestProgGiveUp>;

/// 3655: starts a quest that an NPC's answer offers.
struct ReqQuestStartMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqQuestStart;
    static constexpr Channel Link = Channel::Field;

    uint32_t NpcGaeaId = 0;
    uint32_t AnswerId = 0;
    uint32_t QuestId = 0;

    void Write(ByteWriter& w) const { w.U32(NpcGaeaId).U32(AnswerId).U32(QuestId); }
};

/// 3670: talks to a quest step's NPC.
struct QuestProgNpcTalkMsg {
    static constexpr int32_t Type = NetConstants::GctrlQuestProgNpcTalk;
    static constexpr Channel Link = Channel::Field;

    uint32_t NpcGaeaId = 0;
    uint32_t AnswerId = 0;
    uint32_t AnswerParam = 0;

    void Write(ByteWriter& w) const { w.U32(NpcGaeaId).U32(AnswerId).U32(AnswerParam); }
};

/// 4481: the party leader locks or unlocks the party's Q boxes.
struct QBoxOptionReqAgMsg {
    static constexpr int32_t Type = NetConstants::GctrlQBoxOptionReqAg;
    static constexpr Channel Link = Channel::Agent;

    bool Enabled = false;

    void Write(ByteWriter& w) const { w.U8(Enabled ? 1 : 0).Zeros(3); }
};

} // namespace qel
