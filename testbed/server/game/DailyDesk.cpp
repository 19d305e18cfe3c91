/*
 * Keeps a streak of consecutive days for each character and answers claims for the prizes of the
 * days reached. Joined must name a character before a claim can succeed, because a claim carries
 * only a day and is taken to be for the last character joined. One mutex guards the streaks and
 * that character.
 */
#include "testbed/server/game/DailyDesk.h"

#include "base/ByteWriter.h"
#include "testbed/pack/tables/PracticeIds.h"

#include <cmath>

namespace qel::testbed {
namespace {

constexpr int32_t Claim = 5740, Claimed = 5741;
constexpr double DaySeconds = 24 * 60 * 60;

} // namespace

DailyDesk::DailyDesk(StandInServer& agent, ItemDesk& items, std::vector<ItemDesk::Item> prizes)
    : _items(items), _prizes(std::move(prizes))
{
    _answers.On(agent, Claim, [this](Peer& peer, const wire::Request& request) {
        const uint32_t day = request.U32(0);
        Result result = Failed;
        uint32_t prizeId = 0;
        std::optional<Bytes> stowed;
        {
            const std::lock_guard lock(_mutex);
            const auto streak = _joined ? _streaks.find(*_joined) : _streaks.end();
            if (streak == _streaks.end())
                result = Failed;
            else if (day < 1 || day > streak->second.Days)
                result = NotReached;
            else if (_prizes.empty())
                result = NoPrize;
            else if (streak->second.Claimed.contains(day))
                result = Taken;
            else {
                // The prizes repeat once the list runs out: with seven of them, day 8 takes index
                // 7 % 7 = 0, the first again.
                const ItemDesk::Item prize = _prizes[(day - 1) % _prizes.size()];
                _items.Edit([&](auto& bag, auto&, int64_t&) { stowed = _items.Stow(bag, prize); });
                result = stowed ? Received : BagFull;
                // The day counts as claimed only once the prize is stowed, so after a full bag it
                // can be claimed again.
                if (stowed) {
                    streak->second.Claimed.insert(day);
                    prizeId = prize.Id;
                }
            }
        }
        // The bag's change goes out ahead of the result, both after the lock is released.
        if (stowed)
            peer.Send(*stowed);
        peer.Send(wire::Message(Claimed, [&](ByteWriter& w) { w.U32(prizeId).I32(result); }));
    });
}

uint32_t DailyDesk::Joined(uint32_t charId)
{
    const auto today = static_cast<int64_t>(std::floor(StandInServer::Now() / DaySeconds));
    const std::lock_guard lock(_mutex);
    Streak& streak = _streaks[charId];
    // A second join on the same day changes nothing. With LastDay 100, a join on day 101 lengthens
    // the streak, while one on day 102 starts it over at 1 and forgets the claims, so that its
    // days can be claimed anew.
    if (streak.LastDay != today) {
        if (streak.LastDay == today - 1) {
            ++streak.Days;
        } else {
            streak.Days = 1;
            streak.Claimed.clear();
        }
        streak.LastDay = today;
    }
    _joined = charId;
    return streak.Days;
}

std::map<uint32_t, DailyDesk::Streak> DailyDesk::Kept() const
{
    const std::lock_guard lock(_mutex);
    return _streaks;
}

void DailyDesk::Resume(std::map<uint32_t, Streak> streaks)
{
    // Replaces every streak but leaves the joined character as it was.
    const std::lock_guard lock(_mutex);
    _streaks = std::move(streaks);
}

std::vector<ItemDesk::Item> DailyDesk::PracticePrizes()
{
    using namespace PracticeIds;
    return {{.Id = Tonic, .Count = 3},
            {.Id = PetFood, .Count = 5},
            {.Id = Boots},
            {.Id = Tonic, .Count = 5},
            {.Id = Coat},
            {.Id = PetFood, .Count = 10},
            {.Id = Maul}};
}

} // namespace qel::testbed
