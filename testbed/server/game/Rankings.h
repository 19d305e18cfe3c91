#pragma once

#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/Social.h"
#include "testbed/server/game/StandInServer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel::testbed {

/// The practice world's ranking boards, as the agent server sends them when asked: the player killers, the
/// richest, the clubs, the resets, the rating and one board per class, each of up to ten rows in rank order.
/// Every character board ranks the world's players and the joined character among them, as it stands at the
/// moment of the request.
struct Rankings {
    struct Ranked {
        /// The character number the servers know the character by: on the campus, as the crowd tells it.
        uint32_t CharNum = 0;
        std::string Name;
        uint32_t ClassIndex = 0;
        uint16_t School = 0;
        uint16_t Level = 1;
        bool Online = false;
        std::string Club;
        int64_t Gold = 0;
        uint32_t Kills = 0, Deaths = 0, Resets = 0, Mmr = 0;
    };
    struct Club {
        std::string Name;
        uint16_t Level = 1;
        bool Online = false;
        uint32_t Wins = 0, Losses = 0;
    };
    static constexpr int Boards = 12, ClubBoard = 2, MaxRows = 10;

    /// The players of the practice world: those who stand on the campus (as the crowd shows them) and some who
    /// are away, so that each class board has two or more.
    static std::vector<Ranked> PracticePlayers();
    /// The clubs: the one Corrin leads and the one of the players who are away.
    static std::vector<Club> PracticeClubs();

    /// Every board's message, in board order, of `players` (the joined character among them).
    static std::vector<Bytes> Messages(const std::vector<Ranked>& players, const std::vector<Club>& clubs);

    /// Answers each ranking request on `agent` with every board; `joined` tells the joined character as it now
    /// stands (none before a join).
    static void Serve(StandInServer& agent, std::vector<Ranked> players, std::vector<Club> clubs,
                      std::function<std::optional<Ranked>()> joined);
    /// The story's joined hero, online, with its gold as it now stands and the club `clubs` has it in (none
    /// without them); `story` must outlive the answer.
    static std::function<std::optional<Ranked>()> JoinedIn(const PracticeStory& story,
                                                           std::shared_ptr<const Social::Roll> clubs = {});
};

} // namespace qel::testbed
