/*
 * Checks what buffs and blows do to the player over time: the stun lock, the pace of a chase, the
 * guard against stale holds and the avatar's panting. The fixture's Blow and Hold feed server
 * packets, and the tests read the resulting StatusModel, the chase distances and the animator.
 * Effects on the model are read right after the packet, while expiry and distances need frames of
 * a sixtieth of a second.
 */
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillHash.h"
#include "net/NetConstants.h"
#include "session/core/HudBinding.h"
#include "tests/session/CombatRig.h"

#include <cmath>
#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

constexpr uint32_t Haste = 1 | 1 << 16;

class StatusTopicsTest : public CombatRig {
protected:
    StatusTopicsTest()
    {
        // Haste carries a pace bonus of 0.5, which turns a scale of 1 into 1.5 while it is held;
        // Ember has no specs.
        InstallSkills({{.Main = 1, .Sub = 1, .Name = "Haste", .Specs = {{SkillHash::SpecMoveVelo, 0.5f}}},
                       {.Main = 2, .Sub = 1, .Name = "Ember"}});
    }

    // The defaults address the player; another actor needs both its own id and a crow of 2.
    void Blow(int32_t kind, float seconds, float var1 = 0, float var2 = 0, uint32_t id = MyId, int32_t crow = 0)
    {
        Feed(nc::GctrlStateBlowBrd,
             [&](ByteWriter& w) { w.I32(crow).U32(id).I32(kind).F32(seconds).F32(var1).F32(var2); });
    }
    void Hold(uint16_t slot, uint32_t skill)
    {
        Feed(nc::GctrlSkillHoldBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).U32(skill).U16(0).U16(slot); });
    }
    /// How far the avatar chases a far monster in `frames` frames.
    float ChaseDistance(int frames)
    {
        // Each chase gets its own actor under a new id, 500 units ahead, so the avatar is still
        // running when the frames end and the distance shows its pace.
        CrowActor& moth = AddCrow(60 + _chases++, {avatar.Position().x + 500, 0, 0});
        const float from = avatar.Position().x;
        Combat().Melee.BeginAttack(moth);
        driver.Frames(frames);
        Combat().Melee.StopAttack();
        return avatar.Position().x - from;
    }

    StatusModel& Status() { return State().Status; }
    int _chases = 0;
};

TEST_F(StatusTopicsTest, AStunLocksStopsTheAttackAndExpires)
{
    CrowActor& moth = AddCrow(42, {100, 0, 0});
    Combat().Melee.BeginAttack(moth);
    Blow(StatusModel::BlowStun, 0.05f);
    EXPECT_TRUE(Status().Stunned);
    EXPECT_EQ(Status().MoveScale, 0);
    EXPECT_FALSE(State().Attacking);
    driver.Frames(1);
    EXPECT_TRUE(Shows("You are stunned."));
    EXPECT_TRUE(Status().Stunned) << "a stun lasts at least a tenth of a second";
    Hold(2, 2 | 1 << 16);
    Shot("combat-stunned");
    // The 0.05 s are raised to 0.1. Seven frames in all make 0.117 s, enough for the stun to run
    // out.
    driver.Frames(6);
    EXPECT_FALSE(Status().Stunned);
    EXPECT_EQ(Status().MoveScale, 1);
}

TEST_F(StatusTopicsTest, ASpeedBuffQuickensTheChase)
{
    const float plain = ChaseDistance(10);
    Hold(3, Haste);
    ASSERT_TRUE(Status().Buffs[3]);
    EXPECT_FLOAT_EQ(Status().MoveScale, 1.5f);
    EXPECT_NEAR(ChaseDistance(10), plain * 1.5f, plain * 0.01f);
    // Removed by the server, the pace comes back.
    Feed(nc::GctrlSkillHoldBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).U32(0xFFFFFFFF).U16(0).U16(3); });
    // 0xFFFFFFFF in place of a skill empties slot 3, so the scale returns from 1.5 to 1.
    EXPECT_FLOAT_EQ(Status().MoveScale, 1);
}

