/*
 * Feeds wire messages, or directly set actor and setting state, into a client built by CombatRig
 * and checks what the player would see. One group broadcasts another player's casts and looks for
 * the turned caster, the queued strikes and the bolts in the scene. The next places actors around
 * the avatar and reads the name plates after refreshing them. The last feeds level, skill and stat
 * answers and reads the player state and the shown lines. Messages act on state when fed, while
 * bolts and text need frames to run before they are looked for. Settings are global, so tests that
 * change one put it back.
 */
#include "combat/SkillExecution.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "fx/EffectPlayer.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "session/combat/ProgressionMessages.h"
#include "session/combat/SkillEffects.h"
#include "session/social/Pets.h"
#include "settings/GameSettings.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/server/game/Crowd.h"
#include "tests/session/CombatRig.h"
#include "view/hud/GameHud.h"
#include "view/hud/PlayerFrame.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

// A skill id packs the main number in the low 16 bits and the sub number above it. The shift binds
// tighter than the or, so this is 2 + 65536 = 65538, which is skill 2, 1 of the tables installed
// below.
constexpr uint32_t Bolt = 2 | 1 << 16;

// Collects one entry per live bolt, found by its effect's object name, so the size of the result
// is the number of bolts in flight. Destroyed players are skipped because the search can still
// return them.
std::vector<SceneObject*> BoltTargets()
{
    std::vector<SceneObject*> aimed;
    for (EffectPlayer* player : Scene::Current().FindAll<EffectPlayer>())
        if (player->Object().Name() == "Eff_practice_projectile.egp" && !player->Object().IsDestroyed())
            aimed.push_back(player->Target());
    return aimed;
}

class OthersCastsTest : public CombatRig {
protected:
    OthersCastsTest()
    {
        testbed::WritePracticeFx(Root());
        // A zone skill: one bolt at each actor it names beyond the first.
        InstallSkills({{.Main = 2, .Sub = 1, .Name = "Bolt", .ImpactTar = 3, .TargetFile = "practice_projectile.egp"}});
        // The broadcast names its caster by player id 900, but AddCrow made this actor under 5000.
        // Registering it under the player key as well is what lets the message find it.
        caster.Info->Kind = CrowKind::Pc;
        Context().Actors.Register(ActorRegistry::PcKey(900), &caster);
        GameSettings::SetHideOtherSkillFx(false);
    }
    // The setting outlives the test object, so it is reset here too; otherwise a test that hides
    // the effects and ends early would leave them hidden for the next one.
    ~OthersCastsTest() override { GameSettings::SetHideOtherSkillFx(false); }

    /// The broadcast of caster 900 casting Bolt at `aim`, listing `targets` and claiming `count`, cut to `size`.
    void Cast(Vec3 aim, std::vector<std::pair<uint16_t, uint16_t>> targets, std::optional<uint16_t> count = {},
              std::optional<size_t> size = {})
    {
        Bytes message = testbed::wire::Message(nc::GctrlReqSkillBrd, [&](ByteWriter& w) {
            w.I32(0).U32(900).U32(Bolt).Zeros(2).V3(aim).Zeros(12);
            w.U16(count.value_or(static_cast<uint16_t>(targets.size()))).Zeros(2);
            for (const auto& [kind, id] : targets)
                w.U16(kind).U16(id);
        });
        if (size)
            message.resize(*size);
        FeedRaw(message);
    }

    // Initialised after the CombatRig base and before the constructor body, so AddCrow is usable
    // here and the body can already change the actor.
    CrowActor& caster = AddCrow(5000, {0, 0, 0});
};

