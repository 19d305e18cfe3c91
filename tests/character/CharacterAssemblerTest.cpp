#include "character/CharacterAssembler.h"
#include "character/CharacterMaterials.h"
#include "character/CharacterRig.h"
#include "character/TracePoints.h"
#include "character/VehicleBoardLeveler.h"
#include "character/WeaponMount.h"
#include "character/WornFx.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "testbed/pack/CpsWriter.h"
#include "testbed/pack/SkinWriter.h"
#include "tests/character/CastFixture.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::PracticeCast;
using Pairs = std::vector<std::pair<int, std::string>>;

class Assembly : public CastTest {
protected:
    SceneObject& Build(std::string_view chf, const Pairs& equipment = {}, std::optional<Color> tint = {},
                       const WornFx* worn = nullptr)
    {
        return CharacterAssembler::Build(chf, nullptr, {}, equipment, tint, worn, _fx);
    }
};

TEST_F(Assembly, ACharacterHasItsRootModelSkeletonPiecesAndRig)
{
    SceneObject& root = Build(PracticeCast::Male);
    EXPECT_EQ(root.Name(), "cast_m");
    SceneObject* model = root.FindChild("Model");
    ASSERT_TRUE(model);
    EXPECT_NEAR(EulerAngles(model->LocalRotation()).y, 180, 0.01);
    const auto* rig = root.Get<CharacterRig>();
    ASSERT_TRUE(rig && rig->Skeleton);
    EXPECT_EQ(rig->Skeleton->Bones.size(), 18u);
    EXPECT_EQ(rig->Skeleton->Root->Parent(), model);
    EXPECT_EQ(model->GetAllInChildren<SkinnedMeshRenderer>().size(), 5u);
    // Every piece keeps its file's texture coordinates, one a point.
    const auto textured = [](const auto* piece) {
        const Mesh* mesh = piece->GetMesh().get();
        ASSERT_TRUE(mesh) << piece->Object().Name();
        EXPECT_FALSE(mesh->Uvs().empty()) << piece->Object().Name();
        EXPECT_EQ(mesh->Uvs().size(), mesh->Vertices().size()) << piece->Object().Name();
    };
    for (const auto* piece : model->GetAllInChildren<SkinnedMeshRenderer>())
        textured(piece);
    for (const auto* piece : model->GetAllInChildren<MeshRenderer>())
        textured(piece);
    EXPECT_TRUE(_log.Has("[CHAR] cast_m.chf skeleton=cast_human.x bones=18 pieces=6 skinned=5 attachments=0 scale=1 "
                         "pipeline=builtin shader=QEL/CharacterUnlit"));

    // The sword is rigid, in the right hand, and goes to its sheath on the back in peace mode.
    SceneObject* sword = model->FindDescendant(PracticeCast::Sword);
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->Parent()->Name(), "R_Hand");
    ASSERT_TRUE(sword->Get<WeaponMount>());
    WeaponMount::SetAttackMode(root, false);
    EXPECT_EQ(sword->Parent()->Name(), "whal_slot");
    EXPECT_FALSE(sword->Get<WeaponMount>()->AttackMode());
    WeaponMount::SetAttackMode(root, true);
    EXPECT_EQ(sword->Parent()->Name(), "R_Hand");
}

TEST_F(Assembly, ARebuildReadsNoFileAgainUntilTheDataChanges)
{
    const auto reads = [&] { return _log.Count("[X] "); };
    Build(PracticeCast::Male).Destroy();
    const int first = reads();
    ASSERT_GE(first, 6) << "the skeleton and the pieces";
    // The same clothes again, as after a change of looks: nothing is read or parsed a second time.
    Build(PracticeCast::Male).Destroy();
    EXPECT_EQ(reads(), first);
    // Once the data folders change, what was kept may be stale.
    AssetPaths::Reset();
    Build(PracticeCast::Male).Destroy();
    EXPECT_EQ(reads(), 2 * first);
}

TEST_F(Assembly, EquipmentReplacesSlotsWithinRangeAndLinksWaitForThePieces)
{
    SceneObject& root = Build(PracticeCast::Male, {{1, std::string(PracticeCast::ArmourTop)},
                                                   {27, "cast_w_head.cps"},
                                                   {-1, "cast_w_head.cps"},
                                                   {4, ""},
                                                   {3, "Missing.ABL"}});
    const auto& pieces = root.Get<CharacterRig>()->Chf.Pieces;
    EXPECT_EQ(pieces[1], PracticeCast::ArmourTop);
    EXPECT_EQ(pieces[0], "cast_m_head.cps");
    EXPECT_EQ(pieces[3], "");
    EXPECT_EQ(pieces[4], PracticeCast::Sword);
    EXPECT_TRUE(_log.Has("[CHAR] missing abl Missing.ABL"));
    EXPECT_TRUE(root.FindDescendant(PracticeCast::ArmourTop));
}

