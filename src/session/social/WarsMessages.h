#pragma once

#include "model/WarBoards.h"
#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/social/OpenWarsMessages.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

/// One Tyranny result record as the server sends it.
struct TyrannyResult {
    static constexpr int64_t Size = 76;

    uint32_t CharId = 0;
    std::string Name;
    int32_t School = 0, Rank = 0, Kills = 0, Deaths = 0, Revives = 0, Contribution = 0;
    uint32_t Damage = 0, Heal = 0, Score = 0;

    void Read(const ByteReader& r, int64_t at)
    {
        CharId = r.U32At(at);
        Name = r.CStrAt(at + 4, 33);
        School = r.U16At(at + 38);
        Rank = r.U16At(at + 42);
        Kills = r.U16At(at + 46);
        Deaths = r.U16At(at + 48);
        Damage = r.U32At(at + 52);
        Heal = r.U32At(at + 56);
        Revives = r.U16At(at + 60);
        Score = r.U32At(at + 64);
        Contribution = r.U16At(at + 68);
    }
};

/// The score rows of the war messages; offsets count from the record's start.
struct WarRecords {
    static constexpr int64_t PlayerRow = 44, ClubRow = 28, PlayerEntry = 44, ClubEntry = 32, OldClubEntry = 24,
                             CdmRecord = 88;

    /// The player's own row; an empty row when fewer than its 44 bytes are left.
    static WarRank PlayerRankEx(const ByteReader& r, int64_t at)
    {
        if (!r.Holds(at, PlayerRow))
            return {};
        return {.Name = r.CStrAt(at + 18, 21),
                .Rank = r.U16At(at + 4),
                .Kills = r.U16At(at + 8),
                .Deaths = r.U16At(at + 10),
                .Resu = r.U16At(at + 12),
                .School = r.U16At(at + 40),
                .Id = r.U32At(at)};
    }
    /// The player's club's row; an empty row when fewer than its 28 bytes are left.
    static WarRank ClubRankEx(const ByteReader& r, int64_t at)
    {
        if (!r.Holds(at, ClubRow))
            return {};
        return {.Name = r.CStrAt(at + 16, 11),
                .Rank = r.U16At(at + 4),
                .Kills = r.U16At(at + 6),
                .Deaths = r.U16At(at + 8),
                .Resu = r.U16At(at + 10),
                .Id = r.U32At(at)};
    }
    /// A club of the Club Death Match (88 bytes).
    static WarRank CdmClub(const ByteReader& r, int64_t at)
    {
        return {.Name = r.CStrAt(at + 4, 33),
                .Rank = r.U16At(at + 76),
                .Kills = r.U16At(at + 80),
                .Deaths = r.U16At(at + 82),
                .Resu = r.U16At(at + 84),
                .Points = r.U16At(at + 78),
                .Id = r.U32At(at)};
    }
    static std::pair<int32_t, WarRank> PlayerEntryAt(const ByteReader& r, int64_t at)
    {
        return {r.I32At(at),
                {.Name = r.CStrAt(at + 11, 21),
                 .Rank = r.U16At(at + 8),
                 .Kills = r.U16At(at + 32),
                 .Deaths = r.U16At(at + 34),
                 .Resu = r.U16At(at + 36),
                 .School = r.U16At(at + 42),
                 .Id = r.U32At(at + 4)}};
    }
    static std::pair<int32_t, WarRank> ClubEntryAt(const ByteReader& r, int64_t at)
    {
        return {r.I32At(at),
                {.Name = r.CStrAt(at + 10, 11),
                 .Rank = r.U16At(at + 8),
                 .Kills = r.U16At(at + 22),
                 .Deaths = r.U16At(at + 24),
                 .Resu = r.U16At(at + 26),
                 .Id = r.U32At(at + 4)}};
    }
    static std::pair<int32_t, WarRank> OldClubEntryAt(const ByteReader& r, int64_t at)
    {
        return {r.I32At(at),
                {.Name = r.CStrAt(at + 6, 11),
                 .Rank = r.U16At(at + 4),
                 .Kills = r.U16At(at + 18),
                 .Deaths = r.U16At(at + 20)}};
    }
    /// A schedule of weekday, hour and minute at 12, 14 and 16.
    static EventSchedule ScheduleAt(const ByteReader& r)
    {
        return {.Weekday = r.U16At(12), .Hour = r.U16At(14), .Minute = r.U16At(16)};
    }
};

