/*
 * Walks the practice man over the practice maps with simulated fingers and checks where he ends
 * up. The fixture builds the map, the avatar, the follow camera and the joystick in that order,
 * then measures the stick's centre once for all later touches. Finger 0 holds the stick and finger
 * 1 is used for the camera or a button, so the tests can tell walking from orbiting. Movement is
 * relative to the view, so the expected directions are taken from the camera. The walks have to
 * end at the campus wall and at the rim of the field.
 */
#include "character/CharacterAnimator.h"
#include "character/CharacterAssembler.h"
#include "character/CharacterPreview.h"
#include "character/CharacterRig.h"
#include "character/PieceFxSink.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "tests/world/ActorScene.h"
#include "view/kit/UiKit.h"
#include "view/kit/VirtualJoystick.h"
#include "world/CharacterLocomotion.h"
#include "world/MapAssembler.h"
#include "world/NavQuery.h"
#include "world/ThirdPersonFollowCamera.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel::test {
namespace {

namespace P = testbed::PracticeMaps;

// The assembler wants a sink for piece effects. This one drops them, so nothing but the model is
// built.
class NoPieceFx : public PieceFxSink {
public:
    void AddPiece(SceneObject&, const CpsData&, TracePoints&, Renderer*, int, std::shared_ptr<const EffSkin>) override
    {
    }
    void SetAura(SceneObject&, std::string_view) override {}
};

/// A practice map with the practice man on it, walked by the on-screen stick under the follow camera.
class StickWalkScene : public ActorScene {
protected:
    StickWalkScene(std::string_view map, Vec3 start)
    {
        // The base class has already set the data root. The maps go into it before the path and
        // map caches are dropped, since a cache filled by an earlier test would hide the new files
        // from the build.
        testbed::WritePracticeMaps(_data.Path(), testbed::PackKeys::Standard());
        AssetPaths::Reset();
        MapAssembler::ForgetCaches();
        MapAssembler::Build(std::string(map));

        _avatar = &CharacterAssembler::Build(testbed::PracticeCast::Male, nullptr, {}, {}, {}, nullptr, _fx);
        _avatar->SetPosition(start);
        _walk = &_avatar->Add<CharacterLocomotion>();
        _walk->FollowGround = true;
        // Without an animation player the avatar merely stays unanimated; the walk does not depend
        // on it.
        if (LegacyAnimator* player = CharacterPreview::SetUpAnimation(*_avatar))
            CharacterAnimator::Attach(*_avatar, *player, _avatar->Get<CharacterRig>()->Chf);

        _camera = &Eye().Add<ThirdPersonFollowCamera>();
        _camera->Target = _avatar;
        // The target has to be set first. Snapping puts the camera in place at once, so the first
        // frames don't show it catching up.
        _camera->SnapToTarget();
        Camera::Main()->Far = 3000;

        VirtualJoystick::AutoWire();
        // The frame lets the joystick be laid out before its centre is measured in screen
        // coordinates.
        _driver.Frames();
        _stick = _driver.CentreOf(_driver.Find("JoystickBG"));
    }
    // Building a map leaves its navigation in this static, which would otherwise reach into the
    // next test.
    ~StickWalkScene() override { NavQuery::Current = nullptr; }

    void Shot(const std::string& name)
    {
        const Image frame = _driver.Capture();
        // Pictures are written only when the environment names a folder for them; no check depends
        // on them.
        if (const char* kept = std::getenv("QEL_SHOTS"))
            Files::Write(Path(kept) / name, ImageCodec::EncodePng(frame));
    }

    /// Holds finger 0 on the stick, pushed toward `direction` (screen axes, y up) to its rim.
    void Push(Vec2 direction) { _driver.MoveTo(_stick + direction * 80.f, 0); }

