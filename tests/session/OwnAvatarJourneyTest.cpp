/*
 * Plays the player's own avatar over real sockets, from the first push of the stick to leaving the
 * session. The fixture joins a practice world as Ayla, makes her avatar able to walk and steers it
 * with a stick that the tests push by hand. Session time moves when a helper advances the world's
 * clock before a frame, so the tests count seconds in frames. What the client sends is read back
 * from the field server's requests, while messages to the client are fed in directly. Prompts are
 * answered by taps, and the host records how the session was left.
 */
#include "base/Time.h"
#include "engine/input/MoveInput.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "net/NetConstants.h"
#include "session/core/LinkWatch.h"
#include "session/core/MovementSync.h"
#include "session/social/Friends.h"
#include "testbed/support/Await.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/CombatRig.h"
#include "tests/support/PracticeJoin.h"
#include "view/hud/GameHud.h"
#include "view/kit/VirtualJoystick.h"
#include "world/CharacterLocomotion.h"

#include <chrono>
#include <cmath>
#include <gmock/gmock.h>
#include <limits>
#include <thread>

namespace qel {
namespace {

using testing_net::Drive;
using testing_net::PracticeWorld;
using testing_session::CombatRig;
namespace nc = NetConstants;
namespace wire = testbed::wire;

/// A stick that the test pushes.
class TestStick : public Component, public MoveInput {
public:
    explicit TestStick(SceneObject& object) : Component(object) {}
    // Returns what Push holds at the moment of the call, so a push lasts until the test clears it.
    Vec2 MoveDirection() const override { return Push; }
    Vec2 Push{};
};

// Distance on the ground alone: from (0, 0, 0) to (3, 9, 4) it is 5, whatever the height.
float Flat(Vec3 a, Vec3 b)
{
    return std::hypot(b.x - a.x, b.z - a.z);
}

/// Ayla joined over the practice world's real sockets, her avatar able to walk.
class OwnAvatarJourney : public CombatRig {
protected:
    // The burst has to be set before Connect, since the join that follows is answered with it. The
    // avatar gets its locomotion and stick once the world is ready.
    OwnAvatarJourney()
    {
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        world.agent.SetJoinBurst(101, burst);
        Connect(test::JoinAyla(world.clock));
        // EXPECT, because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(Until([&] { return live->IsWorldReady(); }));
        move = &avatar.Add<CharacterLocomotion>();
        stick = &SceneObject::Create("Stick").Add<TestStick>();
        move->Joystick = stick;
    }

    // Tests the condition before each frame and once more at the end, so `done` must bear being
    // called many times; if it holds already, no frame runs. Unlike Run, this lets the servers
    // answer before each frame. The default of 3000 frames is 50 seconds of session time.
    template <class Done>
    bool Until(Done done, int frames = 3000)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            test::LetServersAnswer();
            world.clock.Advance(testbed::ManualClock::FrameSeconds);
            driver.Frames(1);
        }
        return done();
    }

    /// Frames on the world's clock, which is the one the session reads.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            world.clock.Advance(testbed::ManualClock::FrameSeconds);
            driver.Frames(1);
        }
    }

    std::vector<wire::Request> Gotos() const
    {
        std::vector<wire::Request> gotos;
        for (wire::Request& request : world.field.Requests())
            if (request.Type == nc::GctrlGoto)
                gotos.push_back(std::move(request));
        return gotos;
    }
    // A goto holds a flag word at byte 0, then the start at bytes 4, 8 and 12 and the goal at 16,
    // 20 and 24.
    static Vec3 From(const wire::Request& r) { return {r.F32(4), r.F32(8), r.F32(12)}; }
    static Vec3 To(const wire::Request& r) { return {r.F32(16), r.F32(20), r.F32(24)}; }

    PracticeWorld world;
    CharacterLocomotion* move = nullptr;
    TestStick* stick = nullptr;
    testbed::LogCapture log;
};

