#pragma once

#include "base/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qel {

struct CombatActor;
struct SkillInfo;

/// How a skill is carried out: single target, projectile, areas around the caster or the target, lines and
/// cones. The cast, others' casts and the effect playback share this one classification.
enum class SkillExecKind {
    SelfBuff = 0,
    SingleTargetMelee,
    SingleTargetProjectile,
    AoeSelfCentered,
    AoeTargetCentered,
    AoeDirectionalLineOrCone
};

struct SkillExecPlan {
    SkillExecKind Kind = SkillExecKind::SingleTargetMelee;
    bool FaceBeforeCast = false;
    bool MultiHitImpact = false;
    bool MultiProjectile = false;
    bool PierceSingleProjectile = false;
    bool SelfCenteredNoPrimaryTar = false;
};

/// The skill record's target, realm and side codes, and the classification of a skill into a plan.
class SkillExecution {
public:
    // ImpactTar
    static constexpr int32_t TarSelf = 0;
    static constexpr int32_t TarSpec = 1;
    static constexpr int32_t TarSelfToSpec = 2;
    static constexpr int32_t TarZone = 3;
    // ImpactRealm
    static constexpr int32_t RealmSelf = 0;
    static constexpr int32_t RealmZone = 1;
    static constexpr int32_t RealmKeepZone = 2;
    static constexpr int32_t RealmFanwize = 3;
    // ImpactSide
    static constexpr int32_t SideOur = 0;
    static constexpr int32_t SideEnemy = 1;
    // Apply
    static constexpr int32_t ApplyPhyShort = 0;
    static constexpr int32_t ApplyPhyLong = 1;
    static constexpr int32_t ApplyMagic = 2;
    /// At most this many extra actors get their own hit effect.
    static constexpr int MaxMultiHitFx = 12;

    /// A null skill is a plain melee swing.
    static SkillExecKind Classify(const SkillInfo* skill);
    /// A single-target skill with a projectile slot shoots.
    static SkillExecKind WithProjectileHint(SkillExecKind kind, bool hasProjectileSlot);
    /// `multiProjectile` overrides whether extras get projectiles; by default they do when the skill shoots.
    static SkillExecPlan Plan(const SkillInfo* skill, bool hasProjectileSlot,
                              std::optional<bool> multiProjectile = std::nullopt);
    static bool NeedsFace(const SkillInfo* skill, SkillExecKind kind);
    /// The horizontal direction; forward when the points stand on one another.
    static Vec3 FlatDir(Vec3 from, Vec3 to);
    static Quat YawToward(Vec3 from, Vec3 to);
    /// The first `max` distinct live actors of the list, without `skip`.
    static std::vector<const CombatActor*> FilterHits(std::span<const CombatActor* const> actors,
                                                      const CombatActor* skip, int max);
};

} // namespace qel