TEST_F(OthersCastsTest, TheCasterStopsTurnsAndItsBoltsGoAtTheNamedActorsOnce)
{
    caster.Object().SetRotation(NoRotation);
    std::vector<std::pair<uint16_t, uint16_t>> targets;
    for (uint16_t id = 10; id < 14; ++id) {
        AddCrow(id, {40, 0, 10.f * (id - 10)});
        targets.push_back({2, id});
    }
    // Actor 11 is now listed twice: five entries name four actors, and the check at the end
    // expects four bolts.
    targets.push_back({2, 11});
    // On its way somewhere else when it casts.
    caster.MoveTo({0, 0, 0}, {0, 0, -80}, true, 1000);
    // Lets the walk get under way, so that standing differs from the start and the later position
    // check can tell a stop from never having moved.
    driver.Frames(2);
    const Vec3 standing = caster.Object().Position();
    ASSERT_NE(standing, Vec3(0, 0, 0));
    Cast({40, 0, 0}, targets);
    const Vec3 facing = caster.Object().Forward();
    EXPECT_NEAR(facing.x, 1, 0.01f) << "turned toward the first actor it names";
    EXPECT_TRUE(caster.Path().empty());
    for (int i = 0; i < 60; ++i)
        driver.Frames(1);
    EXPECT_EQ(caster.Object().Position(), standing) << "it stopped where it cast";
    EXPECT_NEAR(caster.Object().Forward().x, 1, 0.01f);
    EXPECT_EQ(BoltTargets().size(), 4u) << "the first gets the main bolt, the others one each, the repeat none";
}

TEST_F(OthersCastsTest, ACastThatNamesThePlayerFirstAimsAtTheAvatar)
{
    // The avatar lies along z and the message's point along x, so the direction the caster ends up
    // facing tells which of the two was used. Kind 0 with MyId names the player; kind 2 names the
    // other actors.
    avatar.SetPosition({0, 0, 30});
    caster.Object().SetRotation(NoRotation);
    Cast({40, 0, 0}, {{0, MyId}});
    EXPECT_NEAR(caster.Object().Forward().z, 1, 0.01f) << "at the avatar, not at the message's point";
}

TEST_F(OthersCastsTest, ItsTargetListStopsWhereTheMessageEnds)
{
    std::vector<std::pair<uint16_t, uint16_t>> targets;
    for (uint16_t id = 10; id < 40; ++id) {
        AddCrow(id, {40, 0, static_cast<float>(id)});
        targets.push_back({2, id});
    }
    // The count claims 30 targets, but each entry takes four bytes and the cut at 90 bytes leaves
    // only ten whole ones. Reading must be bounded by the bytes present, not by the count.
    Cast({40, 0, 0}, targets, 30, 90);
    for (int i = 0; i < 60; ++i)
        driver.Frames(1);
    EXPECT_EQ(BoltTargets().size(), 10u);
}

TEST_F(OthersCastsTest, AFloodOfCastsQueuesStrikesUpToTheBoundAndTheQueueTakesMoreOnceTheyRan)
{
    AddCrow(10, {40, 0, 0});
    SkillEffects& effects = Context().Get<SkillEffects>();
    // No frame runs between the casts, so nothing leaves the queue while it fills. Each cast adds
    // one strike, and the 100 beyond the bound are dropped rather than queued.
    for (size_t i = 0; i < SkillEffects::MaxPendingStrikes + 100; ++i)
        Cast({40, 0, 0}, {{2, 10}});
    EXPECT_EQ(effects.PendingStrikes(), SkillEffects::MaxPendingStrikes);
    for (int i = 0; i < 60 && effects.PendingStrikes() > 0; ++i)
        driver.Frames(1);
    EXPECT_EQ(effects.PendingStrikes(), 0u);
    Cast({40, 0, 0}, {{2, 10}});
    EXPECT_EQ(effects.PendingStrikes(), 1u);
}