// Losing the focus and being paused are separate signals, so each has to let go of the stick, and
// bring it back, by itself.
TEST_F(OwnAvatarJourney, TheBackgroundLetsGoOfTheStickAndTheWayBackSteersByItAgain)
{
    VirtualJoystick::EnsureExists();
    VirtualJoystick* joystick = VirtualJoystick::Instance();
    ASSERT_NE(joystick, nullptr);
    Scene& scene = Scene::Current();
    for (const bool focus : {false, true}) {
        SCOPED_TRACE(focus ? "focus" : "pause");
        joystick->SetDirection({0.6f, 0.4f});
        // The system swallowed the finger's release with the app: nothing may keep walking.
        focus ? scene.FocusChanged(false) : scene.PauseChanged(true);
        EXPECT_EQ(joystick->Direction(), Vec2{});

        // Upsets both things first: another stick steers and the HUD's canvas is off. The checks
        // below then pass only if the way back restores them.
        move->Joystick = stick;
        hud.Object().Get<Canvas>()->SetEnabled(false);
        focus ? scene.FocusChanged(true) : scene.PauseChanged(false);
        EXPECT_EQ(move->Joystick.Get(), VirtualJoystick::Instance());
        EXPECT_TRUE(hud.Object().Get<Canvas>()->IsEnabled());
    }
}

TEST_F(OwnAvatarJourney, HoldingTheStickSendsAboutThreeGotosASecondThenOneStop)
{
    avatar.SetPosition({0, 0, 0});
    Run(10);
    ASSERT_TRUE(testbed::Eventually([&] { return world.field.Quiet(); }));
    const size_t before = Gotos().size();
    EXPECT_EQ(before, 0u) << "no stop before the stick was ever pushed";
    stick->Push = {1, 0};
    Run(60); // one second under the stick
    stick->Push = {};
    Run(5);
    // Three walking gotos and the stop are the fewest the range below accepts. Waiting for four
    // also keeps the unsigned subtraction from wrapping.
    ASSERT_TRUE(Until([&] { return Gotos().size() >= before + 4; }));
    // Every goto sent has been read once the server is quiet: none is still on its way.
    ASSERT_TRUE(testbed::Eventually([&] { return world.field.Quiet(); }));
    const std::vector<wire::Request> gotos = Gotos();
    // The last goto is the stop: five gotos with none before them leave 4 walking ones.
    const size_t walking = gotos.size() - before - 1;
    EXPECT_THAT(walking, testing::AllOf(testing::Ge(3u), testing::Le(4u)));
    // Speed and interval are read from the live objects, so retuning either moves the expectation
    // along.
    const float ahead = move->MoveSpeed * Context().Get<MovementSync>().GotoInterval * 2;
    for (size_t i = before; i + 1 < gotos.size(); ++i) {
        EXPECT_EQ(gotos[i].U32(0), 1u) << "running unless the player walks";
        EXPECT_NEAR(Flat(From(gotos[i]), To(gotos[i])), ahead, 0.01f) << "two intervals of movement ahead";
    }
    const wire::Request& stop = gotos.back();
    EXPECT_EQ(From(stop), To(stop)) << "the stop stays where the avatar stands";
    EXPECT_EQ(From(stop), avatar.Position());
    Run(30);
    EXPECT_EQ(Gotos().size(), gotos.size()) << "standing still sends nothing more";
}

