#pragma once

#include "testbed/server/game/StandInServer.h"
#include "testbed/server/game/Wallet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qel::testbed {

/// The practice world's smaller services, each answered as the servers do: the attendance calendar and its
/// check-in (once a day, the streak growing), the friend list with who is online, friend requests (taken at once
/// by a player in the world) and removals, the point balances, and the
/// school leader's vote: each character votes once a season, in its own school, among that school's ten best
/// player killers; and the deposit of premium points, up to a limit each day. Its layouts are written here on their
/// own.
class ServicesDesk {
public:
    struct Friend {
        std::string Name;
        bool Online = true;
        bool Blocked = false;
        bool operator==(const Friend&) const = default;
    };
    struct Candidate {
        uint32_t CharNum = 0;
        std::string Name;
        uint16_t School = 0;
        uint16_t Level = 1;
        uint32_t PkScore = 0;
        uint32_t Votes = 0;
    };
    /// Who asks about the vote: the joined character.
    struct Voter {
        uint32_t CharNum = 0;
        uint16_t School = 0;
    };

    /// Installs its handlers on both servers, which must outlive it. `candidates` are of every school; `voter`
    /// tells the joined character (none before a join, who is told of the first school and may not vote);
    /// `days` are the unix seconds of the days already checked in this month.
    ServicesDesk(StandInServer& agent, StandInServer& field, std::vector<Friend> friends,
                 std::vector<Candidate> candidates, std::function<std::optional<Voter>()> voter,
                 std::vector<int64_t> days);

    /// The practice world's players as candidates, each of its school, the PK score its kills on the boards.
    static std::vector<Candidate> PracticeCandidates();

    /// The bosses screen's answer for the map `BossMap`: its boss, by crow id, alive.
    uint32_t BossMap = 3;
    uint32_t BossMob = 0x00010005;
    /// The balances that the points answer tells; the item shop and the draws take from the same one.
    std::shared_ptr<Wallet> Balances = std::make_shared<Wallet>(1200, 85);
    /// The premium points that may be deposited in one day.
    static constexpr uint32_t DailyDeposit = 500;
    /// The players in the world, whom a friend request reaches; set before the client asks.
    std::vector<std::string> InTheWorld;

    /// What the desk keeps for the players between runs of the servers: the friend list, the days checked in and
    /// who voted.
    struct Kept {
        std::vector<Friend> Friends;
        std::vector<int64_t> Days;
        std::set<uint32_t> Voted;
        bool operator==(const Kept&) const = default;
    };
    Kept Keep() const;
    void Resume(Kept kept);

private:
    Bytes Calendar() const;
    Bytes Election(const std::optional<Voter>& voter) const;
    /// Where in the candidates the ten of `school` with the best PK scores are, best first.
    std::vector<size_t> Standing(uint16_t school) const;
    /// Records `voter`'s vote for the candidate `charNum`, or tells why not: the answer's code.
    uint16_t Cast(const std::optional<Voter>& voter, uint32_t charNum);

    mutable std::mutex _mutex;
    std::vector<Friend> _friends;
    std::vector<Candidate> _candidates;
    std::function<std::optional<Voter>()> _voter;
    std::vector<int64_t> _days;
    /// The character numbers that have voted this season.
    std::set<uint32_t> _voted;
    /// The day of the last deposit, in unix seconds at its start, and what was deposited on it.
    int64_t _depositDay = 0;
    uint32_t _deposited = 0;
};

} // namespace qel::testbed