TEST_F(OthersCastsTest, BroadcastsThatAreShortOwnOrNameAGoneCasterDoNothing)
{
    AddCrow(10, {40, 0, 0});
    // Cut to 49 bytes, the message has no whole target entry left. It has to be dropped outright,
    // since an empty target list alone still sends a bolt to a point, as the last cast of this
    // test shows.
    Cast({40, 0, 0}, {{2, 10}}, {}, 49);
    // The 38 zero bytes more than cover the fixed fields after the skill id, so this message and
    // the next are long enough and are ignored for whom they name: the player itself, then an id
    // nobody has.
    FeedRaw(
        testbed::wire::Message(nc::GctrlReqSkillBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).U32(Bolt).Zeros(38); }));
    FeedRaw(
        testbed::wire::Message(nc::GctrlReqSkillBrd, [&](ByteWriter& w) { w.I32(0).U32(901).U32(Bolt).Zeros(38); }));
    GameSettings::SetHideOtherSkillFx(true);
    caster.Object().SetRotation(NoRotation);
    Cast({40, 0, 0}, {{2, 10}});
    EXPECT_NEAR(caster.Object().Forward().x, 1, 0.01f) << "hidden effects still turn the caster";
    for (int i = 0; i < 60; ++i)
        driver.Frames(1);
    // One check covers the short, own, unknown and hidden casts together, after enough frames for
    // a queued strike to have run.
    EXPECT_TRUE(BoltTargets().empty());

    GameSettings::SetHideOtherSkillFx(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With no target listed, the bolt needs a point to fly to, and the message's point is not a
    // number. Such a value would spread into every position computed from it, so it must be
    // replaced before use.
    Cast({nan, 0, nan}, {});
    SceneObject* aim = nullptr;
    // The aim object appears only once the strike runs, so the loop steps frame by frame and stops
    // as soon as it is there.
    for (int i = 0; i < 40 && !aim; ++i) {
        driver.Frames(1);
        aim = Scene::Current().Find("FxAim");
    }
    ASSERT_NE(aim, nullptr) << "the bolt flies to a point";
    EXPECT_TRUE(IsFinite(aim->Position())) << "a broken aim is the caster's own place";
    driver.Frames(30);
    int bolts = 0;
    for (EffectPlayer* player : Scene::Current().FindAll<EffectPlayer>())
        if (player->Object().Name() == "Eff_practice_projectile.egp" && !player->Object().IsDestroyed()) {
            ++bolts;
            EXPECT_TRUE(IsFinite(player->RootPosition())) << "a broken aim is the caster's own place";
        }
    // Exactly one bolt also proves that none of the earlier casts was merely late.
    EXPECT_EQ(bolts, 1);
}

class PlateListTest : public CombatRig {
protected:
    // Refreshes before returning, so a test sees its latest changes without running a frame.
    const std::vector<PlateList::Plate>& Plates()
    {
        Combat().Plates.UpdatePlates();
        return Combat().Plates.Plates();
    }
    // Null means the actor has no plate. The pointer leads into the list that the next call
    // refreshes, so use it at once and ask again after a change.
    const PlateList::Plate* PlateOf(const CrowActor& actor)
    {
        for (const PlateList::Plate& plate : Plates())
            if (plate.Target.Get() == &actor.Object())
                return &plate;
        return nullptr;
    }
};

TEST_F(PlateListTest, ActorsWithinRangeAndANameGetAPlate)
{
    // The two distances pin the range limit: 170 is still inside, 170.1 is not.
    CrowActor& near = AddCrow(1, {170, 0, 0});
    CrowActor& far = AddCrow(2, {170.1f, 0, 0});
    CrowActor& nameless = AddCrow(3, {10, 0, 0});
    // Without the literal name, the name has to come from the text table through its key.
    nameless.Info->LiteralName.reset();
    nameless.Info->NameKey = "CN_009_009";
    EXPECT_NE(PlateOf(near), nullptr);
    EXPECT_EQ(PlateOf(far), nullptr);
    EXPECT_EQ(PlateOf(nameless), nullptr) << "a name missing from the text table is not shown as its key";
}

TEST_F(PlateListTest, ACrowdShowsTheNearestPlatesAndTheTargetsAlways)
{
    // Listed farthest first, so that keeping the first ones would keep the wrong ones.
    std::vector<CrowActor*> crowd;
    for (uint32_t i = 0; i < 100; ++i)
        crowd.push_back(&AddCrow(i + 1, {static_cast<float>(160 - i), 0, 0}));
    CrowActor& target = *crowd.front();
    // The target is the farthest actor, 160 away, so it holds a plate only because it is selected.
    Context().SelectTarget(&target);
    ASSERT_EQ(Plates().size(), PlateList::MaxPlates);
    EXPECT_NE(PlateOf(target), nullptr);
    EXPECT_TRUE(PlateOf(target)->Selected);
    // Actor i stands 160 - i away. Indexes 37 to 99 are the 63 nearest, from 123 down to 61, and
    // with the target they make 64 plates. Index 36, at 124, is the first to miss out.
    for (uint32_t i = 37; i < 100; ++i)
        EXPECT_NE(PlateOf(*crowd[i]), nullptr) << "the plate " << 160 - i << " away";
    EXPECT_EQ(PlateOf(*crowd[36]), nullptr);
}

