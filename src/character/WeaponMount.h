#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "character/SkeletonBuilder.h"
#include "engine/scene/Component.h"

#include <array>
#include <string_view>

namespace qel {

/// On a weapon piece: where it sits in the hand and on the back, and the move between the two when the
/// character switches between attack and peace mode.
class WeaponMount : public Component {
public:
    /// The back-slot bone of each back-slot number of the piece files.
    static constexpr std::array<std::string_view, 17> WhereBackBones{
        "slot_rhand",   "whal_slot",    "stick_rslot", "r_gun_slot",    "l_gun_slot",   "gun_slot",
        "r_spear_slot", "l_spear_slot", "side_slot",   "kunai_slot",    "user_slot",    "whip_slot",
        "box_slot",     "hammer_slot",  "shield_slot", "umbrella_slot", "tc_stick_slot"};
    /// Taken for number 1 when the skeleton has no "whal_slot".
    static constexpr std::string_view WhalFallback = "slot_lhand";

    explicit WeaponMount(SceneObject& object) : Component(object) {}

    Handle<SceneObject> Hand;
    /// None: the weapon stays in the hand in peace mode.
    Handle<SceneObject> Slot;
    Mat4 HandLocal{1};
    Mat4 SlotLocal{1};

    bool AttackMode() const { return _attackMode; }
    /// To the hand, or to the back slot when there is one; without a target bone only the mode is kept.
    void SetAttackMode(bool attack);

    /// Every weapon of the character's tree, inactive ones too.
    static void SetAttackMode(SceneObject& character, bool attack);
    /// Sets the local position, rotation and scale from the matrix.
    static void Apply(SceneObject& target, const Mat4& matrix) { SkeletonBuilder::SetLocal(target, matrix); }
    /// None without a skeleton, for a number outside 0 to 16 or a bone the skeleton lacks.
    static SceneObject* FindSlot(const SkeletonBuilder::BuiltSkeleton* skeleton, int whereBack);

private:
    bool _attackMode = true;
};

} // namespace qel
