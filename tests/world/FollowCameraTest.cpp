/*
 * Drives the follow camera with simulated fingers, mouse and frames, and checks where it stands
 * and what its yaw, pitch and zoom become. Input changes those three values; DesiredPosition turns
 * them and the target into a place, and the camera jumps there with SnapToTarget or glides there
 * over frames. The expected numbers rest on the starting values: yaw 0, pitch 42, distance 40 and
 * zoom 1.
 */
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "testbed/driver/Fingers.h"
#include "world/ThirdPersonFollowCamera.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class FollowCameraTest : public testing::Test {
protected:
    // _driver is declared before _camera, so it is already built when Camera::Main() is asked for.
    FollowCameraTest() : _camera(Camera::Main()->Object().Add<ThirdPersonFollowCamera>()) { _driver.Frames(); }

    /// A tap-taking square in the lower right quarter of the screen.
    Vec2 AddButton()
    {
        EventSystem::EnsureExists();
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.Add<Canvas>();
        SceneObject& button = SceneObject::Create("Button", &canvas);
        RectTransform& rect = button.Add<RectTransform>();
        rect.SetAnchors({0.75f, 0}, {1, 0.25f});
        // With no extra size the rect is exactly the anchored part, x 0.75 to 1 and y 0 to 0.25 of
        // the canvas.
        rect.SetSizeDelta({});
        button.Add<ImageWidget>().SetRaycastTarget(true);
        _driver.Frames();
        return _driver.CentreOf(button);
    }

    testbed::Driver _driver;
    ThirdPersonFollowCamera& _camera;
};

TEST_F(FollowCameraTest, StandsBehindAndAboveTheTargetAndLooksAtItsHead)
{
    SceneObject& target = SceneObject::Create("Avatar");
    target.SetPosition({10, 0, 5});
    _camera.Target = &target;
    const Vec3 at = _camera.DesiredPosition();
    // 40 * sin 42 is about 26.8 up and 40 * cos 42 about 29.7 back, which puts the camera near
    // (10, 26.8, -24.7).
    const float p = 42 * DegToRad;
    EXPECT_NEAR(at.x, 10, 1e-4);
    EXPECT_NEAR(at.y, 40 * std::sin(p), 1e-4);
    EXPECT_NEAR(at.z, 5 - 40 * std::cos(p), 1e-4);
    // The orbit rotation takes (0, 0, -distance) to the same offset, at any yaw.
    _camera.Yaw = 70;
    const Vec3 rotated = _camera.OrbitRotation() * Vec3(0, 0, -40);
    EXPECT_NEAR(glm::distance(target.Position() + rotated, _camera.DesiredPosition()), 0, 1e-3);

    _camera.SnapToTarget();
    EXPECT_NEAR(glm::distance(_camera.Object().Position(), _camera.DesiredPosition()), 0, 1e-4);
    const Vec3 towardHead = Normalized(_camera.LookPoint() - _camera.Object().Position());
    EXPECT_GT(glm::dot(_camera.Object().Forward(), towardHead), 0.9999f);
}

TEST_F(FollowCameraTest, GlidesAfterTheTargetAtAFrameRateIndependentPace)
{
    SceneObject& target = SceneObject::Create("Avatar");
    _camera.Target = &target;
    _camera.SnapToTarget();
    const Vec3 start = _camera.Object().Position();
    // The goal moves 100 along z, so the one frame of 0.1 s should carry the camera about 63.2 of
    // it.
    target.SetPosition({0, 0, 100});
    _driver.Frames(1, 0.1f);
    // k = 1 - e^-1 of the way in one tenth of a second at rate 10.
    const float k = 1 - std::exp(-1.f);
    const Vec3 expected = start + (_camera.DesiredPosition() - start) * k;
    EXPECT_NEAR(glm::distance(_camera.Object().Position(), expected), 0, 1e-2);
}

TEST_F(FollowCameraTest, WithoutATargetInputStillTurnsButTheCameraStays)
{
    SceneObject& eye = _camera.Object();
    eye.SetPosition({1, 2, 3});
    const Quat turned = eye.Rotation();
    const Vec2 screen = _driver.ScreenSize();
    // Half the screen's width turns 135 degrees. Without a target the angles still change, but the
    // camera's own transform is left alone.
    _driver.Drag(screen * 0.5f, screen * 0.5f + Vec2(screen.x / 2, 0), 4, 0);
    EXPECT_NEAR(_camera.Yaw, 135, 0.01);
    EXPECT_EQ(eye.Position(), Vec3(1, 2, 3));
    EXPECT_EQ(eye.Rotation(), turned);
}

