/*
 * Walks an avatar with a stick whose direction the test sets, and checks speed, turning, pins and
 * walls. Each frame CharacterLocomotion reads the stick, turns it into a direction relative to the
 * main camera, rotates the avatar and moves it. The static Slide and WallCast are also called
 * directly, so wall handling can be measured without stick or frames. Expected distances assume
 * frames of 1/60 s and a speed of 20 units a second.
 */
#include "engine/input/MoveInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "testbed/driver/Driver.h"
#include "world/CharacterLocomotion.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// A stick held wherever the test puts it.
class HeldStick : public Component, public MoveInput {
public:
    // The stick is not handed to CharacterLocomotion; standing in the scene as a MoveInput
    // component is enough for it to be read.
    explicit HeldStick(SceneObject& object) : Component(object) {}
    Vec2 MoveDirection() const override { return Direction; }
    Vec2 Direction{};
};

class LocomotionTest : public testing::Test {
protected:
    LocomotionTest()
        : _avatar(SceneObject::Create("Avatar")),
          _walk(_avatar.Add<CharacterLocomotion>()),
          _stick(SceneObject::Create("Stick").Add<HeldStick>())
    {
        Camera::Main()->Object().SetPosition({0, 30, -40});
        // Unrotated, the camera looks along +z, so stick up means +z unless a test turns it.
        Camera::Main()->Object().SetRotation(NoRotation);
        _driver.Frames();
    }

    /// A box wall whose face toward the avatar lies on the plane at `face`, facing `normal`.
    static void Wall(Vec3 centre, Vec3 size)
    {
        // The box reaches half its size from the centre: centre z 10 with depth 2 puts the near
        // face at z 9.
        SceneObject& wall = SceneObject::Create("Wall");
        wall.SetPosition(centre);
        wall.Add<BoxCollider>(size);
    }

    testbed::Driver _driver;
    SceneObject& _avatar;
    CharacterLocomotion& _walk;
    HeldStick& _stick;
};

TEST_F(LocomotionTest, AnyDeflectionPastTheDeadZoneWalksAtFullSpeed)
{
    struct Case {
        Vec2 Stick;
        bool Locked;
        float SpeedScale;
        bool Moving;
        float Distance; // in one frame
    };
    const float full = 20.f / 60;
    // (0.04, 0.02) is about 0.045 long and rests, (0.05, 0.05) about 0.071 and walks, so the dead
    // zone ends between them. Speed scale 0 still counts as moving, while Locked does not.
    for (const Case& c : {Case{{0.04f, 0.02f}, false, 1, false, 0}, Case{{0.05f, 0.05f}, false, 1, true, full},
                          Case{{0, 1}, false, 1, true, full}, Case{{0, 1}, false, 0.5f, true, full / 2},
                          Case{{0, 1}, false, 0, true, 0}, Case{{0, 1}, true, 1, false, 0}}) {
        _avatar.SetPosition({});
        _stick.Direction = c.Stick;
        _walk.Locked = c.Locked;
        _walk.SpeedScale = c.SpeedScale;
        _driver.Frames();
        EXPECT_EQ(_walk.IsMoving(), c.Moving) << c.Stick.x << "," << c.Stick.y;
        EXPECT_NEAR(glm::length(_avatar.Position()), c.Distance, 1e-4) << c.Stick.x << "," << c.Stick.y;
    }
}

TEST_F(LocomotionTest, StickUpWalksAlongTheCamerasViewAndFallsBackToWorldAxesLookingDown)
{
    Camera::Main()->Object().SetRotation(Euler(0, 90, 0)); // looking along +x
    _stick.Direction = {0, 1};
    _driver.Frames();
    // One frame covers 20 / 60, about 0.33, so 0.3 proves a full step.
    EXPECT_GT(_avatar.Position().x, 0.3f);
    EXPECT_NEAR(_avatar.Position().z, 0, 1e-4);

    _avatar.SetPosition({});
    // Looking straight down, the view direction has no horizontal part to walk along, so world z
    // and x take over.
    Camera::Main()->Object().SetRotation(Euler(90, 0, 0)); // straight down
    _driver.Frames();
    EXPECT_NEAR(_avatar.Position().x, 0, 1e-4);
    EXPECT_GT(_avatar.Position().z, 0.3f);

    _avatar.SetPosition({});
    _stick.Direction = {1, 0};
    _driver.Frames();
    EXPECT_GT(_avatar.Position().x, 0.3f);
}

