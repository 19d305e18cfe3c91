/*
 * Plays the events side of the practice servers by installing request handlers that build their
 * replies on the spot. Most replies are made of constants and echoed request fields; the battle
 * pass, the paid draw-lots wheel and the Mines total keep state in shared objects that the
 * handlers capture, one per install and common to its peers. AnswerDrawLots answers the same two
 * wheel requests as Serve, with a bag and a wallet behind them. Message bodies are written field
 * by field, so the order and width of the writes are the layout.
 */
#include "testbed/server/game/Events.h"

#include "base/ByteWriter.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Social.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace qel::testbed {
namespace {

// The event family as the servers number it.
constexpr int32_t TyrannyRegister = 4647, TyrannyRegistered = 4648, TyrannyQueueMoved = 4649;
constexpr int32_t Confront = 3520, ConfrontStart = 3525;
constexpr int32_t LotsInfoAsk = 6349, LotsInfo = 6350, LotsSpin = 6351, LotsSpun = 6352;
constexpr int32_t MinesStart = 5825, MinesPick = 5826, MinesCashOut = 5827, MinesState = 5824;
constexpr int32_t CodexRegister = 5749, CodexRegistered = 5750, CodexComplete = 5746;
constexpr int32_t Badge = 4691, BadgeSet = 4692;
constexpr int32_t DailyStreak = 5736, DailyLeft = 5739, PassExp = 5755, PassLevel = 5756, PassClaims = 5757;
constexpr int32_t PassClaim = 5758, PassClaimed = 5759;
/// The pass claim's results: not reached, taken already, no premium pass, no room in the bag, received.
constexpr int32_t PassNotReached = 1, PassTaken = 3, PassNotPremium = 4, PassBagFull = 5, PassReceived = 6;
constexpr int32_t SchoolWarsRegistrationOpen = 4749;
constexpr int32_t Ready = 3143, LandInfo = 3144, ServerInfo = 3145;
/// The land's flag bytes run from 8 to 69.
constexpr size_t LandFlags = 62;
constexpr int32_t BonusAsk = 4420, BonusState = 4421, BoosterOn = 4416, BoosterOff = 4417;

// An event that is answered at once with a single code; Serve installs one handler for each row of
// the table below.
struct Registration {
    int32_t Ask;
    int32_t Answer;
    /// The codes each reply table gives to "registered" and to "registration cancelled".
    int32_t Registered;
    int32_t Cancelled;
    /// Where the request's wanted state lies: behind the character id and level, and a contribution field when
    /// the event asks for one.
    size_t Wanted;
};
// By the first row, request 4757 is answered with 4758, carrying 9 when the number at byte 10 is
// nonzero and 10 when it is zero. Rows with offset 6 are those without the four-byte contribution
// field.
constexpr Registration Registrations[] = {{4757, 4758, 9, 10, 10},
                                          {4797, 4798, 11, 15, 10},
                                          {6211, 6212, 9, 10, 6},
                                          {5018, 5019, 10, 11, 6},
                                          {5517, 5518, 8, 9, 10}};
// Tyranny's request carries no contribution; its table says "queued" for a registration.
constexpr size_t TyrannyWanted = 6;
constexpr int32_t TyrannyQueued = 8, TyrannyCancelled = 10;

/// The asks and lists of one map's boards: clubs, kills and heals.
struct BoardTypes {
    int32_t ClubAsk, KillAsk, HealAsk, ClubList, KillList, HealList;
};

constexpr BoardTypes TyrannyBoards{
    .ClubAsk = 4735, .KillAsk = 4728, .HealAsk = 4731, .ClubList = 4734, .KillList = 4727, .HealList = 4730};
constexpr BoardTypes ClubWarBoards{
    .ClubAsk = 4246, .KillAsk = 4739, .HealAsk = 4242, .ClubList = 4245, .KillList = 4738, .HealList = 4241};

/// Whether the request asks to register rather than to cancel; a request too short to say is taken as one.
bool WantsIn(const wire::Request& request, size_t wanted)
{
    // The size test comes first, so the field is read only when all four of its bytes are there:
    // with an offset of 6, a body of 9 bytes counts as registering without being read.
    return request.Body.size() < wanted + 4 || request.I32(wanted) != 0;
}

/// The wheel's prizes: the grand one first, the necklace that the wheel's hint promises; most carry their items'
/// names as their labels, and the last is gold.
struct LotsPrize {
    // Two 16-bit halves in one number; LotsWheel sends the low and the high half as separate
    // fields.
    uint32_t Item;
    uint16_t Count;
    // Above zero it makes this a gold prize: AnswerDrawLots then pays the gold and puts no item in
    // the bag, so Item and Count only serve the wheel's display.
    uint32_t Gold;
    const char* Label;
};
// A prize's position is its slot number in the spin answers, and LotsWheel lists the prizes in
// this same order. Slot 0 is kept for the pity draw, so the grand prize must stay first.
constexpr LotsPrize LotsPrizes[8] = {
    {PracticeIds::Necklace, 1, 0, "Ward Necklace"}, {PracticeIds::Tonic, 5, 0, "Ember Tonic"},
    {PracticeIds::Boots, 1, 0, "Moth-silk Boots"},  {PracticeIds::Coat, 1, 0, "Wick Coat"},
    {PracticeIds::PetFood, 3, 0, "Moth Biscuit"},   {PracticeIds::Ticket, 2, 0, "Harbor Bus Ticket"},
    {PracticeIds::Maul, 1, 0, "Stone Maul"},        {PracticeIds::Tonic, 1, 500, ""}};
/// Spin refusals: not enough premium points, a full bag, not enough gold.
constexpr uint16_t LotsNoPoints = 3, LotsBagFull = 4, LotsNoGold = 6;
constexpr int32_t UpdateMoney = 3165, PointsFb = 5777;

/// The draw a request names: the gold draw (1) or the points draw (anything else).
int32_t LotsKind(const wire::Request& request)
{
    return static_cast<int16_t>(request.U16(0)) == 1 ? 1 : 0;
}

Bytes LotsWheel(int32_t kind, uint32_t cost, int32_t spins, int32_t pity)
{
    return wire::Message(LotsInfo, [&](ByteWriter& w) {
        w.I32(1).I32(1).I32(kind).U32(cost).Zeros(16).I32(spins).I32(pity).I32(Events::LotsPityNeed).Zeros(4);
        w.I32(static_cast<int32_t>(std::size(LotsPrizes)));
        for (const LotsPrize& prize : LotsPrizes) {
            const auto main = static_cast<uint16_t>(prize.Item & 0xFFFF);
            const auto sub = static_cast<uint16_t>(prize.Item >> 16);
            w.U16(main).U16(sub).U16(prize.Count).U16(main).U16(sub).Zeros(2).U32(prize.Gold).Zeros(4);
            w.CStr(prize.Label, 32);
        }
    });
}

using Joined = std::function<std::optional<Rankings::Ranked>()>;

/// A board's players in rank order: the world's of `names`, the joined character second.
std::vector<Rankings::Ranked> Fighters(const std::vector<std::string_view>& names, const Joined& joined)
{
    const std::vector<Rankings::Ranked> world = Rankings::PracticePlayers();
    // Asked anew for each board, so the list shows whoever is joined at that moment; without a
    // callback or a joined character only the world's players appear.
    const std::optional<Rankings::Ranked> me = joined ? joined() : std::nullopt;
    std::vector<Rankings::Ranked> fighters;
    for (const std::string_view name : names)
        if (const auto player = std::ranges::find(world, name, &Rankings::Ranked::Name); player != world.end())
            fighters.push_back(*player);
    // The minimum keeps the insertion inside the list: behind the first of two players the
    // character becomes second of three, and in an empty list it becomes the first.
    if (me)
        fighters.insert(fighters.begin() + std::min<ptrdiff_t>(1, std::ssize(fighters)), *me);
    return fighters;
}

void PlayerList(ByteWriter& w, const std::vector<Rankings::Ranked>& fighters, bool heals)
{
    w.U16(static_cast<uint16_t>(fighters.size()));
    for (size_t i = 0; i < fighters.size(); ++i) {
        const auto n = static_cast<uint16_t>(i);
        w.I32(n).U32(fighters[i].CharNum).U16(n + 1).U8(0).CStr(fighters[i].Name, 21);
        // The scores are made up from the rank: three fighters get 9, 6 and 3 on the kill board,
        // or 5, 4 and 3 on the heal board, with 0 in the other column. The kill score reaches 0 at
        // the fourth fighter, so the formula fits lists of up to four.
        w.U16(heals ? 0 : static_cast<uint16_t>(9 - 3 * n)).U16(n).U16(heals ? 5 - n : 0);
        w.Zeros(4).U16(fighters[i].School);
    }
}

void ClubList(ByteWriter& w)
{
    // The count must match the rows written below it.
    w.U16(2);
    w.I32(0).U32(Social::ClubId).U16(1).CStr(Social::ClubName, 11).Zeros(1).U16(12).U16(4).U16(3).Zeros(4);
    w.I32(1).U32(32).U16(2).CStr("Ravens", 11).Zeros(1).U16(7).U16(9).U16(1).Zeros(4);
}

// The handlers keep their own copies of the name list and of `joined`, but the names themselves
// are views: the text behind them must outlive the handlers, as the string literals passed by
// Serve do.
void Boards(StandInServer& field, const BoardTypes& types, std::vector<std::string_view> names, const Joined& joined)
{
    field.On(types.ClubAsk, [list = types.ClubList](Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(list, [](ByteWriter& w) { ClubList(w); }));
    });
    for (const auto& [ask, list, heals] :
         {std::tuple{types.KillAsk, types.KillList, false}, std::tuple{types.HealAsk, types.HealList, true}})
        field.On(ask, [list, heals, names, joined](Peer& peer, const wire::Request&) {
            peer.Send(wire::Message(list, [&](ByteWriter& w) { PlayerList(w, Fighters(names, joined), heals); }));
        });
}

