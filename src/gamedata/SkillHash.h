#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace qel {

/// The numbers of one skill level that combat needs.
struct SkillLevel {
    /// Radius of the area, and half the width of a line skill, in world units.
    uint16_t ApplyRange = 0;
    uint16_t ApplyNum = 0;
    /// Cone angle in degrees.
    uint16_t ApplyAngle = 0;
    uint16_t PierceNum = 0;
    uint16_t TarNum = 0;
    /// Reuse delay, seconds.
    float Delay = 0;
    /// Duration of the lasting effect, seconds.
    float Life = 0;
    float BasicVar = 0;
    uint16_t UseHp = 0, UseMp = 0, UseSp = 0, UseCp = 0;
    uint16_t UseArrow = 0, UseCharm = 0, UseBullet = 0;
};

/// One special effect of a skill; kind 0 is none.
struct SkillSpec {
    int32_t EmSpec = 0;
    std::array<float, 9> Var1{};
    std::array<uint32_t, 9> Flag{};
};

/// One impact of a skill; kind 0 is none.
struct SkillImpact {
    int32_t EmAddon = 0;
    std::array<float, 9> Var{};
};

/// The visual effect slots of a skill.
struct SkillFx {
    struct Slot {
        /// Timing code; -1 when unset.
        int32_t Time = -1;
        int32_t Pos = 0;
        int32_t PosB = 0;
        /// One effect file per element.
        std::array<std::string, 9> Files;

        /// The file of an element, else the first one set, else none.
        std::optional<std::string> File(int element) const;
    };

    Slot Targ, SelfBody, TargBody1, TargBody2;
    std::array<Slot, 3> SelfZone, TargZone;
    /// Seconds from the cast to the damage.
    float Delay4Damage = 0;
    std::string Holdout;
};

/// The fixed corrections that the servers apply to a few skills before they digest them. They belong to the
/// deployment: the key file's entries "SkillDigestElement" (u16 main, u16 sub, i32 element), "SkillDigestDamage"
/// (u16 main, u16 sub, f32 value), "SkillDigestDefense" (twice u16 main, u16 sub, f32 value),
/// "SkillDigestDivisor" (f32), "SkillDigestCrushingBlow" (ten u16 main, u16 sub pairs, then two f32) and
/// "SkillDigestClasses" (eight u32 first main id of four, u32 class mask).
struct SkillDigestPatches {
    struct Target {
        uint16_t Main = 0xFFFF;
        uint16_t Sub = 0xFFFF;
        bool Is(uint16_t main, uint16_t sub) const { return Main == main && Sub == sub; }
    };
    Target ElementSkill;
    int32_t Element = 0;
    Target DamageSkill;
    float DamageValue = 0;
    std::array<Target, 2> DefenseSkills;
    std::array<float, 2> DefenseValues{};
    float FallbackDivisor = 1;
    std::array<Target, 10> CrushingBlowSkills;
    float CrushingVar0 = 0;
    float CrushingVar1 = 0;
    struct ClassRange {
        uint32_t FirstMain = 0xFFFFFFFF;
        uint32_t Mask = 0;
    };
    std::array<ClassRange, 8> Classes;

    /// The learn class mask the digest writes for a main id: that of its range of four, else 0.
    uint32_t ClassFor(uint32_t mainId) const;

    /// Throws InvalidData naming a missing or mis-sized entry.
    static SkillDigestPatches FromKeyFile();
};

/// The skill file read a second time, for what combat needs beyond the rule table: the per-level numbers,
/// special effects, impacts, elements, effect slots, and the data digest that every skill request carries.
class SkillHash {
public:
    static constexpr int MaxLevel = 9;
    static constexpr int MaxImpact = 5;
    static constexpr int MaxSpec = 5;
    static constexpr int ElementCount = 9;
    static constexpr int TransformCount = 8;
    /// The flag of a special whose reuse delay follows the older rule.
    static constexpr uint32_t SpecFlagSkillDelayOld = 0;
    static constexpr uint32_t EndData = 0xEDEDEDED;
    static constexpr int32_t SpecNull = 0;
    static constexpr int32_t SpecMoveVelo = 14;
    static constexpr int32_t SpecAttackVelo = 18;
    static constexpr int32_t SpecCrushingBlow = 20;
    static constexpr int32_t ImpactDamage = 3;
    static constexpr int32_t ImpactDefense = 4;
    static constexpr int32_t ImpactDefenseRate = 10;

    /// Everything one parse yields, keyed by skill id (main | sub << 16).
    struct Tables {
        /// 32 upper-case hexadecimal characters.
        std::unordered_map<uint32_t, std::string> Hashes;
        std::unordered_map<uint32_t, SkillFx> Effects;
        std::unordered_map<uint32_t, std::array<SkillLevel, MaxLevel>> Levels;
        std::unordered_map<uint32_t, std::array<SkillSpec, MaxSpec>> Specs;
        std::unordered_map<uint32_t, std::array<SkillImpact, MaxImpact>> Impacts;
        std::unordered_map<uint32_t, int32_t> Elements;
        /// Records whose blocks are of versions that are not read, so that they have no digest.
        int Skipped = 0;
    };

    /// Reads a deciphered body into fresh tables; none when the count is out of range or no digest came out.
    static std::optional<Tables> Parse(ByteSpan body, const SkillDigestPatches& patches);
    /// Reads and deciphers the installed skill file into fresh tables; throws InvalidData or the file system's
    /// error when nothing parses.
    static Tables LoadSkillHashes();

    /// The digest of a skill, or null.
    static const std::string* For(uint32_t id);
    /// The level entry at level clamped into the skill's levels; none without level data.
    static std::optional<SkillLevel> LevelFor(uint32_t id, int level);
    static int32_t ElementFor(uint32_t id);
    /// The five impacts; empty when the skill is unknown.
    static std::span<const SkillImpact> ImpactsFor(uint32_t id);
    /// The sum of Var1 at the level (clamped to 0..8) over the specials of a kind, those of a flag only if given.
    static float SpecSum(uint32_t id, int level, int32_t spec, std::optional<uint32_t> flag = std::nullopt);
    static bool HasSpec(uint32_t id, int level, int32_t spec);
    static float MoveVeloFor(uint32_t id, int level) { return SpecSum(id, level, SpecMoveVelo); }
    static const SkillFx* FxFor(uint32_t id);
    /// Digests loaded; 0 before the first lookup.
    static size_t Count();

private:
    static const Tables* Current();
};

} // namespace qel
