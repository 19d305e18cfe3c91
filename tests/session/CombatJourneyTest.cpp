/*
 * Plays whole fights between the client and the practice servers and checks both ends: what the
 * client holds and shows, and which requests reached the servers. The fixture's constructor
 * installs the skills, joins the world and waits until it is ready. A test then places an actor on
 * the client and, where the fight needs one, a monster with the same id in fights, acts through
 * the HUD or the combat parts, and calls Until to run frames until the effect is seen. A second
 * fixture adds a filled bag for the quick slots.
 */
#include "combat/SkillExecution.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ImageWidget.h"
#include "fx/EffectPlayer.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/core/CharacterJoin.h"
#include "session/core/MovementSync.h"
#include "testbed/pack/fx/FxPack.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/support/Await.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/CombatRig.h"
#include "tests/support/PracticeJoin.h"
#include "view/hud/GameHud.h"
#include "view/hud/HoldMenuButton.h"
#include "view/hud/MenuButtons.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace qel {
namespace {

using testing_net::Drive;
using testing_net::PracticeWorld;
using testing_session::CombatRig;
namespace nc = NetConstants;
namespace wire = testbed::wire;

// A skill's key has the main number in the low 16 bits and the sub number in the high ones: 2 | 1
// << 16 is 0x10002, sent as the bytes 2, 0, 1, 0. The shift binds tighter than the or, so no
// brackets are needed.
constexpr uint32_t Ember = 2 | 1 << 16;
constexpr uint32_t SparkBolt = 3 | 1 << 16;
constexpr uint32_t MendingTouch = 5 | 1 << 16;

/// The whole road over real sockets: the practice world's servers, Ayla logged in and joined, and monsters
/// that fight back.
class CombatJourney : public CombatRig {
protected:
    // The order matters: effect files and skill records first, then the agent's join data and its
    // handler, and only then the connection, because the join already draws on them. What the
    // tests fix by hand comes last.
    CombatJourney()
    {
        testbed::WritePracticeFx(Root());
        // These are the records that GameData::FindSkill returns in the tests. Ember names only
        // its range; the test that casts it sets side, target and realm on its own copy.
        InstallSkills({{.Main = 2, .Sub = 1, .Name = "Ember", .TarRange = 40},
                       {.Main = 3,
                        .Sub = 1,
                        .Name = "Spark Bolt",
                        .TarRange = 80,
                        .ImpactTar = SkillExecution::TarSpec,
                        .UseL = -1,
                        .UseHp = 0,
                        .UseMp = 14,
                        .UseSp = 5,
                        .UseR = -1,
                        .TargetFile = "practice_projectile.egp",
                        .HitFile = "practice_hit.egp",
                        .CastFile = ""},
                       {.Main = 4,
                        .Sub = 1,
                        .Name = "Lantern Veil",
                        .ImpactSide = SkillExecution::SideOur,
                        .ImpactTar = SkillExecution::TarSelf,
                        .UseL = -1,
                        .UseR = -1,
                        .TargetFile = "",
                        .HitFile = "",
                        .CastFile = "",
                        .LastingFile = "practice_buff.egp"},
                       {.Main = 5,
                        .Sub = 1,
                        .Name = "Mending Touch",
                        .TarRange = 20,
                        .ImpactSide = SkillExecution::SideOur,
                        .ImpactTar = SkillExecution::TarSpec,
                        .UseL = -1,
                        .UseBullet = 0,
                        .UseHp = 0,
                        .UseMp = 0,
                        .UseSp = 0,
                        .UseR = -1,
                        .TargetFile = "",
                        .HitFile = "",
                        .CastFile = ""}});
        // The burst has to be with the agent before Connect, as the agent answers the join with
        // it.
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        world.agent.SetJoinBurst(101, burst);
        // Whether the battle stance reached the agent before the first swing reached the field.
        world.agent.On(nc::GctrlActState, [this](testbed::Peer&, const wire::Request& request) {
            // The count is read at the moment the stance arrives, so 0 means that no swing had
            // come in yet. A body under 8 bytes is noted with 0xFFFFFFFF as its rest, so a short
            // request can't pass for one that ends in zeros.
            actStates.push_back({request.U32(0), world.field.Count(nc::GctrlAttack), request.Body.size(),
                                 request.Body.size() >= 8 ? request.U32(4) : 0xFFFFFFFF});
        });
        Connect(test::JoinAyla(world.clock));
        // An EXPECT, because googletest's fatal ASSERT macros can't be used in a constructor. If
        // the join fails, the test body still runs after this failure is recorded.
        EXPECT_TRUE(Until([&] { return live->IsWorldReady(); }));
        // Set once the world is ready, so that these values replace whatever the join left. Tests
        // count from the 500 HP: one hit of 25 leaves 475.
        Context().Map = {2, 0};
        Context().State.HpNow = Context().State.HpMax = 500;
    }