// The state after a start (code 0), a pick (4) or a cash-out (1). The 25 cells go out with the
// same value whatever was picked.
Bytes Mines(int32_t code, uint16_t cell, int64_t win)
{
    return wire::Message(MinesState, [&](ByteWriter& w) {
        w.I32(code).Zeros(4).U16(cell).I64(win);
        for (int i = 0; i < 25; ++i)
            w.I32(1);
        w.Zeros(2).U16(1);
    });
}

} // namespace

void Events::TellRunning(Peer& peer, double since)
{
    // The subtraction is done in double and only the difference is narrowed, so a large clock
    // reading does not cost precision.
    const auto open = static_cast<float>(StandInServer::Now() - since);
    // Rounds follow each other without a gap: 3000 seconds after `since`, the second round of 2700
    // seconds is 300 old and 2400 are left. Exactly on a boundary the full 2700 are told, not 0.
    const float left = RegistrationSeconds - std::fmod(open, RegistrationSeconds);
    peer.Send(wire::Message(SchoolWarsRegistrationOpen, [left](ByteWriter& w) { w.F32(left); }));
}

void Events::TellRewards(Peer& peer, uint32_t streak, const std::set<uint32_t>& passClaimed)
{
    peer.Send(wire::Message(DailyStreak, [streak](ByteWriter& w) { w.U32(streak); }));
    peer.Send(wire::Message(DailyLeft, [](ByteWriter& w) { w.F32(20 * 60); }));
    peer.Send(wire::Message(PassExp, [](ByteWriter& w) { w.U32(BattlePassExp); }));
    peer.Send(wire::Message(PassLevel, [](ByteWriter& w) { w.U32(BattlePassLevel).U8(0); }));
    // One message for each level, in the same form that a successful claim sends in
    // AnswerBattlePass.
    for (const uint32_t level : passClaimed)
        peer.Send(wire::Message(PassClaims, [level](ByteWriter& w) { w.U32(level).U8(1).U8(0); }));
}