// ---- Revive

/// 3584: the answer to the ordinary revive request.
struct ReviveFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReviveFb;
    static constexpr size_t MinSize = 13;

    /// The other success text.
    bool AltText = false;
    int32_t Result = 0;

    void Read(ByteReader& r)
    {
        AltText = r.U8At(8) != 0;
        Result = r.I32At(9);
    }
};

// ---- Club battles

/// 3784: a club battle's time left.
struct ClubBattleRemainBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubBattleRemainBrd;
    static constexpr size_t MinSize = 53;

    uint32_t Key = 0;
    uint32_t Seconds = 0;
    bool Started = false;
    std::string Club;

    void Read(ByteReader& r)
    {
        Key = r.U32At(8);
        Seconds = r.U32At(12);
        Started = r.I32At(16) != 0;
        Club = r.CStrAt(20, 33);
    }
};

/// 3786: a club battle starts in some minutes, or now (0).
struct ClubBattleStartBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubBattleStartBrd;
    static constexpr size_t MinSize = 49;

    int32_t Minutes = 0;
    uint32_t Key = 0;
    std::string Club;

    void Read(ByteReader& r)
    {
        Minutes = r.I32At(8);
        Key = r.U32At(12);
        Club = r.CStrAt(16, 33);
    }
};

/// 3788: a club battle ended, with its master.
struct ClubBattleEndBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubBattleEndBrd;
    static constexpr size_t MinSize = 78;

    uint32_t Key = 0;
    std::string Club, Master;

    void Read(ByteReader& r)
    {
        Key = r.U32At(8);
        Club = r.CStrAt(12, 33);
        Master = r.CStrAt(45, 33);
    }
};

/// 3790: a club member started certifying a place.
struct ClubCdCertifyBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubCdCertifyBrd;
    static constexpr size_t MinSize = 140;

    std::string Place, Member, Club, Alliance;

    void Read(ByteReader& r)
    {
        Place = r.CStrAt(8, 33);
        Member = r.CStrAt(41, 33);
        Club = r.CStrAt(74, 33);
        Alliance = r.CStrAt(107, 33);
    }
};

/// 3791: a certification failed (13 time-out, 14 distance, 15 death).
struct ClubCdCertifyIngBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlClubCdCertifyIngBrd;
    static constexpr size_t MinSize = 144;

    int32_t Reason = 0;
    std::string Place, Member, Club, Alliance;

    void Read(ByteReader& r)
    {
        Reason = r.I32At(8);
        Place = r.CStrAt(12, 33);
        Member = r.CStrAt(45, 33);
        Club = r.CStrAt(78, 33);
        Alliance = r.CStrAt(111, 33);
    }
};

// ---- Score boards, shared by the Tyranny battle and club battles

/// One kill (byte 8), else one revive (byte 9), else one death of the player or his club.
template <int32_t MessageType>
struct RankPointMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 10;

    bool Kill = false, Revive = false;

    void Read(ByteReader& r)
    {
        Kill = r.U8At(8) != 0;
        Revive = r.U8At(9) != 0;
    }
};

/// The player's own row at 8; an empty row when the message ends before its end.
template <int32_t MessageType>
struct MyPlayerRankMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    WarRank Row;

    void Read(ByteReader& r) { Row = WarRecords::PlayerRankEx(r, 8); }
};

