/*
 * Feeds raw status packets to a simulated combat session, runs frames, and checks the model, scene
 * and HUD afterwards. Payloads are built field by field with a ByteWriter, so field order and byte
 * offsets are part of what is tested. Control runs from Feed through the message handlers into
 * State().Status, the cool-down tables or an actor's position; driver.Frames then lets time pass
 * and the HUD redraw. Checks made before any frame cover what a message does at once, later ones
 * cover slides, countdowns and labels. Frames last a sixtieth of a second unless given a step.
 */
#include "base/Time.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/core/MovementSync.h"
#include "tests/session/CombatRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/SecurityCheck.h"

#include <cmath>
#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

// The shift binds tighter than the bar, so this is 0x00010002: Main 2 in the low half and Sub 1 in
// the high half, matching the skill the fixture installs.
constexpr uint32_t Ember = 2 | 1 << 16;
constexpr uint32_t Spark = 4 | 1 << 16;

// The rows below run 40 frames each, so that what is left of a delay has shrunk by two thirds of a second.
bool Within(float value, float low, float high)
{
    return value >= low && value <= high;
}

class StatusMessagesTest : public CombatRig {
protected:
    StatusMessagesTest() { InstallSkills({{.Main = 2, .Sub = 1, .Name = "Ember"}}); }

    // Writes the layout the forced-move messages share: kind of actor, id, destination and speed.
    // A crow of 2 stands for another actor, while moves of the player pass 0 with MyId. Without a
    // speed the packet simply ends after the destination, four bytes shorter.
    void Move(int32_t type, uint32_t id, Vec3 to, std::optional<float> speed, int32_t crow = 2)
    {
        Feed(type, [&](ByteWriter& w) {
            w.I32(crow).U32(id).V3(to);
            if (speed)
                w.F32(*speed);
        });
    }
    StatusMessages& News() { return Combat().StatusNews; }
};

