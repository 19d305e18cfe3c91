/*
 * Builds small scene hierarchies and checks where effects attach to a character, where strikes and
 * impacts land, and which way effects face. The fixture gives a body a rig over a skeleton that
 * starts empty, and a test adds bones to that shared skeleton as it goes, so the order of the
 * additions decides which lookup step answers. Bare objects and null pointers go through the same
 * calls to pin down the fallbacks.
 */
#include "fx/EffectAnchors.h"
#include "character/CharacterRig.h"
#include "character/SkeletonBuilder.h"
#include "tests/fx/FxScene.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Anchors = EffectAnchors;

void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

/// A body whose skeleton names its bones as the test says.
class EffectAnchorsTest : public test::FxScene {
protected:
    // The index is taken before the push, so it equals the slot the bone is about to fill; with
    // the two lines swapped the name would point one past its bone. The rig shares this skeleton,
    // so bones added later are still found.
    SceneObject& Bone(std::string name, Vec3 at)
    {
        SceneObject& bone = SceneObject::Create(name, &body);
        bone.SetLocalPosition(at);
        _skeleton->NameToIndex[name] = static_cast<int>(_skeleton->Bones.size());
        _skeleton->Bones.push_back(&bone);
        return bone;
    }

    // Members initialise in declaration order, and the rig needs both the body and the skeleton,
    // so it must stay last.
    SceneObject& body = SceneObject::Create("Body");
    std::shared_ptr<SkeletonBuilder::BuiltSkeleton> _skeleton = std::make_shared<SkeletonBuilder::BuiltSkeleton>();
    CharacterRig& rig = body.Add<CharacterRig>(_skeleton, ChfData{});
};

TEST_F(EffectAnchorsTest, HandsAreFoundByListedNameThenByPartOfTheNameThenByObjectName)
{
    SceneObject& spine = Bone("Bip01 Spine1", {0, 10, 0});
    SceneObject& odd = Bone("Bip01 R Hand2", {3, 9, 0});
    EXPECT_EQ(Anchors::FxHandBone(&body, 'r'), &odd) << "an unlisted name that holds R Hand";
    SceneObject& listed = Bone("Bip01_R_Hand", {4, 9, 0});
    EXPECT_EQ(Anchors::FxHandBone(&body, 'R'), &listed) << "the listed name wins";
    EXPECT_EQ(Anchors::FxHandFollow(&body), &listed) << "without trace points the right hand";
    EXPECT_EQ(Anchors::FxChestBone(&body), &spine);

    EXPECT_EQ(Anchors::FxHandBone(&body, 'L'), nullptr);
    // This object is not entered in the skeleton, so a search by bone name cannot find it.
    SceneObject& slot = SceneObject::Create("slot_lhand", &odd);
    EXPECT_EQ(Anchors::FxHandBone(&body, 'l'), &slot) << "an object of the hierarchy";
    EXPECT_EQ(Anchors::FxBuffHandBone(&body), &slot) << "the left hand first";
    ExpectNear(Anchors::FxStrikePoint(&body, std::nullopt, NoRotation, 11), listed.Position());
}

TEST_F(EffectAnchorsTest, WithoutAnchorsTheStrikePointLiesAheadAndTheImpactPointAbove)
{
    SceneObject& bare = SceneObject::Create("Bare");
    bare.SetPosition({10, 0, 0});
    EXPECT_EQ(Anchors::FxHandFollow(&bare), nullptr);
    // With no rotation the point lies 11 up and 4 along +z from the object, with or without a
    // second argument.
    ExpectNear(Anchors::FxStrikePoint(&bare, Vec3{10, 50, 10}, NoRotation, 11), {10, 11, 4});
    ExpectNear(Anchors::FxStrikePoint(&bare, std::nullopt, NoRotation, 11), {10, 11, 4});
    ExpectNear(Anchors::FxStrikePoint(nullptr, std::nullopt, NoRotation, 11), {0, 0, 0});
    ExpectNear(Anchors::TargetImpactPoint(&bare, 10, {}), {10, 15, 0});
    ExpectNear(Anchors::TargetImpactPoint(&bare, 25, {}), {10, 20, 0});
    // Without a target the last argument is the base: 2 + 15 = 17 in height.
    ExpectNear(Anchors::TargetImpactPoint(nullptr, 25, {1, 2, 3}), {1, 17, 3});
    EXPECT_FLOAT_EQ(Anchors::ModelHeight(&bare), 20) << "nothing drawn: the default";
}

TEST_F(EffectAnchorsTest, FacingsTurnTowardTheTargetOrPutPlusXAlongTheWay)
{
    SceneObject& caster = SceneObject::Create("Caster");
    SceneObject& target = SceneObject::Create("Target");
    const Quat own = AngleAxis(30, Axis::Up);
    caster.SetRotation(own);
    // About 0.07 away horizontally, too little for a direction, so the caster keeps its own 30
    // degrees despite the height difference of 3.
    target.SetPosition({0.05f, 3, 0.05f});
    EXPECT_LT(AngleBetween(Anchors::TargetFacing(&caster, &target, {}), own), 0.01f) << "standing on it";
    target.SetPosition({10, 0, 0});
    ExpectNear(Anchors::TargetFacing(&caster, &target, {}) * Axis::Forward, {1, 0, 0});

    EXPECT_LT(AngleBetween(Anchors::RotationWithPlusXAlong({1, 0, 0}), NoRotation), 0.01f);
    // Straight up has no horizontal part, so +X falls back to forward; the next case drops its
    // height of 2 and keeps -z.
    ExpectNear(Anchors::RotationWithPlusXAlong({0, 5, 0}) * Axis::Right, Axis::Forward);
    ExpectNear(Anchors::RotationWithPlusXAlong({0, 2, -4}) * Axis::Right, {0, 0, -1});
    ExpectNear(Anchors::ProjectileFacingPlusX(&caster, &target, {}) * Axis::Right, {1, 0, 0});
    // A zone effect that must point back at its caster turns its +X from the target to the caster.
    ExpectNear(Anchors::TarZoneFacing("KJH.egp", &caster, &target, own) * Axis::Right, {-1, 0, 0});
    EXPECT_LT(AngleBetween(Anchors::TarZoneFacing("plain.egp", &caster, &target, own), own), 0.01f);
}

} // namespace
} // namespace qel