/// The player's club's row at 8; an empty row when the message ends before its end.
template <int32_t MessageType>
struct MyClubRankMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 8;

    WarRank Row;

    void Read(ByteReader& r) { Row = WarRecords::ClubRankEx(r, 8); }
};

/// A counted list from 10, by the entries' keys; it stops at the first entry that does not fit.
template <int32_t MessageType, bool Clubs>
struct RankListMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 10;

    std::vector<std::pair<int32_t, WarRank>> Entries;

    void Read(ByteReader& r)
    {
        const uint16_t count = r.U16At(8);
        const int64_t size = Clubs ? WarRecords::ClubEntry : WarRecords::PlayerEntry;
        int64_t at = 10;
        for (uint16_t i = 0; i < count && r.Holds(at, size); ++i, at += size)
            Entries.push_back(Clubs ? WarRecords::ClubEntryAt(r, at) : WarRecords::PlayerEntryAt(r, at));
    }
};

using ClubWarRankPointMsg = RankPointMsg<NetConstants::GctrlClubWarRankPoint>;
using ClubWarMyRankMsg = MyPlayerRankMsg<NetConstants::GctrlClubWarMyRank>;
using ClubWarRankingUpdateMsg = RankListMsg<NetConstants::GctrlClubWarRankingUpdate, false>;
using ClubWarMyRankResuMsg = MyPlayerRankMsg<NetConstants::GctrlClubWarMyRankResu>;
using ClubWarRankListResuMsg = RankListMsg<NetConstants::GctrlClubWarRankListResu, false>;
using ClubWarClubRankPointMsg = RankPointMsg<NetConstants::GctrlClubWarClubRankPoint>;
using ClubWarClubMyRankMsg = MyClubRankMsg<NetConstants::GctrlClubWarClubMyRank>;
using ClubWarClubRankListMsg = RankListMsg<NetConstants::GctrlClubWarClubRankList, true>;

using TyrannyRankPointMsg = RankPointMsg<NetConstants::GctrlTyrannyRankPoint>;
using TyrannyMyRankMsg = MyPlayerRankMsg<NetConstants::GctrlTyrannyMyRank>;
using TyrannyRankListMsg = RankListMsg<NetConstants::GctrlTyrannyRankList, false>;
using TyrannyMyRankResuMsg = MyPlayerRankMsg<NetConstants::GctrlTyrannyMyRankResu>;
using TyrannyRankListResuMsg = RankListMsg<NetConstants::GctrlTyrannyRankListResu, false>;
using TyrannyClubRankPointMsg = RankPointMsg<NetConstants::GctrlTyrannyClubRankPoint>;
using TyrannyClubMyRankMsg = MyClubRankMsg<NetConstants::GctrlTyrannyClubMyRank>;
using TyrannyClubRankListMsg = RankListMsg<NetConstants::GctrlTyrannyClubRankList, true>;

// ---- The club challenge

/// 4593: the club challenge's seconds left.
struct CdmRemainBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlCdmRemainBrd;
    static constexpr size_t MinSize = 12;

    uint32_t Seconds = 0;

    void Read(ByteReader& r) { Seconds = r.U32At(8); }
};

/// 4596: the club challenge starts in some minutes, or now (0).
struct CdmStartBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlCdmStartBrd;
    static constexpr size_t MinSize = 45;

    int32_t Minutes = 0;
    std::string Club;

    void Read(ByteReader& r)
    {
        Minutes = r.I32At(8);
        Club = r.CStrAt(12, 33);
    }
};

/// 4598: the club challenge ended.
struct CdmEndBrdMsg {
    static constexpr int32_t Type = NetConstants::GctrlCdmEndBrd;
    static constexpr size_t MinSize = 74;

    std::string First, Second;

    void Read(ByteReader& r)
    {
        First = r.CStrAt(8, 33);
        Second = r.CStrAt(41, 33);
    }
};

