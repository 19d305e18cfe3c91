#pragma once

#include "testbed/server/game/StandInServer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace qel::testbed {

/// Forty skill quick slots, every one empty.
inline std::array<uint32_t, 40> NoSkillQuick()
{
    std::array<uint32_t, 40> slots{};
    slots.fill(0xFFFFFFFF);
    return slots;
}

/// The practice world's monsters as the field server plays them: each swing or attack skill at one of them
/// takes HP off it, it hits back at the first swing that leaves it alive and every second one after, and a player
/// brought to 0 HP dies, and at 0 HP it dies and the player gains experience, rising a level each time it has
/// gathered what its level needs. A skill that names the player itself holds as a buff. Free stat points are
/// spent here too, one at a time or several at once, and skill points on a learned skill's next level; the skill
/// quick slots are set and emptied here. Installs its answers on a field server; the monsters
/// themselves are shown to the client by whoever spawns them. Runs on the server's thread.
class PracticeCombat {
public:
    PracticeCombat(StandInServer& field, uint32_t playerGaeaId);

    struct Monster {
        int32_t Hp = 0;
        int32_t Exp = 30;
    };

    /// A monster that can be fought, by its global id. One struck before it was added starts at DefaultHp.
    void AddMonster(uint32_t id, int32_t hp, int32_t exp = 30);
    int32_t DefaultHp = 240;
    /// Its HP now; 0 once dead or when it is unknown.
    int32_t HpOf(uint32_t id) const;
    /// Experience so far: what the seated character had, and what it gained since.
    int64_t Exp() const;
    /// Gives the player back up to `hp` HP, not beyond its maximum; the HP then.
    int64_t Heal(int64_t hp);
    /// Where a character stands on its way up: its level (0 for one that never rises), its class index (which
    /// experience table it climbs and which class rules count its stats), the stat and skill points it has to
    /// spend and the stat points it has spent on each stat. A character that rises has the HP, MP and SP maxima
    /// that its class, level and stats give (PracticeClasses::MaximaOf), which grow at each level-up and each
    /// point spent on strength, spirit or stamina, and are told to the client each time.
    struct Progress {
        uint16_t Level = 0;
        int ClassIndex = 0;
        uint16_t StatPoints = 0;
        uint32_t SkillPoints = 0;
        std::array<uint16_t, 6> Spent{};
        /// The learned skills' level indexes, by skill id (sub id << 16 | main id).
        std::map<uint32_t, uint16_t> Skills;
        /// Skill ids, 0xFFFFFFFF for an empty slot.
        std::array<uint32_t, 40> SkillQuick = NoSkillQuick();
    };
    /// Seats a character as the story has it: its experience, its HP and its MP and SP now and at most, and its
    /// level and points.
    void Seat(int64_t exp, int64_t hp, int64_t hpMax, std::array<int64_t, 2> mp, std::array<int64_t, 2> sp,
              Progress progress);
    /// The seated character's level and points as they stand now.
    Progress Progressed() const;
    /// What each level-up grants.
    uint16_t StatPointsPerLevel = 3;
    uint32_t SkillPointsPerLevel = 2;
    /// What the next level of a skill asks, by skill id: it has `Levels` levels (indexes 0 to Levels - 1), level
    /// index i needs character level FirstLevel + LevelStep * i, and each takes `Points` skill points. A learned
    /// skill that is not listed asks only one point a level, up to nine.
    struct Ladder {
        uint16_t Levels = 9;
        uint16_t FirstLevel = 0, LevelStep = 0;
        uint32_t Points = 1;
    };
    std::map<uint32_t, Ladder> SkillLadders;
    /// Told of each monster that died, after the fight's answers went out, outside the fight's lock; a story
    /// drops its loot and brings it back here.
    std::function<void(Peer&, uint32_t id)> Fallen;

    /// Answers the automation settings on the field link: the auto-potion thresholds are taken as asked, and
    /// auto-hunt may be switched on and off on every practice map.
    void AnswerAutomation(StandInServer& field);
    /// The auto-potion thresholds last taken, in percent of the maxima; 0 while none was set.
    struct Thresholds {
        float Hp = 0, Mp = 0, Sp = 0;
    };
    Thresholds AutoPotion() const;
    /// Told, outside the fight's lock, each time a monster's blow leaves the player alive below the auto-potion's
    /// HP threshold: the server drinks for the player, so a story takes a potion from the bag here. The practice
    /// pack has no MP or SP potion, so those thresholds are kept and not acted on.
    std::function<void(Peer&)> Drink;