TEST_F(OwnAvatarJourney, TheServersEstimateWalksAtTheGotosSpeedTimesTheStatusFactor)
{
    struct Case {
        float Scale;
        Vec3 Goal;
        Vec3 (*Expected)(float step);
    };
    // The first goal is 50 units away on the ground, 30 by 40, so a step splits into 0.6 and 0.8
    // of its length. A scale of zero or below stands still rather than walking backwards. The last
    // goal is about 0.014 away, less than one step, so the estimate lands on it.
    const Case cases[] = {
        {1, {30, 7, 40}, [](float step) { return Vec3(0.6f * step, 0, 0.8f * step); }}, // the height stays
        {0.5f, {50, 0, 0}, [](float step) { return Vec3(0.5f * step, 0, 0); }},
        {0, {50, 0, 0}, [](float) { return Vec3(0, 0, 0); }},
        {-1, {50, 0, 0}, [](float) { return Vec3(0, 0, 0); }},
        {1, {0.01f, 3, -0.01f}, [](float) { return Vec3(0.01f, 3, -0.01f); }}, // reached, height and all
    };
    MovementSync& sync = Context().Get<MovementSync>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scale);
        // A correction to the origin resets the estimate, so no case starts where the one before
        // it ended.
        Feed(nc::GctrlMove2GateFb, [](ByteWriter& w) { w.F32(0).F32(0).F32(0); });
        ASSERT_EQ(sync.ServerPos(), Vec3(0, 0, 0));
        sync.MoveScale = c.Scale;
        sync.SendGotoTracked({0, 0, 0}, c.Goal);
        Run(1);
        const Vec3 expected = c.Expected(Time::Delta() * MovementSync::RunSpeed());
        EXPECT_NEAR(sync.ServerPos().x, expected.x, 1e-4f);
        EXPECT_EQ(sync.ServerPos().y, expected.y);
        EXPECT_NEAR(sync.ServerPos().z, expected.z, 1e-4f);
    }
    // With a tiny step the cases would prove little: the fractions would vanish in the 1e-4
    // tolerance, and the last goal would be out of reach.
    EXPECT_GT(Time::Delta() * MovementSync::RunSpeed(), 0.1f) << "a step the cases can tell apart";
}

TEST_F(OwnAvatarJourney, WalkingCancelsAWaitingBuddyTransmissionAfterATwitch)
{
    Feed(nc::Gctrl2FriendFb, [](ByteWriter& w) { w.I32(13); }); // the countdown begins
    ASSERT_TRUE(Context().Get<Friends>().FriendMoveWaiting());
    stick->Push = {1, 0};
    Run(12); // 0.2 s: a twitch of the stick is forgiven
    EXPECT_TRUE(Context().Get<Friends>().FriendMoveWaiting());
    // Now 24 frames, or 0.4 s, under the stick: the limit lies somewhere between 0.2 and 0.4 s.
    Run(12);
    EXPECT_FALSE(Context().Get<Friends>().FriendMoveWaiting());
    EXPECT_TRUE(Shows("Buddy transmission cancelled because you moved."));
}

TEST_F(OwnAvatarJourney, ThePositionCorrectionSnapsBackAndABrokenOneCostsOnlyItself)
{
    avatar.SetPosition({80, 0, 40});
    // Gives the estimate a goal of its own, so a correction that moved the avatar alone would
    // show.
    Context().Get<MovementSync>().SendGotoTracked({80, 0, 40}, {200, 0, 40});
    Feed(nc::GctrlMove2GateFb, [](ByteWriter& w) { w.F32(12).F32(0).F32(-7); });
    EXPECT_EQ(avatar.Position(), Vec3(12, 0, -7));
    EXPECT_EQ(Context().Get<MovementSync>().ServerPos(), Vec3(12, 0, -7)) << "the estimate starts again there";
    EXPECT_TRUE(log.Has("[LIVE] server corrected our position to (12, 0, -7)"));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad coordinate drops the whole correction, be it x or the height.
    for (const Vec3 broken : {Vec3(nan, 0, 0), Vec3(0, std::numeric_limits<float>::infinity(), 0)}) {
        Feed(nc::GctrlMove2GateFb, [&](ByteWriter& w) { w.F32(broken.x).F32(broken.y).F32(broken.z); });
        EXPECT_EQ(avatar.Position(), Vec3(12, 0, -7));
    }
    // Two floats are 8 bytes, where three coordinates need 12.
    Feed(nc::GctrlMove2GateFb, [](ByteWriter& w) { w.F32(1).F32(2); }); // too short
    EXPECT_EQ(avatar.Position(), Vec3(12, 0, -7));
}

