/*
 * Drives auto-hunt and auto-potion in a simulated session: the tests place crows and drops, feed
 * server messages by hand and step frames until the automation reacts. The hunt leaves its
 * decisions in the shared combat state (fight target, attack flag, walk point), which the tests
 * read, while refusals and endings are read as text on the HUD. Waits of unknown length are
 * bounded frame loops, so the assertion after a loop is what reports a reaction that never came.
 */
#include "net/NetConstants.h"
#include "session/items/GroundLootTable.h"
#include "tests/session/CombatRig.h"
#include "view/hud/GameHud.h"
#include "view/hud/SecurityCheck.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

class AutomationTest : public CombatRig {
protected:
    AutoHunt& Hunt() { return Combat().Hunt; }
    // Feeds the death as a server action message, so the hunt learns of it from the wire and not
    // from a change made to the actor.
    void Kill(uint32_t id)
    {
        Feed(nc::GctrlActionBrd, [&](ByteWriter& w) { w.I32(2).U32(id).I32(qel::CombatReplies::GlatDie); });
    }
};

TEST_F(AutomationTest, AutoHuntFightsWithinItsRangeWalksBackAndStopsOnDeath)
{
    avatar.SetPosition({0, 0, 0});
    CrowActor& near = AddCrow(41, {60, 0, 0});
    // 95 is under the 100 at which a target already being fought is let go, but over the 80 within
    // which a new one is picked, so this crow must stay untouched.
    CrowActor& outside = AddCrow(42, {-95, 0, 0});
    Hunt().SetAutoHunt(true, 80);
    driver.Frames(1);
    EXPECT_TRUE(Shows("Auto-hunt on (range 80). Move the joystick to take over; tap AUTO to stop."));
    driver.Frames(30);
    EXPECT_EQ(State().FightTarget.Get(), &near);
    EXPECT_TRUE(State().Attacking);
    EXPECT_EQ(Context().Target(), &near);

    Kill(41);
    // Stops on the first frame with a walk point, so the checks below see the walk back as it
    // begins.
    for (int frame = 0; frame < 30 && !State().WalkPoint; ++frame)
        driver.Frames(1);
    EXPECT_NE(State().FightTarget.Get(), &outside) << "beyond the range is not hunted";
    EXPECT_FALSE(State().Attacking);
    ASSERT_TRUE(State().WalkPoint) << "nothing left: back to the anchor";
    EXPECT_EQ(*State().WalkPoint, Hunt().Anchor());
    EXPECT_TRUE(State().WalkQuiet);
    // The walk-point mover takes the avatar there.
    for (int frame = 0; frame < 300 && State().WalkPoint; ++frame)
        driver.Frames(1);
    EXPECT_FALSE(State().WalkPoint);
    EXPECT_LT(CrowActor::HorizontalDist(avatar.Position(), Hunt().Anchor()), 12.f);

    Combat().Death.Die();
    driver.Frames(2);
    EXPECT_FALSE(Hunt().AutoHunting());
    EXPECT_TRUE(Shows("Auto-hunt off."));
}

TEST_F(AutomationTest, TheHuntFightsOnlyOnceItsSweepHasTakenEveryDrop)
{
    Context().IsWorldReady = true;
    avatar.SetPosition({0, 0, 0});
    CrowActor& moth = AddCrow(41, {60, 0, 0});
    // Two blades on the ground: one within reach, one a walk away on the other side.
    const auto drop = [&](uint32_t id, float x) {
        // At counts from the start of the message, 8-byte header included: the item id lies at 8,
        // the drop's own id at 36, and its position follows.
        Feed(nc::GctrlDropItem, [&](ByteWriter& w) { w.U32(0x00010001).At(36).U32(id).F32(x).F32(0).F32(0); });
    };
    drop(901, -5);
    drop(902, -50);
    GroundLootTable& loot = Context().Get<GroundLootTable>();
    Hunt().SetAutoHunt(true, 80);
    bool fightAndWalk = false;
    bool firstTaken = false;
    for (int frame = 0; frame < 600 && loot.Count() > 0; ++frame) {
        driver.Frames(1);
        // Sticky over the whole run: a single frame that has both a drop as its target and an
        // attack or pending skill fails the test.
        fightAndWalk = fightAndWalk || (loot.Target() && (State().Attacking || State().PendingSkill));
        // The server answers the first pick-up by taking the drop away; the second once the avatar stands by it.
        if (!firstTaken && !loot.Target() && loot.Sweeping()) {
            Feed(nc::GctrlDropOut, [](ByteWriter& w) { w.U8(1).U8(0).U16(GroundLootTable::CrowItem).U16(901); });
            firstTaken = true;
        }
        // Plays the server's part: 902 is taken away only after the avatar has come within reach
        // of -50.
        if (firstTaken && CrowActor::HorizontalDist(avatar.Position(), {-50, 0, 0}) <= GroundLootTable::PickupReach)
            Feed(nc::GctrlDropOut, [](ByteWriter& w) { w.U8(1).U8(0).U16(GroundLootTable::CrowItem).U16(902); });
    }
    EXPECT_FALSE(fightAndWalk) << "a fight and a walk to a drop never steer at once";
    EXPECT_EQ(loot.Count(), 0u) << "both drops were reached";
    for (int frame = 0; frame < 120 && State().FightTarget.Get() != &moth; ++frame)
        driver.Frames(1);
    EXPECT_EQ(State().FightTarget.Get(), &moth) << "then the hunt goes for the moth";
}