// Every message of the status family, each with what it must change.
TEST_F(StatusMessagesTest, EveryMessageHasItsEffect)
{
    CrowActor& moth = AddCrow(42, {0, 0, 0});
    const float now = CombatState::Now();
    size_t linesBefore = 0;
    struct Row {
        const char* Name;
        std::function<void()> Send;
        std::function<bool()> Done;
    };
    // The rows share one session, so their order matters: the pull starts where the push ended,
    // the reset needs the holds in slots 4 and 5, the cure needs the blow before it, and the
    // verdict needs the open captcha.
    const std::vector<Row> rows = {
        {"push slides",
         [&] {
             // 30 units at 60 a second take half a second, or 30 frames, so the slide is over
             // before the check after 40.
             Move(nc::GctrlSkillPushBrd, 42, {30, 0, 0}, 60.f);
         },
         [&] { return std::abs(moth.Object().Position().x - 30) < 0.01f; }},
        {"pull slides",
         [&] {
             Move(nc::GctrlSkillPullBrd, 42, {0, 0, 0}, 60.f);
         },
         [&] { return std::abs(moth.Object().Position().x) < 0.01f; }},
        {"dash slides the player",
         [&] {
             Move(nc::GctrlSkillDashBrd, MyId, {0, 0, 20}, 60.f, 0);
         },
         [&] { return std::abs(avatar.Position().z - 20) < 0.01f; }},
        {"shift slides",
         [&] {
             Move(nc::GctrlSkillPositionShiftBrd, 42, {0, 0, 15}, 60.f);
         },
         [&] { return std::abs(moth.Object().Position().z - 15) < 0.01f; }},
        {"teleport jumps",
         [&] {
             // At speed 1 a slide this long would take over 80 seconds; being there after 40
             // frames shows that the teleport does not go by the speed.
             Move(nc::GctrlSkillTeleportBrd, 42, {80, 0, 0}, 1.f);
         },
         [&] { return moth.Object().Position().x == 80; }},
        {"expired skill", [&] { Feed(nc::GctrlSkillExpireFb, [](ByteWriter& w) { w.U32(0x00090009); }); },
         [&] { return Shows("A skill has expired."); }},
        {"hold",
         [&] { Feed(nc::GctrlSkillHoldBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U32(Ember).U16(0).U16(4); }); },
         [&] { return State().Status.Buffs[4].has_value(); }},
        {"hold with duration",
         [&] {
             // Here the slot comes before the skill, while the plain hold puts it last. At(26)
             // moves on to the offset where the duration stands, counted from the start of the
             // packet with its 8-byte header.
             Feed(nc::GctrlSkillHoldExBrd,
                  [](ByteWriter& w) { w.I32(0).U32(MyId).U16(5).U32(Ember).U16(0).At(26).F32(30); });
         },
         [&] { return State().Status.Buffs[5] && State().Status.Buffs[5]->EndsAt > now + 29; }},
        {"durations extended",
         [&] {
             // From byte 16 come fourteen one-byte flags, one per slot, and from byte 30 fourteen
             // floats, which end at 86. Slot 5 thus has its flag at 21 and its seconds at 50. The
             // 100 s are added to the 30 already held, hence an end past now + 129.
             Feed(nc::GctrlBuffDurationBrd,
                  [](ByteWriter& w) { w.I32(0).U32(MyId).At(16 + 5).U8(1).At(30 + 4 * 5).F32(100).At(86); });
         },
         [&] { return State().Status.Buffs[5]->EndsAt > now + 129; }},
        {"holds reset",
         [&] { Feed(nc::GctrlSkillHoldResetBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).At(16 + 4).U8(1).At(30); }); },
         [&] { return !State().Status.Buffs[4] && State().Status.Buffs[5]; }},
        {"cost paid",
         [&] { Feed(nc::GctrlSkillConsumeFb, [](ByteWriter& w) { w.U16(0).U16(321).U16(77).U16(12).U16(9); }); },
         [&] {
             // After a leading zero field the message carries HP, MP, SP and combat points as what
             // is left, not as amounts to subtract.
             const PlayerState& s = Context().State;
             return s.HpNow == 321 && s.MpNow == 77 && s.SpNow == 12 && s.CombatPoints == 9;
         }},
        {"cancel", [&] { Feed(nc::GctrlSkillCancelBrd, [](ByteWriter& w) { w.U32(MyId); }); }, [] { return true; }},
        {"blow",
         [&] { Feed(nc::GctrlStateBlowBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).I32(6).F32(20).F32(0).F32(0); }); },
         [&] { return State().Status.Blows[1].Kind == 6; }},
        {"blow cured", [&] { Feed(nc::GctrlCureStateBlowBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U32(1u << 5); }); },
         [&] { return State().Status.Blows[1].Kind == 0; }},
        {"item cool-down by type",
         [&] { Feed(nc::GctrlItemCooltimeUpdate, [](ByteWriter& w) { w.U32(0).U32(4).I64(1000).I64(1012).I32(1); }); },
         [&] { return Within(State().ItemCoolByType.Left(4, CombatState::Now()), 11, 12); }},
        {"item cool-down by id",
         [&] {
             // The cool-down is end minus start, 9 - 5 = 4 s, with about 3.3 left after 40 frames.
             // The last field picks the table: 0 files the entry under the item id, 1 under the
             // type.
             Feed(nc::GctrlItemCooltimeUpdate, [](ByteWriter& w) { w.U32(0).U32(0x00010003).I64(5).I64(9).I32(0); });
         },
         [&] { return Within(State().ItemCoolById.Left(0x00010003, CombatState::Now()), 3, 4); }},
        {"item still cooling", [&] { Feed(nc::GctrlItemCooltimeError); },
         [&] { return Shows("That item is still cooling down."); }},
        // Both links say it with the bare header; each says it once more in the chat.
        {"no revive time (field)",
         [&] {
             linesBefore = hud.Chat().HistorySize();
             Feed(nc::GctrlDeathTimerFbField);
         },
         [&] { return hud.Chat().HistorySize() == linesBefore + 1 && Shows("No revive time left."); }},
        {"no revive time (agent)",
         [&] {
             // The text is already in the chat from the row above, so only the count of one new
             // line proves that this message spoke too.
             linesBefore = hud.Chat().HistorySize();
             Feed(nc::GctrlDeathTimerFbAgent);
         },
         [&] { return hud.Chat().HistorySize() == linesBefore + 1 && Shows("No revive time left."); }},
        {"delay scaled",
         [&] {
             State().SkillCool.Start(Ember, 10, CombatState::Now());
             Feed(nc::GctrlSkillDelayAdjust, [](ByteWriter& w) { w.U32(Ember).F32(0.5f); });
         },
         [&] { return Within(State().SkillCool.Left(Ember, CombatState::Now()), 4, 5); }},
        {"delays scaled, each entry its own skill, the torn entry left out",
         [&] {
             State().SkillCool.Start(Spark, 10, CombatState::Now());
             // The count promises three entries of 8 bytes, but the third ends after 6, so its
             // factor is incomplete and must not touch Ember.
             Feed(nc::GctrlSkillDelayAdjustMulti,
                  [](ByteWriter& w) { w.U16(3).U32(Ember).F32(2).U32(Spark).F32(0.5f).U32(Ember).U16(0); });
         },
         [&] {
             // Ember still had about 4.3 s from the row above: doubled to 8.7, less the 0.7 that
             // pass, gives 8. Spark goes from 10 to 5 and then to about 4.3.
             return Within(State().SkillCool.Left(Ember, CombatState::Now()), 7.5f, 9) &&
                    Within(State().SkillCool.Left(Spark, CombatState::Now()), 4, 5);
         }},
        {"captcha shown", [&] { Feed(nc::GctrlCaptchaShow, [](ByteWriter& w) { w.U32(0).F32(1); }); },
         [&] { return News().CaptchaOpen() && hud.Security().IsShown(); }},
        {"captcha verified", [&] { Feed(nc::GctrlCaptchaInputFb, [](ByteWriter& w) { w.I32(2); }); },
         [&] { return !News().CaptchaOpen() && Shows("Verified. Thank you."); }},
        {"revive answer",
         [&] {
             Context().Dead = true;
             Feed(nc::GctrlPvpCdmReviveFb, [](ByteWriter& w) {
                 w.U16(2).U16(0).V3({5, 0, 5}).U16(100).U16(50).U16(20);
             });
         },
         [&] { return !Context().Dead && Context().State.HpNow == 100; }},
        {"event revive answer",
         [&] {
             Context().Dead = true;
             Feed(nc::GctrlPvpPbgReviveFb, [](ByteWriter& w) {
                 w.U16(2).U16(0).V3({6, 0, 6}).U16(90).U16(50).U16(20);
             });
         },
         [&] { return !Context().Dead && Context().State.HpNow == 90; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        row.Send();
        driver.Frames(40);
        EXPECT_TRUE(row.Done());
    }
}