TEST_F(LocomotionTest, TurnsAtMostItsTurningSpeed)
{
    _walk.SpeedScale = 0; // turns in place
    _stick.Direction = {1, 0};
    // 720 degrees a second is 12 a frame: 7 frames leave 6 degrees, and the eighth ends on the
    // goal without passing it.
    _driver.Frames(7); // 7/60 s: 84 of the 90 degrees
    EXPECT_NEAR(AngleBetween(_avatar.Forward(), Axis::Right), 6, 0.1);
    _driver.Frames();
    EXPECT_NEAR(AngleBetween(_avatar.Forward(), Axis::Right), 0, 0.01);

    _stick.Direction = {-1, 0}; // a reversal takes 0.25 s
    // 180 degrees need 15 frames; after 14 there are 12 left.
    _driver.Frames(14);
    EXPECT_GT(AngleBetween(_avatar.Forward(), -Axis::Right), 1);
    _driver.Frames();
    EXPECT_NEAR(AngleBetween(_avatar.Forward(), -Axis::Right), 0, 0.01);
}

TEST_F(LocomotionTest, PinsHoldItAndALongerStandIsNeverShortened)
{
    _stick.Direction = {0, 1};
    // Two seconds are 120 frames. The shorter stand asked for at frame 60 would end at 90, yet at
    // 110 it still stands; by 125 it walks.
    _walk.StandFor(2);
    _driver.Frames(60);
    _walk.StandFor(0.5f);
    _driver.Frames(50);
    EXPECT_TRUE(_walk.IsStanding());
    EXPECT_FALSE(_walk.IsMoving());
    EXPECT_EQ(_avatar.Position(), Vec3());
    _driver.Frames(15);
    EXPECT_FALSE(_walk.IsStanding());
    EXPECT_GT(_avatar.Position().z, 0);

    // The stick is still held up, so the hold alone keeps the avatar in place.
    _walk.SetHoldStill(true);
    const Vec3 held = _avatar.Position();
    _driver.Frames(5);
    EXPECT_EQ(_avatar.Position(), held);
    EXPECT_FALSE(_walk.IsMoving());
}

TEST_F(LocomotionTest, StopsShortOfAWallSlidesAlongItAndStopsAtASecond)
{
    Wall({0, 10, 10}, {400, 20, 2}); // face at z = 9
    // The capsule's front touches at z = 9 - 3.5.
    const Vec3 straight = CharacterLocomotion::Slide({}, {0, 0, 20});
    // 3.5 is the capsule's radius and 0.15 a gap kept before the wall, giving z 5.35.
    EXPECT_NEAR(straight.z, 9 - 3.5f - 0.15f, 1e-3);
    EXPECT_NEAR(straight.x, 0, 1e-4);

    // The gap is measured along the path, which is sqrt(500), about 22.4, long. Its z part is 0.15
    // * 20 / 22.4 = 0.134, so z ends near 5.366, while x slides on to the full 10.
    const Vec3 slid = CharacterLocomotion::Slide({}, {10, 0, 20});
    EXPECT_NEAR(slid.x, 10, 1e-3);
    EXPECT_NEAR(slid.z, 5.5f - 0.15f * 20 / std::sqrt(500.f), 1e-3);

    Wall({9, 10, 0}, {2, 20, 40}); // face at x = 8
    // The slide along the first wall runs straight along x, so the whole gap counts there: 8 - 3.5
    // - 0.15 = 4.35.
    const Vec3 cornered = CharacterLocomotion::Slide({}, {10, 0, 20});
    EXPECT_NEAR(cornered.x, 8 - 3.5f - 0.15f, 1e-3);
    EXPECT_LT(cornered.z, 5.5f);

    // Heights pass freely, and away from a wall nothing stops the step.
    EXPECT_EQ(CharacterLocomotion::Slide({}, {0, 5, 0}), Vec3(0, 5, 0));
    EXPECT_EQ(CharacterLocomotion::Slide({}, {0, 0, -20}), Vec3(0, 0, -20));
}

TEST_F(LocomotionTest, FloorsKerbsAndPassThroughLayersDoNotStopIt)
{
    // The kerb's top is at y 6, and a cast from ground height passes over it.
    Wall({0, 3, 10}, {40, 6, 2}); // a kerb under the capsule's reach
    EXPECT_FALSE(CharacterLocomotion::WallCast({}, Axis::Forward, 30));

    SceneObject& ramp = SceneObject::Create("Ramp");
    ramp.SetPosition({0, 0, 20});
    ramp.SetRotation(Euler(-30, 0, 0)); // a 30 degree slope rising ahead
    ramp.Add<BoxCollider>(Vec3(40, 2, 40));
    EXPECT_FALSE(CharacterLocomotion::WallCast({0, 5, 0}, Axis::Forward, 30));

    SceneObject& ghost = SceneObject::Create("Ghost");
    // The same box is tried on two layers. The hit on layer 0 proves that it stands in the way, so
    // the miss before it is due to the layer.
    ghost.SetLayer(2);
    ghost.SetPosition({0, 12, -10});
    ghost.Add<BoxCollider>(Vec3(40, 20, 2));
    EXPECT_FALSE(CharacterLocomotion::WallCast({}, -Axis::Forward, 30));
    ghost.SetLayer(0);
    EXPECT_TRUE(CharacterLocomotion::WallCast({}, -Axis::Forward, 30));
}

} // namespace
} // namespace qel
