#pragma once

#include "testbed/server/game/StandInServer.h"
#include "testbed/server/game/Wallet.h"

#include <cstdint>
#include <functional>
#include <map>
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

    /// What each character has of its own here: its friend list, the days it checked in, and the day of its last
    /// deposit (unix seconds at the day's start) with what it deposited on it.
    struct Own {
        std::vector<Friend> Friends;
        std::vector<int64_t> Days;
        int64_t DepositDay = 0;
        uint32_t Deposited = 0;
        bool operator==(const Own&) const = default;
    };
    /// The seated character's own, and another's put in its place.
    Own Owned() const;
    void Seat(Own own);

    /// What the desk keeps between runs of the servers: the seated character's own, who voted and each
    /// candidate's votes, by character number.
    struct Kept {
        std::vector<Friend> Friends;
        std::vector<int64_t> Days;
        std::set<uint32_t> Voted;
        std::map<uint32_t, uint32_t> Votes;
        int64_t DepositDay = 0;
        uint32_t Deposited = 0;
        bool operator==(const Kept&) const = default;
    };
    Kept Keep() const;
    /// Takes up what was kept; a candidate whose votes were not kept has those it started with.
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
    /// The day of the seated character's last deposit, in unix seconds at its start, and what it deposited on it.
    int64_t _depositDay = 0;
    uint32_t _deposited = 0;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