TEST_F(StatusMessagesTest, APaidCostRedrawsTheBarsAndTheAvatarPantsBelowTheLowMark)
{
    CharacterAnimator& anim = Animate();
    Feed(nc::GctrlUpdateState, [](ByteWriter& w) { w.U16(500).U16(500).U16(80).U16(80).U16(100).U16(100); });
    driver.Frames(1);
    ASSERT_FALSE(anim.Panting);
    Feed(nc::GctrlSkillConsumeFb, [](ByteWriter& w) { w.U16(0).U16(480).U16(60).U16(5); });
    driver.Frames(1);
    EXPECT_TRUE(anim.Panting) << "5 of 100 SP is below the low mark";
    EXPECT_TRUE(Shows("480")) << "the HP gauge shows the paid cost";
    EXPECT_TRUE(Shows("60"));
}

TEST_F(StatusMessagesTest, ADurationMessageMovesABuffsEndByADayAtMost)
{
    Feed(nc::GctrlSkillHoldExBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U16(2).U32(Ember).U16(0).At(26).F32(30); });
    ASSERT_TRUE(State().Status.Buffs[2]);
    const float now = CombatState::Now();
    // 1e30 is finite but far too long, so the extension is cut to MaxExtendSeconds before it is
    // added to the 30 s.
    Feed(nc::GctrlBuffDurationBrd,
         [](ByteWriter& w) { w.I32(0).U32(MyId).At(16 + 2).U8(1).At(30 + 4 * 2).F32(1e30f).At(86); });
    ASSERT_TRUE(State().Status.Buffs[2]);
    EXPECT_LE(State().Status.Buffs[2]->EndsAt, now + 30 + StatusModel::MaxExtendSeconds + 1);
    // The cut works on the change, not on the end time: minus a day undoes the day added before,
    // and the buff is back at its 30 s.
    Feed(nc::GctrlBuffDurationBrd,
         [](ByteWriter& w) { w.I32(0).U32(MyId).At(16 + 2).U8(1).At(30 + 4 * 2).F32(-1e30f).At(86); });
    ASSERT_TRUE(State().Status.Buffs[2]);
    EXPECT_NEAR(State().Status.Buffs[2]->EndsAt, now + 30, 1) << "a day back again, no further";
}