    /// Frames until `done`, letting the servers answer; the world's clock is the one that runs.
    template <class Done>
    bool Until(Done done, int frames = 3000)
    {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the loop, so that the last frame's effect counts. It is therefore called
        // again after it has come true and must bear that. A condition that is always false simply
        // runs the given number of frames.
        for (int i = 0; i < frames && !done(); ++i) {
            test::LetServersAnswer();
            // One frame of world time for each frame drawn keeps the servers' timers in step with
            // the client's. Calling driver.Frames alone leaves this clock standing.
            world.clock.Advance(testbed::ManualClock::FrameSeconds);
            driver.Frames(1);
        }
        return done();
    }

    // One stance request as the agent received it: its first word, the attacks the field had by
    // then, the length of its body and its second word.
    struct ActState {
        uint32_t Bits;
        int AttacksBefore;
        size_t BodySize;
        uint32_t Rest;
    };
    /// Before the world, which answers into it until its servers stop.
    std::vector<ActState> actStates;
    PracticeWorld world;
    // Built from world.field, so it must be declared after world; members are destroyed in
    // reverse, so it also goes before the server it works on.
    testbed::PracticeCombat fights{world.field, MyId};
};

TEST_F(CombatJourney, OneAttackFromATapToTheKill)
{
    CharacterAnimator& anim = Animate();
    CrowActor& moth = AddCrow(40, {60, 0, 0});
    // AddCrow puts the moth on the client and this puts it on the server; the shared id 40 ties
    // the two together. It has 120 HP there and is worth 30 experience, the amount awaited below.
    fights.AddMonster(40, 120, 30);

    driver.Tap(driver.Find("Attack"));
    ASSERT_TRUE(Until([&] { return moth.HpNow < 120; }));
    driver.Frames(6);
    Shot("combat-first-hit");
    ASSERT_TRUE(Until([&] { return moth.Dead; }));
    EXPECT_EQ(moth.HpNow, 0);
    // Stops the test here if no stance came, since the lines below read the first entry.
    ASSERT_FALSE(actStates.empty());
    EXPECT_EQ(actStates[0].Bits & MeleeLoop::EmActPeaceMode, 0u) << "the battle stance, not peace";
    EXPECT_EQ(actStates[0].AttacksBefore, 0) << "the stance goes before the first swing";
    EXPECT_EQ(actStates[0].BodySize, 8u) << "the bits and four zero bytes after the header";
    EXPECT_EQ(actStates[0].Rest, 0u);
    EXPECT_EQ(world.field.Count(nc::GctrlAttack), 2) << "two swings of 60 for 120 HP";
    EXPECT_GE(hud.Popups().Count(), 1u);
    // The chase ends at 14 or nearer: weapon reach 4, both bodies 4 and 4, and 2 more. The last
    // 0.01 is room for rounding.
    EXPECT_LE(CrowActor::HorizontalDist(avatar.Position(), moth.Object().Position()), 14.01f);
    // Waited for, because the experience may arrive some frames after the moth is seen dead.
    EXPECT_TRUE(Until([&] { return Context().State.ExpNow == 30; })) << "the kill gives experience";
    EXPECT_EQ(Context().State.HpNow, 475) << "the moth hit back once";
    EXPECT_FALSE(State().Attacking);
    (void)anim;
}

TEST_F(CombatJourney, TheFirstSwingWaitsUntilTheServerHasTheAvatarInReach)
{
    Animate();
    CrowActor& moth = AddCrow(40, {60, 0, 0});
    // So much HP that the monster outlasts the test, whatever number of swings land.
    fights.AddMonster(40, 100000);
    // Walking: the server moves the character at walking pace, so it is still on its way when the chase arrives.
    hud.RunToggled(false);
    Combat().Melee.BeginAttack(moth);
    bool arrived = false;
    ASSERT_TRUE(Until([&] {
        // The flag stays set once the chase has been seen to end at the moth, since that state may
        // be over by the frame in which the attack shows up at the server. Without it the wait
        // could end with no trace of the arrival.
        arrived = arrived || (!State().Chasing && State().ArrivedTarget.Get() == &moth);
        return world.field.Count(nc::GctrlAttack) >= 1;
    }));
    EXPECT_TRUE(arrived);
    // Weapon reach 4 + both bodies 4 + 4 + 2, and 5 more for the server.
    EXPECT_LE(Context().Get<MovementSync>().ServerDistTo(moth.Object().Position(), avatar.Position()), 19.01f);
}

TEST_F(CombatJourney, TheAttackRequestCarriesTheTargetKindItsIdAndTheSwing)
{
    const CharacterAnimator& anim = Animate();
    // Collects the attacks in the order they arrived, so front is the first swing and back the
    // latest.
    const auto attacks = [&] {
        std::vector<wire::Request> found;
        for (const wire::Request& request : world.field.Requests())
            if (request.Type == nc::GctrlAttack)
                found.push_back(request);
        return found;
    };
    CrowActor& moth = AddCrow(40, {10, 0, 0});
    fights.AddMonster(40, 100000);
    Combat().Melee.BeginAttack(moth);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlAttack) >= 1; }));
    // Copied, not bound by reference: attacks() returns a temporary vector that is gone at the end
    // of this line.
    const wire::Request first = attacks().front();
    // Four words of 4 bytes make the 16: the target's kind, its id, the swing and a zero. The
    // header adds 8.
    EXPECT_EQ(first.Body.size(), 16u) << "24 bytes with the header";
    EXPECT_EQ(first.I32(0), 2) << "a monster";
    EXPECT_EQ(first.U32(4), 40u);
    // The animator's choice can be negative when it has none; the request then says 0, just as the
    // -1 does further down.
    EXPECT_EQ(first.U32(8), static_cast<uint32_t>(std::max(0, anim.LastAttackSelect))) << "the swing played";
    EXPECT_EQ(first.U32(12), 0u);

    // A hostile player on a free-PK map goes as a player.
    Combat().Melee.StopAttack();
    Context().Map = {3, 0};
    // The registry files a player under PcKey(9), but the request must carry the plain id 9, which
    // is why the two are given separately.
    CrowActor& rival = AddCrow(ActorRegistry::PcKey(9), {-10, 0, 0}, CrowKind::Pc, 9);
    Combat().Pk.OnPkToggled(true);
    // The moth may have been struck more than once by now, so the test waits for the count to grow
    // past this one, not for a fixed number.
    const int before = world.field.Count(nc::GctrlAttack);
    Combat().Melee.BeginAttack(rival);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlAttack) > before; }));
    const wire::Request atRival = attacks().back();
    EXPECT_EQ(atRival.I32(0), 0);
    EXPECT_EQ(atRival.U32(4), 9u);

    // An NPC goes as kind 1, and a swing the animator could not choose as 0.
    Combat().Melee.StopAttack();
    // Registry key 60 and id 61 differ on purpose: the request has to carry 61, so a mix-up of the
    // two would show.
    const CrowActor& keeper = AddCrow(60, {0, 0, 10}, CrowKind::Npc, 61);
    // Sent directly, without a chase or an animation, to give the swing as -1. It is the second
    // attack after the count taken above, the rival's being the first, hence the wait for more
    // than before + 1.
    Combat().Melee.SendAttack(keeper, -1);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlAttack) > before + 1; }));
    const wire::Request atKeeper = attacks().back();
    EXPECT_EQ(atKeeper.Body.size(), 16u);
    EXPECT_EQ(atKeeper.I32(0), 1);
    EXPECT_EQ(atKeeper.U32(4), 61u);
    EXPECT_EQ(atKeeper.U32(8), 0u);
    EXPECT_EQ(atKeeper.U32(12), 0u);
}

