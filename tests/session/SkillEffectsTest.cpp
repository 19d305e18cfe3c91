/*
 * Checks when, where and how often skill, buff and blow visuals play. The tests cast through
 * Effects() or feed server messages, step the frame driver, and then look in the scene for live
 * effect players by file name. A cast leaves a strike pending until its delay has run on the
 * combat clock, so launches and landings need frames, while a fed buff or blow shows as soon as
 * its message is handled. Effects keeps the pending strikes, and Lasting keeps the auras by buff
 * slot, the cast preview and the blow visuals by actor and kind.
 */
#include "combat/SkillExecution.h"
#include "data/anim/AnimConfig.h"
#include "engine/scene/Scene.h"
#include "fx/EffectPlayer.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/support/LogCapture.h"
#include "tests/session/CombatRig.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

// Packs main number 3 in the low 16 bits and sub number 1 in the high 16, giving 65539. The shift
// binds tighter than the or, so no parentheses are needed. It must name the same skill as
// FindSkill(3, 1).
constexpr uint32_t Ward = 3 | 1 << 16;
// Lies between the limits of 0.02 and 3 s, so the delay is used as it stands. Outside them the
// fallback of 0.35 s would apply, and the area test, which looks at 0.30 s, would find no bolts.
constexpr float StrikeAt = 0.25f;

/// The effect players of a file now in the scene.
std::vector<EffectPlayer*> Playing(std::string_view file)
{
    // Matches the object's name, which is "Eff_" plus the file name. Players without a group and
    // objects already destroyed are left out, so the counts cover only effects still showing. The
    // order is whatever FindAll gives.
    std::vector<EffectPlayer*> found;
    for (EffectPlayer* player : Scene::Current().FindAll<EffectPlayer>())
        if (player->Group() && player->Object().Name() == "Eff_" + std::string(file) && !player->Object().IsDestroyed())
            found.push_back(player);
    return found;
}

/// A bolt that flies from the hand and lands with a hit, and a ward whose aura lasts while it is held.
class SkillEffectsTest : public CombatRig {
protected:
    SkillEffectsTest()
    {
        // The base class and the member initializers have run by now, so Root(), avatar and hand
        // can be used here.
        testbed::WritePracticeFx(Root());
        InstallSkills({{.Main = 2,
                        .Sub = 1,
                        .Name = "Bolt",
                        .TargetFile = "practice_projectile.egp",
                        .HitFile = "practice_hit.egp",
                        .CastFile = "",
                        .Delay4Damage = StrikeAt},
                       {.Main = 3,
                        .Sub = 1,
                        .Name = "Ward",
                        .TargetFile = "",
                        .HitFile = "",
                        .CastFile = "",
                        .LastingFile = "practice_buff.egp"}});
        // Copies the installed record, so InstallSkills must come first or there is nothing to
        // dereference. The changes below touch only this copy; the table keeps its own values.
        bolt = *GameData::FindSkill(2, 1);
        bolt.ImpactSide = SkillExecution::SideEnemy;
        bolt.ImpactTar = SkillExecution::TarSpec;
        bolt.ImpactRealm = SkillExecution::RealmSelf;
        // Differs from the strike point used without anchors, 11 up and 4 ahead, so a position
        // check within 0.01 can tell the two apart.
        hand.SetLocalPosition({0, 12, 3});
    }

    // Steps whole frames until the combat clock reaches the mark, so it may run past it by up to a
    // frame. Tests that look just before or after a strike therefore keep a margin of 0.05 s.
    void RunFor(float seconds)
    {
        const float until = CombatState::Now() + seconds;
        while (CombatState::Now() < until)
            driver.Frames(1);
    }
    // The leading 0 with MyId addresses the own player; the blow messages further down use 2 with
    // a crow's id. The slot goes last, narrowed to 16 bits. Passing RemoveSkill as the skill ends
    // the buff in that slot.
    void Hold(int slot, uint32_t skill)
    {
        Feed(nc::GctrlSkillHoldBrd,
             [&](ByteWriter& w) { w.I32(0).U32(MyId).U32(skill).U16(0).U16(static_cast<uint16_t>(slot)); });
    }