// The claim handler and both returned functions share one Pass, so a set put in through Resume
// counts from the next claim on. `items` is captured by reference and must outlive the handler.
Events::PassKeeping Events::AnswerBattlePass(StandInServer& agent, ItemDesk& items, std::set<uint32_t> claimed)
{
    struct Pass {
        std::mutex Mutex;
        std::set<uint32_t> Claimed;
    };
    auto pass = std::make_shared<Pass>();
    pass->Claimed = std::move(claimed);
    agent.On(PassClaim, [pass, &items](Peer& peer, const wire::Request& request) {
        const uint32_t level = request.U32(0);
        // A body of four bytes or fewer carries no premium flag and counts as a claim of the free
        // reward.
        const bool premium = request.Body.size() > 4 && request.Body[4] != 0;
        // Held from the check to the record, so that two claims of one level cannot both find it
        // untaken.
        const std::lock_guard lock(pass->Mutex);
        int32_t result = PassNotReached;
        std::optional<Bytes> stowed;
        // Level 0 and levels above 4 skip the whole block and keep the result "not reached".
        // Inside it the premium test comes first, so a premium claim is refused as such even when
        // the level's free reward is taken.
        if (level >= 1 && level <= BattlePassLevel) {
            if (premium)
                result = PassNotPremium;
            else if (pass->Claimed.contains(level))
                result = PassTaken;
            else
                items.Edit([&](auto& bag, auto&, int64_t&) { stowed = items.Stow(bag, BattlePassPrize); });
            if (stowed) {
                result = PassReceived;
                // Recorded only after the prize is in the bag; a claim refused for want of room
                // can be made again later.
                pass->Claimed.insert(level);
                peer.Send(*stowed);
            } else if (result == PassNotReached) {
                // Only a failed Stow still has the starting result here, since the premium and
                // taken refusals have already replaced it.
                result = PassBagFull;
            }
        }
        peer.Send(wire::Message(
            PassClaimed, [&](ByteWriter& w) { w.U32(result == PassReceived ? BattlePassPrize.Id : 0).I32(result); }));
        if (result == PassReceived)
            peer.Send(wire::Message(PassClaims, [&](ByteWriter& w) { w.U32(level).U8(1).U8(0); }));
    });
    return {.Claimed =
                [pass] {
                    const std::lock_guard lock(pass->Mutex);
                    return pass->Claimed;
                },
            .Resume =
                [pass](std::set<uint32_t> levels) {
                    const std::lock_guard lock(pass->Mutex);
                    // Replaces the whole set instead of adding to it, so nothing of the previous
                    // character's claims remains.
                    pass->Claimed = std::move(levels);
                }};
}

