#pragma once

#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/Rankings.h"
#include "testbed/server/game/StandInServer.h"
#include "testbed/server/game/Wallet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace qel::testbed {

/// The practice world's events side. On the agent server: a Tyranny registration is queued (number 5) and
/// moved into the battle a moment later; the other events register at once; a duel challenge starts a
/// one-to-one duel round the player with a potion limit of two. On the
/// field server: the war boards of the Tyranny and club battle maps fill with the world's players and the joined
/// character among them (Corrin and Odile of the campus in the Tyranny; Corrin of the Lanterns and Mirela of the
/// Ravens in the club battle, whose clubs the club boards rank), the draw-lots wheel offers eight prizes and spins,
/// Mines deals safe cells worth 100 gold each and cashes out, and a codex registration completes its entry; a title is
/// worn when asked.
struct Events {
    static constexpr uint32_t PotionLimit = 2;
    static constexpr uint32_t MinesStep = 100;
    static constexpr uint32_t CodexId = 7;

    /// School Wars, whose registration stays open for RegistrationSeconds at a time, round after round.
    static constexpr float RegistrationSeconds = 45 * 60;
    /// Tells a joining client the event that runs: School Wars' registration, with the time left in the round
    /// that began at `since` (StandInServer::Now's seconds).
    static void TellRunning(Peer& peer, double since);

    /// Tells a joining client its rewards: its daily login streak of `streak` days with 20 minutes left in the
    /// day, and the battle pass at BattlePassLevel with BattlePassExp, the free rewards of the `passClaimed` levels
    /// taken.
    static void TellRewards(Peer& peer, uint32_t streak, const std::set<uint32_t>& passClaimed = {1, 2});
    static constexpr uint32_t BattlePassLevel = 4, BattlePassExp = 1250;

    /// The battle pass's claims on the agent link, with the bag behind them: the free reward of each level up to
    /// BattlePassLevel is BattlePassPrize, taken once into the bag; the premium rewards want the premium pass,
    /// which no practice character holds; a level beyond the pass's is not reached. The first two levels' free
    /// rewards are taken already, or those of `claimed`. Gives the levels whose free reward is taken (for
    /// TellRewards), and a way to put others in their place (another character's, when it joins).
    struct PassKeeping {
        std::function<std::set<uint32_t>()> Claimed;
        std::function<void(std::set<uint32_t>)> Resume;
    };
    static inline const std::set<uint32_t> FirstPassClaims{1, 2};
    static PassKeeping AnswerBattlePass(StandInServer& agent, ItemDesk& items,
                                        std::set<uint32_t> claimed = FirstPassClaims);
    static constexpr ItemDesk::Item BattlePassPrize{.Id = PracticeIds::Tonic, .Count = 3};

    /// Answers a character's landing on a map (the ready that follows it), on the agent link, as the server does
    /// once the character stands there: the land's rules, which on the practice maps allow no PK and hold no war,
    /// and the server's, which has no free PK between schools.
    static void AnswerLandings(StandInServer& agent);

    /// The bonus-time event: a player of BonusLowestLevel to BonusHighestLevel fills its gauge in BonusPlaySeconds
    /// of play, is then boosted for BonusBoosterSeconds, and a new charge begins. The state goes to whoever asks
    /// for it; the booster's start and end follow on the server's clock.
    static void AnswerBonusTime(StandInServer& agent);
    static constexpr int32_t BonusLowestLevel = 1, BonusHighestLevel = 60;
    static constexpr int32_t BonusPlaySeconds = 30 * 60, BonusBoosterSeconds = 10 * 60;

    /// The draw-lots wheel with a purse behind it, in place of the one Serve spins for show: a spin of the points
    /// draw takes premium points from `wallet` by the price ladder (LotsPointsCost), one of the gold draw LotsGoldCost
    /// gold; the wheel
    /// lands on its prizes in turn and on the grand one whenever the pity count reaches LotsPityNeed, and what it
    /// lands on goes into the bag (gold into the purse) at once. A spin that the balance, the gold or the bag
    /// cannot take is refused with nothing taken.
    static void AnswerDrawLots(StandInServer& field, ItemDesk& items, std::shared_ptr<Wallet> wallet);
    static constexpr uint32_t LotsGoldCost = 500;
    /// What the points draws cost, by how many draws came before: 5, 10, 20, 30 and then 50 points each.
    static constexpr std::array<uint32_t, 5> LotsPointsLadder{5, 10, 20, 30, 50};
    /// The price of `times` points draws after the wheel's first `spins`.
    static uint32_t LotsPointsCost(int32_t spins, int times);
    static constexpr int32_t LotsPityNeed = 50;

    /// `foeId` is the gaea id of the duel's opponent; `joined` tells the joined character (its character number,
    /// name and school) when a board is asked for.
    static void Serve(StandInServer& agent, StandInServer& field, uint32_t foeId,
                      const std::function<std::optional<Rankings::Ranked>()>& joined);
};

} // namespace qel::testbed
