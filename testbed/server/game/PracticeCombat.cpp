/*
 * Plays the fights of one seated character: requests for swings, skills, point spending, quick
 * slots, skill purchases and revival arrive through handlers on the servers, change the state held
 * here, and are answered on the same peer. One mutex guards that state. The outer methods take it,
 * while Spend, Refit, StateMessage, Pay, Hit and Gain expect it to be held already. A kill travels
 * from Hit to Gain for the experience and into a list of fallen monsters, which TellFallen hands
 * to the Fallen callback once the lock is released. Seat puts a character's numbers in place, and
 * the later level, stat and vital changes start from those.
 */
#include "testbed/server/game/PracticeCombat.h"

#include "testbed/pack/tables/PracticeClasses.h"
#include "testbed/pack/tables/PracticeIds.h"

#include <algorithm>

namespace qel::testbed {
namespace {

// The message types of a fight, as the stand-in speaks them.
enum Type : int32_t {
    Attack = 3153,
    AttackDamage = 3160,
    ActionBroadcast = 3162,
    UpdateState = 3163,
    UpdateExp = 3164,
    UpdateSkillPoints = 3169,
    Revive = 3389,
    Revived = 3390,
    LevelUp = 3392,
    StatUp = 3394,
    StatUpAnswer = 3395,
    LearnSkillAnswer = 3411,
    SkillUp = 3412,
    SkillUpAnswer = 3413,
    SkillRequest = 3420,
    SkillResult = 3421,
    SkillFact = 3423,
    SkillConsume = 3425,
    SkillHoldEx = 3429,
    SkillQuickSet = 3440,
    SkillQuickReset = 3441,
    SkillQuickAnswer = 3442,
    MonsterAttack = 3621,
    MonsterDamage = 3623,
    StatsUp = 4850,
    StatsUpAnswer = 4851,
};

// The two kinds lead the fight messages to say whose id follows, and they also match the target
// kinds in a skill request.
constexpr int32_t PlayerKind = 0;
constexpr int32_t MonsterKind = 2;
constexpr int32_t Died = 12;
constexpr uint32_t Shock = 1;
/// Skill refusals: short of HP, MP or SP.
constexpr int32_t NoHp = 6, NoMp = 7, NoSp = 8;
/// Skill upgrade refusals: at its highest level already, or what the next level asks is missing.
constexpr int32_t AtTop = 1, NotMet = 2;
// Valid quick slots are 0 to 39. NoSkill is what a cleared slot holds, so it passes without the
// check that the skill was learned.
constexpr uint16_t SkillQuickSlots = 40;
constexpr uint32_t NoSkill = 0xFFFFFFFF;

} // namespace

// The handlers capture this, so the object must stay at its address for as long as a request can
// reach them.
PracticeCombat::PracticeCombat(StandInServer& field, uint32_t playerGaeaId) : _player(playerGaeaId)
{
    _answers.On(field, Attack, [this](Peer& peer, const wire::Request& request) { OnAttack(peer, request); });
    _answers.On(field, SkillRequest, [this](Peer& peer, const wire::Request& request) { OnSkill(peer, request); });
    // One point: refused without a word when there is none to spend, as nothing waits for the answer.
    _answers.On(field, StatUp, [this](Peer& peer, const wire::Request& request) {
        // The stat arrives as a signed number and becomes an array index, so anything outside 0 to
        // 5 has to be dropped before the cast.
        const int32_t stat = request.I32(0);
        const std::lock_guard lock(_mutex);
        std::array<uint16_t, 6> one{};
        if (stat < 0 || stat >= static_cast<int32_t>(one.size()))
            return;
        // A single point goes through Spend as an array with one entry set, so both stat requests
        // share the same check and the same refit.
        one[static_cast<size_t>(stat)] = 1;
        if (Spend(peer, one))
            peer.Send(wire::Message(StatUpAnswer, [&](ByteWriter& w) { w.I32(stat).U16(_progress.StatPoints); }));
    });
    _answers.On(field, SkillUp, [this](Peer& peer, const wire::Request& request) { OnSkillUp(peer, request); });
    _answers.On(field, SkillQuickSet, [this](Peer& peer, const wire::Request& request) {
        OnSkillQuick(peer, request.U16(0), request.U32(2));
    });
    _answers.On(field, SkillQuickReset,
                [this](Peer& peer, const wire::Request& request) { OnSkillQuick(peer, request.U16(0), NoSkill); });
    // Several at once: a refusal adds nothing, which the client tells as such.
    _answers.On(field, StatsUp, [this](Peer& peer, const wire::Request& request) {
        std::array<uint16_t, 6> amounts{};
        for (size_t i = 0; i < amounts.size(); ++i)
            amounts[i] = request.U16(2 * i);
        const std::lock_guard lock(_mutex);
        // A refusal still sends the answer, with six zeros and the unchanged number of points
        // left.
        if (!Spend(peer, amounts))
            amounts = {};
        peer.Send(wire::Message(StatsUpAnswer, [&](ByteWriter& w) {
            for (const uint16_t amount : amounts)
                w.U16(amount);
            w.U16(_progress.StatPoints);
        }));
    });
}

// Checks run from cheapest to final: the price list, then known already, then the level, and gold
// last, so a purchase refused for an earlier reason costs nothing. The payment callback runs
// between the two locked blocks, without the mutex held. The prices and the callback are moved
// into the handler, which owns them from then on.
void PracticeCombat::AnswerSkillPurchases(StandInServer& field, std::map<uint32_t, int64_t> prices,
                                          std::function<bool(Peer&, int64_t gold)> pay)
{
    // The shop's codes: known already, requirements not met, not enough gold, not for sale; any code past
    // those is a skill learned.
    enum Code : int32_t { Known = 1, Unmet = 2, Poor = 3, NotSold = 4, Learned = 5 };
    constexpr int32_t Purchase = 5375, PurchaseAnswer = 5376;
    _answers.On(field, Purchase,
                [this, prices = std::move(prices), pay = std::move(pay)](Peer& peer, const wire::Request& request) {
                    const uint32_t id = request.U32(0);
                    const auto answer = [&](int32_t code) {
                        peer.Send(wire::Message(PurchaseAnswer, [&](ByteWriter& w) { w.U32(id).I32(code); }));
                    };
                    const auto price = prices.find(id);
                    if (price == prices.end())
                        return answer(NotSold);
                    {
                        const std::lock_guard lock(_mutex);
                        if (_progress.Skills.contains(id))
                            return answer(Known);
                        // A skill with no ladder entry has no level requirement and goes straight
                        // on to payment.
                        const auto ladder = SkillLadders.find(id);
                        if (ladder != SkillLadders.end() && _progress.Level < ladder->second.FirstLevel)
                            return answer(Unmet);
                    }
                    if (!pay(peer, price->second))
                        return answer(Poor);
                    {
                        const std::lock_guard lock(_mutex);
                        // Skill levels count from 0, so a freshly learned skill is stored as 0 and
                        // its first upgrade takes it to 1.
                        _progress.Skills.emplace(id, 0);
                    }
                    // The skill itself is announced before the shop's own answer closes the
                    // purchase.
                    peer.Send(wire::Message(LearnSkillAnswer, [&](ByteWriter& w) { w.U32(id).At(24).I32(0); }));
                    answer(Learned);
                });
}

// Raises a learned skill by one level if the character's level and skill points allow. With a
// ladder of FirstLevel 10 and LevelStep 3, going from stored level 1 to 2 asks for character level
// 10 + 3 * 2 = 16. An answer is sent in each case, and a skill that was not learned gets NotMet
// with level 0.
void PracticeCombat::OnSkillUp(Peer& peer, const wire::Request& request)
{
    const uint32_t id = request.U32(0);
    const std::lock_guard lock(_mutex);
    const auto learned = _progress.Skills.find(id);
    int32_t result = NotMet;
    uint16_t level = 0;
    if (learned != _progress.Skills.end()) {
        const auto listed = SkillLadders.find(id);
        const Ladder ladder = listed == SkillLadders.end() ? Ladder{} : listed->second;
        const int next = learned->second + 1;
        // Set before the checks so that a refusal reports the level the skill still has.
        level = learned->second;
        // Stored levels start at 0, so a ladder of 5 levels ends at 4: there next is 5 and the
        // upgrade is refused. Longer ladders are cut at 9 levels, which makes 8 the highest stored
        // value.
        if (next >= std::min<int>(ladder.Levels, 9))
            result = AtTop;
        else if (_progress.Level >= ladder.FirstLevel + ladder.LevelStep * next &&
                 _progress.SkillPoints >= ladder.Points) {
            result = 0;
            level = learned->second = static_cast<uint16_t>(next);
            // The check above guarantees enough points, so this cannot go below zero. The new
            // total is sent ahead of the upgrade answer.
            _progress.SkillPoints -= ladder.Points;
            peer.Send(wire::Message(UpdateSkillPoints, [&](ByteWriter& w) { w.U32(_progress.SkillPoints); }));
        }
    }
    peer.Send(wire::Message(SkillUpAnswer, [&](ByteWriter& w) { w.U32(id).At(16).U16(level).At(32).I32(result); }));
}

// Serves both setting and clearing a slot; clearing arrives as NoSkill. The answer repeats what
// was stored.
void PracticeCombat::OnSkillQuick(Peer& peer, uint16_t slot, uint32_t skill)
{
    const std::lock_guard lock(_mutex);
    // A slot that does not exist, or a skill the character has not learned, stays as it was without a word.
    if (slot >= SkillQuickSlots || (skill != NoSkill && !_progress.Skills.contains(skill)))
        return;
    _progress.SkillQuick[slot] = skill;
    peer.Send(wire::Message(SkillQuickAnswer, [&](ByteWriter& w) { w.U16(slot).U32(skill); }));
}

// Spends all the amounts or none of them; the caller holds the mutex. With 4 points left, a
// request for 3 and 2 sums to 5 and returns false before anything changes. A request that sums to
// zero is refused too.
bool PracticeCombat::Spend(Peer& peer, const std::array<uint16_t, 6>& amounts)
{
    // Wide enough that six 16-bit amounts cannot wrap around and slip under the points available.
    int64_t sum = 0;
    for (const uint16_t amount : amounts)
        sum += amount;
    if (sum == 0 || sum > _progress.StatPoints)
        return false;
    for (size_t i = 0; i < amounts.size(); ++i)
        _progress.Spent[i] = static_cast<uint16_t>(std::min(0xFFFF, _progress.Spent[i] + amounts[i]));
    _progress.StatPoints = static_cast<uint16_t>(_progress.StatPoints - sum);
    Refit();
    // What the stats now give: the maxima move, what the player has now stays.
    peer.Send(StateMessage());
    return true;
}

// Works out the maxima again from class, level and spent points, and must follow a change to any
// of them. Current values are only cut down, never raised: 120 HP under a new maximum of 100
// becomes 100, while 80 stays 80. At level 0 nothing is computed and the maxima given to Seat
// stand.
void PracticeCombat::Refit()
{
    if (_progress.Level == 0)
        return;
    const PracticeClasses::Maxima maxima =
        PracticeClasses::MaximaOf(_progress.ClassIndex, _progress.Level, _progress.Spent);
    PlayerHpMax = maxima.Hp;
    _mpMax = maxima.Mp;
    _spMax = maxima.Sp;
    _playerHp = std::min(_playerHp, PlayerHpMax);
    _mp = std::min(_mp, _mpMax);
    _sp = std::min(_sp, _spMax);
}

Bytes PracticeCombat::StateMessage() const
{
    return wire::Message(UpdateState, [&](ByteWriter& w) {
        // The message has 16-bit fields while the state is 64-bit, so 70000 HP is shown as 65535
        // instead of wrapping to a small number.
        for (const int64_t value : {_playerHp, PlayerHpMax, _mp, _mpMax, _sp, _spMax})
            w.U16(static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF)));
    });
}