void Events::AnswerLandings(StandInServer& agent)
{
    agent.On(Ready, [](Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(LandInfo, [](ByteWriter& w) { w.Zeros(LandFlags); }));
        peer.Send(wire::Message(ServerInfo, [](ByteWriter& w) { w.U8(0); }));
    });
}

namespace {

/// The gauge is full: the booster runs, and when it ends a new charge begins.
void Boost(Peer& peer)
{
    peer.Send(wire::Message(BoosterOn));
    // Boost schedules itself again from inside the timer: 600 seconds boosted, then 1800 of
    // charging, a cycle of 40 minutes that needs no state beyond the pending timer.
    peer.After(static_cast<float>(Events::BonusBoosterSeconds), [](Peer& later) {
        later.Send(wire::Message(BoosterOff));
        later.After(static_cast<float>(Events::BonusPlaySeconds), Boost);
    });
}

} // namespace

void Events::AnswerBonusTime(StandInServer& agent)
{
    agent.On(BonusAsk, [](Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(BonusState, [](ByteWriter& w) {
            w.U8(1).Zeros(8).I32(BonusPlaySeconds).I32(BonusBoosterSeconds).I32(BonusLowestLevel);
            w.I32(BonusHighestLevel);
        }));
        // The first charge is counted from the ask, so the booster first starts 30 minutes after
        // the state was sent.
        peer.After(static_cast<float>(BonusPlaySeconds), Boost);
    });
}