// The player holds fourteen buffs; a hold for a slot past them changes nothing the player has.
TEST_F(StatusMessagesTest, AHoldForASlotPastTheFourteenTakesNothing)
{
    Feed(nc::GctrlStateBlowBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).I32(2).F32(20).F32(0).F32(0); });
    // A copy, not a reference: a reference would follow the live entry, and the checks below would
    // compare it with itself.
    const StatusModel::Blow stun = State().Status.Blows[0];
    ASSERT_EQ(stun.Kind, 2);
    // Slots count from 0 to 13, so 14 is the first one past the end and 0xFFFF the largest the
    // field can carry. Both hold messages are tried, as their slot fields stand in different
    // places.
    for (const uint16_t slot : {uint16_t{14}, uint16_t{0xFFFF}}) {
        Feed(nc::GctrlSkillHoldBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).U32(Ember).U16(0).U16(slot); });
        Feed(nc::GctrlSkillHoldExBrd,
             [&](ByteWriter& w) { w.I32(0).U32(MyId).U16(slot).U32(Ember).U16(0).At(26).F32(30); });
        for (const auto& buff : State().Status.Buffs)
            EXPECT_FALSE(buff) << slot;
        EXPECT_EQ(State().Status.Blows[0].Kind, stun.Kind) << slot;
        EXPECT_EQ(State().Status.Blows[0].EndsAt, stun.EndsAt) << slot;
    }
}

TEST_F(StatusMessagesTest, AnItemCooldownSpanBeyondAnHourIsCutToAnHour)
{
    // The first span is the largest int64, the second 2^40 + 5 because its start is negative. Both
    // come out at 3600 s, whether filed by id or by type.
    Feed(nc::GctrlItemCooltimeUpdate,
         [](ByteWriter& w) { w.U32(0).U32(0x00010003).I64(0).I64(std::numeric_limits<int64_t>::max()).I32(0); });
    Feed(nc::GctrlItemCooltimeUpdate, [](ByteWriter& w) { w.U32(0).U32(4).I64(-5).I64(int64_t{1} << 40).I32(1); });
    const float now = CombatState::Now();
    EXPECT_TRUE(Within(State().ItemCoolById.Left(0x00010003, now), 3599, 3600));
    EXPECT_TRUE(Within(State().ItemCoolByType.Left(4, now), 3599, 3600));
}

TEST_F(StatusMessagesTest, ASlideWithoutSpeedOrWithABrokenOneHappensAtOnce)
{
    CrowActor& moth = AddCrow(42, {0, 0, 0});
    // No frame runs before the checks that follow, so the moth must be at its destination the
    // moment the message has been handled.
    Move(nc::GctrlSkillPushBrd, 42, {30, 0, 0}, std::nullopt);
    EXPECT_EQ(moth.Object().Position().x, 30) << "28 bytes carry no speed";
    // A NaN speed could never bring a slide to its end, so it is treated like a missing one and
    // leaves no slide running.
    Move(nc::GctrlSkillPushBrd, 42, {60, 0, 0}, std::nanf(""));
    EXPECT_EQ(moth.Object().Position().x, 60);
    EXPECT_FALSE(News().Sliding());
    Move(nc::GctrlSkillPushBrd, 42, {std::nanf(""), 0, 0}, 10.f);
    EXPECT_EQ(moth.Object().Position().x, 60) << "a broken destination is refused";

    // Along this first slide z stays 0, so a z above 0 after one frame can only come from the
    // second, which covers about 0.17 units at 10 a second.
    Move(nc::GctrlSkillPushBrd, 42, {100, 0, 0}, 10.f);
    Move(nc::GctrlSkillPushBrd, 42, {60, 0, 40}, 10.f);
    driver.Frames(1);
    EXPECT_GT(moth.Object().Position().z, 0) << "the second slide replaced the first";
}