PracticeCombat::Vitals PracticeCombat::PlayerVitals() const
{
    // One lock covers all six values, so they belong to the same moment.
    const std::lock_guard lock(_mutex);
    return {_playerHp, PlayerHpMax, _mp, _mpMax, _sp, _spMax};
}

void PracticeCombat::AddMonster(uint32_t id, int32_t hp, int32_t exp)
{
    const std::lock_guard lock(_mutex);
    // An id that is already present is overwritten, which brings a fallen monster back with the
    // given HP.
    _monsters[id] = {hp, exp};
}

int32_t PracticeCombat::HpOf(uint32_t id) const
{
    const std::lock_guard lock(_mutex);
    const auto found = _monsters.find(id);
    // An id not seen yet gives 0, the same as a dead monster, although a first hit on it would
    // create it with DefaultHp.
    return found == _monsters.end() ? 0 : found->second.Hp;
}

void PracticeCombat::AnswerRevives(StandInServer& agent, uint16_t mid, uint16_t sid, float x, float y, float z)
{
    {
        // The spawn point is stored before the handler is registered, because OnRevive reads it
        // for its answer.
        const std::lock_guard lock(_mutex);
        _spawnMid = mid;
        _spawnSid = sid;
        _spawn[0] = x, _spawn[1] = y, _spawn[2] = z;
    }
    _answers.On(agent, Revive, [this](Peer& peer, const wire::Request&) { OnRevive(peer); });
}

