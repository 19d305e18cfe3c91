/*
 * Finds points and rotations for effects by trying sources from the most exact to the roughest: a
 * trace point, a bone with a listed name, an object with a fitting part in its name, and at last a
 * position computed from the object itself. The hand and chest lookups ask the built skeleton
 * first and walk the scene hierarchy only when it yields nothing. The strike, impact and facing
 * functions build on these lookups and replace directions too short to normalize. Nothing is
 * cached here, so each call searches again, and the raw pointers returned own nothing.
 */
#include "fx/EffectAnchors.h"

#include "base/Text.h"
#include "character/CharacterRig.h"
#include "character/SkeletonBuilder.h"
#include "character/TracePoints.h"
#include "data/effect/EffectGroup.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "fx/BlurTrail.h"
#include "fx/EffectPlayer.h"

#include <algorithm>
#include <array>
#include <string>

namespace qel {
namespace {

// The order in this and the following lists is a ranking: the lookups return the first name that
// resolves.
constexpr std::array<std::string_view, 3> WeaponTraceNames = {"IMAGE01", "STRIKE01", "IMAGE02"};
constexpr std::array<std::string_view, 2> ImpactTraceNames = {"STRIKE01", "IMAGE01"};
constexpr std::array<std::string_view, 8> LeftHandNames = {"Bip01_L_Hand", "Bip01 L Hand", "Bip01_LHand", "Bip01 LHand",
                                                           "l_hand",       "L Hand",       "Hand_L",      "slot_lhand"};
constexpr std::array<std::string_view, 8> RightHandNames = {
    "Bip01_R_Hand", "Bip01 R Hand", "Bip01_RHand", "Bip01 RHand", "r_hand", "R Hand", "Hand_R", "slot_rhand"};
constexpr std::array<std::string_view, 7> ChestNames = {"Bip01_Spine1", "Bip01 Spine1", "Bip01_Spine", "Bip01 Spine",
                                                        "Chest",        "chest",        "Spine"};
/// A flat direction shorter than this (squared) counts as none.
constexpr float NoDirection = 0.01f;
/// The group flag of zone effects that point back at their caster.
constexpr uint32_t FacesCasterFlag = EffectGroup::FlagTargetId;

// Asks a single TracePoints component, found below the actor even when inactive. A null actor, no
// component and no matching name all give null, so callers can go straight on to their next
// source.
SceneObject* FirstTrace(const SceneObject* actor, std::span<const std::string_view> names)
{
    const TracePoints* points = actor ? actor->GetInChildren<TracePoints>(Inactive::Include) : nullptr;
    if (!points)
        return nullptr;
    for (std::string_view name : names)
        if (SceneObject* anchor = points->Anchor(name))
            return anchor;
    return nullptr;
}

// Needs a non-null actor, which callers check first. A skeleton without bones or without its name
// table counts as none, since neither could answer a lookup by name.
const SkeletonBuilder::BuiltSkeleton* SkeletonOf(const SceneObject* actor)
{
    const CharacterRig* rig = actor->GetInChildren<CharacterRig>(Inactive::Include);
    const SkeletonBuilder::BuiltSkeleton* skeleton = rig ? rig->Skeleton.get() : nullptr;
    return skeleton && !skeleton->Bones.empty() && !skeleton->NameToIndex.empty() ? skeleton : nullptr;
}

SceneObject* Bone(const SkeletonBuilder::BuiltSkeleton& skeleton, int index)
{
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // one.
    if (index < 0 || static_cast<size_t>(index) >= skeleton.Bones.size())
        return nullptr;
    SceneObject* bone = skeleton.Bones[static_cast<size_t>(index)];
    return bone && !bone->IsDestroyed() ? bone : nullptr;
}

// A listed name whose bone is out of range or destroyed does not end the search; the next name
// gets its turn.
SceneObject* ListedBone(const SkeletonBuilder::BuiltSkeleton& skeleton, std::span<const std::string_view> names)
{
    for (std::string_view name : names) {
        const auto found = skeleton.NameToIndex.find(std::string(name));
        if (found == skeleton.NameToIndex.end())
            continue;
        if (SceneObject* bone = Bone(skeleton, found->second))
            return bone;
    }
    return nullptr;
}

/// The first object below `root`, depth first and inactive ones included, that `match` accepts.
template <class Match>
SceneObject* FindBelow(const SceneObject& root, const Match& match)
{
    // The root itself is not tested. A destroyed child is skipped with everything below it, and a
    // match deep under the first child wins over a match that is the second child itself.
    for (SceneObject* child : root.Children()) {
        if (child->IsDestroyed())
            continue;
        if (match(*child))
            return child;
        if (SceneObject* found = FindBelow(*child, match))
            return found;
    }
    return nullptr;
}

// Decides which renderers belong to the body for ModelHeight. The trail is looked for on the
// renderer's own object, but the effect player on its parents as well, because an effect's
// renderers can sit deeper in its hierarchy.
bool Counts(const Renderer& renderer)
{
    if (!renderer.IsEnabled() || dynamic_cast<const ParticleSystem*>(&renderer))
        return false;
    const SceneObject& object = renderer.Object();
    if (object.Name() == "PieceLayer" || object.Get<BlurTrail>() ||
        object.GetInParents<EffectPlayer>(Inactive::Include))
        return false;
    return true;
}

} // namespace

SceneObject* EffectAnchors::FxWeaponTrace(const SceneObject* actor)
{
    return FirstTrace(actor, WeaponTraceNames);
}

SceneObject* EffectAnchors::FxHandBone(const SceneObject* actor, char side)
{
    if (!actor)
        return nullptr;
    const char upper = side == 'l' || side == 'L' ? 'L' : side == 'r' ? 'R' : side;
    const bool left = upper == 'L';
    if (const SkeletonBuilder::BuiltSkeleton* skeleton = SkeletonOf(actor)) {
        if (SceneObject* bone = ListedBone(*skeleton, left ? LeftHandNames : RightHandNames))
            return bone;
        // No listed name fitted, so part of a name is enough here: for 'L', "Bone_L_Hand_01"
        // matches through "L_Hand". With several matches, the order of the name table decides.
        const std::string s(1, upper);
        for (const auto& [name, index] : skeleton->NameToIndex) {
            const bool named = ContainsIgnoreCase(name, s + "_Hand") || ContainsIgnoreCase(name, s + " Hand") ||
                               ContainsIgnoreCase(name, s + "Hand");
            if (SceneObject* bone = named ? Bone(*skeleton, index) : nullptr)
                return bone;
        }
    }
    // The hierarchy search is stricter than the one above: the letter directly followed by "Hand"
    // is not enough, and only the exact slot name is accepted in that form.
    const std::string s(1, upper);
    const std::string_view slot = left ? "slot_lhand" : "slot_rhand";
    return FindBelow(*actor, [&](const SceneObject& object) {
        const std::string& name = object.Name();
        return ContainsIgnoreCase(name, s + "_Hand") || ContainsIgnoreCase(name, s + " Hand") ||
               EqualsIgnoreCase(name, slot);
    });
}

SceneObject* EffectAnchors::FxBuffHandBone(const SceneObject* actor)
{
    SceneObject* left = FxHandBone(actor, 'L');
    return left ? left : FxHandBone(actor, 'R');
}

SceneObject* EffectAnchors::FxHandFollow(const SceneObject* actor)
{
    SceneObject* trace = FxWeaponTrace(actor);
    return trace ? trace : FxHandBone(actor, 'R');
}

SceneObject* EffectAnchors::FxChestBone(const SceneObject* actor)
{
    if (!actor)
        return nullptr;
    if (const SkeletonBuilder::BuiltSkeleton* skeleton = SkeletonOf(actor))
        if (SceneObject* bone = ListedBone(*skeleton, ChestNames))
            return bone;
    // Depth first, this finds the upper object of a chain: "Bip01 Spine" comes before its child
    // "Bip01 Spine1", while the listed names prefer "Spine1".
    return FindBelow(*actor, [](const SceneObject& object) {
        return ContainsIgnoreCase(object.Name(), "Spine") || ContainsIgnoreCase(object.Name(), "Chest");
    });
}

Vec3 EffectAnchors::FxStrikePoint(const SceneObject* actor, std::optional<Vec3> toward, Quat facing, float strikeHeight)
{
    if (!actor)
        return {};
    if (const SceneObject* hand = FxHandFollow(actor))
        return hand->Position();
    if (const SceneObject* chest = FxChestBone(actor))
        return chest->Position();
    const Vec3 at = actor->Position();
    const Vec3 ahead = facing * Axis::Forward;
    // An aim less than about 0.1 units away on the flat has no usable direction, so the facing
    // takes over. With an aim 30 units off along +X and a strike height of 11, the point lies 4
    // units along +X and 11 up.
    Vec3 dir = Flat(toward ? *toward - at : ahead);
    dir = LengthSquared(dir) > NoDirection ? Normalized(dir) : ahead;
    return at + StrikeAhead * dir + strikeHeight * Axis::Up;
}

Vec3 EffectAnchors::TargetImpactPoint(const SceneObject* target, float targetHeight, Vec3 fallback)
{
    if (!target)
        return fallback + ImpactFloor * Axis::Up;
    if (const SceneObject* point = FirstTrace(target, ImpactTraceNames))
        return point->Position();
    // The floor holds for heights up to 18.75: a height of 10 gives 8 and is raised to 15, a
    // height of 20 gives 16.
    return target->Position() + std::max(ImpactFactor * targetHeight, ImpactFloor) * Axis::Up;
}

Quat EffectAnchors::TargetFacing(const SceneObject* caster, const SceneObject* target, Vec3 impactPoint)
{
    // A missing object is replaced by the impact point. With both missing the difference is zero,
    // and the length test below returns before a zero vector is normalized.
    const Vec3 from = caster ? caster->Position() : impactPoint;
    const Vec3 to = target ? target->Position() : impactPoint;
    const Vec3 flat = Flat(to - from);
    if (LengthSquared(flat) <= NoDirection)
        return caster ? caster->Rotation() : NoRotation;
    return LookRotation(Normalized(flat), Axis::Up);
}

Quat EffectAnchors::TarZoneFacing(std::string_view file, const SceneObject* caster, const SceneObject* target,
                                  Quat fallback)
{
    if (file.empty() || !caster || !target)
        return fallback;
    const auto group = EffectGroup::Find(file);
    // The name test runs only when the group is missing or lacks the flag.
    if (!(group && (group->Flags & FacesCasterFlag) != 0) && !EffectPlayer::NeedsPlusXAim(file))
        return fallback;
    return RotationWithPlusXAlong(caster->Position() - target->Position());
}

Quat EffectAnchors::RotationWithPlusXAlong(Vec3 direction)
{
    Vec3 flat = Flat(direction);
    flat = LengthSquared(flat) <= 0.0001f ? Axis::Forward : Normalized(flat);
    // LookRotation aims the forward axis, not +X, so it is given the horizontal direction at right
    // angles to the wanted one. For (1, 0, 0) the cross product with up is (0, 0, 1).
    return LookRotation(glm::cross(flat, Axis::Up), Axis::Up);
}

Quat EffectAnchors::ProjectileFacingPlusX(const SceneObject* caster, const SceneObject* target, Vec3 impactPoint)
{
    const Vec3 from = caster ? caster->Position() : impactPoint;
    const Vec3 to = target ? target->Position() : impactPoint;
    const Vec3 flat = Flat(to - from);
    // This limit is wider than the one inside RotationWithPlusXAlong, so a caster standing on its
    // target uses its own forward before world forward is considered.
    if (LengthSquared(flat) > NoDirection)
        return RotationWithPlusXAlong(flat);
    return RotationWithPlusXAlong(caster ? caster->Forward() : Axis::Forward);
}

float EffectAnchors::ModelHeight(const SceneObject* character)
{
    if (!character)
        return DefaultModelHeight;
    Bounds united;
    character->ForEachInChildren<Renderer>([&](Renderer& renderer) {
        if (Counts(renderer))
            united.Add(renderer.WorldBounds());
    });
    if (united.IsEmpty())
        return DefaultModelHeight;
    // Measured from the character's position, not from the bottom of the bounds. A top at 30 over
    // a position at 12 gives 18; a top at 50 gives 38 and is cut to 22.
    return std::clamp(united.Max.y - character->Position().y, MinModelHeight, MaxModelHeight);
}

} // namespace qel