TEST_F(CombatJourney, AutoHuntKillsWalksBackAndStopsOnDeath)
{
    Animate();
    avatar.SetPosition({0, 0, 0});
    CrowActor& moth = AddCrow(40, {50, 0, 0});
    fights.AddMonster(40, 120);
    // The avatar stands at the origin when the hunt starts, which makes that its anchor. The moth
    // at 50 lies inside the range of 80.
    Combat().Hunt.SetAutoHunt(true, 80);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqAutoPilotSet) == 1; }));
    ASSERT_TRUE(Until([&] { return moth.Dead; })) << "the hunt found the moth and the stand-in let it die";
    // WalkPoint is optional and is read on the next line, so the test must stop here if it was not
    // set.
    ASSERT_TRUE(Until([&] { return State().WalkPoint.has_value(); })) << "nothing left: back to the anchor";
    EXPECT_EQ(*State().WalkPoint, Vec3(0, 0, 0));

    // The damage must come before the death: a death broadcast for the player is ignored while its
    // HP is above 0. 5000 against 500 HP empties it.
    Feed(nc::GctrlCrowDamage, [](ByteWriter& w) { w.U32(40).I32(0).U32(MyId).I32(5000).U32(0); });
    Feed(nc::GctrlActionBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).I32(qel::CombatReplies::GlatDie); });
    // Dying ends the hunt by itself; nothing here switches it off, yet the server is told.
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqAutoPilotReset) == 1; }));
    EXPECT_FALSE(Combat().Hunt.AutoHunting());
}

