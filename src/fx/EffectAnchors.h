#pragma once

#include "base/Math.h"

#include <optional>
#include <string_view>

namespace qel {

class SceneObject;

/// Where on a character an effect starts or lands, and how an effect is turned: the weapon's trace points, the
/// hand and chest bones, the strike and impact points, the model's height, and the facings toward a target or
/// with the effect's +X along a direction (for effects authored to travel or slash along +X). Pure lookups on
/// the current scene; any object may be missing, which gives none, the origin, the fallback or no rotation.
class EffectAnchors {
public:
    /// Height of the strike point above an actor without any anchor.
    static constexpr float StrikeHeight = 11;
    /// How far ahead of an actor its strike point lies when it has no anchor.
    static constexpr float StrikeAhead = 4;
    /// A target is hit at least this high, else at this share of its height.
    static constexpr float ImpactFloor = 15;
    static constexpr float ImpactFactor = 0.8f;
    static constexpr float MinModelHeight = 4, MaxModelHeight = 22, DefaultModelHeight = 20;

    /// The weapon's trace point: "IMAGE01", else "STRIKE01", else "IMAGE02".
    static SceneObject* FxWeaponTrace(const SceneObject* actor);
    /// The left hand for 'L' (either case), the right hand for anything else.
    static SceneObject* FxHandBone(const SceneObject* actor, char side);
    /// The left hand, else the right.
    static SceneObject* FxBuffHandBone(const SceneObject* actor);
    /// The weapon's trace point, else the right hand.
    static SceneObject* FxHandFollow(const SceneObject* actor);
    static SceneObject* FxChestBone(const SceneObject* actor);

    /// The hand or weapon, else the chest, else a point ahead of the actor (toward the aim when given, else along
    /// the facing) at the strike height.
    static Vec3 FxStrikePoint(const SceneObject* actor, std::optional<Vec3> toward, Quat facing, float strikeHeight);
    /// The target's "STRIKE01", else "IMAGE01", else a share of its height above it; without a target, the fallback
    /// raised by the floor.
    static Vec3 TargetImpactPoint(const SceneObject* target, float targetHeight, Vec3 fallback);
    /// Looks from the caster toward the target, flat; the caster's own rotation when they stand on one spot.
    static Quat TargetFacing(const SceneObject* caster, const SceneObject* target, Vec3 impactPoint);
    /// A zone effect that must point back at its caster (by its group's flag or its name) gets its +X from the
    /// target toward the caster; anything else keeps the fallback.
    static Quat TarZoneFacing(std::string_view file, const SceneObject* caster, const SceneObject* target,
                              Quat fallback);
    /// The yaw that turns +X onto the flat direction; world forward for a direction without a flat part.
    static Quat RotationWithPlusXAlong(Vec3 direction);
    /// +X from the caster toward the target, else along the caster's forward.
    static Quat ProjectileFacingPlusX(const SceneObject* caster, const SceneObject* target, Vec3 impactPoint);
    /// The top of the character's drawn body above its feet, clamped; effects, particles, trails and piece
    /// layers are not counted.
    static float ModelHeight(const SceneObject* character);
};

} // namespace qel