// A request from a character still alive is dropped without an answer, so it cannot be used as a
// free heal.
void PracticeCombat::OnRevive(Peer& peer)
{
    const std::lock_guard lock(_mutex);
    if (_playerHp > 0)
        return;
    _playerHp = PlayerHpMax;
    peer.Send(wire::Message(Revived, [&](ByteWriter& w) {
        w.U16(_spawnMid).U16(_spawnSid).F32(_spawn[0]).F32(_spawn[1]).F32(_spawn[2]);
        // Back at full HP, with the MP and SP the character had.
        w.U16(static_cast<uint16_t>(_playerHp)).U16(static_cast<uint16_t>(_mp)).U16(static_cast<uint16_t>(_sp));
    }));
}

// Leaves a character at 0 HP as it is, since coming back is OnRevive's part. The result is the HP
// after the heal, capped at the maximum: 90 of 100 healed by 30 gives 100.
int64_t PracticeCombat::Heal(int64_t hp)
{
    const std::lock_guard lock(_mutex);
    if (_playerHp > 0)
        _playerHp = std::min(PlayerHpMax, _playerHp + hp);
    return _playerHp;
}

// Replaces the previous character's values under one lock; each pair is the current value, then
// the maximum. The maxima are taken as given, without a refit. Monsters, the swing count and the
// auto-potion thresholds carry over.
void PracticeCombat::Seat(int64_t exp, int64_t hp, int64_t hpMax, std::array<int64_t, 2> mp, std::array<int64_t, 2> sp,
                          Progress progress)
{
    const std::lock_guard lock(_mutex);
    _exp = exp;
    _progress = std::move(progress);
    _playerHp = hp;
    PlayerHpMax = hpMax;
    _mp = mp[0], _mpMax = mp[1];
    _sp = sp[0], _spMax = sp[1];
    // A recovery still counting belongs to the one who left.
    _recovering = false;
}