    SkillEffects& Effects() { return Combat().Effects; }
    LastingEffects& Lasting() { return Combat().Lasting; }

    SkillInfo bolt;
    SceneObject& hand = SceneObject::Create("Bip01 R Hand", &avatar);
};

TEST_F(SkillEffectsTest, TheBoltLeavesTheHandAtTheStrikeAndLandsWithItsHit)
{
    CrowActor& moth = AddCrow(42, {80, 0, 0});
    CrowActor* hits[] = {&moth};
    // The moth is both the target and an entry in the hit list, yet one strike is pending and, at
    // the end, one hit plays.
    Effects().PlaySkillFx(bolt, &moth, moth.Object().Position(), hits);
    EXPECT_EQ(Effects().PendingStrikes(), 1u);
    RunFor(StrikeAt - 0.05f);
    EXPECT_TRUE(Playing("practice_projectile.egp").empty()) << "nothing flies before the strike";

    // Taken before the strike, which turns the caster to its target. The hand sits 3 from the
    // turning axis and can swing by at most 6, so the limit of 8 below leaves room for the turn.
    const Vec3 from = hand.Position();
    EffectPlayer* shot = nullptr;
    // Looks after each single frame to catch the bolt while it is still near the hand. The bound
    // of 30 frames makes a bolt that never starts fail the test instead of hanging it.
    for (int i = 0; i < 30 && !shot; ++i) {
        driver.Frames(1);
        const auto flying = Playing("practice_projectile.egp");
        shot = flying.empty() ? nullptr : flying.front();
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(Effects().PendingStrikes(), 0u);
    EXPECT_EQ(shot->Target(), &moth.Object());
    EXPECT_LT(glm::distance(shot->RootPosition(), from), 8.f) << "it starts at the hand, not at the feet or the target";
    EXPECT_TRUE(Playing("practice_hit.egp").empty()) << "the hit waits for the landing";

    for (int i = 0; i < 200 && Playing("practice_hit.egp").empty(); ++i)
        driver.Frames(1);
    const auto landed = Playing("practice_hit.egp");
    ASSERT_EQ(landed.size(), 1u) << "the hit plays once, when the bolt arrives";
    EXPECT_EQ(landed.front()->Follow(), &moth.Object()) << "on the body it hit";
    EXPECT_LT(glm::distance(landed.front()->RootPosition(), moth.Object().Position()), 1.f);
}

TEST_F(SkillEffectsTest, TheBoltWaitsForTheStrikeFrameOfTheCastClip)
{
    CharacterAnimator& anim = Animate();
    // The clip has to be playing before the cast, because the strike delay is taken from the
    // animator's current clip rather than from the skill record.
    ASSERT_TRUE(anim.PlaySkill(4, 1, {})) << "the cast's attack clip, struck at its strike tick";
    const float strike = static_cast<float>(testbed::PracticeCast::StrikeTick) / SkillEffects::AnimTicksPerSecond;
    EXPECT_THAT(SkillEffects::StrikeDelays(SkillHash::FxFor(bolt.Id()), &anim),
                ::testing::ElementsAre(::testing::FloatNear(strike, 1e-4f)));
    CrowActor& moth = AddCrow(42, {80, 0, 0});
    CrowActor* hits[] = {&moth};
    Effects().PlaySkillFx(bolt, &moth, moth.Object().Position(), hits);
    // Tells the two delays apart only while the clip's strike, less 0.05 s, comes later than
    // StrikeAt; otherwise an empty scene here would prove nothing. The next run goes from 0.05 s
    // before the strike to 0.05 s after it.
    RunFor(strike - 0.05f);
    EXPECT_TRUE(Playing("practice_projectile.egp").empty()) << "not at the record's earlier damage delay";
    RunFor(0.1f);
    EXPECT_EQ(Playing("practice_projectile.egp").size(), 1u);
}

TEST_F(SkillEffectsTest, AnAreaSkillSendsOneBoltAtEachOtherActorAndNoneAtTheDead)
{
    SkillInfo storm = bolt;
    storm.ImpactTar = SkillExecution::TarZone;
    CrowActor& main = AddCrow(42, {60, 0, 0});
    CrowActor& second = AddCrow(43, {70, 0, 10});
    CrowActor& third = AddCrow(44, {70, 0, -10});
    CrowActor& dead = AddCrow(45, {65, 0, 0});
    dead.Dead = true;
    // Five entries should give three bolts: the main target is not served twice, the second
    // actor's repeat is dropped, and the dead one is skipped.
    CrowActor* hits[] = {&main, &second, &dead, &third, &second};
    Effects().PlaySkillFx(storm, &main, main.Object().Position(), hits);
    // Looks shortly after the strike, while the bolts are still in flight; once landed they would
    // no longer be counted.
    RunFor(StrikeAt + 0.05f);
    std::vector<SceneObject*> aimed;
    for (EffectPlayer* shot : Playing("practice_projectile.egp"))
        aimed.push_back(shot->Target());
    EXPECT_THAT(aimed, ::testing::UnorderedElementsAre(&main.Object(), &second.Object(), &third.Object()));
}

TEST_F(SkillEffectsTest, ABoltAimedAtItsOwnStartLeavesAheadOfTheCaster)
{
    SceneObject& caster = SceneObject::Create("Caster");
    // The quarter turn takes the caster's forward off the z axis, on which the impact lies. The
    // expected start is then about 5.7 away from the impact point, so leaving toward the impact
    // and leaving along the forward cannot be confused.
    caster.SetRotation(AngleAxis(90, Axis::Up));
    const Vec3 forward = caster.Forward();
    // Without anchors the strike point lies 4 ahead toward the impact, 11 up: here the impact point itself.
    EffectPlayer* shot = Effects().LaunchProjectile("practice_projectile.egp", &caster, nullptr, {0, 11, 4}, false);
    ASSERT_NE(shot, nullptr);
    const Vec3 start = 11.f * Axis::Up + 4.f * forward;
    EXPECT_LT(glm::distance(shot->RootPosition(), start), 0.01f) << "4 ahead along the caster's forward instead";
    // An empty file name or a null caster gives no player.
    EXPECT_EQ(Effects().LaunchProjectile("", &caster, nullptr, {}, false), nullptr);
    EXPECT_EQ(Effects().LaunchProjectile("practice_projectile.egp", nullptr, nullptr, {}, false), nullptr);
}

TEST_F(SkillEffectsTest, ASlashStartsItsLengthFurtherOnAndSweepsLevelTowardTheImpact)
{
    SequenceProp blade;
    blade.Life = 1;
    blade.Size = testbed::Flat(3);
    blade.Alpha = testbed::Flat(1);
    blade.Texture = "practice_spark.tga";
    // The slash's file is written by this test and must be in place before the launch that names
    // it.
    testbed::WriteFxFile(Root(), "FBA113.egp", 0, {testbed::FxNode(blade)});
    SceneObject& caster = SceneObject::Create("Caster");
    SceneObject& moth = SceneObject::Create("Moth");
    moth.SetPosition({60, 0, 60});

    // The impact stands above the moth; the slash keeps level all the same, and is never sent flying.
    EffectPlayer* slash = Effects().LaunchProjectile("FBA113.egp", &caster, &moth, {60, 30, 60}, true);
    ASSERT_NE(slash, nullptr);
    // The impact's height of 30 is left out of the direction, which is about (0.707, 0, 0.707).
    const Vec3 along = glm::normalize(Vec3{1, 0, 1});
    ASSERT_TRUE(slash->MoveRotateWorldPlusX.has_value());
    EXPECT_LT(glm::distance(*slash->MoveRotateWorldPlusX, along), 1e-3f);
    EXPECT_EQ(slash->Travel(), 0);
    // Without anchors the strike point lies 4 ahead toward the impact, 11 up; the slash, drawn 9.29 behind its
    // own origin, starts that much further on.
    const Vec3 start = 11.f * Axis::Up + (4.f + 9.29f) * along;
    // Works out at about (9.4, 11, 9.4): 13.29 along the level diagonal, and 11 up.
    EXPECT_LT(glm::distance(slash->RootPosition(), start), 0.05f);
}

TEST_F(SkillEffectsTest, StrikeDelaysFallBackOnTheDamageDelay)
{
    SkillFx fx;
    // Both limits are exclusive: 0.02 and 3 themselves fall back to 0.35, while 0.5 passes through
    // unchanged. With no clip there is one delay, even when the record is null as well.
    for (const auto& [damage, strike] :
         std::vector<std::pair<float, float>>{{0.02f, 0.35f}, {3, 0.35f}, {0.5f, 0.5f}}) {
        fx.Delay4Damage = damage;
        EXPECT_THAT(SkillEffects::StrikeDelays(&fx, nullptr), ::testing::ElementsAre(strike)) << damage;
    }
    EXPECT_THAT(SkillEffects::StrikeDelays(nullptr, nullptr), ::testing::ElementsAre(0.35f));
}

// A clip's strike frames count from its start, 4,800 ticks a second, and only those more than 0.02 s and less than
// 3.5 s in strike.
TEST_F(SkillEffectsTest, StrikesComeFromTheClipsFramesWithinItsFirstThreeAndAHalfSeconds)
{
    constexpr uint32_t Start = 1000;
    // Frames sit on both sides of each limit. 96 ticks are exactly 0.02 s and drop out, while 97
    // stay; 16799 stay, while 16800 are exactly 3.5 s and drop out. The frame at the start, the
    // one before it and the one at 5 s drop out too.
    AnimConfig clip{.STime = Start,
                    .StrikeFrames = {Start + 2400, Start, Start + 96, Start + 97, Start - 1, Start + 16799,
                                     Start + 16800, Start + 24000}};
    using ::testing::FloatNear;
    // The delays keep the order of the clip's frames and are not sorted: 0.5 s comes before 0.0202
    // s.
    EXPECT_THAT(SkillEffects::ClipStrikeDelays(nullptr, &clip),
                ::testing::ElementsAre(FloatNear(0.5f, 1e-5f), FloatNear(97 / 4800.f, 1e-5f),
                                       FloatNear(16799 / 4800.f, 1e-5f)));
    clip.StrikeFrames = {Start + 16800, Start - 2400};
    EXPECT_THAT(SkillEffects::ClipStrikeDelays(nullptr, &clip), ::testing::ElementsAre(0.35f))
        << "none left: the damage delay's fallback";
}

TEST_F(SkillEffectsTest, TargetZonesAtTheStrikeAreLeftOutOnlyForAreasAroundTheCaster)
{
    CrowActor& moth = AddCrow(42, {60, 0, 0});
    SkillFx fx;
    fx.TargZone[0].Time = SkillEffects::TimeImpact;
    fx.TargZone[0].Files[0] = "practice_hit.egp";
    fx.TargZone[1].Time = SkillEffects::TimeFirst;
    fx.TargZone[1].Files[0] = "practice_gate.egp";
    struct Case {
        SkillExecKind Kind;
        int Time;
        const char* Plays;
    };
    // Only the pairing of a caster-centred area with the impact time is silent. The other two rows
    // change one half of that pair each, showing that neither the kind nor the time alone
    // suppresses the effect.
    const Case cases[] = {
        {SkillExecKind::AoeSelfCentered, SkillEffects::TimeImpact, nullptr},
        {SkillExecKind::AoeSelfCentered, SkillEffects::TimeFirst, "practice_gate.egp"},
        {SkillExecKind::AoeTargetCentered, SkillEffects::TimeImpact, "practice_hit.egp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind) * 10 + c.Time);
        Effects().SpawnSlots(fx, c.Time, &avatar, &moth.Object(), 0, moth.Object().Position(), c.Kind);
        // Adds up both files, so an effect of the wrong time slot fails the case as well.
        EXPECT_EQ(Playing("practice_hit.egp").size() + Playing("practice_gate.egp").size(), c.Plays ? 1u : 0u);
        if (c.Plays)
            EXPECT_EQ(Playing(c.Plays).size(), 1u);
        // Clears the scene between cases, as the next one counts from zero; the frame that follows
        // lets the removal go through.
        for (const char* file : {"practice_hit.egp", "practice_gate.egp"})
            for (EffectPlayer* player : Playing(file))
                player->Object().Destroy();
        driver.Frames(1);
    }
}

TEST_F(SkillEffectsTest, StrikesDueInOneFrameRunNewestFirst)
{
    // Each strike turns the caster to its own target; the one that runs last decides where it looks.
    CrowActor& east = AddCrow(42, {80, 0, 0});
    CrowActor& north = AddCrow(43, {0, 0, 80});
    CrowActor* eastHits[] = {&east};
    CrowActor* northHits[] = {&north};
    // No frame runs between the two casts and both use the same delay, so their strikes fall due
    // in the same frame.
    Effects().PlaySkillFx(bolt, &east, east.Object().Position(), eastHits);
    Effects().PlaySkillFx(bolt, &north, north.Object().Position(), northHits);
    ASSERT_EQ(Effects().PendingStrikes(), 2u);
    for (int i = 0; i < 60 && Effects().PendingStrikes() > 0; ++i)
        driver.Frames(1);
    ASSERT_EQ(Effects().PendingStrikes(), 0u);
    // East lies along x and north along z. Had the older strike run first, the avatar would end up
    // facing north with an x near 0.
    EXPECT_NEAR(avatar.Forward().x, 1, 0.01f) << "the first cast's strike ran last";
}

TEST_F(SkillEffectsTest, GettingOnAVehicleEndsTheBuffsNotOfTheRidersSideWithTheirAuras)
{
    Hold(2, Ward);
    Hold(4, Ward);
    ASSERT_EQ(Playing("practice_buff.egp").size(), 2u);
    // The ward acts on its caster's side; slot 4 now holds a buff whose skill the data lacks.
    ASSERT_EQ(GameData::FindSkill(3, 1)->ImpactSide, 1);
    // The id is swapped only after the hold, since holding an unknown skill shows no aura and
    // there would be nothing to see end. 0x00630063 is main 99, sub 99, which is not installed.
    Combat().State.Status.Buffs[4]->SkillId = 0x00630063;
    Feed(nc::GctrlActiveVehicleBrd, [&](ByteWriter& w) { w.U32(MyId).U8(1); });
    ASSERT_TRUE(Context().State.VehicleActive);
    driver.Frames(2);
    EXPECT_TRUE(Combat().State.Status.Buffs[2]);
    EXPECT_FALSE(Combat().State.Status.Buffs[4]);
    EXPECT_EQ(Lasting().BuffFx(2)->size(), 1u);
    // The slot's list is still there after the buff ends, but empty.
    EXPECT_TRUE(Lasting().BuffFx(4)->empty());
    EXPECT_EQ(Playing("practice_buff.egp").size(), 1u);
}

TEST_F(SkillEffectsTest, AHeldBuffShowsItsAuraUntilItEndsAndFollowsARebuiltAvatar)
{
    Hold(4, Ward);
    const KeepList* kept = Lasting().BuffFx(4);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->size(), 1u);
    auto auras = Playing("practice_buff.egp");
    ASSERT_EQ(auras.size(), 1u);
    EXPECT_EQ(auras.front()->Follow(), &avatar);
    EXPECT_TRUE(auras.front()->BodyAura);
    EXPECT_FLOAT_EQ(auras.front()->SizeScale, SkillEffects::BuffFxSpriteScale);
    EXPECT_FLOAT_EQ(auras.front()->AlphaScale, SkillEffects::BuffFxAlphaScale);

    // What the equipment change does: a new body, the old one gone.
    SceneObject& rebuilt = SceneObject::Create("Avatar2");
    rebuilt.SetPosition({30, 0, 30});
    // The context must name the new body before AvatarRebuilt runs, because the auras are hung on
    // the avatar found there. From here on the fixture's avatar refers to a destroyed object.
    Context().Actors.Avatar = rebuilt;
    avatar.Destroy();
    Combat().AvatarRebuilt();
    driver.Frames(2);
    auras = Playing("practice_buff.egp");
    ASSERT_EQ(auras.size(), 1u) << "the old aura does not hang where the old body stood";
    EXPECT_EQ(auras.front()->Follow(), &rebuilt);

    // Carries one byte per slot, and a nonzero byte ends that slot's buff. Here that is slot 4
    // alone.
    Feed(nc::GctrlSkillHoldResetBrd, [&](ByteWriter& w) {
        w.I32(0).U32(MyId);
        for (int slot = 0; slot < StatusModel::SkillFactSize; ++slot)
            w.U8(slot == 4);
    });
    driver.Frames(2);
    EXPECT_TRUE(Playing("practice_buff.egp").empty());
}

TEST_F(SkillEffectsTest, TheCastPreviewGoesWithARefusalOrTheConfirmedBuff)
{
    SkillInfo ward = *GameData::FindSkill(3, 1);
    ward.ImpactSide = SkillExecution::SideOur;
    ward.ImpactTar = SkillExecution::TarSelf;
    Effects().PlaySkillFx(ward, nullptr, avatar.Position(), {});
    EXPECT_EQ(Lasting().Preview().size(), 1u) << "the aura shows before the server confirms";
    Feed(nc::GctrlReqSkillFb, [](ByteWriter& w) { w.I32(3); });
    EXPECT_TRUE(Lasting().Preview().empty()) << "a refused buff leaves no false aura";

    Effects().PlaySkillFx(ward, nullptr, avatar.Position(), {});
    ASSERT_EQ(Lasting().Preview().size(), 1u);
    // Ends a buff in a slot this cast has nothing to do with, so the preview must outlive it. The
    // hold of the ward itself then takes the preview away and puts the slot's own aura in its
    // place, so the two never show together.
    Hold(5, StatusModel::RemoveSkill);
    EXPECT_EQ(Lasting().Preview().size(), 1u) << "another buff ending is no answer to this cast";
    Hold(2, Ward);
    EXPECT_TRUE(Lasting().Preview().empty());
    EXPECT_EQ(Lasting().BuffFx(2)->size(), 1u);
}

// A skill held without effects is told of once, however often the server holds it, and for a bounded number of
// skills.
TEST_F(SkillEffectsTest, AHeldSkillWithoutEffectsIsLoggedOncePerSkill)
{
    testbed::LogCapture log;
    constexpr uint32_t Unknown = 0x00630063;
    for (int slot = 0; slot < 3; ++slot)
        Hold(slot, Unknown);
    // A second kind of hold message reaches the same once-per-skill record, so it adds no line.
    Feed(nc::GctrlSkillHoldExBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).U16(4).U32(Unknown).U16(0).At(26).F32(30); });
    Hold(5, Unknown + 1);
    // The ids used here run from 6488163 to 6488262, all of seven digits, so none is the beginning
    // of another and a text match counts one skill only.
    EXPECT_EQ(log.Count(fmt::format("[BUFFFX] no SkillFx for {}", Unknown)), 1);
    EXPECT_EQ(log.Count(fmt::format("[BUFFFX] no SkillFx for {}", Unknown + 1)), 1);
    // Adds 98 more ids to the two already told of. The limit covers all 100, so it has to be below
    // that for this loop to reach it.
    for (uint32_t id = Unknown + 2; id < Unknown + 100; ++id)
        Hold(6, id);
    EXPECT_EQ(log.Count("[BUFFFX] no SkillFx for "), LastingEffects::MaxUnknownFxLogged);
    Hold(7, Unknown);
    EXPECT_EQ(log.Count(fmt::format("[BUFFFX] no SkillFx for {}", Unknown)), 1);
}

