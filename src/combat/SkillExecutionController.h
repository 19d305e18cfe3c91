#pragma once

#include "base/Math.h"
#include "combat/SkillExecution.h"

#include <optional>
#include <span>
#include <vector>

namespace qel {

struct CombatActor;
struct SkillInfo;

/// The schedule of one skill use: whom it is aimed at, where, and which other actors get their own hit
/// effect or projectile. Built for the own cast, for others' casts and for the effect playback.
class SkillExecutionController {
public:
    enum class ImpactMode { PrimaryOnly = 0, PrimaryPlusBodyHits, PrimaryPlusMultiProjectile, MultiProjectileOnly };

    struct Schedule {
        SkillExecPlan Plan;
        const CombatActor* Primary = nullptr;
        Vec3 Aim{};
        std::vector<const CombatActor*> Extras;
        ImpactMode Impact = ImpactMode::PrimaryOnly;
    };

    /// Where the caster stands and looks.
    struct Caster {
        Vec3 Position{};
        Vec3 Forward = Axis::Forward;
    };

    /// How far ahead of a caster a skill aims when it has no target at all.
    static constexpr float BlindAimDistance = 60;

    struct Request {
        const SkillInfo* Skill = nullptr;
        bool HasProjectileSlot = false;
        const CombatActor* Primary = nullptr;
        std::optional<Vec3> TargetPosition;
        std::optional<Caster> CasterPose;
        std::span<const CombatActor* const> HitActors;
        std::optional<bool> MultiProjectileSlot;
    };

    static Schedule Build(const Request& request);
    /// Where the caster turns to before casting: the primary, else the first live hit actor, else the aim
    /// unless it is the origin, else the fallback.
    static Vec3 FaceLookPoint(const Schedule& schedule, std::span<const CombatActor* const> hitActors, Vec3 fallback);
};

} // namespace qel