/// 4599: whether the club challenge runs; off when the message ends at its header.
struct CdmServerInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlCdmServerInfo;
    static constexpr size_t MinSize = 8;

    bool On = false;

    void Read(ByteReader& r) { On = r.Size() > 8 && r.U8At(8) != 0; }
};

/// 4601: one kill (not 0) or death of the player's club.
struct CdmPointUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlCdmPointUpdate;
    static constexpr size_t MinSize = 9;

    bool Kill = false;

    void Read(ByteReader& r) { Kill = r.U8At(8) != 0; }
};

/// 4602: the player's club's rank, kills and deaths; none when the message ends before them.
struct CdmMyRankMsg {
    static constexpr int32_t Type = NetConstants::GctrlCdmMyRank;
    static constexpr size_t MinSize = 8;

    std::optional<WarRank> Row;

    void Read(ByteReader& r)
    {
        if (r.Holds(8, 6))
            Row = WarRank{.Rank = r.U16At(8), .Kills = r.U16At(10), .Deaths = r.U16At(12)};
    }
};

/// 4603: the club challenge's clubs from 10, as many as fit (the count at 8 is not read); none before 10 bytes.
struct CdmRankListMsg {
    static constexpr int32_t Type = NetConstants::GctrlCdmRankList;
    static constexpr size_t MinSize = 8;

    std::vector<std::pair<int32_t, WarRank>> Entries;

    void Read(ByteReader& r)
    {
        for (int64_t at = 10; r.Holds(at, WarRecords::OldClubEntry); at += WarRecords::OldClubEntry)
            Entries.push_back(WarRecords::OldClubEntryAt(r, at));
    }
};

// ---- Tyranny

/// 4644: the next Tyranny battle; none unless the message goes past 17 bytes.
struct TyrannyNextSchedMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyNextSched;
    static constexpr size_t MinSize = 8;

    std::optional<EventSchedule> Next;

    void Read(ByteReader& r)
    {
        if (r.Size() > 17)
            Next = WarRecords::ScheduleAt(r);
    }
};

/// 4646: the Tyranny battle's state.
struct TyrannyBattleInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyBattleInfo;
    static constexpr size_t MinSize = 222;

    EventSchedule Next;
    int32_t State = 0;
    float Seconds = 0;
    uint16_t Level = 0;
    bool Registered = false, Queued = false;
    uint16_t QueueNumber = 0;
    /// The automatic revive's delay per school.
    std::array<uint16_t, 3> Rebirth{};

    void Read(ByteReader& r)
    {
        Next = WarRecords::ScheduleAt(r);
        State = r.I32At(188);
        Seconds = r.F32At(192);
        Level = r.U16At(196);
        Registered = r.U8At(200) != 0;
        Queued = r.U8At(201) != 0;
        QueueNumber = r.U16At(202);
        for (size_t i = 0; i < Rebirth.size(); ++i)
            Rebirth[i] = r.U16At(216 + 2 * static_cast<int64_t>(i));
    }
};

/// 4648 as the queue reads it: the code when the message holds it, and the queue number after it.
struct TyrannyRegisterQueueMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyRegisterFb;
    static constexpr size_t MinSize = 8;

    std::optional<int32_t> Code;
    uint16_t QueueNumber = 0;

    void Read(ByteReader& r)
    {
        if (r.Size() > 11)
            Code = r.I32At(8);
        if (r.Size() > 13)
            QueueNumber = r.U16At(12);
    }
};

/// 4649: the queue let the player in.
struct TyrannyQueueMovedMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyQueueMoved;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 4650: the player's new number in the queue.
struct TyrannyQueueUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyQueueUpdate;
    static constexpr size_t MinSize = 10;

    uint16_t Number = 0;

    void Read(ByteReader& r) { Number = r.U16At(8); }
};

using TyrannyRejoinFbMsg = RejoinFbMsg<NetConstants::GctrlTyrannyRejoinFb>;
using PvpCdmRejoinFbMsg = RejoinFbMsg<NetConstants::GctrlPvpCdmRejoinFb>;