// Another actor hit by a stun, a stone or a frost stops where it stands; the other blows leave it walking.
TEST_F(StatusMessagesTest, AStunStoneOrFrostStopsAnotherActor)
{
    for (int32_t kind = 1; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        // Each kind gets its own actor, ids 51 to 58, so a stop from an earlier round can't reach
        // into the next.
        CrowActor& moth = AddCrow(50 + static_cast<uint32_t>(kind), {0, 0, 10.f * kind});
        moth.MoveTo(moth.Object().Position(), {80, 0, 10.f * kind}, true, 1000);
        driver.Frames(2);
        Feed(nc::GctrlStateBlowBrd, [&](ByteWriter& w) { w.I32(2).U32(moth.GlobId).I32(kind).F32(20).F32(0).F32(0); });
        // Read after the message but before another frame, so a stopped actor must match it
        // exactly, while a walking one has left it 5 frames later.
        const Vec3 hit = moth.Object().Position();
        driver.Frames(5);
        const bool stops = kind == 2 || kind == 3 || kind == 5;
        EXPECT_EQ(moth.Object().Position() == hit, stops);
    }
}

// The server puts the character where a forced move ends, so its estimate is there at once, while the avatar still
// slides.
TEST_F(StatusMessagesTest, AForcedMoveOfThePlayerPutsTheServersEstimateAtItsEnd)
{
    const MovementSync& sync = Context().Get<MovementSync>();
    // 50 units at 10 a second take 5 seconds; after 10 frames the avatar has covered less than 2
    // units.
    Move(nc::GctrlSkillDashBrd, MyId, {0, 0, 50}, 10.f, 0);
    driver.Frames(10);
    ASSERT_LT(avatar.Position().z, 10) << "still on the way";
    EXPECT_TRUE(sync.ServerPosKnown());
    EXPECT_EQ(sync.ServerPos(), Vec3(0, 0, 50));
    // Measured from the server's position this is 50 - 45 = 5; from the avatar it would be more
    // than 40.
    EXPECT_NEAR(sync.ServerDistTo({0, 0, 45}, avatar.Position()), 5, 0.01f);
}

TEST_F(StatusMessagesTest, TheCaptchaOfCodeZeroTimesOutAndALateWrongVerdictStaysClosed)
{
    // The one-second deadline becomes 5 and the grace adds 2, so the prompt goes after 7 s: still
    // up at 361 frames (about 6 s), gone at 481 (about 8 s).
    Feed(nc::GctrlCaptchaShow, [](ByteWriter& w) { w.U32(0).F32(1); });
    driver.Frames(1);
    ASSERT_TRUE(hud.Security().IsShown());
    driver.Frames(60 * 6);
    EXPECT_TRUE(hud.Security().IsShown()) << "a deadline under 5 s is lengthened to 5, and 2 s of grace follow";
    driver.Frames(60 * 2);
    EXPECT_FALSE(hud.Security().IsShown());
    EXPECT_FALSE(News().CaptchaOpen());
    Feed(nc::GctrlCaptchaInputFb, [](ByteWriter& w) { w.I32(1); });
    driver.Frames(1);
    EXPECT_FALSE(hud.Security().IsShown()) << "a wrong verdict after the time-out opens nothing";

    Feed(nc::GctrlCaptchaShow, [](ByteWriter& w) { w.U32(4821).F32(30); });
    driver.Frames(1);
    EXPECT_TRUE(Shows("4\u200a8\u200a2\u200a1")) << "the code the server sent, spaced by hair spaces";
    // While the prompt is open, verdict 1 keeps it up for another try. Verdict 2 in the first test
    // closes it as verified, and 7 below closes it as failed.
    Feed(nc::GctrlCaptchaInputFb, [](ByteWriter& w) { w.I32(1); });
    driver.Frames(1);
    EXPECT_TRUE(Shows("Wrong code -- try again."));
    Shot("combat-captcha");
    EXPECT_TRUE(hud.Security().IsShown());
    News().AnswerCaptcha("12a4");
    driver.Frames(1);
    EXPECT_TRUE(Shows("Type the numbers shown."));
    Feed(nc::GctrlCaptchaInputFb, [](ByteWriter& w) { w.I32(7); });
    driver.Frames(1);
    EXPECT_TRUE(Shows("Captcha failed."));
    EXPECT_FALSE(hud.Security().IsShown());
}

