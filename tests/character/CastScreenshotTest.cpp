/*
 * Builds practice characters with the assembler, lets them animate for a set number of frames and
 * judges the result by the drawn picture, and in places by the scene objects behind it. Spawn
 * assembles a body and attaches its animator, Run moves time on, and Shoot draws a frame and
 * measures how much of it the figures cover. The pixel checks tell figure from background by one
 * known colour, so the fixture sets the main camera's background before anything is drawn. Tests
 * with a wider or higher scene move that camera before their first picture.
 */
#include "character/CharacterAnimator.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterMaterials.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/LegacyAnimator.h"
#include "character/TracePoints.h"
#include "character/WeaponMount.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/driver/Frames.h"
#include "tests/character/CastFixture.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace qel {
namespace {

using testbed::PracticeCast;

// The camera's background as it arrives in the picture: 0.25, 0.3 and 0.35 times 255 are 63.75,
// 76.5 and 89.25, which round to 64, 77 and 89. It must change together with the Background set in
// the CastPictures constructor, or empty pixels count as figure.
constexpr Color32 Backdrop{64, 77, 89, 255};

/// How many separate stretches of figure a row of the frame crosses.
int Stretches(const Image& frame, int row)
{
    int stretches = 0;
    bool inside = false;
    for (int x = 0; x < frame.Width; ++x) {
        // The tolerance of 6 absorbs rounding in the drawn colour. A figure painted this close to
        // the backdrop would count as a gap.
        const bool covered = !testbed::Near(frame.At(x, row), Backdrop, 6);
        // Counts the step from backdrop onto figure, so a row reading backdrop, figure, figure,
        // backdrop, figure gives 2. As inside starts false, a figure touching the left edge counts
        // too, and an empty row gives 0.
        stretches += covered && !inside ? 1 : 0;
        inside = covered;
    }
    return stretches;
}

/// Draws the cast; with QEL_SCREENSHOTS set, also leaves each picture there as a PNG.
class CastPictures : public CastTest {
protected:
    CastPictures()
    {
        // The settings are reached statically, so this replaces whatever fog was set before. Fog
        // would shift the colours that the pixel checks rely on.
        RenderSettings::Fog() = {};
        Camera& camera = *Camera::Main();
        camera.Background = Color{0.25f, 0.3f, 0.35f, 1};
        camera.Object().SetPosition({0, 11, 42});
        camera.Object().LookAt({0, 10, 0});
    }

    // States is null when the character got no animation; Root is set either way.
    struct Actor {
        SceneObject* Root;
        CharacterAnimator* States;
    };

    Actor Spawn(std::string_view chf, Vec3 at, std::vector<std::pair<int, std::string>> equipment = {},
                std::optional<Color> tint = {})
    {
        SceneObject& root = CharacterAssembler::Build(chf, nullptr, {}, equipment, tint, nullptr, _fx);
        root.SetPosition(at);
        LegacyAnimator* player = CharacterPreview::SetUpAnimation(root);
        // EXPECT, not ASSERT: a gtest ASSERT returns without a value and so cannot stand in a
        // function that returns an Actor. The failure is recorded here and the null States tells
        // the caller.
        EXPECT_TRUE(player) << chf;
        if (!player)
            return {&root, nullptr};
        auto& states = CharacterAnimator::Attach(root, *player, root.Get<CharacterRig>()->Chf);
        // The sword's stance: a one-handed blade.
        states.WeaponSub = states.AttackSub = 1;
        states.Peace = false;
        return {&root, &states};
    }

