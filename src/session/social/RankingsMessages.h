#pragma once

#include "net/NetConstants.h"
#include "session/Wire.h"

#include <bit>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// One row of a ranking board.
struct RankRow {
    std::string Name;
    /// The character's club (character boards).
    std::string Guild;
    int32_t Level = 0;
    /// 0..15; -1 on the club board.
    int32_t ClassIndex = -1;
    int32_t School = 0;
    /// Online now.
    bool Devuro = false;
    int64_t Value = 0;
    int64_t Value2 = 0;
};

/// 5781: asks for every board.
struct ReqGlobalRankingMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqGlobalRanking;
    static constexpr Channel Link = Channel::Agent;

    void Write(ByteWriter&) const {}
};

/// 5782: the server's answer when it will not send the boards yet.
struct ReqGlobalRankingFbMsg {
    static constexpr int32_t Type = NetConstants::GctrlReqGlobalRankingFb;
    static constexpr size_t MinSize = 16;
    static constexpr int32_t Wait = 1;

    int32_t Result = 0;
    float Seconds = 0;

    void Read(ByteReader& r)
    {
        Result = r.I32At(8);
        Seconds = r.F32At(12);
    }
};

/// A character row of `RowSize` bytes at `at`; none for an empty one. Boards 1, 3 and 4 hold one value, the
/// others two.
inline std::optional<RankRow> ReadCharRank(const ByteReader& r, int64_t at, int board)
{
    if (r.U32At(at) == 0)
        return std::nullopt;
    const uint32_t classBit = r.U32At(at + 40);
    RankRow row{.Name = r.CStrAt(at + 4, 33),
                .Guild = r.CStrAt(at + 56, 33),
                .Level = r.U16At(at + 38),
                .ClassIndex = std::has_single_bit(classBit) && classBit <= 0x8000 ? std::countr_zero(classBit) : 1,
                .School = r.U16At(at + 44),
                .Devuro = r.I32At(at + 48) != 0};
    if (board == 1) {
        row.Value = r.I64At(at + 96);
    } else if (board == 3 || board == 4) {
        row.Value = r.U32At(at + 92);
    } else {
        row.Value = r.U32At(at + 92);
        row.Value2 = r.U32At(at + 96);
    }
    return row;
}

/// A club row of 56 bytes at `at`; none for an empty one.
inline std::optional<RankRow> ReadGuildRank(const ByteReader& r, int64_t at)
{
    if (r.U16At(at) == 0)
        return std::nullopt;
    return RankRow{.Name = r.CStrAt(at + 2, 33),
                   .Level = r.U16At(at + 36),
                   .Devuro = r.U16At(at + 42) != 0,
                   .Value = r.U32At(at + 44),
                   .Value2 = r.U32At(at + 48)};
}

/// One board: a count at 8 (the board is sent when it is 2 or more), then up to ten rows of `RowSize` bytes from
/// byte 16, read while a whole row fits.
template <int32_t MessageType, int BoardIndex, int64_t RowSize>
struct GlobalRankingMsg {
    static constexpr int32_t Type = MessageType;
    static constexpr size_t MinSize = 16;
    static constexpr int Board = BoardIndex;
    static constexpr int ClubBoard = 2;
    static constexpr int MaxRows = 10;

    int32_t Count = 0;
    std::vector<RankRow> Rows;

    void Read(ByteReader& r)
    {
        Count = r.I32At(8);
        for (int i = 0; i < MaxRows; ++i) {
            const int64_t at = 16 + i * RowSize;
            if (!r.Holds(at, RowSize))
                break;
            if (auto row = Board == ClubBoard ? ReadGuildRank(r, at) : ReadCharRank(r, at, Board))
                Rows.push_back(std::move(*row));
        }
    }
};

using GlobalRankingKillMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingKill, 0, 100>;
using GlobalRankingRichMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingRich, 1, 104>;
using GlobalRankingGuildMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingGuild, 2, 56>;
using GlobalRankingResuMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingResu, 3, 96>;
using GlobalRankingMmrMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingMmr, 4, 96>;
using GlobalRankingBrMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingBr, 5, 100>;
using GlobalRankingSwMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingSw, 6, 100>;
using GlobalRankingArMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingAr, 7, 100>;
using GlobalRankingShMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingSh, 8, 100>;
using GlobalRankingExMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingEx, 9, 100>;
using GlobalRankingScMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingSc, 10, 100>;
using GlobalRankingAsMsg = GlobalRankingMsg<NetConstants::GctrlGlobalRankingAs, 11, 100>;

} // namespace qel
