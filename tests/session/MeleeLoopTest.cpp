/*
 * Runs the melee loop frame by frame in a combat rig and checks what it leaves in the combat
 * state, the session context and on the screen. A test places crows around the avatar, starts a
 * fight with the attack button or with BeginAttack, and lets frames pass so that the chase, the
 * swings and the arrival can happen. What a call does itself is checked straight after it; what
 * the loop's tick or the screen does needs a frame first. The crow with id 42 is the usual
 * opponent.
 */
#include "base/Time.h"
#include "net/NetConstants.h"
#include "session/items/WalkPoint.h"
#include "testbed/support/LogCapture.h"
#include "tests/session/CombatRig.h"
#include "tests/world/WorldNav.h"
#include "view/hud/GameHud.h"
#include "view/hud/ModeButtons.h"
#include "world/NavQuery.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;

class MeleeLoopTest : public CombatRig {
protected:
    MeleeLoop& Melee() { return Combat().Melee; }
    template <class Done>
    bool FramesUntil(Done done, int frames = 200)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is called once more at the end, so it must bear repeated calls.
        for (int i = 0; i < frames && !done(); ++i)
            driver.Frames(1);
        return done();
    }
};

TEST_F(MeleeLoopTest, TheAttackButtonPicksTheNearestFoeOrSaysWhyNot)
{
    // With no crow in the world the press can only leave a message, which needs the next frame to
    // be seen.
    Melee().OnAttackPressed();
    driver.Frames(1);
    EXPECT_TRUE(Shows("No monster nearby."));

    // At 5 units this player is by far the nearest, so picking by distance alone would choose him.
    AddCrow(ActorRegistry::PcKey(9), {5, 0, 0}, CrowKind::Pc, 9);
    CrowActor& far = AddCrow(41, {150, 0, 0});
    // This crow and the next both stand 120 away, on opposite sides, so only the order in which
    // they were added can decide. The crows at 150 and 250 lose by distance.
    CrowActor& near = AddCrow(42, {0, 0, 120});
    CrowActor& tie = AddCrow(43, {0, 0, -120});
    AddCrow(44, {250, 0, 0});
    Melee().OnAttackPressed();
    EXPECT_EQ(State().FightTarget.Get(), &near) << "the first of two at the same distance, not the peaceful player";
    EXPECT_EQ(Context().Target(), &near);
    EXPECT_TRUE(State().Attacking);
    EXPECT_TRUE(Context().AttackMode);
    driver.Frames(1);
    EXPECT_TRUE(hud.Modes().StanceAttack()) << "the stance button shows the battle stance on the next draw";
    (void)far;
    (void)tie;

    Context().Map = {1, 0};
    // The press above left a crow selected; without a selection the refusal can't come from an old
    // target.
    Context().SelectTarget(nullptr);
    Melee().OnAttackPressed();
    driver.Frames(1);
    EXPECT_TRUE(Shows("You can't fight in a peaceful zone."));
}

TEST_F(MeleeLoopTest, AnNpcIsWalkedToAndTalkedToWithoutAnAttack)
{
    CrowActor& keeper = AddCrow(50, {100, 0, 0}, CrowKind::Npc);
    Context().SelectTarget(&keeper);
    Melee().OnAttackPressed();
    EXPECT_EQ(Context().TalkTarget.Get(), &keeper);
    EXPECT_FALSE(State().Attacking);
    driver.Frames(200);
    EXPECT_FALSE(Context().TalkTarget) << "arrived within talking reach";
    EXPECT_LE(CrowActor::HorizontalDist(avatar.Position(), keeper.Object().Position()), MeleeLoop::TalkReach);
}

TEST_F(MeleeLoopTest, APlayerWalkedToGetsThePlayerMenu)
{
    CrowActor& ayla = AddCrow(ActorRegistry::PcKey(300), {60, 0, 0}, CrowKind::Pc, 300);
    // The talk target is set by hand, so the walk and the menu on arrival are tested without the
    // button.
    Context().TalkTarget = ayla;
    driver.Frames(200);
    EXPECT_FALSE(Context().TalkTarget);
    EXPECT_TRUE(Shows("Party invite")) << "the player menu opened on arrival";
}

TEST_F(MeleeLoopTest, AFightBeginsOffTheVehicle)
{
    CrowActor& moth = AddCrow(42, {10, 0, 0});
    // Both flags are raised by hand and no frame runs in this test, so BeginAttack itself must
    // clear them.
    Context().State.VehicleActive = Context().State.VehicleBoosting = true;
    Melee().BeginAttack(moth);
    EXPECT_FALSE(Context().State.VehicleActive);
    EXPECT_FALSE(Context().State.VehicleBoosting);
    EXPECT_TRUE(Context().EquipDirty) << "the avatar is rebuilt on foot";
    EXPECT_TRUE(State().Attacking);
}