TEST_F(CombatJourney, TheAutoWindowSwitchesTheHuntOnAndOff)
{
    Animate();
    avatar.SetPosition({0, 0, 0});
    CrowActor& moth = AddCrow(40, {50, 0, 0});
    fights.AddMonster(40, 120);
    driver.Frames(1);
    driver.Tap(*hud.SafeRoot().Object().FindDescendant("Menu_more"));
    const HoldMenuButton& more = *hud.Menus().Menu(true);
    // The item is tapped only once the fan is fully open, as its place on the screen is not
    // settled before that.
    ASSERT_TRUE(Until([&] { return more.OpenProgress() >= 1; })) << "the fan unfolds";
    driver.Tap(*hud.SafeRoot().Object().FindDescendant("Menu_more")->FindDescendant("Item1"));
    driver.Frames(2);
    ASSERT_TRUE(hud.AutoPotion().Shown()) << "the MORE fan's Auto opens the Auto window";
    // FindText throws when no such text is on the screen, so not throwing is the check that the
    // switch reads OFF.
    EXPECT_NO_THROW(driver.FindText("OFF"));
    Shot("combat-auto-window");

    driver.Tap(driver.Find("HuntSwitch"));
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqAutoPilotSet) == 1; }));
    EXPECT_TRUE(Combat().Hunt.AutoHunting());
    // The range was not entered anywhere in this test: 80 is what the window starts with, and the
    // notice below repeats it.
    EXPECT_EQ(Combat().Hunt.Range(), 80);
    driver.Frames(1);
    EXPECT_NO_THROW(driver.FindText("ON")) << "the window shows the hunt is on";
    EXPECT_TRUE(Shows("Auto-hunt on (range 80). Move the joystick to take over; tap AUTO to stop."));
    Shot("combat-auto-hunt-on");
    driver.Tap(driver.Find("Close"));
    ASSERT_TRUE(Until([&] { return moth.HpNow < 120; })) << "the hunt went for the moth";
    driver.Frames(4);
    Shot("combat-auto-hunt", {-40, 45, -60}, {30, 0, 0});
    ASSERT_TRUE(Until([&] { return moth.Dead; }));

    // Opens the window again, without going through the fan, after Close was tapped. The same
    // switch now turns the hunt off, since it is on.
    hud.MenuPressed("auto");
    driver.Frames(1);
    driver.Tap(driver.Find("HuntSwitch"));
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqAutoPilotReset) == 1; }));
    EXPECT_FALSE(Combat().Hunt.AutoHunting());
    driver.Frames(1);
    EXPECT_NO_THROW(driver.FindText("OFF"));
}

TEST_F(CombatJourney, KilledByAMonsterAndRevivedByTheButton)
{
    Animate();
    // Far more than the player's HP, so the first hit back kills.
    fights.CounterDamage = 5000;
    // The answer to a revive names map 2/0 and the point (-30, 0, 12). That is the map the
    // character is already on, so only its position changes.
    fights.AnswerRevives(world.agent, 2, 0, -30, 0, 12);
    // The revive fills the HP to the stand-in's maximum, which the client must know to show it whole.
    Context().State.HpMax = fights.PlayerHpMax;
    CrowActor& moth = AddCrow(40, {20, 0, 0});
    fights.AddMonster(40, 120);
    hud.AttackPressed();
    ASSERT_TRUE(Until([&] { return Context().Dead; }));
    EXPECT_EQ(Context().State.HpNow, 0);
    EXPECT_FALSE(State().Attacking);
    // The HUD takes up the new state in a frame, so the text is looked for only after one has run.
    driver.Frames(1);
    EXPECT_TRUE(Shows("You have fallen."));
    const int64_t mp = Context().State.MpNow, sp = Context().State.SpNow;
    // With 0 MP the later check that the revive keeps it would prove nothing.
    ASSERT_GT(mp, 0);

    driver.Tap(driver.Find("Revive"));
    ASSERT_TRUE(Until([&] { return !Context().Dead; }));
    EXPECT_EQ(world.agent.Count(nc::GctrlReqRebirth), 1);
    EXPECT_EQ(avatar.Position(), Vec3(-30, 0, 12));
    EXPECT_EQ(Context().State.HpNow, fights.PlayerHpMax);
    EXPECT_EQ(Context().State.MpNow, mp) << "the revive keeps the MP and SP the character had";
    EXPECT_EQ(Context().State.SpNow, sp);
    EXPECT_FALSE(Context().AttackMode);
    // The join sent the first ready request; a second one means that the client went through
    // landing again after the revive.
    EXPECT_TRUE(Until([&] { return world.agent.Count(nc::GctrlReqReady) >= 2; })) << "landed again";
    (void)moth;
}

TEST_F(CombatJourney, ARevivedCharacterGoesToTheMapTheAnswerNames)
{
    Animate();
    // Map 3/0 is not the map 2/0 that the fixture set, so this revive has to change maps as well
    // as place the avatar.
    fights.AnswerRevives(world.agent, 3, 0, 12, 0, -8);
    fights.CounterDamage = 5000;
    AddCrow(40, {20, 0, 0});
    fights.AddMonster(40, 120);
    hud.AttackPressed();
    ASSERT_TRUE(Until([&] { return Context().Dead; }));
    // A vehicle worn: landing again asks for its data.
    Context().Worn.Set(static_cast<int>(WornSlot::Vehicle), 7 | 1 << 16, 0, 0, std::nullopt);
    // Taken before the revive, so that a request made earlier is not mistaken for the one that
    // landing sends.
    const int vehicleAsks = world.field.Count(nc::GctrlGetVehicle);
    Combat().Death.RequestRevive();
    ASSERT_TRUE(Until([&] { return !Context().Dead; }));
    driver.Frames(1);
    EXPECT_TRUE(Shows("Map 3/0 isn't in this game data yet (new map?). Update the game files to see it."))
        << "map entry was asked for the other map (whose world this pack lacks)";
    EXPECT_EQ(avatar.Position(), Vec3(12, 0, -8)) << "and the avatar stands where the answer says";
    EXPECT_EQ(Context().Get<CharacterJoin>().Spawn(), Vec3(12, 0, -8)) << "the other map's spawn point";
    EXPECT_TRUE(Until([&] { return world.field.Count(nc::GctrlGetVehicle) > vehicleAsks; }))
        << "the landing's follow-up asked for the vehicle";
}

