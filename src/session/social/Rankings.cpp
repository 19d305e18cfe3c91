#include "session/social/Rankings.h"

#include "base/ByteReader.h"
#include "base/Math.h"
#include "base/Time.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"

#include <bit>
#include <cmath>
#include <fmt/format.h>

namespace qel {

namespace nc = NetConstants;

const std::array<Rankings::RankMsg, Rankings::Boards> Rankings::RankMsgs = {{
    {nc::GctrlGlobalRankingKill, 0, 100},
    {nc::GctrlGlobalRankingRich, 1, 104},
    {nc::GctrlGlobalRankingGuild, 2, 56},
    {nc::GctrlGlobalRankingResu, 3, 96},
    {nc::GctrlGlobalRankingMmr, 4, 96},
    {nc::GctrlGlobalRankingBr, 5, 100},
    {nc::GctrlGlobalRankingSw, 6, 100},
    {nc::GctrlGlobalRankingAr, 7, 100},
    {nc::GctrlGlobalRankingSh, 8, 100},
    {nc::GctrlGlobalRankingEx, 9, 100},
    {nc::GctrlGlobalRankingSc, 10, 100},
    {nc::GctrlGlobalRankingAs, 11, 100},
}};

Rankings::Rankings(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(nc::GctrlReqGlobalRankingFb, this, &Rankings::OnWait);
    for (const RankMsg& board : RankMsgs)
        t.Own(board.Type, [this, &board](ByteSpan msg) { OnBoard(msg, board); });
}

void Rankings::RequestRankings()
{
    Board.fill(std::nullopt);
    _session.SendAgent(nc::GctrlReqGlobalRanking);
}

std::optional<Rankings::RankRow> Rankings::ReadCharRank(ByteSpan msg, int64_t at, int board)
{
    const ByteReader r(msg);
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

std::optional<Rankings::RankRow> Rankings::ReadGuildRank(ByteSpan msg, int64_t at)
{
    const ByteReader r(msg);
    if (r.U16At(at) == 0)
        return std::nullopt;
    return RankRow{.Name = r.CStrAt(at + 2, 33),
                   .Level = r.U16At(at + 36),
                   .Devuro = r.U16At(at + 42) != 0,
                   .Value = r.U32At(at + 44),
                   .Value2 = r.U32At(at + 48)};
}

void Rankings::OnWait(ByteSpan msg)
{
    const ByteReader r(msg);
    if (msg.size() < 16 || r.I32At(8) != 1)
        return;
    const float seconds = r.F32At(12);
    RankingWaitUntil = Time::Game() + seconds;
    _session.Say(fmt::format("Rankings can be checked again in {} seconds.", CeilToInt<int64_t>(seconds)));
    _session.RefreshMenu();
    Changed();
}

void Rankings::OnBoard(ByteSpan msg, const RankMsg& board)
{
    const ByteReader r(msg);
    if (msg.size() < 16 || r.I32At(8) < 2)
        return;
    std::vector<RankRow> rows;
    for (int i = 0; i < MaxRows; ++i) {
        const int64_t at = 16 + i * board.RowSize;
        if (!r.Holds(at, board.RowSize))
            break;
        if (auto row = board.Board == ClubBoard ? ReadGuildRank(msg, at) : ReadCharRank(msg, at, board.Board))
            rows.push_back(std::move(*row));
    }
    Board[static_cast<size_t>(board.Board)] = std::move(rows);
    _session.RefreshMenu();
    Changed();
}

} // namespace qel