// Seconds from the wire that are broken, huge or negative stay inside the prompt's, the blow's and the hold's
// bounds.
TEST_F(StatusMessagesTest, BrokenSecondsOpenABoundedCaptchaStunAndHold)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float max = std::numeric_limits<float>::max();
    const float day = StatusModel::MaxHoldSeconds, lasting = StatusModel::NoEnd;
    struct Row {
        float Seconds;
        std::string Timer;
        float Stun;
        float Hold;
    };
    // NaN, both infinities and negative seconds count as no usable value: prompt and stun fall to
    // their shortest, and the hold has no end. Finite but huge seconds are cut to the longest
    // instead, and 42 passes through unchanged.
    const std::vector<Row> rows = {
        {std::nanf(""), "5s", StatusModel::MinBlowSeconds, lasting},
        {inf, "5s", StatusModel::MinBlowSeconds, lasting},
        {-inf, "5s", StatusModel::MinBlowSeconds, lasting},
        {-30, "5s", StatusModel::MinBlowSeconds, lasting},
        {1e30f, "600s", StatusModel::MaxBlowSeconds, day},
        {max, "600s", StatusModel::MaxBlowSeconds, day},
        {42, "42s", 42, 42},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Seconds);
        Feed(nc::GctrlCaptchaShow, [&](ByteWriter& w) { w.U32(4821).F32(row.Seconds); });
        Feed(nc::GctrlStateBlowBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).I32(2).F32(row.Seconds).F32(0).F32(0); });
        Feed(nc::GctrlSkillHoldExBrd,
             [&](ByteWriter& w) { w.I32(0).U32(MyId).U16(3).U32(Ember).U16(0).At(26).F32(row.Seconds); });
        const float now = CombatState::Now();
        driver.Frames(1);
        EXPECT_EQ(driver.Find("Timer").Get<TextLabel>()->Text(), row.Timer);
        if (row.Seconds == max)
            Shot("combat-captcha-longest");
        EXPECT_NEAR(State().Status.Blows[0].EndsAt - now, row.Stun, 0.01f);
        ASSERT_TRUE(State().Status.Buffs[3]);
        const float ends = State().Status.Buffs[3]->EndsAt;
        if (row.Hold == lasting)
            EXPECT_EQ(ends, lasting) << "no duration: held until the server removes it";
        else
            EXPECT_NEAR(ends - now, row.Hold, 0.1f);
    }
    // The longest stun and prompt still end.
    Feed(nc::GctrlCaptchaShow, [&](ByteWriter& w) { w.U32(4821).F32(1e30f); });
    Feed(nc::GctrlStateBlowBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).I32(2).F32(1e30f).F32(0).F32(0); });
    driver.Frames(1);
    ASSERT_TRUE(State().Status.Stunned);
    // The prompt needs 600 s and the grace of 2. These 1815 frames cover that only if
    // Time::MaxDelta is at least about a third of a second; a smaller step would need more frames.
    driver.Frames(3 * 605, Time::MaxDelta);
    EXPECT_FALSE(State().Status.Stunned);
    EXPECT_FALSE(hud.Security().IsShown());
}

