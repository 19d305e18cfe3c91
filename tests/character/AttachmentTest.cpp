/*
 * Builds whole characters from link files (.abl), each naming a bone file (.abf) whose pieces are
 * to hang on one bone of the wearer. Each test writes its small files into the fixture's data root
 * first, then builds, then looks at the resulting object tree and at the log lines. The order
 * matters, as the assembler reads the files during Build(). Failures are part of the contract: a
 * missing file, an unknown bone or a link that names itself must be logged and still leave a
 * character.
 */
#include "character/CharacterAssembler.h"
#include "character/CharacterRig.h"
#include "character/LegacyAnimator.h"
#include "character/WeaponMount.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "testbed/pack/SkinWriter.h"
#include "tests/character/CastFixture.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::PracticeCast;

/// Attachment links over the cast: "Att_" objects that carry a bone file's own pieces.
class Attachments : public CastTest {
protected:
    // Sets the fields that are the same for all links here, overwriting whatever the caller put in
    // them; the rest of the spec is the caller's.
    void Link(std::string_view name, testbed::LinkSpec spec) const
    {
        spec.Version = 258;
        spec.BoneTransAffine = {0, 0, 0, 0, 0, 0, 1, 1, 1};
        Put(Path("Data/skinobject") / std::string(name), testbed::SkinWriter::Abl(spec));
    }

    // The position in `pieces` is the slot, and an empty optional leaves that slot unused.
    void Bones(std::string_view name, std::vector<std::optional<std::string>> pieces, float scale = 1,
               std::string skeleton = "cast_human.x") const
    {
        testbed::SkinSpec spec{.Version = 258,
                               .Skeleton = std::move(skeleton),
                               .Pieces = std::move(pieces),
                               .Animations = {"cast_h_stay.x"},
                               .Scale = scale};
        Put(Path("Data/skinobject") / std::string(name), testbed::SkinWriter::Abf(spec));
    }

    // Equipment is the varying input; the base character is the same male in each test. The
    // recording effects sink stands in for the real one.
    SceneObject& Build(std::vector<std::pair<int, std::string>> equipment)
    {
        return CharacterAssembler::Build(PracticeCast::Male, nullptr, {}, equipment, {}, nullptr, _fx);
    }
};

TEST_F(Attachments, AWeaponLinkHangsItsOwnCharacterOnTheHandBone)
{
    Link("blade.abl", {.PieceType = 4, .WeaponWhereBack = 1, .AttBoneData = "blade.abf", .BoneTrans = "l_hand"});
    // Four empty slots precede the sword, and the log below counts one piece, so empty slots are
    // not counted. The scale of 0 is deliberate: the object must come out at 0.01 and not vanish.
    Bones("blade.abf", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::string(PracticeCast::Sword)}, 0);
    SceneObject& root = Build({{-1, "blade.abl"}});
    SceneObject* att = root.FindDescendant("Att_blade");
    ASSERT_TRUE(att);
    // The link says "l_hand" and the skeleton "L_Hand": bones are matched without regard to case.
    EXPECT_EQ(att->Parent()->Name(), "L_Hand");
    EXPECT_EQ(att->LocalScale(), Vec3(0.01f));
    ASSERT_TRUE(att->Get<WeaponMount>());
    EXPECT_TRUE(att->Get<LegacyAnimator>());
    EXPECT_TRUE(att->FindDescendant(PracticeCast::Sword));
    EXPECT_TRUE(_log.Has("[ABL] blade.abl -> blade.abf bone=l_hand resolvedToRealBone=True pieces=1"));
    EXPECT_TRUE(_log.Has("attachments=1"));
    // Leaving attack mode moves the same object to another parent, so the pointer found earlier
    // stays good.
    WeaponMount::SetAttackMode(root, false);
    EXPECT_EQ(att->Parent()->Name(), "whal_slot");
}

TEST_F(Attachments, AnUnknownBoneHangsTheLinkOnModelWithoutAMount)
{
    Link("wing.abl", {.PieceType = 4, .AttBoneData = "wing.abf", .BoneTrans = "Wing_Root"});
    // Nothing writes nested.abl, so it fails as a link and then as a piece. Both failures are
    // logged and the count of pieces stays 0.
    Bones("wing.abf", {"nested.abl"});
    SceneObject& root = Build({{-1, "wing.abl"}});
    SceneObject* att = root.FindDescendant("Att_wing");
    ASSERT_TRUE(att);
    EXPECT_EQ(att->Parent()->Name(), "Model");
    // The blade above has the same PieceType and does get a mount, so the type alone does not earn
    // one.
    EXPECT_FALSE(att->Get<WeaponMount>());
    EXPECT_TRUE(_log.Has("resolvedToRealBone=False pieces=0"));
    // A nested link that fails is tried as a piece file.
    EXPECT_TRUE(_log.Has("[CHAR] missing abl nested.abl"));
    EXPECT_TRUE(_log.Has("[CHAR] missing cps nested.abl"));
}

TEST_F(Attachments, ALinkWhoseBoneFileNamesItAgainIsRefused)
{
    Link("loop.abl", {.AttBoneData = "loop.abf", .BoneTrans = "Head"});
    // The bone file leads back to its own link. Without a guard the build would recurse without
    // end; the hair piece beside it shows that the rest of the file is still used.
    Bones("loop.abf", {"loop.abl", "cast_m_hair.cps"});
    SceneObject& root = Build({{-1, "loop.abl"}});
    EXPECT_TRUE(_log.Has("[CHAR] abl loop.abl names itself; not built again"));
    // The outer link is built once, with its other piece; the inner one is not built as a link.
    const std::function<int(const SceneObject&)> count = [&](const SceneObject& object) {
        // Walks the whole tree, counting this object and everything below it, because
        // FindDescendant() would not reveal a second "Att_loop".
        int found = object.Name() == "Att_loop" ? 1 : 0;
        for (const SceneObject* child : object.Children())
            found += count(*child);
        return found;
    };
    const int links = count(root);
    EXPECT_TRUE(root.FindDescendant("Att_loop")->FindDescendant("cast_m_hair.cps"));
    EXPECT_EQ(links, 1);
    EXPECT_EQ(_log.Count("[ABL] loop.abl"), 1);
}

TEST_F(Attachments, AMaskPieceTakesTheSlotOfItsPieceType)
{
    // The bone file is missing on purpose: the mask piece has to reach the rig in any case, with
    // the failure logged.
    Link("hood.abl", {.MaskPiece = "cast_w_hair.cps", .AttBoneData = "missing.abf"});
    SceneObject& root = Build({{-1, "hood.abl"}});
    EXPECT_EQ(root.Get<CharacterRig>()->Chf.Pieces[7], "cast_w_hair.cps");
    EXPECT_TRUE(_log.Has("[CHAR] missing abf missing.abf (from hood.abl)"));
}

} // namespace
} // namespace qel
