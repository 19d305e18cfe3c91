#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qel {

/// The rule record of one skill, from the skill table. Records belong to the table and never change.
struct SkillInfo {
    static constexpr int Levels = 9;

    uint16_t MainId = 0;
    uint16_t SubId = 0;
    /// The character animation played for the skill; -1 for none.
    int32_t AniMain = -1;
    int32_t AniSub = 0;
    uint16_t IconX = 0;
    uint16_t IconY = 0;
    std::string IconFile;
    /// 1 is a passive skill.
    int32_t Role = 0;
    int32_t ImpactTar = 0;
    int32_t ImpactRealm = 0;
    int32_t ImpactSide = 0;
    int32_t TarRange = 50;
    int32_t MaxLevel = 9;
    int32_t Apply = 0;
    int32_t Action = 0;
    uint32_t Grade = 0;
    /// Weapon kind needed in each hand; 0 and 25 need none.
    int32_t UseLItem = 25;
    int32_t UseRItem = 25;
    int32_t BasicType = -1;
    int32_t Element = 0;
    /// Bit n: class index n can learn it.
    uint32_t LearnClass = 0xFFFFFFFF;
    /// The learn block's version, 512 to 515; 0 when none was found.
    uint32_t LearnVersion = 0;
    uint32_t LearnSkill = 0xFFFFFFFF;
    std::array<int32_t, Levels> LearnSkp{1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<int32_t, Levels> LearnSkillLevel{};
    std::array<int32_t, Levels> LearnLevels{1, 1, 1, 1, 1, 1, 1, 1, 1};
    /// Per level, the six stats in the order of PlayerState::Stats.
    std::array<std::array<uint16_t, 6>, Levels> LearnStats{};
    int32_t LearnCharLevel = 0;
    bool HiddenWeapon = false;
    bool LearnView = false;

    uint32_t Id() const { return uint32_t{MainId} | uint32_t{SubId} << 16; }
    /// The text of "SN_mmm_sss"; the key itself when missing.
    std::string Name() const;
    /// The text of "SD_mmm_sss".
    std::string Description() const;
    bool Passive() const { return Role == 1; }
    bool IsClassicCapSkill() const { return MainId > 15 || (Grade <= 13 && LearnCharLevel < 128); }
};

} // namespace qel
