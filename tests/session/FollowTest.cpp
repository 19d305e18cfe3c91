/*
 * Checks how the avatar follows another player: when it starts and stops walking, what ends the
 * following, and how it gets round a wall. The fixture builds an avatar whose locomotion reads a
 * stick controlled by the test, and Corrin enters the world through a server message. Following
 * and Chasing are separate states: the first means a target is held, the second that the avatar is
 * walking towards it. Tests change the positions, the stick or the hit points, run frames, and
 * then read both states and the avatar's position.
 */
#include "session/social/Follow.h"

#include "engine/input/MoveInput.h"
#include "engine/scene/SceneObject.h"
#include "testbed/server/game/Crowd.h"
#include "tests/session/WorldRig.h"
#include "tests/world/WorldNav.h"
#include "view/hud/GameHud.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"
#include "world/NavQuery.h"

#include <cmath>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::Crowd;

/// A stick that the test pushes.
class TestStick : public Component, public MoveInput {
public:
    explicit TestStick(SceneObject& object) : Component(object) {}
    Vec2 MoveDirection() const override { return Push; }
    // Zero is a stick at rest. A push left in place would also end the next attempt to follow, so
    // tests must set it back.
    Vec2 Push{};
};

// Distance on the ground plane; the height y is ignored.
float Flat(Vec3 a, Vec3 b)
{
    return std::hypot(b.x - a.x, b.z - a.z);
}

class FollowTest : public testing_session::WorldRig {
protected:
    FollowTest() : hud(GameHud::Create())
    {
        Context().Hud = &hud;
        Context().Actors.MyGaeaId = 7001;
        // Must be above zero, since a player without hit points stops following.
        Context().State.HpNow = 100;
        Ready();
        SceneObject& body = SceneObject::Create("Avatar");
        locomotion = &body.Add<CharacterLocomotion>();
        stick = &SceneObject::Create("Stick").Add<TestStick>();
        locomotion->Joystick = stick;
        Context().Actors.Avatar = &body;
    }
    // The navigation mesh is static and would outlive the test, so the wall from one test could
    // block the avatar in the next.
    ~FollowTest() override { NavQuery::Current = nullptr; }

    // The actor is made from the fed message, so a frame runs before it is looked up by its id.
    CrowActor& Corrin(Vec3 at)
    {
        Feed(
            Crowd::DropPc({.GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .Level = 30, .Pos = {at.x, at.y, at.z}}));
        Frames(1);
        return *Context().Actors.Pc(8101);
    }
    SceneObject& Avatar() { return *Context().Actors.Avatar; }
    Follow& Trail() { return Context().Get<Follow>(); }
    // Runs no frame itself: callers must run one after the change they want to see on screen.
    bool Shows(std::string_view text)
    {
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    GameHud& hud;
    CharacterLocomotion* locomotion = nullptr;
    TestStick* stick = nullptr;
};

// Two distances keep the avatar from starting and stopping over and over. At 100 - 50 = 50 it
// stands still, at 103 - 50 = 53 it sets off, and it then walks on until it is within 36.
TEST_F(FollowTest, ChasesBeyondFiftyTwoAndStopsWithinThirtySix)
{
    CrowActor& corrin = Corrin({100, 0, 0});
    Avatar().SetPosition({50, 0, 0});
    Trail().FollowPlayer(&corrin);
    Frames(5);
    EXPECT_FALSE(Trail().Chasing());
    EXPECT_EQ(Avatar().Position(), Vec3(50, 0, 0));
    EXPECT_TRUE(Shows("Following Corrin. Move to stop."));

    corrin.Teleport({103, 0, 0});
    Frames(1);
    EXPECT_TRUE(Trail().Chasing());
    bool stopped = false;
    for (int frame = 0; frame < 300 && !stopped; ++frame) {
        Frames(1);
        stopped = !Trail().Chasing();
    }
    ASSERT_TRUE(stopped);
    EXPECT_LE(Flat(Avatar().Position(), corrin.Object().Position()), Follow::StopDistance);
    // Stopping near the target ends the chase, not the following.
    EXPECT_TRUE(Trail().Following());
}

TEST_F(FollowTest, TheStickTheTargetsDeathAndTheOwnFallEndIt)
{
    CrowActor& corrin = Corrin({200, 0, 0});
    Trail().FollowPlayer(&corrin);
    Frames(2);
    ASSERT_TRUE(Trail().Chasing());
    stick->Push = {0.3f, 0};
    Frames(1);
    EXPECT_FALSE(Trail().Following());
    EXPECT_FALSE(Trail().Chasing());
    // Taking over with the stick ends it without a message, unlike the target's death below. This
    // has to be checked before that line has been shown.
    EXPECT_FALSE(Shows("Stopped following."));

    stick->Push = {};
    Trail().FollowPlayer(&corrin);
    Frames(2);
    corrin.Dead = true;
    Frames(1);
    EXPECT_FALSE(Trail().Following());
    EXPECT_TRUE(Shows("Stopped following."));

    // Corrin is alive again, so the player's own fall is the one reason left for the following to
    // end.
    corrin.Dead = false;
    Trail().FollowPlayer(&corrin);
    Context().State.HpNow = 0;
    Frames(1);
    EXPECT_FALSE(Trail().Following());

    // A locked avatar keeps its target but takes no step.
    Context().State.HpNow = 100;
    Trail().FollowPlayer(&corrin);
    locomotion->Locked = true;
    const Vec3 before = Avatar().Position();
    Frames(10);
    EXPECT_TRUE(Trail().Following());
    EXPECT_EQ(Avatar().Position(), before);

    Trail().FollowPlayer(nullptr);
    Frames(1);
    EXPECT_TRUE(Shows("Tap a player first."));
}

// Cells are 20 wide, so column 5 is a wall from x = 100 to 120, with its opening from row 8, at z
// = 160. Both players stand at z = 30, on opposite sides.
TEST_F(FollowTest, GoesRoundAWall)
{
    // A wall across the middle column, open only at the far end.
    NavQuery::Current = std::make_shared<NavMesh>(ReadNav(
        {.Columns = 10, .Rows = 10, .Size = 20, .Open = [](int column, int row) { return column != 5 || row >= 8; }}));
    CrowActor& corrin = Corrin({170, 0, 30});
    Avatar().SetPosition({30, 0, 30});
    Trail().FollowPlayer(&corrin);
    float farthest = 0;
    // The loop can't end early on the near side: from x = 100 the target at x = 170 is still 70
    // away, more than the start distance. The frame limit stops a stuck avatar from hanging the
    // test.
    for (int frame = 0; frame < 1200 && Flat(Avatar().Position(), corrin.Object().Position()) > Follow::StartDistance;
         ++frame) {
        Frames(1);
        farthest = std::max(farthest, Avatar().Position().z);
        const Vec3 at = Avatar().Position();
        // Checked in every frame, as a walk through the wall would also reach the target.
        ASSERT_FALSE(at.x > 100 && at.x < 120 && at.z < 160) << at.x << "," << at.z;
    }
    EXPECT_LE(Flat(Avatar().Position(), corrin.Object().Position()), Follow::StartDistance);
    EXPECT_GT(farthest, 160);
}

} // namespace
} // namespace qel
