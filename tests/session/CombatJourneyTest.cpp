#include "combat/SkillExecution.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/support/Await.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/CombatRig.h"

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

constexpr uint32_t Ember = 2 | 1 << 16;

/// The whole road over real sockets: the practice world's servers, Ayla logged in and joined, and monsters
/// that fight back.
class CombatJourney : public CombatRig {
protected:
    CombatJourney()
    {
        InstallSkills({{.Main = 2, .Sub = 1, .Name = "Ember", .TarRange = 40}});
        testbed::JoinBurst burst;
        burst.Name = "Ayla";
        world.agent.SetJoinBurst(101, burst);
        // Whether the battle stance reached the agent before the first swing reached the field.
        world.agent.On(nc::GctrlActState, [this](testbed::Peer&, const wire::Request& request) {
            actStates.push_back({request.U32(0), world.field.Count(nc::GctrlAttack)});
        });
        auto login = std::make_unique<LoginClient>();
        login->UserId = "ayla";
        login->Password = "river-stone-7";
        login->JoinCharacterId = 101;
        Drive(world.clock, login->Run());
        auto field = std::make_unique<FieldClient>();
        field->Host = login->FieldIp;
        field->Port = login->FieldPort;
        field->GaeaId = login->FieldGaeaId;
        field->SlotFieldAgent = login->FieldSlotAgent;
        field->JoinType = login->FieldJoinType;
        Drive(world.clock, field->Run());
        Connect({std::move(login), std::move(field)});
        EXPECT_TRUE(Until([&] { return live->IsWorldReady(); }));
        Context().Map = {2, 0};
        Context().State.HpNow = Context().State.HpMax = 500;
    }

    /// Frames until `done`, letting the servers answer; the world's clock is the one that runs.
    template <class Done>
    bool Until(Done done, int frames = 3000)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.clock.Advance(testbed::ManualClock::FrameSeconds);
            driver.Frames(1);
        }
        return done();
    }

    struct ActState {
        uint32_t Bits;
        int AttacksBefore;
    };
    PracticeWorld world;
    testbed::PracticeCombat fights{world.field, MyId};
    std::vector<ActState> actStates;
};

TEST_F(CombatJourney, OneAttackFromThePressToTheKill)
{
    CharacterAnimator& anim = Animate();
    CrowActor& moth = AddCrow(40, {60, 0, 0});
    fights.AddMonster(40, 120, 30);

    Combat().BindHud(hud);
    hud.AttackPressed();
    ASSERT_TRUE(Until([&] { return moth.HpNow < 120; }));
    driver.Frames(6);
    Shot("combat-first-hit");
    ASSERT_TRUE(Until([&] { return moth.Dead; }));
    EXPECT_EQ(moth.HpNow, 0);
    ASSERT_FALSE(actStates.empty());
    EXPECT_EQ(actStates[0].Bits & MeleeLoop::EmActPeaceMode, 0u) << "the battle stance, not peace";
    EXPECT_EQ(actStates[0].AttacksBefore, 0) << "the stance goes before the first swing";
    EXPECT_EQ(world.field.Count(nc::GctrlAttack), 2) << "two swings of 60 for 120 HP";
    EXPECT_GE(hud.Popups().Count(), 1u);
    EXPECT_LE(CrowActor::HorizontalDist(avatar.Position(), moth.Object().Position()), 14.01f);
    EXPECT_TRUE(Until([&] { return Context().State.ExpNow == 30; })) << "the kill gives experience";
    EXPECT_EQ(Context().State.HpNow, 475) << "the moth hit back once";
    EXPECT_FALSE(State().Attacking);
    (void)anim;
}

TEST_F(CombatJourney, TheSkillRequestIsTheOneBuiltByHand)
{
    const SkillInfo* record = GameData::FindSkill(2, 1);
    ASSERT_NE(record, nullptr);
    const std::string* digest = SkillHash::For(Ember);
    ASSERT_NE(digest, nullptr);
    SkillInfo skill = *record;
    skill.ImpactSide = SkillExecution::SideEnemy;
    skill.ImpactTar = SkillExecution::TarSpec;
    skill.ImpactRealm = SkillExecution::RealmSelf;
    CrowActor& moth = AddCrow(41, {20, 0, 0});
    State().FightTarget = moth;
    // The practice skill fires bullets from the left hand.
    InstallItems({{.Main = 5, .Sub = 1, .Type = 57, .NameKey = "IN_005_001"}});
    Context().Worn.Set(6, 5 | 1 << 16, 0, 0, std::nullopt);
    Combat().Skills.CastSkill(skill);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqSkill) == 1; }));

    ByteWriter hand;
    hand.U32(Ember).Zeros(13).Raw(*digest).At(50).V3(moth.Object().Position()).Zeros(12).U16(1).Zeros(2);
    hand.U16(2).U16(41);
    for (int i = 1; i < 48; ++i)
        hand.U16(0).U16(0xFFFF);
    Bytes sent;
    for (const wire::Request& request : world.field.Requests())
        if (request.Type == nc::GctrlReqSkill)
            sent = request.Body;
    EXPECT_EQ(sent, hand.Data());
    EXPECT_GT(State().SkillCool.Left(Ember, CombatState::Now()), 0) << "the cool-down started";
    EXPECT_TRUE(Until([&] { return moth.HpNow == 150; })) << "the stand-in's skill damage came back";
}

TEST_F(CombatJourney, AutoPotionThresholdsGoOutAtLeastOne)
{
    Combat().Potion.SetAutoPotion(0, 0.5f, 120);
    ASSERT_TRUE(Until([&] { return world.field.Count(nc::GctrlReqAutoPotion) == 1; }));
    for (const wire::Request& request : world.field.Requests())
        if (request.Type == nc::GctrlReqAutoPotion) {
            EXPECT_EQ(request.F32(0), 1);
            EXPECT_EQ(request.F32(4), 1);
            EXPECT_EQ(request.F32(8), 120);
        }
}

} // namespace
} // namespace qel
