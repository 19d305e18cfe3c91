#pragma once

#include "base/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel::testbed {

/// A skill as the practice pack describes it; SkillRecord lays it out from the file format alone.
struct PracticeSkill {
    uint16_t Main = 0;
    uint16_t Sub = 0;
    uint32_t BasicVersion = 513;
    std::string Name = "skill";
    uint32_t MaxLevel = 9;
    uint32_t Grade = 1;
    int32_t Role = 0;
    uint16_t TarRange = 30;
    /// The impact codes: side, target, realm, and the apply kind.
    int32_t ImpactSide = 1;
    int32_t ImpactTar = 2;
    int32_t ImpactRealm = 0;
    int32_t Apply = 0;
    int32_t UseL = 25;
    /// Bullets each use takes; 0 needs no ammunition.
    uint16_t UseBullet = 1;
    /// What each use takes from the caster, on every level.
    uint16_t UseHp = 5, UseMp = 6, UseSp = 7;
    int32_t UseR = 25;
    /// None leaves the apply block out.
    std::optional<uint32_t> ApplyVersion = 515;
    int32_t BasicType = 2;
    int32_t Element = 1;
    /// Delay of level i is Delay0 + i.
    float Delay0 = 1.5f;
    std::vector<std::pair<int32_t, std::array<float, 9>>> Impacts;
    /// Kind and its Var1 per level.
    std::vector<std::pair<int32_t, float>> Specs;
    bool Learn = true;
    uint32_t LearnVersion = 513;
    uint32_t LearnClass = 0x0F;
    /// The character level that level index 0 needs; each next index needs LearnLevelStep more and takes
    /// LearnPoints skill points.
    uint32_t LearnLevel = 5;
    static constexpr uint32_t LearnLevelStep = 2, LearnPoints = 1;
    std::optional<uint32_t> ExtensionVersion = 512;
    int32_t AnimMain = 4;
    int32_t AnimSub = 2;
    uint16_t IconX = 3;
    uint16_t IconY = 7;
    std::string IconFile = "skill_icons.dds";
    std::string TargetFile = "fx_fire.egp";
    /// Played on the target when the projectile lands, and on the caster at the cast.
    std::string HitFile = "fx_hit.egp";
    std::string CastFile = "fx_cast.egp";
    /// When set, the first target zone holds this lasting effect, shown while the buff is held.
    std::string LastingFile;
    float Delay4Damage = 0.25f;
    std::optional<uint32_t> SpecialVersion = 512;
};

/// One record: lead word, blocks, end marker.
Bytes SkillRecord(const PracticeSkill& skill, uint32_t lead = 0x5151);
/// A body of records behind their count.
Bytes SkillBody(const std::vector<PracticeSkill>& skills);

/// Invented digest corrections, as the deployment's key file carries them.
std::vector<std::pair<std::string, Bytes>> PracticeDigestPatchEntries();

} // namespace qel::testbed