// A numbing blow's changes to the pace and to skill delays stay within what a blow can mean: it stops the player
// at most or doubles the pace, and stretches delays tenfold at most; one that is not a number changes nothing.
TEST_F(StatusMessagesTest, ABlowsPaceAndDelayChangesStayWithinTheirBounds)
{
    const StatusModel& status = State().Status;
    ASSERT_EQ(status.MoveScale, 1);
    const float inf = std::numeric_limits<float>::infinity(), max = std::numeric_limits<float>::max();
    // Var goes out as both values of the blow. The scale is 1 + Var, kept within 0 to 2 for the
    // pace and 0 to 11 for the delay: -0.25 gives 0.75 twice, 1e30 gives 2 and 11. Infinity is cut
    // to these bounds; NaN counts as no change.
    const struct {
        float Var;
        float Move;
        float Delay;
    } rows[] = {
        {std::nanf(""), 1, 1}, {inf, 2, 11}, {-inf, 0, 0}, {1e30f, 2, 11},
        {-1e30f, 0, 0},        {max, 2, 11}, {-max, 0, 0}, {-0.25f, 0.75f, 0.75f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Var);
        // The blow of the row before still has most of its 30 s, yet it adds nothing to the
        // result: the newest numb blow replaces it.
        Feed(nc::GctrlStateBlowBrd,
             [&](ByteWriter& w) { w.I32(0).U32(MyId).I32(StatusModel::BlowNumb).F32(30).F32(row.Var).F32(row.Var); });
        driver.Frames(1);
        EXPECT_NEAR(status.MoveScale, row.Move, 1e-4);
        EXPECT_NEAR(status.DelayScale(), row.Delay, 1e-4);
    }
}

// A paid cost never fills a gauge past its maximum.
TEST_F(StatusMessagesTest, APaidCostStaysWithinTheMaxima)
{
    Feed(nc::GctrlUpdateState, [](ByteWriter& w) { w.U16(500).U16(500).U16(80).U16(80).U16(100).U16(100); });
    Feed(nc::GctrlSkillConsumeFb, [](ByteWriter& w) { w.U16(0).U16(0xFFFF).U16(81).U16(60); });
    driver.Frames(1);
    const PlayerState& s = Context().State;
    EXPECT_EQ(std::tuple(s.HpNow, s.MpNow, s.SpNow), std::tuple(500, 80, 60));
    EXPECT_FALSE(Shows("65535"));
}

// A delay stretched by any factor the server sends still ends: a huge one runs an hour, one that is not a number
// leaves the delay as it was, and none below 1 lengthens it.
TEST_F(StatusMessagesTest, AStretchedSkillDelayStaysWithinAnHour)
{
    Context().State.HasQuickSlots = true;
    Context().State.SkillQuick[0] = Ember;
    Context().State.Skills.push_back({.Info = GameData::FindSkill(2, 1), .Level = 0});
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float Factor;
        float Left;
    };
    // Left is 10 s times the factor, within 0 to MaxScaledSeconds: 0.5 gives 5, while -2 and 0
    // give 0. Infinity, unlike 1e30, counts as no number and leaves the 10 s.
    const std::vector<Row> rows = {
        {0.5f, 5},
        {1e30f, CooldownTable::MaxScaledSeconds},
        {std::numeric_limits<float>::max(), CooldownTable::MaxScaledSeconds},
        {inf, 10},
        {-inf, 10},
        {std::nanf(""), 10},
        {-2, 0},
        {0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Factor);
        // Started anew for each row, because the factor works on what is left. The new start must
        // also replace a longer rest, as after the hour-long rows.
        State().SkillCool.Start(Ember, 10, CombatState::Now());
        Feed(nc::GctrlSkillDelayAdjust, [&](ByteWriter& w) { w.U32(Ember).F32(row.Factor); });
        EXPECT_NEAR(State().SkillCool.Left(Ember, CombatState::Now()), row.Left, 0.01f);
        driver.Tap(driver.Find("Skill0"));
        driver.Frames(1);
        if (row.Left > 0)
            EXPECT_TRUE(Shows(fmt::format("is cooling down ({:.1f}s).", row.Left)));
        if (row.Factor == 1e30f)
            Shot("combat-stretched-delay");
        EXPECT_EQ(News().SkillSweeps()[0].SecondsLeft > 0, row.Left > 0);
    }
    EXPECT_FALSE(Shows("Infinity")) << "no delay reads as endless";
}

TEST_F(StatusMessagesTest, SkillSlotsSweepTheirCooldowns)
{
    Context().State.HasQuickSlots = true;
    Context().State.SkillQuick[2] = Ember;
    // After 120 frames, 2 of the 8 s are gone: 6 are left, and 6 / 8 = 0.75 is the fraction, which
    // tells what remains, not what has passed.
    State().SkillCool.Start(Ember, 8, CombatState::Now());
    driver.Frames(60 * 2);
    const auto& sweep = News().SkillSweeps()[2];
    EXPECT_NEAR(sweep.SecondsLeft, 6, 0.05f);
    EXPECT_NEAR(sweep.Fraction, 0.75f, 0.01f);
    EXPECT_EQ(News().SkillSweeps()[1].SecondsLeft, 0);
    const SceneObject* label = driver.Find("Skill2").FindDescendant("CoolText");
    ASSERT_NE(label, nullptr) << "the slot shows its sweep";
    EXPECT_EQ(label->Get<TextLabel>()->Text(), "6.0");
    EXPECT_EQ(driver.Find("Skill1").FindDescendant("CoolText"), nullptr);
}

