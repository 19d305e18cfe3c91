/*
 * Runs the client's skill casting and melee attack against crows placed by the rig, stepping
 * frames and then reading the combat state and the text on screen. A skill enters either as a
 * quick slot press, which leaves a pending skill for later frames, or straight through CastSkill,
 * which skips that wait. A running cool-down is the sign of a cast that went out, so loops and
 * refusals are both judged by it. Server replies are fed in as messages.
 */
#include "combat/CombatReach.h"
#include "combat/SkillExecution.h"
#include "combat/StatusModel.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "tests/session/CombatRig.h"
#include "world/CharacterLocomotion.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

// The main id fills the low half and the sub id the high half, so 2 and 1 give 0x00010002.
// Cool-downs and quick slots are keyed by this number.
constexpr uint32_t Ember = 2 | 1 << 16;

class SkillUseTest : public CombatRig {
protected:
    SkillUseTest()
    {
        InstallSkills({{.Main = 2, .Sub = 1, .Name = "Ember", .TarRange = 30}});
        InstallItems({{.Main = 5, .Sub = 1, .Type = 57, .NameKey = "IN_005_001"}});
        // This is a copy, so the impact fields set below leave the installed record as it was. A
        // pointer to this member is therefore not equal to what FindSkill returns.
        attack = *GameData::FindSkill(2, 1);
        attack.ImpactSide = SkillExecution::SideEnemy;
        attack.ImpactTar = SkillExecution::TarSpec;
        attack.ImpactRealm = SkillExecution::RealmSelf;
    }
    // Wears the item installed in the constructor, main 5 and sub 1. The test that expects the
    // bullet line leaves this call out.
    void Arm() { Context().Worn.Set(6, 5 | 1 << 16, 0, 0, std::nullopt); }
    // Keeps a pointer into the skill table, so a test that installs skills of its own does that
    // before calling this.
    void Learn()
    {
        Context().State.Skills.push_back({.Info = GameData::FindSkill(2, 1), .Level = 0});
        Context().State.MpNow = Context().State.MpMax = 500;
    }

    SkillInfo attack;
};

TEST_F(SkillUseTest, APendingSkillIsWalkedIntoReachCastAndTheAttackResumes)
{
    Arm();
    Learn();
    CrowActor& moth = AddCrow(42, {100, 0, 0});
    State().FightTarget = moth;
    // The state holds a bare pointer, so the skill has to be one that outlives the frames, as this
    // fixture member does.
    State().PendingSkill = &attack;
    State().ResumeAttack = true;
    driver.Frames(1);
    EXPECT_TRUE(State().Chasing);
    // Stops on the frame in which the cool-down starts. The cap of 600 turns a walk that never
    // arrives into a failed check below, not an endless loop.
    for (int i = 0; i < 600 && State().SkillCool.Left(Ember, CombatState::Now()) == 0; ++i)
        driver.Frames(1);
    EXPECT_GT(State().SkillCool.Left(Ember, CombatState::Now()), 0) << "cast, and its cool-down started";
    EXPECT_LE(CrowActor::HorizontalDist(avatar.Position(), moth.Object().Position()),
              CombatReach::SkillClientReach(&attack, nullptr) + 0.01f);
    EXPECT_EQ(State().PendingSkill, nullptr);
    EXPECT_TRUE(State().Attacking) << "the interrupted attack goes on";
    EXPECT_GT(State().NextSwing, CombatState::Now()) << "once the cast has had its time";
    EXPECT_FALSE(State().ResumeAttack);
}

