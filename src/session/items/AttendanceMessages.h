#pragma once

#include "model/PlayerRecords.h"
#include "net/NetConstants.h"
#include "session/Wire.h"

#include <algorithm>
#include <vector>

namespace qel {

/// 4513: the attendance calendar, on the agent link.
struct AttendListReqMsg {
    static constexpr int32_t Type = NetConstants::ReqAttendList;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 4515: check in for today, on the agent link.
struct AttendanceReqMsg {
    static constexpr int32_t Type = NetConstants::ReqAttendance;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 4514: the calendar: the record count, the streak, today's login time and the minutes needed, then day records
/// of 16 bytes from 28, at most 31 and each only while its day lies inside the message.
struct AttendListMsg {
    static constexpr int32_t Type = NetConstants::ReqAttendListFb;
    static constexpr size_t MinSize = 28;
    static constexpr size_t DaysMax = 31;
    static constexpr int64_t DaysFrom = 28;
    static constexpr int64_t DayRecord = 16;

    int32_t Count = 0;
    int32_t Combo = 0;
    int64_t LoginTime = 0;
    int32_t Minutes = 0;
    std::vector<int64_t> Days;

    void Read(ByteReader& r)
    {
        Count = r.I32At(8);
        Combo = r.I32At(12);
        LoginTime = r.I64At(16);
        Minutes = r.I32At(24);
        const auto records = static_cast<int64_t>(std::min<size_t>(std::max(Count, 0), DaysMax));
        for (int64_t i = 0; i < records && r.Holds(DaysFrom + i * DayRecord, 8); ++i)
            Days.push_back(r.I64At(DaysFrom + i * DayRecord));
    }
};

/// 4516: the check-in's code; with code 0 and more than 23 bytes the new day and the streak. A message too short
/// for the code is a failure, not a refusal to read.
struct AttendanceFbMsg {
    static constexpr int32_t Type = NetConstants::ReqAttendanceFb;
    static constexpr size_t MinSize = 8;

    bool HasCode = false;
    int32_t Code = 0;
    bool HasDay = false;
    int64_t Day = 0;
    int32_t Combo = 0;

    void Read(ByteReader& r)
    {
        HasCode = r.Size() >= 12;
        if (!HasCode)
            return;
        Code = r.I32At(8);
        HasDay = Code == 0 && r.Size() > 23;
        if (HasDay) {
            Day = r.I64At(12);
            Combo = r.I32At(20);
        }
    }
};

/// 4518: the item a check-in rewarded.
struct AttendRewardMsg {
    static constexpr int32_t Type = NetConstants::ReqAttendRewardClt;
    static constexpr size_t MinSize = 12;

    uint32_t ItemId = 0;

    void Read(ByteReader& r) { ItemId = r.U32At(8); }
};

/// 6339: the school's election, on the field link.
struct DuzoVoteInfoReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlDuzoVoteInfoReq;
    static constexpr Channel Link = Channel::Field;

    void Write(ByteWriter&) const {}
};

/// 6341: a vote for a candidate.
struct DuzoVoteReqMsg {
    static constexpr int32_t Type = NetConstants::GctrlDuzoVoteReq;
    static constexpr Channel Link = Channel::Field;

    uint32_t ChaNum = 0;

    void Write(ByteWriter& w) const { w.U32(ChaNum); }
};

/// 6340: the election, with candidate records of 48 bytes from 92: at most 10, each only while its first 47 bytes
/// lie inside the message.
struct DuzoVoteInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlDuzoVoteInfoFb;
    static constexpr size_t MinSize = 92;
    static constexpr size_t CandidatesMax = 10;
    static constexpr int64_t CandidatesFrom = 92;
    static constexpr int64_t CandidateRecord = 48;
    static constexpr int64_t NameWidth = 33;

    DuzoVoteInfo Info;
    /// The message's length, for the log line.
    int64_t Length = 0;

    void Read(ByteReader& r)
    {
        Length = r.Size();
        Info.School = r.U16At(8);
        Info.SeasonId = r.I32At(12);
        Info.Open = r.I32At(16) != 0;
        Info.HasVoted = r.I32At(20) != 0;
        Info.CanVote = r.I32At(24) != 0;
        Info.DuzoChaNum = r.U32At(28);
        Info.DuzoName = r.CStrAt(32, NameWidth);
        Info.Start = r.I64At(72);
        Info.End = r.I64At(80);
        const int32_t count = r.I32At(88);
        const auto records = static_cast<int64_t>(std::min<size_t>(std::max(count, 0), CandidatesMax));
        for (int64_t i = 0; i < records && r.Holds(CandidatesFrom + i * CandidateRecord, CandidateRecord - 1); ++i) {
            const int64_t at = CandidatesFrom + i * CandidateRecord;
            Info.Candidates.push_back({.ChaNum = r.U32At(at),
                                       .PkScore = r.U32At(at + 4),
                                       .Votes = r.U32At(at + 8),
                                       .Level = r.U16At(at + 12),
                                       .Name = r.CStrAt(at + 14, NameWidth)});
        }
    }
};

/// 6342: the vote's code; 6 (not recorded) when the message is too short to hold one.
struct DuzoVoteFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlDuzoVoteFb;
    static constexpr size_t MinSize = 8;

    int32_t Code = 6;

    void Read(ByteReader& r)
    {
        if (r.Size() >= 10)
            Code = r.U16At(8);
    }
};

} // namespace qel