TEST_F(MeleeLoopTest, TheChaseEndsInReachAndSwingsWaitASecondWithoutAClip)
{
    CrowActor& moth = AddCrow(42, {100, 0, 0});
    Melee().BeginAttack(moth);
    // After one frame the avatar must be strictly between start and target: it walks there and
    // does not jump.
    driver.Frames(1);
    EXPECT_TRUE(State().Chasing);
    EXPECT_GT(avatar.Position().x, 0);
    EXPECT_LT(avatar.Position().x, 100);
    driver.Frames(200);
    EXPECT_FALSE(State().Chasing);
    // Weapon reach 4 + both bodies 4 + 4 + 2.
    EXPECT_LE(CrowActor::HorizontalDist(avatar.Position(), moth.Object().Position()), 14.01f);
    EXPECT_TRUE(State().Attacking);

    // Without an animator no swing is played; the tick waits for one.
    EXPECT_EQ(State().Swings.Unanswered(), 0);
}

TEST_F(MeleeLoopTest, AMonsterThatNeverAnswersIsClearedAfterTenSwingsAndFiveSeconds)
{
    // Swings are played only with an animator, and without swings there is nothing to go
    // unanswered.
    Animate();
    // At 8 units the moth is already inside the reach of 14, so no chase delays the first swing.
    CrowActor& moth = AddCrow(42, {8, 0, 0});
    Context().SelectTarget(&moth);
    Combat().Melee.BeginAttack(moth);
    testbed::LogCapture log;
    // A negative time means that no swing has been seen yet.
    float firstSwing = -1;
    // The limit on the clock ends the loop if the moth is never cleared; the check after it then
    // fails instead of the test hanging.
    while (Context().Actors.Contains(42) && CombatState::Now() < 30) {
        driver.Frames(1);
        if (firstSwing < 0 && State().Swings.Unanswered() == 1)
            firstSwing = CombatState::Now();
    }
    EXPECT_FALSE(Context().Actors.Contains(42));
    EXPECT_GE(CombatState::Now() - firstSwing, SwingWatch::ClearSeconds);
    EXPECT_TRUE(log.Has("[LIVE] ghost mob cleared: Moth id=42"));
    EXPECT_FALSE(State().Attacking);
    EXPECT_FALSE(Context().Target());
    driver.Frames(1);
    EXPECT_TRUE(Shows("That monster wasn't really there -- cleared."));
}

TEST_F(MeleeLoopTest, AHostilePlayerWhoNeverAnswersIsNeverCleared)
{
    Animate();
    // A free PK map with the switch on: the other player is a foe.
    Context().Map = {3, 0};
    CrowActor& rival = AddCrow(ActorRegistry::PcKey(9), {8, 0, 0}, CrowKind::Pc, 9);
    Combat().Pk.OnPkToggled(true);
    Combat().Melee.BeginAttack(rival);
    float firstSwing = -1;
    // Both limits that clear a monster must be passed, the time by a full second and the swings by
    // at least one. Only then does the rival's presence prove that the rule spares players.
    const auto pastTheMonsterRule = [&] {
        return firstSwing >= 0 && CombatState::Now() - firstSwing > SwingWatch::ClearSeconds + 1 &&
               State().Swings.Unanswered() > SwingWatch::ClearAfter;
    };
    while (!pastTheMonsterRule() && CombatState::Now() < 30) {
        driver.Frames(1);
        if (firstSwing < 0 && State().Swings.Unanswered() == 1)
            firstSwing = CombatState::Now();
    }
    EXPECT_TRUE(pastTheMonsterRule());
    EXPECT_TRUE(Context().Actors.Contains(ActorRegistry::PcKey(9)));
    EXPECT_TRUE(State().Attacking);
}

TEST_F(MeleeLoopTest, AnAnsweredSwingKeepsTheMonster)
{
    Animate();
    CrowActor& moth = AddCrow(42, {8, 0, 0});
    Combat().Melee.BeginAttack(moth);
    // In each of the 720 frames an open swing is answered with an avoid message that names crow
    // 42, so unanswered swings don't pile up.
    for (int i = 0; i < 60 * 12; ++i) {
        driver.Frames(1);
        if (State().Swings.Unanswered() > 0)
            Feed(NetConstants::GctrlAttackAvoid, [](ByteWriter& w) { w.I32(2).U32(42); });
    }
    EXPECT_TRUE(Context().Actors.Contains(42));
    EXPECT_TRUE(State().Attacking);
}