TEST_F(SkillEffectsTest, BlowVisualsShareASlotUpToFiveAndEndWithTheirTimeOrACure)
{
    // Ties each kind of blow to an effect file by its key. Kinds 1 to 5 share one visual for each
    // actor, while 7 and 8 have one each.
    WriteGlogic("default.charclass", "strBLOW_NUMB_EFFECT practice_hit.egp\nstrBLOW_STUN_EFFECT practice_buff.egp\n"
                                     "strBLOW_FROZEN_EFFECT practice_hit.egp\nstrBLOW_POISON_EFFECT practice_hit.egp\n"
                                     "strBLOW_CURSE_EFFECT practice_hit.egp\n");
    CrowActor& moth = AddCrow(42, {20, 0, 0});
    const auto blow = [&](int kind, float seconds) {
        Feed(nc::GctrlStateBlowBrd, [&](ByteWriter& w) { w.I32(2).U32(42).I32(kind).F32(seconds).F32(0).F32(0); });
    };
    blow(1, 5);
    blow(2, 5);
    EXPECT_EQ(Lasting().BlowFx(2, 42, 1), nullptr) << "a stun replaces the numb";
    ASSERT_NE(Lasting().BlowFx(2, 42, 2), nullptr);
    blow(5, 5);
    EXPECT_EQ(Lasting().BlowFx(2, 42, 2), nullptr) << "and a frozen blow, the last of the five, the stun";
    ASSERT_NE(Lasting().BlowFx(2, 42, 5), nullptr);
    // Replaces the frozen blow in the shared place, so the count is one shared visual plus kinds 7
    // and 8.
    blow(2, 5);
    blow(7, 5);
    blow(8, 0);
    EXPECT_EQ(Lasting().BlowCount(), 3u) << "poison and curse keep their own";
    driver.Frames(8);
    EXPECT_EQ(Lasting().BlowFx(2, 42, 8), nullptr) << "a blow of 0 s lasts 0.1 s";
    // Bit k - 1 stands for kind k: 0x42 has bits 1 and 6 set, hence kinds 2 and 7. Kind 8 has
    // already run out, so nothing is left.
    Feed(nc::GctrlCureStateBlowBrd, [&](ByteWriter& w) { w.I32(2).U32(42).U32(0x42); });
    EXPECT_EQ(Lasting().BlowCount(), 0u) << "the mask cures kinds 2 and 7";
    // A duration that is not a number compares false with everything. The 5 s stun after it takes
    // the same shared place, so one visual remains.
    blow(2, std::numeric_limits<float>::quiet_NaN());
    blow(2, 5);
    // Stops after the kind, without its three floats, and names actor 99, who was never added.
    Feed(nc::GctrlStateBlowBrd, [](ByteWriter& w) { w.I32(2).U32(99).I32(2); });
    EXPECT_EQ(Lasting().BlowCount(), 1u) << "a short message and an actor not in view leave nothing";
    moth.Object().Destroy();
    driver.Frames(2);
    EXPECT_EQ(Lasting().BlowCount(), 0u) << "a gone actor takes its blow visuals";

    Feed(nc::GctrlStateBlowBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).I32(2).F32(5).F32(0).F32(0); });
    ASSERT_NE(Lasting().BlowFx(0, MyId, 2), nullptr) << "the own stun shows on the avatar";
    Context().State.HpNow = 0;
    Feed(nc::GctrlActionBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).I32(qel::CombatReplies::GlatDie); });
    ASSERT_TRUE(Context().Dead);
    // The visual and the status slot have separate lives: death clears the first at once, while
    // the second still holds the stun's kind.
    EXPECT_EQ(Lasting().BlowCount(), 0u) << "death takes the own blow visuals";
    EXPECT_EQ(State().Status.Blows[0].Kind, 2) << "the slot itself stays until the revive";
}

