#pragma once

#include "base/Signal.h"
#include "base/TaskRunner.h"
#include "session/social/RankingsMessages.h"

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
    /// The longest wait before the boards may be asked for again, in seconds.
    static constexpr float MaxWaitSeconds = 86400;
    static constexpr std::array<std::string_view, Boards> RankBoards = {"PK",     "Rich",    "Club",      "Resets",
                                                                        "MMR",    "Brawler", "Swordsman", "Archer",
                                                                        "Shaman", "Extreme", "Gunner",    "Assassin"};
    using RankRow = qel::RankRow;

    explicit Rankings(SessionContext& session);

    /// Forgets every board and asks for them all.
    void RequestRankings();
    /// None: not received.
    std::array<std::optional<std::vector<RankRow>>, Boards> Board;
    /// Game time before which the server refuses a new request.
    float RankingWaitUntil = 0;
    Signal<> Changed;

private:
    void OnWait(const ReqGlobalRankingFbMsg& msg);
    /// Shows the boards again once the server's wait has passed, so that an open screen offers its refresh.
    Task<> RefreshAfterWait();
    template <class M>
    void OnBoard(const M& msg);
    /// Owns the board messages, one for each board.
    template <class... Ms>
    void OwnBoards();

    SessionContext& _session;
    TaskHandle _waitEnd;
};

} // namespace qel