TEST_F(PlateListTest, HpBarsShowForHurtLivingActors)
{
    CrowActor& moth = AddCrow(1, {10, 0, 0});
    EXPECT_FALSE(PlateOf(moth)->ShowHp);
    moth.HpNow = 239;
    EXPECT_TRUE(PlateOf(moth)->ShowHp);
    EXPECT_EQ(PlateOf(moth)->Level, 3);
    moth.Dead = true;
    // The plate itself must remain after death, since it is read here without a null check; only
    // the bar goes.
    EXPECT_FALSE(PlateOf(moth)->ShowHp);
}

TEST_F(PlateListTest, PlayersShowPartyDuelAndSchoolMarks)
{
    CrowActor& ally = AddCrow(1, {10, 0, 0}, CrowKind::Pc, 300);
    ally.ClassIndex = 2;
    // The same player is both party member and duel foe, so the name colour has to choose while
    // the duel mark shows regardless.
    Context().State.Party.push_back({.GaeaId = 300});
    Context().State.Dueling = true;
    State().Pvp.DuelFoes.insert(300);
    // Its appearance tells its school; the body the test stands in for it was built from an earlier one.
    FeedRaw(testbed::Crowd::DropPc({.GaeaId = 300, .Name = "Keeper", .ClassIndex = 2, .School = 3}));
    const PlateList::Plate* plate = PlateOf(ally);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->NameColor, GameHud::PartyName) << "the party colour wins over the duel's";
    EXPECT_TRUE(plate->Duel);
    // Class and school are stored one higher than their index, which leaves 0 for no mark. Class 2
    // gives 3 and school 1 gives 2 below, while school 3 is out of range and gives 0.
    EXPECT_EQ(plate->ClassPlus1, 3);
    EXPECT_EQ(plate->SchoolPlus1, 0) << "no mark for a school beyond the three";
    FeedRaw(testbed::Crowd::DropPc({.GaeaId = 300, .Name = "Keeper", .ClassIndex = 2, .School = 1}));
    // With the party empty, the foe colour that it had covered comes through.
    Context().State.Party.clear();
    EXPECT_EQ(PlateOf(ally)->SchoolPlus1, 2);
    EXPECT_EQ(PlateOf(ally)->NameColor, PlateList::FoeName);
}

TEST_F(PlateListTest, TheSummonSettingHidesSummonsUntilItIsOff)
{
    CrowActor& summon = AddCrow(1, {10, 0, 0});
    summon.IsSummon = true;
    // The own pet is a summon too, but it stays in view.
    CrowActor& pet = AddCrow(Pets::PetKey(77), {12, 0, 0});
    pet.IsSummon = true;
    // The guid matches the key the pet actor was added under, and that link is what tells the own
    // pet from other summons.
    Context().Get<Pets>().MyPet = Pets::PetInfo{.Name = "Pip", .Guid = 77};
    GameSettings::SetHideSummons(true);
    // No frame runs in this test, so the refresh inside PlateOf is the only update between
    // changing the setting and reading the active flags.
    EXPECT_EQ(PlateOf(summon), nullptr);
    EXPECT_FALSE(summon.Object().IsActiveSelf());
    EXPECT_NE(PlateOf(pet), nullptr);
    EXPECT_TRUE(pet.Object().IsActiveSelf());
    GameSettings::SetHideSummons(false);
    EXPECT_NE(PlateOf(summon), nullptr);
    EXPECT_TRUE(summon.Object().IsActiveSelf());
    EXPECT_TRUE(PlateOf(summon)->NoHp);
}