TEST_F(OwnAvatarJourney, ALostLinkWithoutReconnectDataAsksAndEitherAnswerLeaves)
{
    // Without the password there is nothing to log in again with, so the lost link ends in a
    // prompt.
    Context().Login()->Password.clear();
    world.field.DropAll();
    ASSERT_TRUE(Until([&] { return Context().Get<LinkWatch>().Disconnected(); }));
    EXPECT_TRUE(Shows("Disconnected"));
    // The seconds the link lasted stand between this piece of text and the next, so the message is
    // matched in two parts.
    EXPECT_TRUE(Shows("The connection to the server was lost.\nField link (TCP) closed after"));
    EXPECT_TRUE(Shows("s: connection closed by the server")) << "the lost link's own error, not the other's";
    EXPECT_TRUE(host.Left.empty()) << "nothing happens before the player answers";
    driver.Tap(driver.Find("No"));
    ASSERT_EQ(host.Left.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(host.Left[0])) << "the ordinary login screen";
    EXPECT_FALSE(Context().Field()->Connected());
}

TEST_F(OwnAvatarJourney, CharacterSelectLeavesQuietlyWithTheLogin)
{
    LinkWatch& links = Context().Get<LinkWatch>();
    links.RequestCharacterSelect();
    EXPECT_TRUE(Shows("Character select"));
    driver.Tap(driver.Find("No"));
    EXPECT_TRUE(host.Left.empty());
    EXPECT_FALSE(links.Disconnected());

    links.RequestCharacterSelect();
    driver.Tap(driver.Find("Yes"));
    ASSERT_EQ(host.Left.size(), 1u);
    const auto* resume = std::get_if<CharSelectResume>(&host.Left[0]);
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->User, "ayla");
    EXPECT_EQ(resume->Pass, "river-stone-7");
    EXPECT_EQ(resume->ServerPick, 1);
    EXPECT_TRUE(links.Disconnected());
    // The condition never holds, so all 200 frames run and the closing links have time to be
    // noticed.
    Until([] { return false; }, 200);
    EXPECT_EQ(host.Left.size(), 1u) << "the links closing here are not a lost link";
    EXPECT_FALSE(Shows("Disconnected"));
}

TEST_F(OwnAvatarJourney, TheFrontEndFindsTheStickAfterTheWorldIsGone)
{
    // Taken from the engine before the reload, so it does not depend on the session, which is gone
    // by the time of the checks.
    Scene& scene = driver.GetEngine().GetScene();
    VirtualJoystick::EnsureExists();
    host.Reloads = true;
    Context().Get<LinkWatch>().RequestCharacterSelect();
    driver.Tap(driver.Find("Yes"));
    ASSERT_EQ(host.Left.size(), 1u);
    driver.Frames(2);
    // The reload took the session and the world's stick; the front end has one all the same.
    EXPECT_EQ(scene.Find<LiveSession>(), nullptr);
    EXPECT_NE(scene.Find("JoystickCanvas"), nullptr);
}

TEST_F(OwnAvatarJourney, QuittingAnsweredNoKeepsTheSessionAndYesClosesBothLinks)
{
    LinkWatch& links = Context().Get<LinkWatch>();
    links.RequestExitGame();
    EXPECT_TRUE(Shows("Close QEL Devuro now?"));
    driver.Tap(driver.Find("No"));
    EXPECT_EQ(host.Quits, 0);
    EXPECT_TRUE(Context().Field()->Connected());
    EXPECT_TRUE(Context().Login()->AgentConnected());

    // No must have left the prompt ready to be opened again. The two links are checked one by one,
    // since the field link and the agent link are separate connections.
    links.RequestExitGame();
    driver.Tap(driver.Find("Yes"));
    EXPECT_EQ(host.Quits, 1);
    EXPECT_FALSE(Context().Field()->Connected());
    EXPECT_FALSE(Context().Login()->AgentConnected());
}

} // namespace
} // namespace qel