void Events::Serve(StandInServer& agent, StandInServer& field, uint32_t foeId,
                   const std::function<std::optional<Rankings::Ranked>()>& joined)
{
    agent.On(TyrannyRegister, [](Peer& peer, const wire::Request& request) {
        // A cancellation returns early, so that it does not schedule the move into the battle
        // below.
        if (!WantsIn(request, TyrannyWanted)) {
            peer.Send(wire::Message(TyrannyRegistered, [](ByteWriter& w) { w.I32(TyrannyCancelled).U16(0); }));
            return;
        }
        peer.Send(wire::Message(TyrannyRegistered, [](ByteWriter& w) { w.I32(TyrannyQueued).U16(5); }));
        peer.After(0.2f, [](Peer& later) { later.Send(wire::Message(TyrannyQueueMoved)); });
    });
    for (const Registration& r : Registrations)
        agent.On(r.Ask, [r](Peer& peer, const wire::Request& request) {
            const int32_t code = WantsIn(request, r.Wanted) ? r.Registered : r.Cancelled;
            peer.Send(wire::Message(r.Answer, [code](ByteWriter& w) { w.I32(code); }));
        });
    Boards(field, TyrannyBoards, {"Corrin", "Odile"}, joined);
    Boards(field, ClubWarBoards, {"Corrin", "Mirela"}, joined);

    agent.On(Confront, [foeId](Peer& peer, const wire::Request& request) {
        // A challenge to anyone but the known opponent gets no reply at all.
        if (request.U32(4) != foeId)
            return;
        peer.Send(wire::Message(ConfrontStart, [&](ByteWriter& w) {
            w.Zeros(4).U32(foeId).F32(10).F32(0).F32(12);
            w.U8(0).U8(1).U16(PotionLimit).F32(1).F32(1).Zeros(4);
        }));
    });

    // The wheel of the draw asked for: the points draw (0) or the gold draw (1).
    field.On(LotsInfoAsk, [](Peer& peer, const wire::Request& request) {
        // This wheel keeps no counts: it quotes the first points draw's price, 5, for either kind,
        // with no spins and no pity.
        peer.Send(LotsWheel(LotsKind(request), Events::LotsPointsCost(0, 1), 0, 0));
    });
    field.On(LotsSpin, [](Peer& peer, const wire::Request& request) {
        // The slots just count up and wrap at 8, so ten draws list 0 to 7 and then 0 and 1.
        const int16_t times = static_cast<int16_t>(request.U16(2));
        peer.Send(wire::Message(LotsSpun, [&](ByteWriter& w) {
            w.U16(0).I32(times == 1 ? 3 : 0).Zeros(52).U16(static_cast<uint16_t>(times)).I32(times).I32(times % 50);
            for (int i = 0; i < times; ++i)
                w.I32(i % 8);
        }));
    });

    // The running winnings, shared by the three Mines handlers: a start sets them to 0, each pick
    // adds 100, and a cash-out reports them, 300 after three picks.
    auto win = std::make_shared<int64_t>(0);
    field.On(MinesStart, [win](Peer& peer, const wire::Request&) {
        *win = 0;
        peer.Send(Mines(0, 0, 0));
    });
    field.On(MinesPick, [win](Peer& peer, const wire::Request& request) {
        *win += MinesStep;
        peer.Send(Mines(4, request.U16(0), *win));
    });
    field.On(MinesCashOut, [win](Peer& peer, const wire::Request&) { peer.Send(Mines(1, 0, *win)); });

    field.On(CodexRegister, [](Peer& peer, const wire::Request& request) {
        peer.Send(wire::Message(CodexRegistered, [](ByteWriter& w) { w.I32(1); }));
        peer.Send(wire::Message(CodexComplete, [&](ByteWriter& w) {
            // The request's two numbers come back in the opposite order: the one at byte 4 opens
            // the message, the one at byte 0 follows further on.
            w.U32(request.U32(4)).I32(1).Zeros(4).U32(1).U32(1);
            w.U32(request.U32(0)).Zeros(16).U32(1).Zeros(16).U16(1).Zeros(8).Zeros(10);
        }));
    });
    field.On(Badge, [](Peer& peer, const wire::Request&) {
        peer.Send(wire::Message(BadgeSet, [](ByteWriter& w) { w.I32(2).CStr("Dragon Slayer", 33); }));
    });
}

// Draws are numbered from 0 over the wheel's life, and those past the ladder's end cost its last
// step: three draws after the first 3 cost 30 + 50 + 50 = 130.
uint32_t Events::LotsPointsCost(int32_t spins, int times)
{
    uint32_t cost = 0;
    for (int32_t draw = spins; draw < spins + times; ++draw)
        cost += draw >= 0 && static_cast<size_t>(draw) < LotsPointsLadder.size()
                    ? LotsPointsLadder[static_cast<size_t>(draw)]
                    : LotsPointsLadder.back();
    return cost;
}

