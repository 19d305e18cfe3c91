#pragma once

#include "testbed/server/game/StandInServer.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qel::testbed {

/// The practice world's smaller services, each answered as the servers do: the attendance calendar and its
/// check-in (once a day, the streak growing), the friend list with who is online, the point balances, and the
/// school leader's vote among the candidates (one vote a season). Its layouts are written here on their own.
class ServicesDesk {
public:
    struct Friend {
        std::string Name;
        bool Online = true;
        bool Blocked = false;
    };
    struct Candidate {
        uint32_t CharNum = 0;
        std::string Name;
        uint16_t Level = 1;
        uint32_t PkScore = 0;
        uint32_t Votes = 0;
    };

    /// Installs its handlers on both servers, which must outlive it. `days` are the unix seconds of the days
    /// already checked in this month.
    ServicesDesk(StandInServer& agent, StandInServer& field, std::vector<Friend> friends,
                 std::vector<Candidate> candidates, std::vector<int64_t> days);

    /// The bosses screen's answer for the map `BossMap`: its boss, by crow id, alive.
    uint32_t BossMap = 3;
    uint32_t BossMob = 0x00010005;
    uint32_t PremiumPoints = 1200;
    uint32_t VotePoints = 85;

private:
    Bytes Calendar() const;
    Bytes Election() const;

    mutable std::mutex _mutex;
    std::vector<Friend> _friends;
    std::vector<Candidate> _candidates;
    std::vector<int64_t> _days;
    bool _voted = false;
};

} // namespace qel::testbed