TEST_F(SkillUseTest, TheCastRefusesWithOneLineAndSendsNothing)
{
    CrowActor& moth = AddCrow(42, {10, 0, 0});
    SkillInfo unknown = attack;
    unknown.MainId = 9;
    struct Case {
        const char* Name;
        std::function<void()> Set;
        const SkillInfo* Skill;
        const char* Line;
    };
    // The cases run in order on one context: the third changes nothing and still stands on map 2,
    // 0 from the second, away from the peaceful map of the first.
    const std::vector<Case> cases = {
        {"peace",
         [&] {
             Context().Map = {1, 0};
         },
         &attack, "You can't use skills in a peaceful zone."},
        {"no digest",
         [&] {
             Context().Map = {2, 0};
         },
         &unknown, "no skill data hash (skill.ssf)."},
        {"no bullets", [] {}, &attack, "Require bullet to use the skill."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set();
        State().FightTarget = moth;
        Combat().Skills.CastSkill(*c.Skill);
        driver.Frames(1);
        EXPECT_TRUE(Shows(c.Line));
        // Looked up by the case's own skill, since the altered copy has another id than Ember.
        EXPECT_EQ(State().SkillCool.Left(c.Skill->Id(), CombatState::Now()), 0);
    }
}

TEST_F(SkillUseTest, APressIsRefusedInTheOrderThePlayerShouldHear)
{
    Context().State.HasQuickSlots = true;
    Context().State.SkillQuick[0] = Ember;
    Combat().Skills.OnSkillPressed(0);
    driver.Frames(1);
    EXPECT_TRUE(Shows("You haven't learned SN_002_001."));
    Learn();
    // Started only after Learn, because the unlearned line comes first. The 1.25 seconds left are
    // shown as 1.3.
    State().SkillCool.Start(Ember, 1.25f, CombatState::Now());
    Combat().Skills.OnSkillPressed(0);
    driver.Frames(1);
    EXPECT_TRUE(Shows("SN_002_001 is cooling down (1.3s)."));
    EXPECT_EQ(State().PendingSkill, nullptr);
    Combat().Skills.OnSkillPressed(5);
    EXPECT_EQ(State().PendingSkill, nullptr) << "an empty slot does nothing";
}

TEST_F(SkillUseTest, ThePressResumesTheAttackOnlyOnTheFoeItWasOn)
{
    Arm();
    Learn();
    Context().State.HasQuickSlots = true;
    Context().State.SkillQuick[0] = Ember;
    CrowActor& moth = AddCrow(42, {10, 0, 0});
    CrowActor& other = AddCrow(43, {0, 0, 12});
    struct Case {
        CrowActor* Chosen;
        bool Resumes;
    };
    // Both rounds begin with an attack on the moth and change the selection before the press.
    // Choosing the other crow must drop the resume, and choosing the moth again must keep it.
    for (const Case& c : {Case{&other, false}, Case{&moth, true}}) {
        Context().SelectTarget(&moth);
        Combat().Melee.BeginAttack(moth);
        Context().SelectTarget(c.Chosen);
        Combat().Skills.OnSkillPressed(0);
        EXPECT_EQ(State().PendingSkill, GameData::FindSkill(2, 1));
        EXPECT_EQ(State().FightTarget.Get(), c.Chosen);
        EXPECT_EQ(State().ResumeAttack, c.Resumes) << c.Chosen->GlobId;
        // Ends this round's attack so that the next one starts from a fresh BeginAttack.
        Combat().Melee.StopAttack();
    }
}

TEST_F(SkillUseTest, ANumbBlowLengthensTheCooldownByItsSecondValue)
{
    Arm();
    Learn();
    CrowActor& moth = AddCrow(42, {10, 0, 0});
    const auto cast = [&] {
        // Cleared so that the value returned belongs to this cast alone and not to the one before.
        State().SkillCool.Clear();
        State().FightTarget = moth;
        Combat().Skills.CastSkill(attack);
        return State().SkillCool.Left(Ember, CombatState::Now());
    };
    const float plain = cast();
    ASSERT_GT(plain, 0);
    // A numb blow of the server whose second value adds 1 to the cool-down scale.
    Feed(nc::GctrlStateBlowBrd,
         [](ByteWriter& w) { w.I32(0).U32(MyId).I32(StatusModel::BlowNumb).F32(30).F32(0).F32(1); });
    // The scale goes from 1 to 1 + 1, so the same skill now cools down for twice the plain time.
    EXPECT_NEAR(cast(), plain * 2, 0.01f);
}

TEST_F(SkillUseTest, ARefusedCastEndsItsClipUnlessItOnlyNeedsARebirth)
{
    // A skill cast with a clip of its own, not an attack clip.
    InstallSkills({{.Main = 6, .Sub = 1, .Name = "Gust", .TarRange = 30, .UseBullet = 0, .AnimMain = 9, .AnimSub = 1}});
    Context().State.Skills.push_back({.Info = GameData::FindSkill(6, 1), .Level = 0});
    Context().State.MpNow = Context().State.MpMax = 500;
    Context().State.SpNow = Context().State.SpMax = 500;
    CharacterAnimator& anim = Animate();
    CrowActor& moth = AddCrow(42, {10, 0, 0});
    struct Case {
        int32_t Result;
        bool ClipGoesOn;
    };
    for (const Case& c : {Case{7, false}, Case{10, true}}) {
        SCOPED_TRACE(c.Result);
        State().SkillCool.Clear();
        State().FightTarget = moth;
        Combat().Skills.CastSkill(*GameData::FindSkill(6, 1));
        // Without a clip running here, the check for result 7 would pass with nothing having been
        // ended.
        ASSERT_TRUE(anim.Busy() && !anim.Attacking()) << "the cast plays the skill's clip";
        Feed(nc::GctrlReqSkillFb, [&](ByteWriter& w) { w.I32(c.Result); });
        EXPECT_EQ(anim.Busy(), c.ClipGoesOn);
        // Result 10 leaves the clip playing, so it is ended by hand.
        anim.CancelOneShot();
    }
}

// The avatar stands through the cast: for the clip's length, or for a moment when no clip plays.
TEST_F(SkillUseTest, TheCasterStandsForItsClipOrAMomentWithoutOne)
{
    InstallSkills({{.Main = 2, .Sub = 1, .Name = "Ember", .TarRange = 30},
                   {.Main = 6, .Sub = 1, .Name = "Gust", .TarRange = 30, .UseBullet = 0, .AnimMain = 9, .AnimSub = 1}});
    Arm();
    Learn();
    Context().State.SpNow = Context().State.SpMax = 500;
    Context().State.Skills.push_back({.Info = GameData::FindSkill(6, 1), .Level = 0});
    CharacterLocomotion& move = avatar.Add<CharacterLocomotion>();
    CrowActor& moth = AddCrow(42, {10, 0, 0});
    // Casts once in reach, then tells whether the avatar still stands just before `seconds` and just after.
    const auto standsFor = [&](const SkillInfo& skill, const std::function<float()>& seconds) {
        State().FightTarget = moth;
        State().PendingSkill = &skill;
        for (int i = 0; i < 60 && State().SkillCool.Left(skill.Id(), CombatState::Now()) == 0; ++i)
            driver.Frames(1);
        const float castAt = CombatState::Now();
        // Asked only after the cast, because a clip's length can be read only while it plays.
        const float span = seconds();
        const auto standsAt = [&](float t) {
            while (CombatState::Now() < castAt + t)
                driver.Frames(1);
            return move.IsStanding();
        };
        return std::pair(standsAt(span - 0.05f), standsAt(span + 0.05f));
    };
    // Runs before Animate is called, so this cast has no clip to play.
    EXPECT_EQ(standsFor(attack, [] { return SkillUse::NoClipStand; }), std::pair(true, false)) << "no clip";
    CharacterAnimator& anim = Animate();
    float clip = 0;
    EXPECT_EQ(standsFor(*GameData::FindSkill(6, 1),
                        [&] {
                            // An attack clip or none at all counts as 0, which the check on the
                            // clip's length below turns into a failure.
                            clip = anim.Busy() && !anim.Attacking() ? anim.OneShotSeconds() : 0;
                            return clip;
                        }),
              std::pair(true, false))
        << "the clip's length";
    EXPECT_GT(clip, 0.1f);
    // If both lengths were close, a caster standing for the fixed moment would pass as one
    // standing for its clip. The gap of 0.2 is well over the 0.05 margin used around each end.
    EXPECT_GT(std::abs(clip - SkillUse::NoClipStand), 0.2f) << "a clip told apart from the moment";
}

TEST_F(SkillUseTest, TheJoystickStopsTheAttack)
{
    CharacterLocomotion& move = avatar.Add<CharacterLocomotion>();
    CrowActor& moth = AddCrow(42, {100, 0, 0});
    Combat().Melee.BeginAttack(moth);
    driver.Frames(2);
    // The foe must still be out of reach here, or the later check that the chase ended would prove
    // nothing.
    ASSERT_TRUE(State().Chasing);
    move.SetIsMoving(true);
    driver.Frames(1);
    EXPECT_FALSE(State().Attacking);
    EXPECT_FALSE(State().Chasing);
}

} // namespace
} // namespace qel