TEST_F(AutomationTest, AStrayingTargetIsKeptUpToTwentyPastTheRangeAndDroppedBeyond)
{
    avatar.SetPosition({0, 0, 0});
    CrowActor& stray = AddCrow(41, {10, 0, 0});
    Hunt().SetAutoHunt(true, 80);
    driver.Frames(20);
    ASSERT_EQ(State().FightTarget.Get(), &stray);
    // A crow 70 from the anchor gives the hunt something to switch to. The kept target must win
    // over it at 99 and lose to it at 101.
    CrowActor& other = AddCrow(42, {0, 0, 70});
    stray.Teleport({99, 0, 0});
    driver.Frames(20);
    EXPECT_EQ(State().FightTarget.Get(), &stray) << "still within 80 + 20 of the anchor";
    stray.Teleport({101, 0, 0});
    driver.Frames(20);
    EXPECT_EQ(State().FightTarget.Get(), &other);
}

TEST_F(AutomationTest, AutoHuntIsRefusedInPeaceAndFollowsTheServersVerdict)
{
    Context().Map = {1, 0};
    Hunt().SetAutoHunt(true, 80);
    driver.Frames(1);
    EXPECT_FALSE(Hunt().AutoHunting());
    EXPECT_TRUE(Shows("You can't hunt in a peaceful zone."));

    Context().Map = {2, 0};
    Hunt().SetAutoHunt(true, 80);
    // In this reply 2 lets the hunt run on, while 0 ends it and tells the player.
    Feed(nc::GctrlReqAutoPilotSetFb, [](ByteWriter& w) { w.I32(2).U32(0); });
    EXPECT_TRUE(Hunt().AutoHunting());
    Feed(nc::GctrlReqAutoPilotSetFb, [](ByteWriter& w) { w.I32(0).U32(0); });
    driver.Frames(1);
    EXPECT_FALSE(Hunt().AutoHunting());
    EXPECT_TRUE(Shows("The server turned auto-hunt off."));

    // The anchor is taken on map {2, 0}; the move to {3, 0} is noticed on the next frame, with no
    // word from the server.
    Hunt().SetAutoHunt(true, 80);
    Context().Map = {3, 0};
    driver.Frames(1);
    EXPECT_FALSE(Hunt().AutoHunting()) << "leaving the anchor map stops it";
}

TEST_F(AutomationTest, AutoPotionKeepsOnlyWhatTheServerConfirms)
{
    Combat().Potion.OpenAutoMenu();
    driver.Frames(1);
    ASSERT_TRUE(hud.AutoPotion().Shown());
    EXPECT_EQ(hud.AutoPotion().Value(0), 50);
    EXPECT_EQ(hud.AutoPotion().Value(1), 30);
    EXPECT_EQ(hud.AutoPotion().Value(2), 30);

    // Result 2 is the acceptance, and its three values become the setting. The standing HUD line
    // names HP and MP; SP appears in the confirmation.
    Feed(nc::GctrlReqAutoPotionFb, [](ByteWriter& w) { w.I32(2).F32(40).F32(25).F32(10); });
    driver.Frames(1);
    EXPECT_TRUE(Shows("AUTO-POTION HP<40% · MP<25%"));
    EXPECT_TRUE(Shows("Auto-potion set: HP 40%, MP 25%, SP 10%."));
    // The refusals carry 90 in each slot, so a value taken from one of them would show against the
    // accepted 40 and 25.
    for (const auto& [result, line] :
         std::vector<std::pair<int32_t, const char*>>{{3, "Auto-potion isn't allowed on this map."},
                                                      {1, "Those auto-potion values aren't allowed."},
                                                      {0, "Auto-potion is off on this server."}}) {
        Feed(nc::GctrlReqAutoPotionFb, [&](ByteWriter& w) { w.I32(result).F32(90).F32(90).F32(90); });
        driver.Frames(1);
        EXPECT_TRUE(Shows(line));
    }
    EXPECT_EQ(Combat().Potion.AutoPotionHp, 40);
    EXPECT_TRUE(Shows("AUTO-POTION HP<40% · MP<25%"));
}

// The rig's HUD is not the session's, so it stays when the session ends, with whatever the session left open.
TEST_F(AutomationTest, TheWindowsOfAnEndedSessionReachNothing)
{
    Combat().Potion.OpenAutoMenu();
    Feed(nc::GctrlCaptchaShow, [](ByteWriter& w) { w.U32(4821).F32(30); });
    driver.Frames(1);
    ASSERT_TRUE(hud.AutoPotion().Shown());
    ASSERT_TRUE(hud.Security().IsShown());

    // Only the session goes: the HUD and both open windows live on, and the taps below work
    // controls whose session no longer exists. The windows must still close.
    live->Object().Destroy();
    driver.Frames(1);
    ASSERT_EQ(GameHud::Instance(), &hud);
    driver.Tap(driver.Find("HuntSwitch"));
    driver.Tap(driver.Find("Apply"));
    driver.Tap(driver.Find("Close"));
    EXPECT_FALSE(hud.AutoPotion().Shown());
    driver.Tap(*driver.Find("Captcha").FindDescendant("Field"));
    driver.Type("4821");
    driver.Tap(*driver.Find("Captcha").FindDescendant("Ok"));
    driver.Frames(1);
    EXPECT_FALSE(hud.Security().IsShown());
}

} // namespace
} // namespace qel