TEST_F(FollowCameraTest, OrbitScalesByTheScreenAndKeepsPitchInItsRange)
{
    const Vec2 screen = _driver.ScreenSize();
    _camera.Orbit(screen.x / 2, 0);
    EXPECT_NEAR(_camera.Yaw, 135, 1e-3);
    // Four widths at 270 degrees each add 1080, giving 1215.
    _camera.Orbit(screen.x * 4, 0);
    EXPECT_NEAR(_camera.Yaw, 135 + 1080, 1e-2); // never wrapped

    // A quarter of the height is 30 degrees, so 42 becomes 72; the larger drags then run into the
    // limits 80 and 15.
    _camera.Orbit(0, screen.y / 4);
    EXPECT_NEAR(_camera.Pitch, 72, 1e-3);
    _camera.Orbit(0, screen.y * 10);
    EXPECT_EQ(_camera.Pitch, 80);
    _camera.InvertPitch = true;
    _camera.Orbit(0, screen.y * 10);
    EXPECT_EQ(_camera.Pitch, 15);
    _camera.InvertYaw = true;
    // Inverted, half a width takes 135 off: 1215 - 135 = 1080.
    _camera.Orbit(screen.x / 2, 0);
    EXPECT_NEAR(_camera.Yaw, 1080, 1e-2);
}

TEST_F(FollowCameraTest, ZoomButtonsStepAndStopAtTheLimits)
{
    _camera.ZoomIn();
    EXPECT_NEAR(_camera.Zoom, 1 / 1.2f, 1e-5);
    // Six steps in all would give 1 / 1.2^6, about 0.33, so the last one is held at 0.4.
    for (int i = 0; i < 5; ++i)
        _camera.ZoomIn();
    EXPECT_FLOAT_EQ(_camera.Zoom, 0.4f);
    // From 0.4 the eleventh step would pass 2.5; the remaining ones change nothing.
    for (int i = 0; i < 20; ++i)
        _camera.ZoomOut();
    EXPECT_FLOAT_EQ(_camera.Zoom, 2.5f);
    _camera.SetZoom(-3);
    EXPECT_FLOAT_EQ(_camera.Zoom, 0.4f);
}

TEST_F(FollowCameraTest, SpreadingTwoFingersZoomsInByTheirRatio)
{
    struct Case {
        float Start, FromGap, ToGap, Expected;
    };
    const Vec2 centre = _driver.ScreenSize() * 0.5f;
    // The new zoom is start * from / to, then limited: 80 / 100 = 0.8, 0.45 * 0.8 = 0.36 held at
    // 0.4, 100 / 50 = 2. In the last two cases a gap of under one pixel leaves the zoom alone,
    // since such a ratio would make it leap.
    for (const Case& c : {Case{1, 80, 100, 0.8f}, Case{0.45f, 80, 100, 0.4f}, Case{1, 100, 50, 2},
                          Case{1, 0.5f, 0.8f, 1}, Case{1, 80, 0.5f, 1}}) {
        _camera.Zoom = c.Start;
        _driver.Pinch(centre, c.FromGap, c.ToGap, 1);
        EXPECT_NEAR(_camera.Zoom, c.Expected, 1e-4) << c.FromGap << " to " << c.ToGap;
    }
    EXPECT_EQ(_camera.Yaw, 0); // a pinch never orbits
}

TEST_F(FollowCameraTest, ATouchBegunOnTheInterfaceNeverOrbitsUntilLifted)
{
    const Vec2 button = AddButton();
    const Vec2 open = _driver.ScreenSize() * Vec2(0.25f, 0.75f);
    // Dragged off the button and across the screen: still the interface's.
    _driver.Drag(button, open, 6, 0, false);
    EXPECT_EQ(_camera.Yaw, 0);
    EXPECT_EQ(_camera.Pitch, 42);
    // The drag above left the finger down, its last argument being false; lifting it here ends the
    // interface's claim on that finger.
    _driver.Release(open, 0);

    // The same finger id, down again on open ground, turns the view.
    _driver.Drag(open, open + Vec2(100, 0), 4, 0);
    EXPECT_GT(_camera.Yaw, 0);

    // The mouse follows the same rule.
    const float yaw = _camera.Yaw;
    // A frame after each mouse step lets press, move and release be seen one at a time.
    testbed::Fingers::MouseDown(button);
    _driver.Frames();
    testbed::Fingers::MouseMove(button - Vec2(300, 0));
    _driver.Frames();
    testbed::Fingers::MouseUp(button - Vec2(300, 0));
    _driver.Frames();
    EXPECT_EQ(_camera.Yaw, yaw);
    testbed::Fingers::MouseDown(open);
    _driver.Frames();
    testbed::Fingers::MouseMove(open + Vec2(0, 50));
    _driver.Frames();
    testbed::Fingers::MouseUp(open + Vec2(0, 50));
    _driver.Frames();
    EXPECT_GT(_camera.Pitch, 42);
}

} // namespace
} // namespace qel
