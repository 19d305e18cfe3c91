#pragma once

#include "gamedata/SkillHash.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace qel {

/// Reuse delays by key (a skill id, an item id or an item type), as game-time spans.
class CooldownTable {
public:
    /// Shorter delays are not worth a sweep on the slot.
    static constexpr float MinSeconds = 0.05f;

    struct Entry {
        float Start = 0;
        float End = 0;
    };

    /// Starts a delay of that many seconds; nothing, keeping an older entry, for one of MinSeconds or less.
    void Start(uint32_t key, float seconds, float now);
    /// Seconds left; 0 without an entry.
    float Left(uint32_t key, float now) const;
    /// The share of the delay still to run, 0..1, for the slot's sweep.
    float Fraction(uint32_t key, float now) const;
    const Entry* Find(uint32_t key) const;
    /// A stretched delay runs this long at most (or as long as it had left, when that was longer).
    static constexpr float MaxScaledSeconds = 3600;

    /// Stretches what is left of a delay by a factor; 0 or less ends it, one that is not finite changes nothing.
    /// The start stays, so the sweep jumps.
    void Scale(uint32_t key, float factor, float now);
    void Clear() { _entries.clear(); }

    /// The delay a skill use starts: the level's delay plus level index times grade over the character level,
    /// all times the status model's delay scale.
    struct SkillUse {
        std::optional<SkillLevel> Row;
        int32_t LevelIndex = 0;
        uint32_t Grade = 0;
        int32_t CharacterLevel = 1;
        float DelayScale = 1;
    };
    static float SkillSeconds(const SkillUse& use);

private:
    std::unordered_map<uint32_t, Entry> _entries;
};

} // namespace qel
