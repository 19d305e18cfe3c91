#pragma once

#include "testbed/server/game/StandInServer.h"

#include <mutex>

namespace qel::testbed {

/// The practice world's quest on the stand-in field server, "Light the Harbor" (quest 1): asked to start it,
/// the server sends its record; every attack request counts a defeated moth until Kills are reached; asked to
/// complete it, it answers by the count and, once complete, sends the quest's finished record. The last moth moves
/// the quest on to its report to the lamp keeper, whose talk then finishes it. A running quest that is given up is
/// removed with its count.
///
/// Its message layouts are written here on their own, from the protocol, so that a slip on either side fails.
class QuestDesk {
public:
    static constexpr uint32_t QuestId = 1;
    static constexpr uint32_t Kills = 3;

    /// Installs its handlers on `field`, which must outlive it. Without `countAttacks` an attack counts nothing,
    /// and only Kill does.
    explicit QuestDesk(StandInServer& field, bool countAttacks = true);
    /// Counts one defeated moth and tells the client, while the quest runs.
    void Kill(Peer& peer);

    uint32_t KillsSoFar() const;

    /// How far the quest has come, for a restart of the servers to take up.
    struct Progress {
        bool Taken = false, Done = false;
        uint32_t Kills = 0;
        bool operator==(const Progress&) const = default;
    };
    Progress Kept() const;
    void Resume(Progress progress);
    /// Tells a joining client the quest as it stands: nothing before it is taken, then its running record with
    /// the moths counted so far (at its report once they are all driven off), or its finished record.
    void Tell(Peer& peer) const;

private:
    StandInServer& _field;
    mutable std::mutex _mutex;
    bool _taken = false;
    bool _done = false;
    uint32_t _kills = 0;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