PracticeCombat::Progress PracticeCombat::Progressed() const
{
    const std::lock_guard lock(_mutex);
    return _progress;
}

std::array<int64_t, 2> PracticeCombat::PlayerMpSp() const
{
    const std::lock_guard lock(_mutex);
    return {_mp, _sp};
}

// Takes a skill's cost, with the mutex held by the caller. An empty result means the cast goes on,
// and its success message has been sent here; a code means nothing was taken or sent, and Cast
// reports it. A skill with no listed cost is free. All three costs are checked before any is
// deducted.
std::optional<int32_t> PracticeCombat::Pay(Peer& peer, uint32_t skill)
{
    const auto found = SkillCosts.find(skill);
    if (found == SkillCosts.end()) {
        peer.Send(wire::Message(SkillResult, [](ByteWriter& w) { w.I32(0); }));
        return std::nullopt;
    }
    const Cost& cost = found->second;
    // Paying HP must leave at least 1: a cost of 30 is refused at 30 HP, whereas a cost of 30 MP
    // can be paid with exactly 30.
    if (cost.Hp > 0 && _playerHp <= cost.Hp)
        return NoHp;
    if (_mp < cost.Mp)
        return NoMp;
    if (_sp < cost.Sp)
        return NoSp;
    _playerHp -= cost.Hp;
    _mp -= cost.Mp;
    _sp -= cost.Sp;
    peer.Send(wire::Message(SkillResult, [](ByteWriter& w) { w.I32(0); }));
    peer.Send(wire::Message(SkillConsume, [&](ByteWriter& w) {
        w.U16(0).U16(static_cast<uint16_t>(_playerHp)).U16(static_cast<uint16_t>(_mp)).U16(static_cast<uint16_t>(_sp));
    }));
    // The flag keeps a single timer chain going; without it, each cast would add another and
    // recovery would speed up.
    if (!_recovering && (MpPerSecond > 0 || SpPerSecond > 0) && (_mp < _mpMax || _sp < _spMax)) {
        _recovering = true;
        peer.After(1, [this](Peer& next) { Recover(next); });
    }
    return std::nullopt;
}