    NoPieceFx _fx;
    SceneObject* _avatar = nullptr;
    CharacterLocomotion* _walk = nullptr;
    ThirdPersonFollowCamera* _camera = nullptr;
    Vec2 _stick{};
};

/// The campus, by its wall.
class AvatarWalkTest : public StickWalkScene {
protected:
    // The start lies 28.3 units short of the wall, far enough to walk freely first and then run
    // into it.
    AvatarWalkTest() : StickWalkScene(P::Campus, {183.3f, 0, P::WallZ - 28.3f}) {}
};

/// The field, whose hills close it in on every side.
class FieldEdgeWalkTest : public StickWalkScene {
protected:
    FieldEdgeWalkTest() : StickWalkScene(P::Field, {P::FieldWidth / 2, 0, P::FieldDepth / 2}) {}
};

TEST_F(AvatarWalkTest, StickUpWalksAwayFromTheCameraAlongTheWallAndOffItWhileASecondFingerOrbits)
{
    const Vec3 start = _avatar->Position();
    // The finger goes down on the centre and moves to the rim afterwards, as a real thumb would.
    _driver.Press(_stick, 0);
    Push({0, 1});
    _driver.Frames(20);
    EXPECT_TRUE(_walk->IsMoving());
    // The camera looks down at the avatar, so the height is dropped from its direction before the
    // distance walked along it is measured.
    const Vec3 away = Flat(Eye().Forward());
    EXPECT_GT(glm::dot(_avatar->Position() - start, Normalized(away)), 5);
    Shot("walk-away.png");

    // Up to the wall, and no farther.
    _driver.Frames(90);
    const float atWall = _avatar->Position().z;
    EXPECT_LT(atWall, P::WallZ);
    _driver.Frames(10);
    // Ten more frames with the stick still pushed up must not gain any ground.
    EXPECT_NEAR(_avatar->Position().z, atWall, 0.05f);

    // Up and to the right: it slides along the wall.
    Push(Normalized(Vec2(1, 1)));
    const Vec3 before = _avatar->Position();
    _driver.Frames(20);
    // The part of the push that points into the wall is lost, and the part along it still moves
    // the avatar.
    EXPECT_GT(_avatar->Position().x, before.x + 3);
    EXPECT_NEAR(_avatar->Position().z, atWall, 0.5f);
    Shot("walk-slide.png");

    // A second finger drags on open ground meanwhile and turns the view; the stick keeps walking.
    const Vec2 open = _driver.ScreenSize() * Vec2(0.7f, 0.7f);
    // The point at 0.7 of the width and height, (336, 189) on the 480 by 270 window, is open
    // ground. The drag covers 60 pixels in steps of 10.
    _driver.Press(open, 1);
    for (int i = 1; i <= 6; ++i)
        _driver.MoveTo(open + Vec2(10.f * i, 0), 1);
    _driver.Release(open + Vec2(60, 0), 1);
    EXPECT_GT(_camera->Yaw, 10);
    EXPECT_TRUE(_walk->IsMoving());

    // Stick down: it leaves the wall.
    Push({0, -1});
    // The view has turned, so down on the stick no longer points straight back from the wall; 3
    // units of z are asked for, not the whole distance walked.
    _driver.Frames(20);
    EXPECT_LT(_avatar->Position().z, atWall - 3);
    Shot("walk-orbited.png");
    _driver.Release(_stick, 0);
    // The release takes effect over this frame, so the walk is checked only after it.
    _driver.Frames();
    EXPECT_FALSE(_walk->IsMoving());
}

TEST_F(AvatarWalkTest, ADragBegunOnAButtonNeitherOrbitsNorWalks)
{
    SceneObject& canvas = SceneObject::Create("HudCanvas");
    canvas.Add<Canvas>();
    Button& button = UiKit::GoldButton(*canvas.Get<RectTransform>(), "Attack", "Attack", 14);
    UiKit::Place(*button.Object().Get<RectTransform>(), {0, 1}, 780, 300, 120, 60);
    // The button also needs a frame of layout before its centre can be taken.
    _driver.Frames();
    const Vec2 at = _driver.CentreOf(button.Object());
    const Vec3 placed = _avatar->Position();

    // The drag ends 320 pixels to the left and 80 up, far outside the button. What counts is where
    // the finger went down, not where it moves.
    _driver.Press(at, 1);
    for (int i = 1; i <= 8; ++i)
        _driver.MoveTo(at - Vec2(40.f * i, -10.f * i), 1);
    _driver.Release(at - Vec2(320, -80), 1);
    // Yaw 0 and pitch 42 are the values the camera started with. They are compared exactly, since
    // even a small turn would mean the drag got through.
    EXPECT_EQ(_camera->Yaw, 0);
    EXPECT_EQ(_camera->Pitch, 42);
    EXPECT_EQ(_avatar->Position(), placed);
}

} // namespace
} // namespace qel::test

namespace qel::test {
namespace {

TEST_F(FieldEdgeWalkTest, AWalkTowardEachEdgeStopsOnTheGroundShortOfTheHills)
{
    // Each way the view can face, the stick pushed up walks straight at one edge from 60 units short of it (the
    // south one away from the gate's lane), until the walking ground ends.
    for (const float yaw : {0.f, 90.f, 180.f, 270.f}) {
        _camera->Yaw = yaw;
        // The direction is read from the camera itself below, so it has to be in place for the new
        // yaw first.
        _camera->SnapToTarget();
        _driver.Frames();
        const Vec3 ahead = Normalized(Flat(Eye().Forward()));
        const bool alongZ = std::abs(ahead.z) > std::abs(ahead.x);
        // The stronger axis of the view decides which edge is ahead: the far one when it points up
        // the axis, otherwise 0.
        const float edge = alongZ ? (ahead.z > 0 ? P::FieldDepth : 0) : (ahead.x > 0 ? P::FieldWidth : 0);
        // Sixty units are taken off against the direction of the walk. Facing down z, the edge is
        // 0 and the start is 0 - 60 * -1 = 60.
        const Vec3 start = alongZ ? Vec3{100, 0, edge - 60 * std::copysign(1.f, ahead.z)}
                                  : Vec3{edge - 60 * std::copysign(1.f, ahead.x), 0, P::FieldDepth / 2};
        _avatar->SetPosition(start);
        // The avatar was put here by hand, so the navigation state of its last walk no longer
        // fits.
        _walk->ResetNav();
        _driver.Press(_stick, 0);
        Push({0, 1});
        _driver.Frames(240);
        const Vec3 stopped = _avatar->Position();
        _driver.Frames(10);
        // The finger is lifted before the checks, so the next direction begins with a free stick.
        _driver.Release(_stick, 0);
        _driver.Frames();
        SCOPED_TRACE(
            fmt::format("view yaw {}, from ({}, {}) to ({}, {})", yaw, start.x, start.z, stopped.x, stopped.z));
        const float along = alongZ ? stopped.z : stopped.x;
        EXPECT_NEAR(alongZ ? _avatar->Position().z : _avatar->Position().x, along, 0.05f) << "it goes no farther";
        const float short_of_edge = std::abs(edge - along);
        // The stop has to fall in a narrow band, from half a unit inside the margin to 4 units
        // before it. Stopping too early fails just as climbing the bank does.
        EXPECT_GE(short_of_edge, P::FieldMargin - 0.5f) << "it stands on the ground, not in the hills' bank";
        EXPECT_LT(short_of_edge, P::FieldMargin + 4) << "it walked up to the ground's end";
        EXPECT_GT(stopped.x, 0);
        EXPECT_LT(stopped.x, P::FieldWidth);
        EXPECT_GT(stopped.z, 0);
        EXPECT_LT(stopped.z, P::FieldDepth);
    }
}

} // namespace
} // namespace qel::test