TEST_F(Assembly, AMissingSkeletonLeavesEveryPieceRigidAndAMissingPieceOnlyItself)
{
    Put("Data/skinobject/bare.chf",
        testbed::SkinWriter::Chf(
            {.Version = 263, .Skeleton = "nowhere.x", .Pieces = {"cast_m_head.cps", "gone.cps"}, .Scale = 0}));
    SceneObject& root = Build("bare.chf");
    EXPECT_EQ(root.LocalScale(), Vec3(0.01f));
    EXPECT_TRUE(_log.Has("[CHAR] missing skeleton nowhere.x"));
    EXPECT_TRUE(_log.Has("[CHAR] missing cps gone.cps"));
    EXPECT_TRUE(_log.Has("bones=0 pieces=1 skinned=0 attachments=0 scale=0 "));
    EXPECT_TRUE(root.GetInChildren<MeshRenderer>());
    EXPECT_FALSE(root.Get<CharacterRig>()->Skeleton);
}

TEST_F(Assembly, AFailedBuildLeavesNothingBehind)
{
    EXPECT_THROW(
        {
            try {
                Build("nobody.chf");
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "CHF not found: nobody.chf");
                throw;
            }
        },
        std::runtime_error);

    // A mesh file that cannot be read ends the build after the root exists; the root goes with it.
    Put("Data/skin/broken.x", ToBytes("xof 0303bzip0032\x10\x00\x00\x00garbage"));
    Put("Data/skinobject/broken.cps", testbed::WriteCps({.Version = 276, .XFile = "broken.x", .MeshName = "Body"}));
    Put("Data/skinobject/broken.chf",
        testbed::SkinWriter::Chf({.Version = 263, .Skeleton = "cast_human.x", .Pieces = {std::nullopt, "broken.cps"}}));
    const size_t before = _engine.GetScene().TopLevel().size();
    EXPECT_ANY_THROW(Build("broken.chf"));
    _engine.Step();
    EXPECT_EQ(_engine.GetScene().TopLevel().size(), before);
}

TEST_F(Assembly, HairIsTintedWhereverItsPieceHangs)
{
    const Color red = *CharacterMaterials::HairTint(0x7C00);
    SceneObject& root = Build(PracticeCast::Female, {}, red);
    auto* hair = root.FindDescendant("cast_w_hair.cps")->Get<Renderer>();
    EXPECT_EQ(hair->GetMaterial()->MainColor(), red);
    EXPECT_EQ(root.FindDescendant("cast_w_head.cps")->Get<Renderer>()->GetMaterial()->MainColor(), Color::White);

    // Rigid hair is hung on a bone, away from "Model"'s children; it is tinted all the same.
    SceneObject& other = Build(PracticeCast::Male, {{7, std::string(PracticeCast::Sword)}}, red);
    std::vector<std::string> tintedParents;
    for (auto* renderer : other.GetAllInChildren<MeshRenderer>()) {
        if (renderer->GetMaterial()->MainColor() == red)
            tintedParents.push_back(renderer->Object().Parent()->Name());
    }
    EXPECT_THAT(tintedParents, testing::ElementsAre("R_Hand"));
}

/// Lays a layer on every graded piece where the piece effects lay theirs: beside a skinned piece, on a rigid one.
class LayeringFx : public RecordingFx {
public:
    void AddPiece(SceneObject& model, const CpsData& cps, TracePoints& traces, Renderer* renderer, int grade,
                  std::shared_ptr<const EffSkin> selfEffect) override
    {
        RecordingFx::AddPiece(model, cps, traces, renderer, grade, std::move(selfEffect));
        if (!renderer)
            return;
        SceneObject* at =
            dynamic_cast<SkinnedMeshRenderer*>(renderer) ? renderer->Object().Parent() : &renderer->Object();
        SceneObject& layer = SceneObject::Create("PieceLayer", at);
        layer.Add<MeshRenderer>(Mesh::Create("layer")).SetMaterials({std::make_shared<Material>(nullptr, "glow")});
        Layers.emplace_back(layer);
    }

    std::vector<Handle<SceneObject>> Layers;
};

TEST_F(Assembly, TheLayersThatEffectsLayOnTheHairTakeItsTintToo)
{
    const Color red = *CharacterMaterials::HairTint(0x7C00);
    WornFx worn;
    worn.Grades["cast_w_hair.cps"] = 1;
    worn.Grades["cast_w_head.cps"] = 1;
    worn.Grades[std::string(PracticeCast::Sword)] = 1;
    LayeringFx fx;
    const auto colours = [&] {
        std::vector<Color> seen;
        for (const Handle<SceneObject>& layer : fx.Layers)
            seen.push_back(layer->Get<Renderer>()->GetMaterial()->MainColor());
        return seen;
    };
    // A skinned hair piece's layer stands beside it under "Model"; the head's and the others' stay as they were.
    CharacterAssembler::Build(PracticeCast::Female, nullptr, {}, {}, red, &worn, fx);
    ASSERT_GE(fx.Layers.size(), 2u);
    EXPECT_EQ(std::ranges::count(colours(), red), 1);
    // Rigid hair's layer hangs on the piece, on its bone.
    fx.Layers.clear();
    const Pairs sword{{7, std::string(PracticeCast::Sword)}};
    CharacterAssembler::Build(PracticeCast::Male, nullptr, {}, sword, red, &worn, fx);
    EXPECT_EQ(std::ranges::count(colours(), red), 1);
}