class ProgressionMessagesTest : public CombatRig {
protected:
    ProgressionMessagesTest()
    {
        InstallSkills({{.Main = 2, .Sub = 1, .Name = "Bolt"}});
        // The lookup needs the table from the line above. Bolt therefore counts as learned from
        // the start, at stored level 0.
        Context().State.Skills.push_back({.Info = GameData::FindSkill(2, 1), .Level = 0});
    }
};

TEST_F(ProgressionMessagesTest, ALevelUpFillsTheGaugesAndSetsThePoints)
{
    PlayerState& state = Context().State;
    state.Level = 4;
    state.ExpNow = 130;
    state.ExpMax = 100;
    state.HpNow = 1;
    // Carries the new level, the stat points and the skill points. Experience beyond the old
    // maximum is kept: 130 - 100 leaves 30.
    Feed(nc::GctrlReqLevelUpFb, [](ByteWriter& w) { w.U16(5).U16(3).U32(2); });
    driver.Frames(1);
    EXPECT_EQ(state.Level, 5);
    EXPECT_EQ(state.ExpNow, 30);
    EXPECT_EQ(state.HpNow, state.HpMax);
    EXPECT_EQ(state.StatPoints, 3);
    EXPECT_EQ(state.SkillPoints, 2);
    EXPECT_TRUE(Shows("Level up! You are now level 5."));
    // Ends after the level, so the points are absent and the whole message must be ignored.
    Feed(nc::GctrlReqLevelUpFb, [](ByteWriter& w) { w.U16(5); });
    EXPECT_EQ(state.StatPoints, 3) << "a short message changes nothing";
}

TEST_F(ProgressionMessagesTest, TwoLevelUpsInOneBurstFloatOneAboveTheOtherAndALaterOneStartsLowAgain)
{
    // Where each "LEVEL UP!" floats on screen, oldest first.
    const auto texts = [&] {
        std::vector<Vec2> at;
        for (const SceneObject* popup : hud.WorldRoot().Object().Children()) {
            const SceneObject* label = popup->FindChild("Damage");
            if (!popup->IsDestroyed() && label && label->Get<TextLabel>()->Text() == "LEVEL UP!")
                at.push_back(popup->Get<RectTransform>()->AnchoredPosition());
        }
        return at;
    };
    const auto levelUp = [&](uint16_t level) {
        Feed(nc::GctrlReqLevelUpFb, [level](ByteWriter& w) { w.U16(level).U16(3).U32(2); });
    };
    // The camera behind the avatar, looking at its head.
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->Object().SetPosition(avatar.Position() + Vec3{0, 30, -80});
    camera->Object().LookAt(avatar.Position() + 20.f * Axis::Up);
    // Well into the session, as a kill that fills two levels comes.
    driver.Frames(40, 0.05f);
    // Both arrive before a frame runs, which makes them one burst that would otherwise overlap.
    levelUp(5);
    levelUp(6);
    driver.Frames(1);
    std::vector<Vec2> shown = texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_GE(shown[1].y - shown[0].y, ProgressionMessages::LevelUpTextSize) << "the second stands a line higher";
    EXPECT_NEAR(shown[1].x, shown[0].x, 2 * 18.f) << "over the same avatar";

    // Once both have gone, the next one floats where the first did.
    driver.Frames(30, 0.05f);
    ASSERT_TRUE(texts().empty());
    levelUp(7);
    driver.Frames(1);
    // The first two are gone, so index 0 is the new text; at() fails the test if there is none.
    shown.push_back(texts().at(0));
    EXPECT_NEAR(shown[2].y, shown[0].y, 1.f);
    // And that is over the avatar's head, where a lone text stands.
    hud.ShowDamage(avatar.Position() + ProgressionMessages::LevelUpHeight * Axis::Up, "LEVEL UP!", Color::White, 26,
                   false);
    EXPECT_NEAR(texts().back().y, shown[2].y, 1.f);
}