TEST_F(CombatJourney, TheSkillRequestIsTheOneBuiltByHand)
{
    const SkillInfo* record = GameData::FindSkill(2, 1);
    ASSERT_NE(record, nullptr);
    const std::string* digest = SkillHash::For(Ember);
    ASSERT_NE(digest, nullptr);
    // A copy, because the table's record is shared and const; only this cast gets the changed
    // side, target and realm.
    SkillInfo skill = *record;
    skill.ImpactSide = SkillExecution::SideEnemy;
    skill.ImpactTar = SkillExecution::TarSpec;
    skill.ImpactRealm = SkillExecution::RealmSelf;
    // At 20 the moth is within Ember's range of 40, so the cast needs no walk first.
    CrowActor& moth = AddCrow(41, {20, 0, 0});
    State().FightTarget = moth;
    // The practice skill fires bullets from the left hand.
    InstallItems({{.Main = 5, .Sub = 1, .Type = 57, .NameKey = "IN_005_001"}});
    // Worn slot 6 gets 5 | 1 << 16, the key of the item installed just above with main 5 and sub
    // 1.
    Context().Worn.Set(6, 5 | 1 << 16, 0, 0, std::nullopt);
    Combat().Skills.CastSkill(skill);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqSkill) == 1; }));

    ByteWriter hand;
    // The key takes 4 bytes and the zeros 13, so the digest starts at 17 and is padded to 50. The
    // position fills 50 to 61 and twelve zeros follow, which puts the target count at 74 and the
    // first target at 78.
    hand.U32(Ember).Zeros(13).Raw(*digest).At(50).V3(moth.Object().Position()).Zeros(12).U16(1).Zeros(2);
    hand.U16(2).U16(41);
    // The list has 48 places of 4 bytes whatever the count says. The 47 unused ones hold kind 0
    // and id 0xFFFF, not id 0, and the body comes to 78 + 192 = 270 bytes.
    for (int i = 1; i < 48; ++i)
        hand.U16(0).U16(0xFFFF);
    Bytes sent;
    for (const wire::Request& request : world.field.Requests())
        if (request.Type == nc::GctrlReqSkill)
            sent = request.Body;
    // The whole body is compared, so the padding and the unused places count as much as the target
    // does.
    EXPECT_EQ(sent, hand.Data());
    EXPECT_GT(State().SkillCool.Left(Ember, CombatState::Now()), 0) << "the cool-down started";
    EXPECT_TRUE(Until([&] { return moth.HpNow == 150; })) << "the stand-in's skill damage came back";
}

// A friendly skill pressed on a party member who falls on the way goes to the member chosen since, not to the
// nearest one.
TEST_F(CombatJourney, AFriendlySkillWhoseMemberFellGoesToTheMemberChosenSince)
{
    PlayerState& state = Context().State;
    state.HasQuickSlots = true;
    state.SkillQuick[0] = MendingTouch;
    // The quick slot holds just a key, while the record and the level stand in the list of learned
    // skills, so the test fills both.
    state.Skills.push_back({.Info = GameData::FindSkill(5, 1), .Level = 0});
    const Vec3 at = avatar.Position();
    // A member needs both a party entry and an actor in the scene; the same id links them.
    const auto member = [&](uint32_t id, Vec3 offset) -> CrowActor& {
        state.Party.push_back({.GaeaId = id});
        return AddCrow(ActorRegistry::PcKey(id), at + offset, CrowKind::Pc, id);
    };
    state.Party.push_back({.GaeaId = MyId});
    CrowActor& far = member(9001, {120, 0, 0});
    CrowActor& chosen = member(9002, {0, 0, 70});
    // At 25 this is the nearest member, against 70 for the chosen one and 120 for the first.
    // Falling back to the nearest would therefore send 9003 and fail the last check.
    member(9003, {0, 0, -25});
    Context().SelectTarget(&far);
    driver.Frames(1);
    driver.Tap(driver.Find("Skill0"));
    ASSERT_TRUE(Until([&] { return State().Chasing; })) << "out of the skill's reach: the avatar walks to the member";
    Feed(nc::GctrlActionBrd, [](ByteWriter& w) { w.I32(0).U32(9001).I32(CombatReplies::GlatDie); });
    ASSERT_TRUE(far.Dead);
    // Chosen only after the first member fell, while the skill is still waiting for its target.
    Context().SelectTarget(&chosen);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqSkill) == 1; }));
    for (const wire::Request& request : world.field.Requests())
        if (request.Type == nc::GctrlReqSkill) {
            // The count at 82 of the message, the first target's kind and id from 86.
            EXPECT_EQ(request.U16(74), 1);
            EXPECT_EQ(request.U16(78), 0) << "a player";
            EXPECT_EQ(request.U16(80), 9002) << "the member chosen, not the nearest";
        }
}