    /// Draws, saves, and gives the share of pixels that are not background.
    float Shoot(std::string_view name)
    {
        // The picture is drawn whether or not it is saved, so the returned share does not depend
        // on the environment variable.
        const Image frame = testbed::DrawFrame(_engine);
        if (const char* folder = std::getenv("QEL_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            Files::Write(Path(folder) / (std::string(name) + ".png"), ImageCodec::EncodePng(frame));
        }
        int covered = 0;
        for (const Color32& pixel : frame.Pixels)
            covered += testbed::Near(pixel, Backdrop, 6) ? 0 : 1;
        // A frame with nothing in it gives 0, and one half filled gives 0.5. The cast-to-float
        // comes before the division, which would otherwise be a whole-number one and give 0 for
        // nearly every picture.
        return static_cast<float>(covered) / static_cast<float>(frame.Pixels.size());
    }

    /// The frame's row (counted upwards, as the frame is read) that shows the point at `height` above the middle
    /// of the ground.
    static int RowAt(const Image& frame, float height)
    {
        const Vec3 at = Camera::Main()->WorldToScreenPoint({0, height, 0});
        // Cutting to int gives the row that holds the point. The clamp keeps a point outside the
        // view on the first or last row, so the result can be passed to Image::At.
        return std::clamp(static_cast<int>(at.y), 0, frame.Height - 1);
    }
};

TEST_F(CastPictures, TheDressedCastIdlesRunsAttacksAndDies)
{
    Actor man = Spawn(PracticeCast::Male, {-7, 0, 0});
    Actor woman = Spawn(PracticeCast::Female, {7, 0, 0}, {}, CharacterMaterials::HairTint(0x7C1F));
    Run(30);
    // More than a twentieth of the picture must be figure, which fails when the characters are
    // missing or out of view.
    EXPECT_GT(Shoot("cast-idle"), 0.05f);

    // Nothing here moves the roots, so the override tells the animator that they are walking.
    man.States->MovingOverride = true;
    woman.States->MovingOverride = true;
    Run(12);
    Shoot("cast-run");

    // Clearing the override, rather than setting it to false, hands the choice back to the
    // animator. The ten frames that follow let the run end before the attack starts.
    man.States->MovingOverride.reset();
    woman.States->MovingOverride.reset();
    Run(10);
    ASSERT_TRUE(man.States->PlayAttack(nullptr));
    ASSERT_TRUE(woman.States->PlayAttack(nullptr));
    Run(20);
    Shoot("cast-attack-raised");
    Run(12);
    Shoot("cast-attack-strike");

    man.States->SetDead(true);
    woman.States->SetDead(true);
    Run(90);
    // Taken once the death clip has had 90 frames to end. The comparison after 30 more frames is
    // exact, with no tolerance, so any drift of the pose shows.
    const Image held = testbed::DrawFrame(_engine);
    Run(30);
    Shoot("cast-dead");
    // Dead characters hold their last pose.
    EXPECT_EQ(testbed::DrawFrame(_engine).Pixels, held.Pixels);
    EXPECT_TRUE(man.States->Busy());
}

TEST_F(CastPictures, TheSwordMovesBetweenBackAndHandAndItsTraceStaysOnTheBlade)
{
    Actor man = Spawn(PracticeCast::Male, {0, 0, 0});
    man.Root->SetRotation(Euler(0, 35, 0));
    auto* traces = man.Root->GetInChildren<TracePoints>();
    // Both must exist, because the marker is hung on this anchor and the last check reads its
    // position.
    ASSERT_TRUE(traces && traces->Anchor("IMAGE01"));
    // A marker on the blade's tip.
    SceneObject& marker = SceneObject::Create("marker", traces->Anchor("IMAGE01"));
    marker.SetLocalScale(Vec3(0.8f));
    marker.Add<MeshRenderer>(Primitives::MeshOf(PrimitiveKind::Sphere),
                             std::vector{CharacterMaterials::SolidTint({1, 0.9f, 0, 1})});
    Run(5);
    Shoot("sword-in-hand");
    WeaponMount::SetAttackMode(*man.Root, false);
    // 215 is 35 plus 180: the man turns his back to the camera so that the sheathed sword is in
    // view.
    man.Root->SetRotation(Euler(0, 215, 0));
    Run(5);
    Shoot("sword-on-back");
    WeaponMount::SetAttackMode(*man.Root, true);
    man.Root->SetRotation(Euler(0, 35, 0));
    ASSERT_TRUE(man.States->PlayAttack(nullptr));
    Run(24);
    SceneObject* sword = man.Root->FindDescendant(PracticeCast::Sword);
    // The tip lies 9 units down the blade in the sword's own space. It is turned into world space
    // after the run, since the swing has moved the sword by then, and the anchor must be within
    // 0.6 of it.
    const Vec3 tip = sword->ToWorld({0, 0, -9});
    EXPECT_LT(glm::distance(traces->Anchor("IMAGE01")->Position(), tip), 0.6f);
    Shoot("sword-trace-mid-swing");
}

TEST_F(CastPictures, MonstersPetNpcAndBoard)
{
    // Further back than the fixture's view, to fit a row of figures from x = -18 to x = 20.
    Camera::Main()->Object().SetPosition({0, 14, 60});
    Camera::Main()->Object().LookAt({0, 8, 0});
    Spawn(PracticeCast::Npc, {-18, 0, 0});
    Spawn(PracticeCast::Golem, {-5, 0, 0});
    Spawn(PracticeCast::Crab, {9, 0, 0});
    Spawn(PracticeCast::Pet, {20, 0, 0});
    Run(20);
    EXPECT_GT(Shoot("cast-monsters"), 0.05f);
}

TEST_F(CastPictures, TheGolemStandsOnTwoLegsSwingsAndFallsAsTheWorldAnimatesAMonster)
{
    // Set up as the world sets up a monster: out of peace, in the stance of no weapon.
    SceneObject& golem = CharacterAssembler::Build(PracticeCast::Golem, nullptr, {}, {}, {}, nullptr, _fx);
    LegacyAnimator* player = CharacterPreview::SetUpAnimation(golem);
    ASSERT_TRUE(player);
    CharacterAnimator& states = CharacterAnimator::Attach(golem, *player, golem.Get<CharacterRig>()->Chf);
    states.Peace = false;
    Run(30);
    Shoot("golem-stands");
    const Image standing = testbed::DrawFrame(_engine);
    // Its legs stand apart below the hips, and its fists hang clear of its thighs: not one block of stone.
    EXPECT_EQ(Stretches(standing, RowAt(standing, 3)), 2);
    // Read across the row: fist, thigh, thigh, fist. An arm touching a leg would bring the count
    // down to 3 or less.
    EXPECT_EQ(Stretches(standing, RowAt(standing, 8)), 4);
    EXPECT_EQ(Stretches(standing, RowAt(standing, 18)), 1) << "the chest and shoulders are one";

    ASSERT_TRUE(states.PlayAttack(nullptr));
    Run(40);
    Shoot("golem-slams");
    // Compared with the standing picture, so an attack that is accepted but moves nothing fails
    // here.
    EXPECT_NE(testbed::DrawFrame(_engine).Pixels, standing.Pixels);

    states.SetDead(true);
    Run(150);
    Shoot("golem-fallen");
    EXPECT_TRUE(states.HoldingDeath);
    // It lies on the ground: nothing of it stands as high as its hips did.
    const Image fallen = testbed::DrawFrame(_engine);
    // Rows count upwards, so this goes from height 9 to the top of the picture. ASSERT stops at
    // the first row that shows any figure instead of reporting them all.
    for (int row = RowAt(fallen, 9); row < fallen.Height; ++row)
        ASSERT_EQ(Stretches(fallen, row), 0) << "row " << row;
}

TEST_F(CastPictures, TheNpcLooksAndTheMothStandAndMove)
{
    Camera::Main()->Object().SetPosition({0, 14, 60});
    Camera::Main()->Object().LookAt({0, 8, 0});
    for (const auto& [chf, x] : {std::pair{PracticeCast::Npc, -20.f}, std::pair{PracticeCast::NpcWarden, -8.f},
                                 std::pair{PracticeCast::NpcFerry, 4.f}, std::pair{PracticeCast::Moth, 17.f}}) {
        const Actor actor = Spawn(chf, {x, 0, 0});
        // Stops the test before the next line uses the animator; the name printed tells which of
        // the four failed.
        ASSERT_NE(actor.States, nullptr) << chf;
        actor.States->Running = true;
    }
    Run(20);
    EXPECT_GT(Shoot("cast-npcs-and-moth"), 0.05f);
}

TEST_F(CastPictures, ABoardStaysLevelUnderAFallingRider)
{
    // Slot 9 carries the board.
    Actor man = Spawn(PracticeCast::Male, {0, 2, 0}, {{9, std::string(PracticeCast::Board)}});
    man.Root->SetRotation(Euler(0, 60, 0));
    Camera::Main()->Object().SetPosition({0, 20, 40});
    Camera::Main()->Object().LookAt({0, 6, 0});
    Run(10);
    Shoot("board-idle");
    man.States->SetDead(true);
    Run(60);
    Shoot("board-rider-fallen");
    SceneObject* board = man.Root->FindDescendant(PracticeCast::Board);
    // The world rotation is read because the board hangs on the rider, whose pose is part of its
    // local one. The rider's turn of 60 degrees is about y and leaves x at 0, so a tilt here could
    // only come from the fall.
    EXPECT_NEAR(std::abs(EulerAngles(board->Rotation()).x), 0, 0.01);
}

} // namespace
} // namespace qel