TEST_F(ProgressionMessagesTest, ALearnedSkillJoinsTheSkillBarOnceAndOneWithoutAClipDoesNot)
{
    InstallSkills({{.Main = 2, .Sub = 1, .Name = "Bolt"},
                   {.Main = 5, .Sub = 1, .Name = "Gale"},
                   {.Main = 6, .Sub = 1, .Name = "Calm", .AnimMain = -1}});
    const auto learn = [&](uint32_t id) {
        // The closing number is the result, where 0 means success.
        Feed(nc::GctrlReqLearnSkillFb, [&](ByteWriter& w) { w.U32(id).Zeros(12).I32(0); });
    };
    const SkillInfo* gale = GameData::FindSkill(5, 1);
    // Learning the same skill twice must not add a second entry to the bar.
    learn(5 | 1 << 16);
    learn(5 | 1 << 16);
    learn(6 | 1 << 16);
    EXPECT_EQ(std::ranges::count(Context().SkillBar, gale), 1);
    EXPECT_EQ(std::ranges::count(Context().SkillBar, GameData::FindSkill(6, 1)), 0) << "a skill with no clip to play";
    ASSERT_NE(Context().State.FindSkill(6 | 1 << 16), nullptr) << "though it is learned";
}

TEST_F(ProgressionMessagesTest, ASkillAddedByItsUpgradeIsNamedByThePlainWord)
{
    InstallSkills({{.Main = 2, .Sub = 1, .Name = "Bolt"}, {.Main = 5, .Sub = 1, .Name = "Gale"}});
    // Being constexpr, it can be read by the lambdas below without a capture.
    constexpr uint32_t Gale = 5 | 1 << 16;
    // The level on the wire counts from 0, so 1 is shown as level 2. Gale is not yet learned when
    // this arrives, which is why the line lacks its name.
    Feed(nc::GctrlReqSkillUpFb, [](ByteWriter& w) { w.U32(Gale).Zeros(4).U16(1).Zeros(14).I32(0); });
    driver.Frames(1);
    EXPECT_TRUE(Shows("Skill is now level 2."));
    ASSERT_NE(Context().State.FindSkill(Gale), nullptr) << "and it is learned now";
    Feed(nc::GctrlReqSkillUpFb, [](ByteWriter& w) { w.U32(Gale).Zeros(4).U16(2).Zeros(14).I32(0); });
    driver.Frames(1);
    EXPECT_TRUE(Shows("SN_005_001 is now level 3.")) << "once learned it has its name";
}

TEST_F(ProgressionMessagesTest, AnswersSayWhatHappened)
{
    struct Case {
        int32_t Type;
        std::function<void(ByteWriter&)> Body;
        const char* Line;
    };
    const std::vector<Case> cases = {
        {nc::GctrlReqLearnSkillFb, [](ByteWriter& w) { w.U32(Bolt).Zeros(12).I32(7); },
         "Can't learn SN_002_001: not possible."},
        {nc::GctrlReqSkillUpFb, [](ByteWriter& w) { w.U32(Bolt).Zeros(20).I32(9); }, "Can't upgrade: refused (9)."},
        {nc::GctrlReqSkillUpFb, [](ByteWriter& w) { w.U32(Bolt).Zeros(4).U16(3).Zeros(14).I32(0); },
         "SN_002_001 is now level 4."},
        {nc::GctrlReqStatsUpModernFb, [](ByteWriter& w) { w.U16(1).U16(0).U16(1).Zeros(6).U16(4); },
         "Applied 2 stat points."},
    };
    // The cases share one player state and run in order. The refused upgrade leaves Bolt alone,
    // then the accepted one stores 3, shown as 4. In the stats answer, the 1s for stats 0 and 2
    // add up to the 2 in the line, and the final 4 is the points left.
    for (const Case& c : cases) {
        Feed(c.Type, c.Body);
        driver.Frames(1);
        EXPECT_TRUE(Shows(c.Line)) << c.Line;
    }
    EXPECT_EQ(Context().State.FindSkill(Bolt)->Level, 3);
    EXPECT_EQ(Context().State.Stats[0], 1);
    EXPECT_EQ(Context().State.Stats[2], 1);
    EXPECT_EQ(Context().State.StatPoints, 4);
}

} // namespace
} // namespace qel