TEST_F(CombatJourney, ABoltFliesFromTheHandToTheMonsterAndAVeilHoldsItsAura)
{
    const auto playing = [](std::string_view file) {
        // Effects are found by the name of their object, Eff_ followed by the file. Objects
        // already marked destroyed are left out, because the scene may still list them until they
        // are removed.
        std::vector<EffectPlayer*> found;
        for (EffectPlayer* player : Scene::Current().FindAll<EffectPlayer>())
            if (player->Object().Name() == "Eff_" + std::string(file) && !player->Object().IsDestroyed())
                found.push_back(player);
        return found;
    };
    Animate();
    InstallItems({{.Main = 5, .Sub = 1, .Type = 57, .NameKey = "IN_005_001"}});
    Context().Worn.Set(6, 5 | 1 << 16, 0, 0, std::nullopt);
    Context().State.MpNow = Context().State.MpMax = 500;
    // The distance is about 63, from 60 and 20, which is within the bolt's range of 80, so it is
    // cast from where the avatar stands.
    CrowActor& moth = AddCrow(41, {60, 0, 20});
    fights.AddMonster(41, 400);
    State().FightTarget = moth;
    Combat().Skills.CastSkill(*GameData::FindSkill(3, 1));
    ASSERT_TRUE(Until([&] { return !playing("practice_projectile.egp").empty(); })) << "the bolt leaves at the strike";
    // Used right here and not after more frames, since the player may be gone once the bolt lands.
    EffectPlayer& bolt = *playing("practice_projectile.egp").front();
    EXPECT_EQ(bolt.Target(), &moth.Object());
    // The world's clock runs only while the servers are let answer.
    Until([] { return false; }, 12);
    Shot("skill-bolt-in-flight");
    EXPECT_TRUE(Until([&] { return !playing("practice_hit.egp").empty(); })) << "the bolt landed with its hit";
    EXPECT_TRUE(Until([&] { return moth.HpNow == 150; })) << "the stand-in's skill damage came back";

    Combat().Skills.CastSkill(*GameData::FindSkill(4, 1));
    // BuffFx can return null, so that is tested before its contents.
    ASSERT_TRUE(Until([&] { return Combat().Lasting.BuffFx(0) && !Combat().Lasting.BuffFx(0)->empty(); }))
        << "the stand-in holds the veil and its aura shows";
    EXPECT_TRUE(Combat().Lasting.Preview().empty()) << "the held buff took the cast preview's place";
    const auto auras = playing("practice_buff.egp");
    // Exactly one aura: a second would mean that the cast preview was still playing beside the
    // held buff. The check also guards the front() below.
    ASSERT_EQ(auras.size(), 1u);
    EXPECT_EQ(auras.front()->Follow(), &avatar);
    Until([] { return false; }, 40);
    // Close by the feet, where the veil's ring turns and its motes circle.
    Shot("skill-veil-aura", {-3, 16, -9}, {0, 0, 0});
}

TEST_F(CombatJourney, ABoltTakesWhatItCostsAndTheServerRefusesOneThePlayerCannotPay)
{
    Animate();
    InstallItems({{.Main = 5, .Sub = 1, .Type = 57, .NameKey = "IN_005_001"}});
    Context().Worn.Set(6, 5 | 1 << 16, 0, 0, std::nullopt);
    CrowActor& moth = AddCrow(41, {60, 0, 20});
    fights.AddMonster(41, 400);
    State().FightTarget = moth;
    // The join gave 980 of 1,200 MP; the server knows the SP is almost spent, which the client does not check.
    fights.SkillCosts[SparkBolt] = {.Mp = 14, .Sp = 5};
    // MP 980 of 1,200 and SP 7 of 100. The first bolt leaves 966 and 2, and the second then lacks
    // 3 of the 5 SP it costs.
    fights.Seat(0, 3240, 3500, {980, 1200}, {7, 100}, {});
    ASSERT_EQ(Context().State.MpNow, 980);

    Combat().Skills.CastSkill(*GameData::FindSkill(3, 1));
    ASSERT_TRUE(Until([&] { return Context().State.MpNow == 966; })) << "the bolt took its 14 MP";
    EXPECT_EQ(Context().State.SpNow, 2);
    EXPECT_TRUE(Shows("966")) << "the MP gauge";
    EXPECT_EQ(fights.PlayerMpSp(), (std::array<int64_t, 2>{966, 2}));
    ASSERT_TRUE(Until([&] { return moth.HpNow == 150; })) << "the bolt's 90 off the 240 the client knew";

    // Past the cool-down, a second bolt lacks its SP: refused, nothing taken, no damage.
    Until([] { return false; }, 150);
    Combat().Skills.CastSkill(*GameData::FindSkill(3, 1));
    ASSERT_TRUE(Until([&] { return Shows("Skill not enough SP."); }));
    // Two requests arrived, so the refusal came from the server and not from a check in the
    // client.
    EXPECT_EQ(world.field.Count(nc::GctrlReqSkill), 2);
    EXPECT_EQ(Context().State.MpNow, 966);
    EXPECT_EQ(fights.PlayerMpSp(), (std::array<int64_t, 2>{966, 2}));
    EXPECT_EQ(moth.HpNow, 150);
}