TEST_F(StatusTopicsTest, ANumbBlowSlowsTheChaseByItsFirstValue)
{
    const float plain = ChaseDistance(10);
    // The value is added to 1, so -0.5 halves the pace.
    Blow(StatusModel::BlowNumb, 30, -0.5f);
    EXPECT_FLOAT_EQ(Status().MoveScale, 0.5f);
    EXPECT_NEAR(ChaseDistance(10), plain * 0.5f, plain * 0.01f);
}

TEST_F(StatusTopicsTest, StaleHoldsAreIgnoredForAWhileOnAPeacefulMap)
{
    Hold(0, Haste);
    Context().Map = {1, 0};
    Combat().Status.ClearBuffsOnMapChange(true);
    EXPECT_FALSE(Status().Buffs[0]);
    Hold(1, Haste);
    EXPECT_FALSE(Status().Buffs[1]);
    // 500 frames are about 8.3 s, just past the guard; the same hold that was ignored before now
    // counts.
    driver.Frames(500);
    Hold(1, Haste);
    EXPECT_TRUE(Status().Buffs[1]) << "the guard holds for 8 s";
    // Holds for others, and slots past the last, change nothing.
    Feed(nc::GctrlSkillHoldBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId + 1).U32(Haste).U16(0).U16(2); });
    Hold(14, Haste);
    EXPECT_EQ(std::count_if(Status().Buffs.begin(), Status().Buffs.end(), [](const auto& b) { return b.has_value(); }),
              1);
}

TEST_F(StatusTopicsTest, TheAvatarPantsWhileStunnedMadOrOutOfBreath)
{
    CharacterAnimator& anim = Animate();
    const auto sp = [&](uint16_t now, uint16_t max) {
        Feed(nc::GctrlUpdateState, [&](ByteWriter& w) { w.U16(100).U16(100).U16(50).U16(50).U16(now).U16(max); });
        driver.Frames(1);
    };
    sp(100, 100);
    EXPECT_FALSE(anim.Panting);
    Blow(StatusModel::BlowMad, 5);
    EXPECT_TRUE(anim.Panting) << "a mad blow";
    // Sent before the mad blow is cured, so that after the cure the numb one is left alone.
    Blow(StatusModel::BlowNumb, 5, -0.2f);
    Feed(nc::GctrlCureStateBlowBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U32(1u << (StatusModel::BlowMad - 1)); });
    EXPECT_FALSE(anim.Panting) << "a numb blow alone";
    Blow(StatusModel::BlowStun, 0.05f);
    EXPECT_TRUE(anim.Panting) << "a stun";
    driver.Frames(12);
    EXPECT_FALSE(anim.Panting) << "the stun ran out";
    // The bars carry the SP: at the low mark the avatar pants, above it not.
    const auto low = static_cast<int64_t>(GameData::Rules().LowSpMotion * 100);
    for (const auto& [now, panting] : {std::pair{low + 1, false}, {low, true}, {int64_t{0}, true}}) {
        sp(static_cast<uint16_t>(now), 100);
        EXPECT_EQ(anim.Panting, panting) << now << " SP";
    }
    // With a maximum of 0 there is no share to compare, so 0 SP does not count as low here.
    sp(0, 0);
    EXPECT_FALSE(anim.Panting) << "no SP gauge yet";
}

TEST_F(StatusTopicsTest, BlowsOnOthersStopThemWhereTheyStand)
{
    CrowActor& moth = AddCrow(42, {0, 0, 0});
    moth.MoveTo({0, 0, 0}, {200, 0, 0}, true, 1000);
    driver.Frames(3);
    ASSERT_TRUE(moth.Moving());
    // No frame runs between the blow and the check, so handling the message has to end the walk by
    // itself.
    Blow(StatusModel::BlowFrozen, 3, 0, 0, 42, 2);
    EXPECT_FALSE(moth.Moving());
    EXPECT_EQ(Status().Blows[0].Kind, 0) << "the player is not touched";
}

} // namespace
} // namespace qel
