#pragma once

#include "testbed/server/game/Items.h"
#include "testbed/server/game/StandInServer.h"

#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace qel::testbed {

/// The daily login reward on the agent link, each character's own. A character's first join counts one day; a
/// join on the day after its last counted day adds one to its streak, a later one starts the streak again at one
/// (and the days claimed with it). Each day of the streak may be claimed once: its prize, Prizes in turn, comes
/// into the bag. Its layouts are written here on their own.
class DailyDesk {
public:
    struct Streak {
        uint32_t Days = 0;
        /// The day (whole days of the servers' clock) last counted; none before the first join.
        int64_t LastDay = std::numeric_limits<int64_t>::min();
        std::set<uint32_t> Claimed;
        bool operator==(const Streak&) const = default;
    };
    /// The claim's results, as the client reads them: not reached, no prize, taken already, no room, received.
    enum Result : int32_t { Failed = 0, NotReached = 1, NoPrize = 2, Taken = 3, BagFull = 4, Received = 5 };

    /// Installs its handler on `agent`; both must outlive it.
    DailyDesk(StandInServer& agent, ItemDesk& items, std::vector<ItemDesk::Item> prizes);

    /// Character `charId` enters the world now: counts the day and gives the streak to tell it.
    uint32_t Joined(uint32_t charId);
    /// Every character's streak, for a restart of the servers to take up.
    std::map<uint32_t, Streak> Kept() const;
    void Resume(std::map<uint32_t, Streak> streaks);

    /// The practice world's prizes: tonics, biscuits, boots, more tonics, a coat, more biscuits and a maul.
    static std::vector<ItemDesk::Item> PracticePrizes();

private:
    ItemDesk& _items;
    const std::vector<ItemDesk::Item> _prizes;
    mutable std::mutex _mutex;
    std::map<uint32_t, Streak> _streaks;
    std::optional<uint32_t> _joined;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