/// 4658: a school's club took a controller.
struct TyrannyTowerCaptureMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyTowerCapture;
    static constexpr size_t MinSize = 59;

    uint16_t School = 0;
    uint16_t Tower = 0;
    /// How many controllers the school holds now.
    uint16_t Held = 0;
    uint32_t Club = 0;
    std::string ClubName;
    /// The battle's time in seconds.
    float At = 0;

    void Read(ByteReader& r)
    {
        School = r.U16At(8);
        Tower = r.U16At(10);
        Held = r.U16At(12);
        Club = r.U32At(14);
        ClubName = r.CStrAt(22, 33);
        At = r.F32At(55);
    }
};

/// 4660: who holds each controller, and the last winner.
struct TyrannyTowerInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyTowerInfo;
    static constexpr size_t MinSize = 28;

    std::array<uint16_t, 3> Schools{};
    uint16_t LastWinner = 0;
    std::array<uint32_t, 3> Clubs{};

    void Read(ByteReader& r)
    {
        for (size_t i = 0; i < 3; ++i)
            Schools[i] = r.U16At(8 + 2 * static_cast<int64_t>(i));
        LastWinner = r.U16At(14);
        for (size_t i = 0; i < 3; ++i)
            Clubs[i] = r.U32At(16 + 4 * static_cast<int64_t>(i));
    }
};

/// 4663: the school that won (above 2: none), and whether it took every controller.
struct TyrannyTowerWinnerMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyTowerWinner;
    static constexpr size_t MinSize = 14;

    uint16_t Winner = 0;
    bool FullCapture = false;

    void Read(ByteReader& r)
    {
        Winner = r.U16At(8);
        FullCapture = r.I32At(10) != 0;
    }
};

/// 4665: result records from 10, up to the count at 8 and as many as fit.
struct TyrannyRankingUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyRankingUpdate;
    static constexpr size_t MinSize = 10;

    std::vector<TyrannyResult> Records;

    void Read(ByteReader& r)
    {
        const uint16_t count = r.U16At(8);
        int64_t at = 10;
        for (uint16_t i = 0; i < count && r.Holds(at, TyrannyResult::Size); ++i, at += TyrannyResult::Size)
            Records.emplace_back().Read(r, at);
    }
};

/// 4666: the result records are all in.
struct TyrannyRankingEndMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyRankingEnd;
    static constexpr size_t MinSize = 8;

    void Read(ByteReader&) {}
};

/// 4668: the last battle's winner and up to 10 of its best, from 10.
struct TyrannyRankInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyRankInfo;
    static constexpr size_t MinSize = 10;
    static constexpr size_t MaxRecords = 10;

    uint16_t LastWinner = 0;
    std::vector<TyrannyResult> Records;

    void Read(ByteReader& r)
    {
        LastWinner = r.U16At(8);
        int64_t at = 10;
        for (size_t i = 0; i < MaxRecords && r.Holds(at, TyrannyResult::Size); ++i, at += TyrannyResult::Size)
            Records.emplace_back().Read(r, at);
    }
};

/// 4672: the automatic revive's delay of each school the message reaches.
struct TyrannySetRebirthTimeMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannySetRebirthTime;
    static constexpr size_t MinSize = 8;

    std::array<std::optional<uint16_t>, 3> Seconds;

    void Read(ByteReader& r)
    {
        for (size_t i = 0; i < Seconds.size(); ++i)
            if (const int64_t at = 8 + 2 * static_cast<int64_t>(i); r.Holds(at, 2))
                Seconds[i] = r.U16At(at);
    }
};

/// 4674: the late join's result code; none when the message ends before it.
struct TyrannyLateJoinFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyLateJoinFb;
    static constexpr size_t MinSize = 8;

    std::optional<int32_t> Code;

    void Read(ByteReader& r)
    {
        if (r.Size() > 11)
            Code = r.I32At(8);
    }
};