    /// Answers the skill shop on the field link: a skill of `prices` (gold by skill id) that the seated character
    /// does not know yet, and whose first level (by its ladder) its level has reached, is learned at its first
    /// level once `pay` took its price from the character's gold (false: not enough gold, nothing taken).
    void AnswerSkillPurchases(StandInServer& field, std::map<uint32_t, int64_t> prices,
                              std::function<bool(Peer&, int64_t gold)> pay);

    /// Answers the agent link's revive requests: the player stands up at the spawn point of map (mid, sid) with
    /// full HP.
    void AnswerRevives(StandInServer& agent, uint16_t mid, uint16_t sid, float x, float y, float z);
    /// The player's HP as the server keeps it.
    int64_t PlayerHp() const;
    int64_t PlayerHpMax = 3240;
    /// The player's MP and SP now.
    std::array<int64_t, 2> PlayerMpSp() const;
    /// HP, MP and SP now and at most.
    struct Vitals {
        int64_t Hp = 0, HpMax = 0, Mp = 0, MpMax = 0, Sp = 0, SpMax = 0;
    };
    Vitals PlayerVitals() const;

    /// What one use of a skill takes, by skill id (sub id << 16 | main id). A skill listed here is refused, with
    /// nothing taken, when the player lacks any of it; each use that goes off tells the client what is left.
    struct Cost {
        int64_t Hp = 0, Mp = 0, Sp = 0;
    };
    std::map<uint32_t, Cost> SkillCosts;
    /// MP and SP that come back each second after a use until they are full, each step told to the client.
    int64_t MpPerSecond = 0, SpPerSecond = 0;

    /// HP a swing takes, and the HP the monster's answer takes from the player.
    int32_t SwingDamage = 60;
    int32_t SkillDamage = 90;
    int32_t CounterDamage = 25;
    /// How long a buff that the player casts on itself holds.
    float BuffSeconds = 30;
    static constexpr int BuffSlots = 14;

private:
    void OnAttack(Peer& peer, const wire::Request& request);
    void OnSkill(Peer& peer, const wire::Request& request);
    /// True when the monster's answer left the player below the auto-potion's HP threshold.
    bool Swing(Peer& peer, const wire::Request& request);
    void Cast(Peer& peer, const wire::Request& request);
    void OnRevive(Peer& peer);
    void OnSkillUp(Peer& peer, const wire::Request& request);
    void OnSkillQuick(Peer& peer, uint16_t slot, uint32_t skill);
    /// Spends free points on the stats, `amounts` for each; false, with nothing spent, when they are more than
    /// the points or none. Under the lock.
    bool Spend(Peer& peer, const std::array<uint16_t, 6>& amounts);
    /// Takes the maxima that the class, level and stats give, when the character rises. Under the lock.
    void Refit();
    /// The HP, MP and SP message of the player now. Under the lock.
    Bytes StateMessage() const;
    void TellFallen(Peer& peer);
    /// Answers a cast: takes a listed skill's cost and tells what is left; the refusal code, with nothing sent or
    /// taken, when the player lacks it.
    std::optional<int32_t> Pay(Peer& peer, uint32_t skill);
    void Recover(Peer& peer);
    /// Takes HP off a monster and tells the client; false when it is not alive here.
    bool Hit(Peer& peer, uint32_t id, int32_t damage, bool skill);
    /// Tells the experience after a kill, then a level-up for each level it fills, with HP, MP and SP refilled.
    void Gain(Peer& peer, int64_t exp);

    uint32_t _player;
    mutable std::mutex _mutex;
    std::map<uint32_t, Monster> _monsters;
    int64_t _exp = 0;
    Progress _progress;
    std::vector<uint32_t> _fallen;
    int64_t _playerHp = 3240;
    int64_t _mp = 980, _mpMax = 1200, _sp = 40, _spMax = 100;
    bool _recovering = false;
    int _swings = 0;
    int _buffSlots = 0;
    Thresholds _autoPotion;
    uint16_t _spawnMid = 0, _spawnSid = 0;
    float _spawn[3] = {};
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
