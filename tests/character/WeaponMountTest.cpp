/*
 * Checks which bone a weapon or a rigid piece hangs from. WeaponMount moves its object between a
 * hand bone and a back slot as the attack mode changes, while RigidMount finds a bone by a list of
 * names or by climbing the piece's own frames. The skeletons are flat and built from bare names,
 * since the lookups go by name.
 */
#include "character/WeaponMount.h"
#include "character/RigidMount.h"
#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

namespace qel {
namespace {

std::shared_ptr<SkeletonBuilder::BuiltSkeleton> Skeleton(std::vector<std::string> names)
{
    XFileData file;
    // The first name becomes the root, and the rest are its direct children.
    for (auto& name : names)
        file.Bones.push_back({std::move(name), file.Bones.empty() ? -1 : 0, Mat4(1)});
    return SkeletonBuilder::Build(file, &SceneObject::Create("model"));
}

TEST(WeaponMount, BackSlotsComeFromTheirNumber)
{
    Engine engine({.Width = 16, .Height = 16});
    const auto skeleton = Skeleton({"Bip01", "R_Hand", "SLOT_LHAND", "side_slot"});
    // Number 1 falls back on the left-hand slot when the skeleton has no "whal_slot".
    const std::pair<int, std::string_view> cases[] = {{1, "SLOT_LHAND"}, {8, "side_slot"}, {0, ""}, {17, ""}, {-1, ""}};
    for (const auto& [number, bone] : cases) {
        SceneObject* slot = WeaponMount::FindSlot(skeleton.get(), number);
        EXPECT_EQ(slot ? std::string_view(slot->Name()) : std::string_view(), bone) << number;
    }

    // Without a back slot the weapon stays in the hand in peace mode; the mode is kept all the same.
    SceneObject& weapon = SceneObject::Create("weapon");
    auto& mount = weapon.Add<WeaponMount>();
    mount.Hand = skeleton->Bones[1];
    mount.HandLocal = glm::translate(Mat4(1), {0, -1, 0});
    mount.SetAttackMode(false);
    EXPECT_FALSE(mount.AttackMode());
    EXPECT_EQ(weapon.Parent(), skeleton->Bones[1]);
    EXPECT_EQ(weapon.LocalPosition(), Vec3(0, -1, 0));
    // Setting the fields moves nothing by itself; the weapon is hung again by the next
    // SetAttackMode. That call must act although the mode is already false, or the weapon would
    // stay in the hand.
    mount.Slot = WeaponMount::FindSlot(skeleton.get(), 8);
    mount.SlotLocal = glm::translate(Mat4(1), {0, 0, 2});
    mount.SetAttackMode(false);
    EXPECT_EQ(weapon.Parent(), skeleton->Bones[3]);
    EXPECT_EQ(weapon.LocalPosition(), Vec3(0, 0, 2));
}

TEST(RigidMount, BackpiecesTakeTheFirstNeckOrSpineBoneListed)
{
    Engine engine({.Width = 16, .Height = 16});
    const auto both = Skeleton({"Bip01", "Spine2", "Bip01 Neck"});
    // Spine2 comes earlier in the skeleton, but the neck is chosen: the order of the name list
    // decides.
    EXPECT_EQ(RigidMount::FindNamedBone(both.get(), RigidMount::BackpackBones), 2);
    const auto none = Skeleton({"Bip01", "Pelvis"});
    EXPECT_EQ(RigidMount::FindNamedBone(none.get(), RigidMount::BackpackBones), -1);
    EXPECT_EQ(RigidMount::FindNamedBone(nullptr, RigidMount::BackpackBones), -1);

    // A frame the skeleton lacks is hosted by its nearest known ancestor.
    XFileData file;
    file.Bones = {{"Pelvis", -1, Mat4(1)}, {"Strap", 0, Mat4(1)}, {"Buckle", 1, Mat4(1)}};
    // Buckle and Strap are unknown to the skeleton, so the climb ends at Pelvis. The answer 1 is
    // its index in the skeleton, not its index 0 in the file.
    EXPECT_EQ(RigidMount::FindHostBone(file, "buckle", *none), 1);
    EXPECT_EQ(RigidMount::FindHostBone(file, "", *none), -1);
    EXPECT_EQ(RigidMount::FindHostBone(file, "Nowhere", *none), -1);
}

} // namespace
} // namespace qel