// One tick of recovery, run by the timer after Pay has let go of the mutex, so it takes the lock
// itself. It books the next tick until both MP and SP are full, and a later Pay starts the chain
// again.
void PracticeCombat::Recover(Peer& peer)
{
    const std::lock_guard lock(_mutex);
    _mp = std::min(_mpMax, _mp + MpPerSecond);
    _sp = std::min(_spMax, _sp + SpPerSecond);
    peer.Send(StateMessage());
    _recovering = _mp < _mpMax || _sp < _spMax;
    if (_recovering)
        peer.After(1, [this](Peer& next) { Recover(next); });
}

// Swaps the list out under the lock and calls Fallen after releasing it, so the callback can use
// methods that lock, such as AddMonster. The swap also means each kill is reported once.
void PracticeCombat::TellFallen(Peer& peer)
{
    std::vector<uint32_t> fallen;
    {
        const std::lock_guard lock(_mutex);
        fallen.swap(_fallen);
    }
    if (Fallen) {
        for (const uint32_t id : fallen)
            Fallen(peer, id);
    }
}

int64_t PracticeCombat::PlayerHp() const
{
    const std::lock_guard lock(_mutex);
    return _playerHp;
}

int64_t PracticeCombat::Exp() const
{
    const std::lock_guard lock(_mutex);
    return _exp;
}