TEST_F(CombatJourney, RaisesGoOutOnlyWhenTheyCanBeGranted)
{
    PlayerState& state = Context().State;
    state.StatPoints = 1;
    ProgressionMessages& progress = Combat().Progress;
    // Asks for two points while one is free, so it must not be sent; the next call asks for one
    // and is. The arguments of RaiseStat are single stat numbers instead, of which 6 is out of
    // range and 3 is valid.
    progress.RaiseStatsModern(std::vector<int32_t>{2, 0, 0, 0, 0, 0});
    progress.RaiseStatsModern(std::vector<int32_t>{1, 0, 0, 0, 0, 0});
    progress.RaiseStat(6);
    progress.RaiseStat(3);
    // Level 8 is the highest, so this upgrade gives a notice and no request. The same entry is
    // then set to level 0 and asked for again.
    state.Skills.push_back({.Info = GameData::FindSkill(2, 1), .Level = 8});
    progress.UpgradeSkill(state.Skills.back());
    state.Skills.back().Level = 0;
    progress.UpgradeSkill(state.Skills.back());
    // The upgrade is the last thing sent, so once it is in, the requests before it have arrived
    // too and their counts are final.
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqSkillUp) == 1; }));
    EXPECT_EQ(world.field.Count(nc::GctrlReqStatsUpModern), 1) << "two points asked with one free: nothing";
    EXPECT_EQ(world.field.Count(nc::GctrlReqStatsUp), 1) << "stat 6 does not exist";
    // The counts above make sure that this loop meets one request of each kind, so none of the
    // body checks is passed over.
    for (const wire::Request& request : world.field.Requests()) {
        if (request.Type == nc::GctrlReqStatsUpModern)
            EXPECT_EQ(request.Body, (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        if (request.Type == nc::GctrlReqStatsUp)
            EXPECT_EQ(request.Body, (Bytes{3, 0, 0, 0}));
        if (request.Type == nc::GctrlReqSkillUp)
            EXPECT_EQ(request.Body, (Bytes{2, 0, 1, 0, 0, 0, 0, 0}));
    }
    driver.Frames(1);
    EXPECT_TRUE(Shows("SN_002_001 is already at its highest level."));
}

TEST_F(CombatJourney, AutoPotionThresholdsGoOutAtLeastOne)
{
    Combat().Potion.SetAutoPotion(0, 0.5f, 120);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqAutoPotion) == 1; }));
    for (const wire::Request& request : world.field.Requests())
        if (request.Type == nc::GctrlReqAutoPotion) {
            // Of the three values 0 and 0.5 are raised to 1, and 120 goes out unchanged.
            EXPECT_EQ(request.F32(0), 1);
            EXPECT_EQ(request.F32(4), 1);
            EXPECT_EQ(request.F32(8), 120);
        }
}

// Adds a bag with three items, one in each of the cells 0 to 2. The tonic and the elixir may go on
// a quick slot; the rock, of another type, may not.
class QuickSlotJourney : public CombatJourney {
protected:
    QuickSlotJourney()
    {
        InstallItems({{.Main = 3, .Sub = 1, .Type = 4, .NameKey = "IN_003_001"},
                      {.Main = 3, .Sub = 2, .Type = 4, .NameKey = "IN_003_002"},
                      {.Main = 4, .Sub = 1, .Type = 3, .NameKey = "IN_004_001"}});
        // X is the cell a request must name to pick the item up, so the elixir is expected from
        // cell 1.
        for (const auto& [x, id] : std::vector<std::pair<int32_t, uint32_t>>{{0, Tonic}, {1, Elixir}, {2, Rock}}) {
            auto item = std::make_shared<InvItem>();
            item->X = x;
            item->Id = id;
            item->Count = 3;
            Context().State.Inventory.push_back(item);
        }
    }
    std::vector<wire::Request> Sent(int32_t type) const
    {
        std::vector<wire::Request> out;
        for (const wire::Request& request : world.field.Requests())
            if (request.Type == type)
                out.push_back(request);
        return out;
    }
    // The reference points into the bag and holds only as long as the item stays there. An item
    // that is missing throws, which fails the test.
    const InvItem& Bagged(uint32_t id) const
    {
        for (const auto& item : const_cast<QuickSlotJourney*>(this)->Context().State.Inventory)
            if (item->Id == id)
                return *item;
        throw std::runtime_error("not in the bag");
    }
    QuickSlots& Quick() { return Combat().Quick; }

    static constexpr uint32_t Tonic = 3 | 1 << 16, Elixir = 3 | 2 << 16, Rock = 4 | 1 << 16;
};