// A spin is worked out on copies of the wheel's counts, the bag and the gold, and written back
// only when nothing refuses it. `items` is captured by reference and must outlive the handlers.
void Events::AnswerDrawLots(StandInServer& field, ItemDesk& items, std::shared_ptr<Wallet> wallet)
{
    struct Wheel {
        std::mutex Mutex;
        int32_t Spins = 0, Pity = 0;
        /// The next of the prizes after the grand one that the wheel lands on.
        int Next = 0;
    };
    auto wheel = std::make_shared<Wheel>();
    field.On(LotsInfoAsk, [wheel](Peer& peer, const wire::Request& request) {
        const int32_t kind = LotsKind(request);
        // Spins and pity are read under one lock, so the window never shows counts from the middle
        // of a spin.
        const std::lock_guard lock(wheel->Mutex);
        peer.Send(
            LotsWheel(kind, kind == 1 ? LotsGoldCost : LotsPointsCost(wheel->Spins, 1), wheel->Spins, wheel->Pity));
    });
    field.On(LotsSpin, [wheel, &items, wallet](Peer& peer, const wire::Request& request) {
        const int32_t kind = LotsKind(request);
        // A count of 0 or less becomes 1 and a count of 25 becomes 10; at least one draw is also
        // what makes slots.front() below valid.
        const int times = std::clamp<int>(static_cast<int16_t>(request.U16(2)), 1, 10);
        const std::lock_guard lock(wheel->Mutex);
        // The points draws' price rises with every draw of the wheel, as its window tells the player.
        const uint32_t cost =
            kind == 1 ? LotsGoldCost * static_cast<uint32_t>(times) : LotsPointsCost(wheel->Spins, times);
        std::vector<int32_t> slots;
        int32_t pity = wheel->Pity;
        int next = wheel->Next;
        for (int i = 0; i < times; ++i) {
            // With pity at 48, three draws go 49, 50, 1: the second lands on the grand prize and
            // resets the count, the others take ordinary prizes.
            if (++pity >= LotsPityNeed) {
                slots.push_back(0);
                pity = 0;
            } else {
                // Cycles through slots 1 to 7: a `next` of 6 gives slot 7, and 7 gives slot 1
                // again. Pity draws do not advance it, so no ordinary prize is skipped.
                slots.push_back(1 + next++ % (static_cast<int>(std::size(LotsPrizes)) - 1));
            }
        }
        uint16_t refusal = 0;
        std::vector<Bytes> told;
        items.Edit([&](std::map<ItemDesk::Cell, ItemDesk::Item>& bag, std::optional<ItemDesk::Item>&, int64_t& money) {
            // Changing a copy lets each refusal below simply return, with the real bag and gold
            // untouched.
            std::map<ItemDesk::Cell, ItemDesk::Item> after = bag;
            int64_t purse = money;
            if (kind == 1) {
                // The price is checked against the gold held before the spin; gold won by its
                // draws cannot help pay for it.
                if (purse < cost) {
                    refusal = LotsNoGold;
                    return;
                }
                purse -= cost;
            }
            for (const int32_t slot : slots) {
                const LotsPrize& prize = LotsPrizes[slot];
                if (prize.Gold > 0) {
                    purse += prize.Gold;
                    continue;
                }
                // Each prize is stowed in the copy that already holds the earlier ones, so the
                // draws of one spin compete for the same room.
                std::optional<Bytes> stowed = items.Stow(after, {.Id = prize.Item, .Count = prize.Count});
                if (!stowed) {
                    refusal = LotsBagFull;
                    return;
                }
                told.push_back(std::move(*stowed));
            }
            // The points go last, once the bag is known to take every prize.
            if (kind != 1 && !wallet->Take(Wallet::PremiumPoints, cost)) {
                refusal = LotsNoPoints;
                return;
            }
            // No refusal is possible from here on, so the payment, the bag and the gold take
            // effect together.
            bag = std::move(after);
            // Gold can change in a points draw too, through the gold prize. A single gold draw
            // that lands on it pays 500 and wins 500, so there is no change to tell.
            if (purse != money) {
                money = purse;
                told.push_back(wire::Message(UpdateMoney, [&](ByteWriter& w) { w.I64(money); }));
            }
        });
        // Messages already gathered for earlier prizes are dropped here, as those prizes never
        // reached the real bag.
        if (refusal != 0) {
            peer.Send(wire::Message(LotsSpun, [&](ByteWriter& w) { w.U16(refusal).I32(0); }));
            return;
        }
        // Counted only for a spin that went through: after a refusal, the same request meets the
        // same price and the same prizes.
        wheel->Spins += times;
        wheel->Pity = pity;
        wheel->Next = next;
        for (const Bytes& message : told)
            peer.Send(message);
        // Only a points draw touches the wallet, so a gold draw sends no balance.
        if (kind != 1) {
            const auto [premium, vote] = wallet->Balance();
            peer.Send(wire::Message(PointsFb, [&](ByteWriter& w) { w.U32(premium).U32(vote); }));
        }
        peer.Send(wire::Message(LotsSpun, [&](ByteWriter& w) {
            w.U16(0).I32(slots.front()).Zeros(52).U16(static_cast<uint16_t>(times)).I32(wheel->Spins).I32(wheel->Pity);
            for (const int32_t slot : slots)
                w.I32(slot);
        }));
    });
}

} // namespace qel::testbed