TEST_F(MeleeLoopTest, TheChaseGoesRoundAWall)
{
    // Six by six squares of 10 units; column 3 is missing below z = 40, a wall between x = 30 and x = 40.
    NavQuery::Current = std::make_shared<NavMesh>(ReadNav(
        {.Columns = 6, .Rows = 6, .Size = 10, .Open = [](int column, int row) { return column != 3 || row >= 4; }}));
    // The avatar starts in column 2 and the moth stands in column 5, both in row 0, so the
    // straight line between them at z = 5 crosses the missing column.
    avatar.SetPosition({25, 0, 5});
    CrowActor& moth = AddCrow(42, {55, 0, 5});
    Melee().BeginAttack(moth);
    float highest = 0;
    bool throughTheWall = false;
    // The first two frames run whatever Chasing says, because the flag is raised by the tick;
    // without them the loop could end before the chase began.
    for (int i = 0; i < 600 && (State().Chasing || i < 2); ++i) {
        driver.Frames(1);
        const Vec3 at = avatar.Position();
        highest = std::max(highest, at.z);
        throughTheWall = throughTheWall || (at.x > 30 && at.x < 40 && at.z < 40);
    }
    // The mesh is static and would otherwise stay in place for the next test.
    NavQuery::Current.reset();
    EXPECT_FALSE(throughTheWall);
    EXPECT_GT(highest, 40) << "round by the open rows";
    EXPECT_LE(CrowActor::HorizontalDist(avatar.Position(), moth.Object().Position()), 14.01f);
}

TEST_F(MeleeLoopTest, AStunStopsTheChase)
{
    CrowActor& moth = AddCrow(42, {100, 0, 0});
    Melee().BeginAttack(moth);
    driver.Frames(2);
    // If no chase were running, the last check would pass without the stun doing anything.
    ASSERT_TRUE(State().Chasing);
    State().Status.Stunned = true;
    driver.Frames(1);
    EXPECT_FALSE(State().Chasing);
}

TEST_F(MeleeLoopTest, AZeroReplyShrinksTheReachOfTheNextApproach)
{
    CrowActor& moth = AddCrow(42, {13, 0, 0});
    EXPECT_TRUE(Melee().Approach(moth, 14, 19));
    State().TightenReach = true;
    // Clearing the arrival makes the second call judge the moth as a target not yet reached. The
    // reach is then 14 x 0.72 = 10.08, less than the 13 units between them.
    State().ArrivedTarget = nullptr;
    EXPECT_FALSE(Melee().Approach(moth, 14, 19)) << "14 x 0.72 is short of 13";
}

TEST_F(MeleeLoopTest, AnAttackCancelsAMapWalkWithItsArrivalLineAndItsMark)
{
    Context().Get<WalkPoint>().WalkToMapPoint(0, 200);
    ASSERT_TRUE(Context().Get<WalkPoint>().MapWalk());
    driver.Frames(2);
    CrowActor& moth = AddCrow(42, {-60, 0, 0});
    Melee().BeginAttack(moth);
    EXPECT_FALSE(State().WalkPoint);
    EXPECT_FALSE(Context().Get<WalkPoint>().MapWalk()) << "the map's mark goes with the walk, not a frame later";
    Melee().StopAttack();
    // With the crow gone the hunt has no monster to take up, so the walk that follows is its way
    // back.
    Context().Actors.RemoveCrow(42, false);

    // A later quiet walk, the hunt's way back to its anchor, must not end with the cancelled walk's line.
    Combat().Hunt.SetAutoHunt(true, 80);
    avatar.SetPosition(avatar.Position() + Vec3{20, 0, 0});
    // The walk must be seen to begin before its end is awaited, or the second wait would succeed
    // at once.
    ASSERT_TRUE(FramesUntil([&] { return State().WalkPoint.has_value(); }));
    ASSERT_TRUE(FramesUntil([&] { return !State().WalkPoint; }, 400));
    driver.Frames(1);
    EXPECT_FALSE(Shows("You've arrived."));
}

TEST_F(MeleeLoopTest, AStopAfterTheChaseEndsItAndForgetsThePendingSkill)
{
    CrowActor& moth = AddCrow(42, {100, 0, 0});
    Melee().BeginAttack(moth);
    driver.Frames(2);
    // No frame runs after the stop, so StopAttack has to end the chase itself.
    Melee().StopAttack();
    EXPECT_FALSE(State().Attacking);
    EXPECT_FALSE(State().Chasing);
    EXPECT_EQ(State().PendingSkill, nullptr);
}

} // namespace
} // namespace qel
