#pragma once

#include "testbed/server/game/AgentServer.h"
#include "testbed/server/game/DailyDesk.h"
#include "testbed/server/game/NpcDesk.h"
#include "testbed/server/game/PinLockDesk.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/QuestDesk.h"
#include "testbed/server/game/ServicesDesk.h"
#include "testbed/server/game/Social.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qel::testbed {

/// What the practice world keeps between runs of its servers, in one file of the play folder: the accounts and
/// their characters (each with its level, experience, stats, skills, quick slots, bag, gear, gold and place), the
/// lockers and the item bank, the point balances, the quest, the rewards taken (each of these for each character),
/// each daily login streak, the friend list, the days checked in, the day's deposits, the party, the PIN locks
/// (each of these for each character) and the votes.
struct PlayRecords {
    std::vector<AgentServer::Account> Accounts;
    std::vector<PracticeStory::Hero> Heroes;
    NpcDesk::Kept Desk;
    /// Premium points, then vote points.
    std::pair<uint32_t, uint32_t> Points{};
    QuestDesk::Progress Quest;
    /// The battle pass levels whose free reward is taken.
    std::set<uint32_t> PassClaimed;
    /// Each character's daily login streak, by character id.
    std::map<uint32_t, DailyDesk::Streak> Daily;
    /// The friend list, the days checked in and the day's deposits of the character seated last; who voted and
    /// each candidate's votes.
    ServicesDesk::Kept Services;
    /// What each character has of its own at the desks, by character id: its locker and the locker's gold, its
    /// item bank, its point balances, its quest, the battle pass rewards it took, its friends, days checked in and
    /// deposits, and the party it made. Desk, Points, Quest, PassClaimed and Services above hold the same of the
    /// character that was seated last (and of every character in records of an earlier run, which had no Owned).
    struct Own {
        NpcDesk::Own Desk;
        std::pair<uint32_t, uint32_t> Points{};
        QuestDesk::Progress Quest;
        std::set<uint32_t> PassClaimed;
        ServicesDesk::Own Services;
        Social::OwnParty::Kept Party;
        bool operator==(const Own&) const = default;
    };
    std::map<uint32_t, Own> Owned;
    /// Who is in a club, by character name, and the club's name.
    std::map<std::string, std::string> Clubs;
    /// Each character's PIN locks, by character id; their PINs only as digests.
    std::map<uint32_t, PinLockDesk::Locks> Pins;
    /// When School Wars' rounds began, on the servers' clock (StandInServer::Now), which runs on across a restart;
    /// negative for none, as in records of an earlier run.
    double RoundsSince = -1;
    bool operator==(const PlayRecords&) const = default;

    /// The records as text, and back; Parse throws std::runtime_error for text that holds no such records.
    std::string Text() const;
    static PlayRecords Parse(const std::string& text);

    using Say = std::function<void(const std::string& line)>;
    /// The records in `file`; none when there is none. A file that cannot be read as records is kept aside (as
    /// NAME.bad) and `say` told, so that the world starts fresh and loses nothing unseen.
    static std::optional<PlayRecords> Load(const std::filesystem::path& file, const Say& say);
    /// Writes `text` to `file` through a staged copy and a rename, so that a stop at any moment leaves the old
    /// records or the new ones whole.
    static void Store(const std::filesystem::path& file, const std::string& text);
};

} // namespace qel::testbed