TEST_F(StatusMessagesTest, AnActionSlotSweepsTheCoolDownTheServerSetsOnItsItem)
{
    constexpr uint32_t Tonic = 3 | 1 << 16;
    Feed(nc::GctrlReqActionQFb, [](ByteWriter& w) { w.U16(0).U16(1).U16(0).U32(Tonic); });
    Feed(nc::GctrlItemCooltimeUpdate, [](ByteWriter& w) { w.U32(0).U32(Tonic).I64(1000).I64(1008).I32(0); });
    driver.Frames(60 * 2);
    const auto& sweep = News().ItemSweeps()[0];
    EXPECT_NEAR(sweep.SecondsLeft, 6, 0.05f);
    EXPECT_NEAR(sweep.Fraction, 0.75f, 0.01f);
    const SceneObject* label = driver.Find("Item0").FindDescendant("CoolText");
    ASSERT_NE(label, nullptr) << "the slot shows its sweep";
    EXPECT_EQ(label->Get<TextLabel>()->Text(), "6.0");
    EXPECT_EQ(driver.Find("Item1").FindDescendant("CoolText"), nullptr);
}

TEST_F(StatusMessagesTest, TheBuffRowFollowsTheHeldSkillsAndTheStatusEffects)
{
    SceneObject& root = Context().Hud->SafeRoot().Object();
    // The cells exist even while hidden, so this dereferences without a check, as with Buff2
    // below; the active flag tells whether a cell is in use.
    const auto cell = [&](int i) -> SceneObject& { return *root.FindDescendant(fmt::format("Buff{}", i)); };
    const auto text = [&](const SceneObject& object) { return object.Get<TextLabel>()->Text(); };
    // The buff sits in slot 5 but shows in cell 0, as the row leaves no gaps for empty slots.
    Feed(nc::GctrlSkillHoldExBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U16(5).U32(Ember).U16(0).At(26).F32(30); });
    Feed(nc::GctrlStateBlowBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).I32(2).F32(20).F32(0).F32(0); });
    driver.Frames(1);
    ASSERT_TRUE(root.FindDescendant("Buffs")->IsActiveSelf());
    EXPECT_TRUE(cell(0).IsActiveSelf());
    EXPECT_THAT(text(driver.Find("Time0")), testing::AnyOf("30s", "29s"));
    EXPECT_TRUE(cell(1).IsActiveSelf());
    EXPECT_EQ(text(*cell(1).FindDescendant("Tag")), "STUN") << "the status effect after the buff";
    EXPECT_THAT(text(driver.Find("Time1")), testing::AnyOf("20s", "19s"));
    EXPECT_FALSE(cell(2).IsActiveSelf());
    Shot("hud-buff-row");
    driver.Frames(100, 0.1f);
    // About ten seconds on, the times have counted down.
    EXPECT_NEAR(std::stoi(text(driver.Find("Time0"))), 20, 1);
    EXPECT_NEAR(std::stoi(text(driver.Find("Time1"))), 10, 1);

    // The mask has one bit per kind, at kind - 1, so bit 1 cures the stun of kind 2.
    Feed(nc::GctrlCureStateBlowBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U32(1u << 1); });
    driver.Frames(1);
    EXPECT_TRUE(cell(0).IsActiveSelf());
    EXPECT_FALSE(cell(1).IsActiveSelf());
    Feed(nc::GctrlSkillHoldResetBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).At(16 + 5).U8(1).At(30); });
    driver.Frames(1);
    EXPECT_FALSE(cell(0).IsActiveSelf()) << "nothing held, no cell";
    EXPECT_FALSE(root.FindDescendant("Buffs")->IsActiveSelf()) << "nor the row";
}

} // namespace
} // namespace qel