TEST_F(QuickSlotJourney, ASkillSlotIsSetOrClearedByTheServersAnswer)
{
    const SkillInfo* ember = GameData::FindSkill(2, 1);
    const LearnedSkill learned{.Info = ember, .Level = 0};
    const uint32_t before = Context().State.SkillQuick[3];
    Quick().SetSkillQuick(3, &learned);
    // Slot 4 already holds Ember, so setting the same skill again asks the server to clear it.
    // Slot 40 does not exist and sends nothing.
    Context().State.SkillQuick[4] = Ember;
    Quick().SetSkillQuick(4, &learned);
    Quick().SetSkillQuick(40, &learned);
    // The reset is sent after the set for slot 3, so when it has arrived, the set can be counted
    // as well.
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqSkillQReset) == 1; }));
    ASSERT_EQ(Sent(nc::GctrlReqSkillQSet).size(), 1u);
    EXPECT_EQ(Sent(nc::GctrlReqSkillQSet)[0].U16(0), 3);
    EXPECT_EQ(Sent(nc::GctrlReqSkillQSet)[0].U32(2), Ember);
    EXPECT_EQ(Sent(nc::GctrlReqSkillQReset)[0].U16(0), 4);
    EXPECT_EQ(Context().State.SkillQuick[3], before) << "nothing changes before the answer";

    Feed(nc::GctrlReqSkillQFb, [](ByteWriter& w) { w.U16(3).U32(Ember); });
    driver.Frames(1);
    EXPECT_EQ(Context().State.SkillQuick[3], Ember);
    // The practice pack has no icon sheets: the skill shows the flame, an item nothing at all.
    const ImageWidget* skillIcon = driver.Find("Skill3").FindDescendant("Icon")->Get<ImageWidget>();
    EXPECT_TRUE(skillIcon->IsEnabled());
    EXPECT_EQ(skillIcon->GetColor(), Color::FromRgb(0xE07A55));
    Quick().SetActionQuick(0, &Bagged(Tonic));
    driver.Frames(1);
    EXPECT_FALSE(driver.Find("Item0").FindDescendant("Icon")->Get<ImageWidget>()->IsEnabled());
    Feed(nc::GctrlReqActionQFb, [](ByteWriter& w) { w.U16(1).U16(0).U16(0).U32(Tonic); });
    EXPECT_EQ(Context().State.ActionQuick[1], PlayerState::EmptySlot) << "a clear flag empties the slot";
}

TEST_F(QuickSlotJourney, AnActionSlotIsSetThroughTheCursorAndOnlyTheLastOfASlotGoesOut)
{
    Quick().SetActionQuick(0, &Bagged(Tonic));
    // Slot 2 is given the tonic and then the elixir before the first change has gone out. The
    // later one replaces the earlier, so two sets are sent, not three.
    Quick().SetActionQuick(2, &Bagged(Tonic));
    Quick().SetActionQuick(2, &Bagged(Elixir));
    EXPECT_EQ(Context().State.ActionQuick[2], Elixir) << "shown at once";
    Quick().SetActionQuick(3, &Bagged(Rock));
    driver.Frames(1);
    EXPECT_TRUE(Shows("That item can't go on a quick slot."));
    EXPECT_EQ(Context().State.ActionQuick[3], PlayerState::EmptySlot);

    // Assignments wait in a queue and are worked off one at a time, so the requests are complete
    // only when it has drained.
    ASSERT_TRUE(Until([&] { return !Quick().Draining(); }));
    ASSERT_TRUE(Until([&] { return Sent(nc::GctrlReqActionQSet).size() == 2; }));
    const auto sets = Sent(nc::GctrlReqActionQSet);
    EXPECT_EQ(sets[0].U16(0), 0);
    EXPECT_EQ(sets[1].U16(0), 2);
    const auto picks = Sent(nc::GctrlReqInvenToHold);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1].U16(0), 1) << "the elixir's cell, not the tonic's";
    EXPECT_EQ(Sent(nc::GctrlReqHoldToInven).size(), 2u) << "the cursor is emptied into a free cell first";
}

TEST_F(QuickSlotJourney, AnItemThatIsGoneLeavesTheSlotAsItWasAndAClearedSlotStaysClear)
{
    Context().State.ActionQuick[1] = Elixir;
    Quick().SetActionQuick(0, &Bagged(Tonic));
    // Stands for an item the player still points at but the bag no longer has: only its id is
    // filled in.
    InvItem ghost;
    ghost.Id = Elixir;
    auto& bag = Context().State.Inventory;
    std::erase_if(bag, [](const auto& item) { return item->Id == Elixir; });
    // Slot 1 already held the elixir, so a failed assignment has to leave it there instead of
    // emptying the slot.
    Quick().SetActionQuick(1, &ghost);
    ghost.Id = Tonic;
    Quick().SetActionQuick(4, &ghost);
    // Clears slot 4 while its assignment is still queued. The clear wins: one reset goes out and
    // no set for that slot.
    Quick().ClearActionQuick(4);
    ASSERT_TRUE(Until([&] { return !Quick().Draining(); }));
    driver.Frames(1);
    EXPECT_TRUE(Shows("Couldn't find that item in your bag."));
    EXPECT_EQ(Context().State.ActionQuick[1], Elixir) << "the server was never asked";
    EXPECT_EQ(Context().State.ActionQuick[4], PlayerState::EmptySlot);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqActionQReset) == 1; }));
    EXPECT_EQ(Sent(nc::GctrlReqActionQSet).size(), 1u) << "only slot 0 was set";
}

} // namespace
} // namespace qel