// Lands one blow, with the mutex held by the caller, and returns false only when the monster was
// already dead. An id not seen before becomes a monster with DefaultHp.
bool PracticeCombat::Hit(Peer& peer, uint32_t id, int32_t damage, bool skill)
{
    auto found = _monsters.find(id);
    if (found == _monsters.end())
        found = _monsters.emplace(id, Monster{DefaultHp}).first;
    if (found->second.Hp <= 0)
        return false;
    Monster& monster = found->second;
    // HP stops at 0, but the messages carry the full damage: 50 against 30 HP is still told as 50.
    // The skill message sends it negative, the plain swing positive.
    monster.Hp = std::max(0, monster.Hp - damage);
    if (skill)
        peer.Send(wire::Message(SkillFact,
                                [&](ByteWriter& w) { w.I32(MonsterKind).U32(id).U32(0).U32(Shock).I32(-damage); }));
    else
        peer.Send(
            wire::Message(AttackDamage, [&](ByteWriter& w) { w.I32(MonsterKind).U32(id).I32(damage).U32(Shock); }));
    if (monster.Hp > 0)
        return true;
    peer.Send(wire::Message(ActionBroadcast, [&](ByteWriter& w) { w.I32(MonsterKind).U32(id).I32(Died); }));
    // Only queued here, as the lock is still held. The entry stays in the map at 0 HP, so later
    // hits return early and cannot earn the experience twice.
    _fallen.push_back(id);
    Gain(peer, monster.Exp);
    return true;
}

// Adds experience and then climbs as many levels as it pays for. If the need is 100, 90 + 30 gives
// 120: one level up with 20 kept towards the next. The experience message goes out first with the
// undivided total. At level 0 or the top level, experience just accumulates.
void PracticeCombat::Gain(Peer& peer, int64_t exp)
{
    _exp += exp;
    peer.Send(wire::Message(UpdateExp, [&](ByteWriter& w) { w.I64(_exp).I64(0); }));
    // The client carries what passes the need over into the new level, as the server does here.
    while (_progress.Level > 0 && _progress.Level < PracticeIds::TopLevel) {
        const int64_t need = PracticeIds::ExpNeed(_progress.Level, _progress.ClassIndex);
        if (_exp < need)
            break;
        _exp -= need;
        ++_progress.Level;
        _progress.StatPoints = static_cast<uint16_t>(std::min(0xFFFF, _progress.StatPoints + StatPointsPerLevel));
        _progress.SkillPoints += SkillPointsPerLevel;
        // Has to come after the level is raised and before the refill, because the refill copies
        // the maxima computed here.
        Refit();
        _playerHp = PlayerHpMax;
        _mp = _mpMax;
        _sp = _spMax;
        peer.Send(wire::Message(LevelUp, [&](ByteWriter& w) {
            w.U16(_progress.Level).U16(_progress.StatPoints).U32(_progress.SkillPoints);
        }));
        // The level-up carries no maxima: the new ones follow, full.
        peer.Send(StateMessage());
    }
}

// Swing does its work under the lock and only reports whether HP is low; both callbacks then run
// with it released. Fallen monsters are told before the potion is drunk.
void PracticeCombat::OnAttack(Peer& peer, const wire::Request& request)
{
    const bool low = Swing(peer, request);
    TellFallen(peer);
    if (low && Drink)
        Drink(peer);
}

bool PracticeCombat::Swing(Peer& peer, const wire::Request& request)
{
    const std::lock_guard lock(_mutex);
    const uint32_t id = request.U32(4);
    // The order of the tests matters: the count moves only when the blow landed and the monster
    // survived, so a monster strikes back on every second such swing. The lookup adds no entry,
    // since Hit has made sure the id exists.
    if (!Hit(peer, id, SwingDamage, false) || _monsters[id].Hp <= 0 || _swings++ % 2 != 0)
        return false;
    // The monster answers: its swing, then the damage it did.
    _playerHp = std::max<int64_t>(0, _playerHp - CounterDamage);
    peer.Send(wire::Message(MonsterAttack, [&](ByteWriter& w) { w.U32(id).I32(0).U32(_player); }));
    peer.Send(
        wire::Message(MonsterDamage, [&](ByteWriter& w) { w.U32(id).I32(0).U32(_player).I32(CounterDamage).U32(0); }));
    if (_playerHp == 0) {
        peer.Send(wire::Message(ActionBroadcast, [&](ByteWriter& w) { w.I32(PlayerKind).U32(_player).I32(Died); }));
        return false;
    }
    // The threshold is a percentage, compared without dividing. At 30 with a maximum of 200, 59 HP
    // gives 5900 < 6000 and asks for a potion, while 60 does not. A threshold of 0 turns it off.
    return _autoPotion.Hp > 0 && static_cast<double>(_playerHp) * 100 < _autoPotion.Hp * PlayerHpMax;
}

