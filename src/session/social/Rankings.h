#pragma once

#include "base/Bytes.h"
#include "base/Signal.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class SessionContext;

/// The server's global ranking boards (player killers, the richest, clubs, rebirths, matchmaking rating and one
/// board per class), asked for on the agent link and kept for the rankings screen: up to ten rows a board.
class Rankings {
public:
    static constexpr size_t Boards = 12;
    static constexpr int ClubBoard = 2;
    static constexpr int MaxRows = 10;
    static constexpr std::array<std::string_view, Boards> RankBoards = {"PK",     "Rich",    "Club",      "Resets",
                                                                        "MMR",    "Brawler", "Swordsman", "Archer",
                                                                        "Shaman", "Extreme", "Gunner",    "Assassin"};
    struct RankMsg {
        int32_t Type;
        int Board;
        int64_t RowSize;
    };
    static const std::array<RankMsg, Boards> RankMsgs;

    /// One row of a board.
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

    explicit Rankings(SessionContext& session);

    /// Forgets every board and asks for them all.
    void RequestRankings();
    /// One row; none for an empty one.
    static std::optional<RankRow> ReadCharRank(ByteSpan msg, int64_t at, int board);
    static std::optional<RankRow> ReadGuildRank(ByteSpan msg, int64_t at);

    /// None: not received.
    std::array<std::optional<std::vector<RankRow>>, Boards> Board;
    /// Game time before which the server refuses a new request.
    float RankingWaitUntil = 0;
    Signal<> Changed;

private:
    void OnWait(ByteSpan msg);
    void OnBoard(ByteSpan msg, const RankMsg& board);

    SessionContext& _session;
};

} // namespace qel