TEST_F(Assembly, ABoardIsLevelledAndCarriesItsBoosterPoints)
{
    SceneObject& root = Build(PracticeCast::Male, {{9, std::string(PracticeCast::Board)}});
    SceneObject* board = root.FindDescendant(PracticeCast::Board);
    ASSERT_TRUE(board);
    auto* leveler = board->Get<VehicleBoardLeveler>();
    ASSERT_TRUE(leveler);
    EXPECT_EQ(leveler->BoosterYaw, 180);
    EXPECT_EQ(board->Parent()->Name(), "Bip01");
    EXPECT_FALSE(root.FindDescendant(PracticeCast::Sword)->Get<VehicleBoardLeveler>());

    // Tilt the carrying bone and turn the rider: the board keeps level and turns with the rider.
    root.SetRotation(Euler(0, 90, 0));
    board->Parent()->SetLocalRotation(Euler(30, 0, 20));
    Run(1);
    const Vec3 angles = EulerAngles(board->Rotation());
    EXPECT_NEAR(angles.x, 0, 0.01);
    EXPECT_NEAR(angles.z, 0, 0.01);
    EXPECT_NEAR(angles.y, 270, 0.01);
    auto* traces = root.GetInChildren<TracePoints>();
    ASSERT_TRUE(traces);
    EXPECT_NEAR(glm::distance(traces->Anchor("IMAGE11", 9)->Position(), leveler->ThrusterWorld(true)), 0, 0.01);
}

TEST_F(Assembly, WornGradesReachThePieceEffectsAndTheAura)
{
    WornFx worn;
    worn.Grades["cast_m_cloth.cps"] = 3;
    worn.GradesBySlot[4] = 2;
    worn.AuraEgp = "set_glow.egp";
    Build(PracticeCast::Male, {}, {}, &worn);
    EXPECT_THAT(_fx.Auras, testing::ElementsAre("set_glow.egp"));
    std::vector<std::pair<int, int>> graded;
    for (const auto& piece : _fx.Pieces)
        graded.emplace_back(piece.Type, piece.Grade);
    EXPECT_THAT(graded, testing::UnorderedElementsAre(std::pair(1, 3), std::pair(4, 2)));

    // Without worn grades, plain pieces have nothing to show.
    _fx.Pieces.clear();
    Build(PracticeCast::Male);
    EXPECT_TRUE(_fx.Pieces.empty());
}

TEST(WornFx, GradeLevelsJumpAtTen)
{
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {8, 4}, {9, 5}, {10, 6}, {11, 7}};
    for (const auto& [grade, level] : cases)
        EXPECT_EQ(WornFx::GradeEffect(grade), level) << grade;
}

TEST_F(Assembly, ACrowdOfTheSameBodiesTellsEachLineOnceAndCountsTheRest)
{
    Put("Data/skinobject/bare.chf",
        testbed::SkinWriter::Chf({.Version = 263, .Skeleton = "nowhere.x", .Pieces = {"gone.cps"}, .Scale = 1}));
    for (int i = 0; i < 101; ++i)
        Build("bare.chf").Destroy();
    EXPECT_EQ(_log.Count("[CHAR] missing skeleton nowhere.x"), 1);
    EXPECT_EQ(_log.Count("[CHAR] missing cps gone.cps"), 1);
    EXPECT_EQ(_log.Count("[CHAR] bare.chf skeleton="), 1);
    // A hundred repeats of the body's line; two hundred of its two warnings, counted apart.
    EXPECT_EQ(_log.Count("[CHAR] 100 repeated character lines so far"), 2);
    EXPECT_EQ(_log.Count("[CHAR] 10 repeated character lines so far"), 2);

    // Once the data changes, a missing file may be there: it is told again.
    AssetPaths::Reset();
    Build("bare.chf").Destroy();
    EXPECT_EQ(_log.Count("[CHAR] missing cps gone.cps"), 2);
    // The counts not yet told are written as the old data goes: the warnings' 200, not the line's 100 told already.
    EXPECT_EQ(_log.Count("[CHAR] 200 repeated character lines in all"), 1);
    EXPECT_EQ(_log.Count("[CHAR] 100 repeated character lines in all"), 0);
}

} // namespace
} // namespace qel