void PracticeCombat::OnSkill(Peer& peer, const wire::Request& request)
{
    Cast(peer, request);
    TellFallen(peer);
}

// The cost is paid once per cast, however many targets follow.
void PracticeCombat::Cast(Peer& peer, const wire::Request& request)
{
    const std::lock_guard lock(_mutex);
    if (const std::optional<int32_t> refused = Pay(peer, request.U32(0))) {
        peer.Send(wire::Message(SkillResult, [&](ByteWriter& w) { w.I32(*refused); }));
        return;
    }
    // Targets from byte 78 of the body: u16 kind, u16 id, as many as the count at 74 says.
    const uint16_t count = request.U16(74);
    bool held = false;
    // At most 24 targets are read, whatever the count says. Each takes 4 bytes, so target 2 has
    // its kind at 86 and its id at 88.
    for (uint16_t i = 0; i < count && i < 24; ++i) {
        const uint16_t kind = request.U16(78 + 4 * i);
        const uint16_t id = request.U16(80 + 4 * i);
        if (kind == MonsterKind) {
            // The result is ignored: a target already dead is passed over and the rest are still
            // hit.
            Hit(peer, id, SkillDamage, true);
        } else if (kind == PlayerKind && id == (_player & 0xFFFF) && !held) {
            // A skill on the player itself is a buff: it holds in the next slot for a while.
            held = true;
            // Target ids are 16 bits wide, so the player was matched by the low half of its id.
            // The held flag limits a cast to one buff even if the player is listed twice.
            const uint32_t skill = request.U32(0);
            // Slots are handed out in turn and wrap to 0 after the last, so a new buff can take
            // the slot of an older one.
            const auto slot = static_cast<uint16_t>(_buffSlots++ % BuffSlots);
            peer.Send(wire::Message(SkillHoldEx, [&](ByteWriter& w) {
                w.I32(PlayerKind).U32(_player).U16(slot).U32(skill).U16(0).Zeros(2).F32(BuffSeconds);
            }));
        }
    }
}

PracticeCombat::Thresholds PracticeCombat::AutoPotion() const
{
    const std::lock_guard lock(_mutex);
    return _autoPotion;
}

// Thresholds are stored as sent and echoed back; Swing compares the HP one. The hunt requests
// change no state and are simply accepted.
void PracticeCombat::AnswerAutomation(StandInServer& field)
{
    enum : int32_t { Potion = 5389, PotionFb = 5390, HuntOn = 5394, HuntOnFb = 5395, HuntOff = 5396, HuntOffFb = 5397 };
    constexpr int32_t Accepted = 2;
    _answers.On(field, Potion, [this](Peer& peer, const wire::Request& request) {
        const Thresholds asked{request.F32(0), request.F32(4), request.F32(8)};
        {
            const std::lock_guard lock(_mutex);
            _autoPotion = asked;
        }
        peer.Send(
            wire::Message(PotionFb, [&](ByteWriter& w) { w.I32(Accepted).F32(asked.Hp).F32(asked.Mp).F32(asked.Sp); }));
    });
    // The answer type is captured by value because the loop's pair is gone by the time a request
    // arrives.
    for (const auto& [ask, answer] : {std::pair{HuntOn, HuntOnFb}, std::pair{HuntOff, HuntOffFb}})
        _answers.On(field, ask, [answer](Peer& peer, const wire::Request&) {
            peer.Send(wire::Message(answer, [](ByteWriter& w) { w.I32(Accepted).Zeros(4); }));
        });
}

} // namespace qel::testbed
