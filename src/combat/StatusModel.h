#pragma once

#include "model/SpeedBonuses.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace qel {

struct ItemInfo;
struct PlayerState;
struct SkillInfo;
class WornTable;

/// The player's own status between the server's messages: 14 buff slots and 4 blow slots, each with an end
/// time, and what they add up to: stunned, skills or potions prohibited, the skill-delay scale and the move and
/// attack speed scales. Times are game seconds. The server decides; this only mirrors and expires.
class StatusModel {
public:
    static constexpr int SkillFactSize = 14;
    static constexpr int BlowMulti = 4;
    /// Blow kinds up to this one share slot 0.
    static constexpr int32_t BlowSingle = 5;
    static constexpr int32_t BlowNumb = 1;
    static constexpr int32_t BlowStun = 2;
    static constexpr int32_t BlowStone = 3;
    static constexpr int32_t BlowFrozen = 5;
    static constexpr int32_t BlowMad = 6;
    static constexpr int32_t BlowKindCount = 8;
    static constexpr uint32_t RemoveSkill = 0xFFFFFFFF;
    /// The end time of a buff that lasts until the server removes it.
    static constexpr float NoEnd = std::numeric_limits<float>::max();
    /// The most one duration message moves a buff's end: an end pushed out of reach would never come.
    static constexpr float MaxExtendSeconds = 86400;
    /// The longest hold that a server's duration gives a buff; one without a duration lasts until it is removed.
    static constexpr float MaxHoldSeconds = 86400;
    /// However short the server makes a blow, it is felt this long.
    static constexpr float MinBlowSeconds = 0.1f;
    /// However long the server makes a blow, it ends after this long: longer than any a skill deals, and a
    /// stun without end would leave the player unable to move until a cure or death.
    static constexpr float MaxBlowSeconds = 600;
    /// A blow's seconds from the wire, bounded as above; NaN and infinities count as 0.
    static float BlowSeconds(float seconds);
    /// The most a blow changes the move factor either way: it can stop the player, or at most double the pace.
    static constexpr float MaxBlowMoveChange = 1;
    /// The most a numbing blow stretches skill delays (ten times more), and the most it shortens them (to none).
    static constexpr float MaxBlowDelayChange = 10;
    static constexpr float MinBlowDelayChange = -1;
    /// After entering a peaceful map, stale holds of the last map keep arriving for this long.
    static constexpr float PeaceGuardSeconds = 8;
    // Special-effect kinds of the skill data.
    static constexpr int32_t SpecSkillDelay = 19;
    static constexpr int32_t SpecStun = 26;
    static constexpr int32_t SpecProhibitPotion = 34;
    static constexpr int32_t SpecProhibitSkill = 35;
    /// The frame rate that the item data's attack-speed volumes assume.
    static constexpr float PcFrameRate = 60;

    struct Buff {
        /// Main id | sub id << 16.
        uint32_t SkillId = 0;
        int32_t Level = 0;
        float EndsAt = NoEnd;

        /// The skill's record; null when the table lacks it.
        const SkillInfo* Info() const;
    };

    struct Blow {
        /// 0 is an empty slot.
        int32_t Kind = 0;
        float EndsAt = 0;
        /// The move-factor change of numb, stone and frozen.
        float Var1 = 0;
        /// The skill-delay change of numb.
        float Var2 = 0;
    };

    /// What the speeds are summed from besides the slots.
    struct Inputs {
        const PlayerState& Player;
        /// The records of the worn items that count (SpeedItems).
        std::span<const ItemInfo* const> WornItems;
        SpeedBonuses Bonuses;
        /// The character's run speed, units a second.
        float RunSpeed = 1;
    };

    struct Speeds {
        float Move = 1;
        float Attack = 1;
    };

    /// What expired in one upkeep.
    struct Expired {
        std::vector<int> BuffSlots;
        bool Blow = false;
    };

    std::array<std::optional<Buff>, SkillFactSize> Buffs;
    std::array<Blow, BlowMulti> Blows;

    bool Stunned = false;
    bool ProhibitSkill = false;
    bool ProhibitPotion = false;
    /// Never below 0.
    float MoveScale = 1;
    /// Never below 0.1.
    float AttackScale = 1;

    /// The slot of a blow kind: kinds 1..5 share slot 0, kinds 6, 7 and 8 own slots 1, 2 and 3.
    static int BlowIndex(int32_t kind) { return kind <= BlowSingle ? 0 : kind - BlowSingle; }

    /// A buff from the hold message: it lasts its level's life from the skill data, or until removed when the
    /// data has none. RemoveSkill empties the slot. False, changing nothing, for a slot outside 0..13.
    bool HoldBuff(int slot, uint32_t skillId, int32_t level, float now);
    /// The same with the server's own duration; none that is not above 0 lasts until removed.
    bool HoldBuffFor(int slot, uint32_t skillId, int32_t level, float seconds, float now);
    /// Empties the slots whose flag is non-zero; gives the slots that held a buff.
    std::vector<int> RemoveBuffs(std::span<const uint8_t> flags);
    /// Adds seconds to the flagged buffs that have an end, at most MaxExtendSeconds either way at a time; a buff
    /// without end keeps none.
    void ExtendBuffs(std::span<const uint8_t> flags, std::span<const float> seconds);
    /// Empties every buff slot; gives the slots that held one.
    std::vector<int> ClearBuffs();

    /// Fills the kind's slot. False, changing nothing, for a kind outside 1..8.
    bool ApplyBlow(int32_t kind, float seconds, float var1, float var2, float now);
    /// Empties the slots of the kinds whose bit (kind - 1) is set.
    void CureBlows(uint32_t kindMask);
    void ClearBlows() { Blows = {}; }

    /// Empties what has run out by now.
    Expired Expire(float now);

    /// Holds of buffs are ignored on a peaceful map until this time.
    void GuardPeaceUntil(float until) { _peaceBuffGuardUntil = until; }
    bool PeaceBuffGuard(bool mapPeace, float now) const { return mapPeace && now < _peaceBuffGuardUntil; }

    /// Re-derives the flags and scales from the slots, the learned passives and the worn items.
    void ApplyBlows(const Inputs& inputs);
    /// The stun, prohibit and skill-delay specials of the held buffs and learned passives.
    void SumSkillFlags(const PlayerState& player);
    /// The move and attack speeds for a move factor that the blows left.
    Speeds SumSpeeds(float stateMove, const Inputs& inputs) const;
    /// The worn items whose speeds count: every slot but the vehicle and the hands of the set not in use.
    static std::vector<const ItemInfo*> SpeedItems(const WornTable& worn);
    /// The factor of skill cool-downs; never below 0.
    float DelayScale() const;
    /// Whether the avatar stands panting: stunned, its SP at or below the `lowSp` fraction of a maximum of at
    /// least 1, or a stun or mad blow held.
    bool Panting(int64_t spNow, int64_t spMax, float lowSp) const;

private:
    template <class Visit>
    void ForEachSkill(const PlayerState& player, Visit visit) const;

    bool _specStun = false;
    float _skillDelayAdd = 0;
    float _peaceBuffGuardUntil = 0;
};

} // namespace qel