TEST_F(SkillEffectsTest, BodyAndZoneEffectsSitFollowAndScaleByWhereAndHowLongTheyPlay)
{
    // Must come before the table, which copies the positions of the avatar and its hand when it is
    // built.
    avatar.SetPosition({20, 0, 30});
    CrowActor& bare = AddCrow(42, {60, 0, 0});
    // This crow has no hand bone, so effects placed at the strike point must use the point passed
    // in and follow nothing.
    SceneObject* handless = &bare.Object();
    const Vec3 strike{61, 11, 4}, ground{60, 0, 0};
    constexpr float Cast = SkillEffects::CastFxLife, Held = SkillEffects::BuffFxLife;
    constexpr float Plain = 1, Small = SkillEffects::BuffFxSpriteScale, Cast85 = SkillEffects::CastFxSpriteScale;
    struct Case {
        const char* what;
        bool body;
        SceneObject* on;
        int pos;
        float seconds, height;
        Vec3 at;
        SceneObject* follows;
        float size;
        bool aura;
    };
    // The expected position leaves out the lift of 9, which is not part of RootPosition. The lift
    // shows in whether the effect follows its object and in the smaller cast scale. A lasting
    // effect takes the small scale and is an aura whatever its height.
    const Case cases[] = {
        {"a cast on the ground stays where it fell", false, handless, 0, Cast, 0, ground, nullptr, Plain, false},
        {"lifted 9 it rides with its caster", false, &avatar, 0, Cast, 9, avatar.Position(), &avatar, Cast85, false},
        {"the strike point is the hand", false, &avatar, SkillEffects::PosStrike, Cast, 0, hand.Position(), &hand,
         Small, false},
        {"without a hand the given strike point", false, handless, SkillEffects::PosStrike, Cast, 0, strike, nullptr,
         Small, false},
        {"a lasting ground effect is an aura", false, handless, 0, Held, 0, ground, handless, Small, true},
        {"a lasting body effect is an aura", true, handless, 0, Held, 9, ground, handless, Small, true},
        {"a short lifted body effect", true, handless, 0, Cast, 9, ground, handless, Cast85, false},
        {"a short body effect at the feet", true, handless, 0, Cast, 0, ground, handless, Plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepList keep;
        if (c.body)
            Effects().Body("practice_hit.egp", c.on, c.seconds, &keep, std::nullopt, c.height);
        else
            Effects().Zone("practice_hit.egp", c.on, c.pos, NoRotation,
                           c.pos == SkillEffects::PosStrike ? strike : Vec3{}, c.on->Position(), c.seconds, &keep,
                           c.height, std::nullopt);
        ASSERT_EQ(keep.size(), 1u);
        EffectPlayer* play = keep.front().Object->Get<EffectPlayer>();
        ASSERT_NE(play, nullptr);
        EXPECT_LT(glm::distance(play->RootPosition(), c.at), 0.01f);
        EXPECT_EQ(play->Follow(), c.follows);
        EXPECT_FLOAT_EQ(play->SizeScale, c.size);
        // Derives the alpha from the expected size: 1 for plain, 0.4 for small and 0.35 for the
        // cast scale. This works only while the three sizes differ; the exact comparison is sound
        // because the sizes are copied from the same constants.
        EXPECT_FLOAT_EQ(play->AlphaScale, c.size == Plain ? 1.f : c.size == Small ? 0.4f : 0.35f);
        EXPECT_EQ(play->BodyAura, c.aura);
        keep.front().Remove();
    }

    KeepList keep;
    // Three ways to have nothing to play: a file that does not exist, an empty name and a null
    // object. Each must return without adding an entry, since callers take an entry to mean a live
    // effect.
    Effects().Zone("no_such_effect.egp", &avatar, 0, NoRotation, {}, {}, Held, &keep, 0, std::nullopt);
    Effects().Body("", &avatar, Held, &keep, std::nullopt, 9);
    Effects().Body("practice_hit.egp", nullptr, Held, &keep, std::nullopt, 9);
    EXPECT_TRUE(keep.empty()) << "nothing to play leaves the keep list as it was";
}

} // namespace
} // namespace qel