/// 5730: a club took a controller.
struct TyrannyGuildTowerCaptureMsg {
    static constexpr int32_t Type = NetConstants::GctrlTyrannyGuildTowerCapture;
    static constexpr size_t MinSize = 20;

    uint32_t Club = 0;
    int32_t Tower = 0;

    void Read(ByteReader& r)
    {
        Club = r.U32At(8);
        Tower = r.I32At(16);
    }
};

// ---- Club Death Match

/// 5016: the Club Death Match's state.
struct PvpCdmBattleInfoMsg {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmBattleInfo;
    static constexpr size_t MinSize = 62;

    EventSchedule Next;
    int32_t State = 0;
    float Seconds = 0;
    uint16_t Level = 0;
    uint16_t PlayerMin = 0, PlayerMax = 0;
    bool Registered = false;
    uint16_t Participants = 0;

    void Read(ByteReader& r)
    {
        Next = WarRecords::ScheduleAt(r);
        State = r.I32At(40);
        Seconds = r.F32At(44);
        Level = r.U16At(48);
        PlayerMin = r.U16At(52);
        PlayerMax = r.U16At(54);
        Registered = r.U8At(59) != 0;
        Participants = r.U16At(60);
    }
};

/// 5017: the players joined; none unless the message goes past 9 bytes.
struct PvpCdmPlayerNumMsg {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmPlayerNum;
    static constexpr size_t MinSize = 8;

    std::optional<uint16_t> Players;

    void Read(ByteReader& r)
    {
        if (r.Size() > 9)
            Players = r.U16At(8);
    }
};

/// 5029: club records from 14, up to the count at 12 and as many as fit; none before 14 bytes.
struct PvpCdmRankUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmRankUpdate;
    static constexpr size_t MinSize = 8;

    std::vector<WarRank> Clubs;

    void Read(ByteReader& r)
    {
        if (!r.Holds(12, 2))
            return;
        const uint16_t count = r.U16At(12);
        int64_t at = 14;
        for (uint16_t i = 0; i < count && r.Holds(at, WarRecords::CdmRecord); ++i, at += WarRecords::CdmRecord)
            Clubs.push_back(WarRecords::CdmClub(r, at));
    }
};

/// 5030: the standings are all in; the table opens when the flag at 12 is set.
struct PvpCdmRankEndMsg {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmRankEnd;
    static constexpr size_t MinSize = 16;

    bool Show = false;

    void Read(ByteReader& r) { Show = r.I32At(12) != 0; }
};

/// 5031: the leading club, the player's club and double points.
struct PvpCdmScoreUpdateMsg {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmScoreUpdate;
    static constexpr size_t MinSize = 188;

    WarRank First, Mine;
    bool DoublePoint = false;

    void Read(ByteReader& r)
    {
        First = WarRecords::CdmClub(r, 8);
        Mine = WarRecords::CdmClub(r, 96);
        DoublePoint = r.I32At(184) != 0;
    }
};

/// 5033: the last match's best clubs, up to 10 from 8, as many as fit.
struct PvpCdmTopRankMsg {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmTopRank;
    static constexpr size_t MinSize = 8;
    static constexpr size_t MaxRecords = 10;

    std::vector<WarRank> Clubs;

    void Read(ByteReader& r)
    {
        int64_t at = 8;
        for (size_t i = 0; i < MaxRecords && r.Holds(at, WarRecords::CdmRecord); ++i, at += WarRecords::CdmRecord)
            Clubs.push_back(WarRecords::CdmClub(r, at));
    }
};

/// 5034: double points on or off; none unless the message goes past 11 bytes.
struct PvpCdmDoublePointMsg {
    static constexpr int32_t Type = NetConstants::GctrlPvpCdmDoublePoint;
    static constexpr size_t MinSize = 8;

    std::optional<bool> On;

    void Read(ByteReader& r)
    {
        if (r.Size() > 11)
            On = r.I32At(8) != 0;
    }
};

} // namespace qel
