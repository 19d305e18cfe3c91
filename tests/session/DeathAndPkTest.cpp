/*
 * Checks how the player's own character dies and is revived, and when it may attack other players.
 * The tests act through Death.Die(), fed server messages and the HUD's PK switch, then read the
 * shared context, the combat state, the avatar and the drawn text. State can be read straight
 * after a call, but labels and panels are checked after a frame has drawn them. The map set in the
 * context decides several outcomes, so a test sets it before the step that depends on it.
 */
#include "net/NetConstants.h"
#include "session/core/CharacterJoin.h"
#include "tests/session/CombatRig.h"
#include "view/hud/GameHud.h"
#include "view/hud/TimedPanels.h"

#include <cmath>
#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

class DeathAndPkTest : public CombatRig {
protected:
    // The sub map is fixed at 0, so a test that revives into another one writes its own message.
    // The last three numbers are HP, MP and SP.
    void Revive(uint16_t mid, Vec3 at)
    {
        Feed(nc::GctrlReqRebirthFb, [&](ByteWriter& w) { w.U16(mid).U16(0).V3(at).U16(250).U16(40).U16(30); });
    }
    // Counts the labels that contain the text, in the whole scene. A death announced twice would
    // give 2.
    int SaidCount(std::string_view text) const
    {
        int count = 0;
        for (TextLabel* label : Scene::Current().FindAll<TextLabel>())
            count += label->Text().find(text) != std::string::npos;
        return count;
    }
};

TEST_F(DeathAndPkTest, DeathHappensOnceAndClearsSkillDelaysWhereTheMapSaysSo)
{
    const CharacterAnimator& anim = Animate();
    State().SkillCool.Start(77, 30, CombatState::Now());
    State().Attacking = true;
    Combat().Death.Die();
    Combat().Death.Die();
    driver.Frames(1);
    EXPECT_TRUE(Context().Dead);
    EXPECT_FALSE(State().Attacking);
    EXPECT_EQ(Context().State.HpNow, 0);
    EXPECT_EQ(SaidCount("You have fallen."), 1);
    EXPECT_TRUE(anim.Dead) << "the avatar lies in its death pose";
    // Thirty seconds were set and one frame has passed, so the delay was cleared and did not run
    // out. The next test uses map 1/0, where it survives the death.
    EXPECT_EQ(State().SkillCool.Left(77, CombatState::Now()), 0);
    EXPECT_NO_THROW(driver.Find("Death")) << "the death panel is up";
    Shot("combat-death");

    Combat().Melee.OnAttackPressed();
    driver.Frames(1);
    EXPECT_FALSE(Shows("No monster nearby.")) << "the dead do not fight";
}

TEST_F(DeathAndPkTest, ReviveStandsTheCharacterUpWhereTheServerSaysAndKeepsItOnABrokenPosition)
{
    Context().Map = {1, 0};
    State().SkillCool.Start(77, 30, CombatState::Now());
    State().ItemCoolByType.Start(4, 30, CombatState::Now());
    State().Status.ApplyBlow(StatusModel::BlowStun, 30, 0, 0, CombatState::Now());
    Combat().Death.Die();
    EXPECT_GT(State().SkillCool.Left(77, CombatState::Now()), 0) << "this map keeps the skill delays";
    // The fallen character's bars are drawn first, so that what the revive shows is the revive's own drawing.
    driver.Frames(1);
    ASSERT_FALSE(Shows("250"));

    Revive(1, {40, 0, -20});
    driver.Frames(1);
    EXPECT_FALSE(Context().Dead);
    EXPECT_EQ(avatar.Position(), Vec3(40, 0, -20));
    EXPECT_EQ(Context().State.HpNow, 250);
    EXPECT_EQ(Context().State.MpNow, 40);
    EXPECT_TRUE(Shows("250")) << "the HP gauge shows the revived character's HP";
    EXPECT_TRUE(Shows("40"));
    EXPECT_EQ(State().ItemCoolByType.Left(4, CombatState::Now()), 0);
    EXPECT_FALSE(State().Status.Stunned) << "the blows went with the dead state";
    EXPECT_FALSE(Context().AttackMode);
    EXPECT_TRUE(Shows("You have been revived."));
    EXPECT_THROW(driver.Find("Death"), std::runtime_error);

    Combat().Death.Die();
    Revive(1, {std::nanf(""), 0, 0});
    // Only the position is refused, not the answer: the character gets up where it lies.
    EXPECT_FALSE(Context().Dead);
    EXPECT_EQ(avatar.Position(), Vec3(40, 0, -20));
    Feed(nc::GctrlReqRebirthFb, [](ByteWriter& w) { w.U16(1).U16(0).At(29); });
    EXPECT_EQ(avatar.Position(), Vec3(40, 0, -20)) << "a short answer is ignored";
}

// Another sub map of the same main map is another map: the revive enters it first and keeps its spawn point.
TEST_F(DeathAndPkTest, ARevivedCharacterEntersAnotherSubMapOfTheSameMainMap)
{
    Context().Map = {2, 0};
    Combat().Death.Die();
    Feed(nc::GctrlReqRebirthFb, [&](ByteWriter& w) { w.U16(2).U16(1).V3({12, 0, -8}).U16(250).U16(40).U16(30); });
    driver.Frames(1);
    EXPECT_TRUE(Shows("Map 2/1 isn't in this game data yet")) << "the map entry was asked for 2/1";
    // Map 2/1 cannot be entered with this data, but the server's point is kept all the same, both
    // as the spawn and as the avatar's place.
    EXPECT_EQ(Context().Get<CharacterJoin>().Spawn(), Vec3(12, 0, -8));
    EXPECT_EQ(avatar.Position(), Vec3(12, 0, -8));
}

// Every revive answer stands the character up with gauges no fuller than their maxima.
TEST_F(DeathAndPkTest, ARevivedCharactersGaugesStayWithinTheirMaxima)
{
    Context().Map = {1, 0};
    // Each gauge is sent as its current value and then its maximum, so this sets 0 of 500 HP, 0 of
    // 80 MP and 0 of 100 SP.
    Feed(nc::GctrlUpdateState, [](ByteWriter& w) { w.U16(0).U16(500).U16(0).U16(80).U16(0).U16(100); });
    const auto gauge = [&](const char* bar) {
        return driver.Find(bar).FindDescendant("Text")->Get<TextLabel>()->Text();
    };
    for (const int32_t type : {nc::GctrlReqRebirthFb, nc::GctrlPvpCdmReviveFb, nc::GctrlPvpPbgReviveFb}) {
        SCOPED_TRACE(type);
        // Each round needs a new death. Otherwise the second and third answers would meet a living
        // character with full gauges and show nothing.
        Combat().Death.Die();
        driver.Frames(1);
        // All three values lie above their maxima, the MP by just one: 65535, 81 and 65535 must
        // come out as 500, 80 and 100.
        Feed(type, [](ByteWriter& w) { w.U16(1).U16(0).V3({40, 0, -20}).U16(0xFFFF).U16(81).U16(0xFFFF); });
        driver.Frames(1);
        ASSERT_FALSE(Context().Dead);
        const PlayerState& s = Context().State;
        EXPECT_EQ(std::tuple(s.HpNow, s.MpNow, s.SpNow), std::tuple(500, 80, 100));
        EXPECT_EQ(std::tuple(gauge("HP"), gauge("MP"), gauge("SP")), std::tuple("500", "80", "100"));
    }
    Shot("combat-revived-full");
    // Below the maxima the answer's values stand as they come.
    Combat().Death.Die();
    Feed(nc::GctrlReqRebirthFb, [](ByteWriter& w) { w.U16(1).U16(0).V3({40, 0, -20}).U16(250).U16(40).U16(30); });
    driver.Frames(1);
    EXPECT_EQ(std::tuple(gauge("HP"), gauge("MP"), gauge("SP")), std::tuple("250", "40", "30"));
}

TEST_F(DeathAndPkTest, GaugesBackAboveZeroEndTheDeadState)
{
    Combat().Death.Die();
    // The current HP is still 0 in this update, so the character stays dead; 120 HP in the next
    // one revives it without any revive answer.
    Feed(nc::GctrlUpdateState, [](ByteWriter& w) { w.U16(0).U16(500).U16(0).U16(100).U16(0).U16(100); });
    EXPECT_TRUE(Context().Dead);
    Feed(nc::GctrlUpdateState, [](ByteWriter& w) { w.U16(120).U16(500).U16(0).U16(100).U16(0).U16(100); });
    EXPECT_FALSE(Context().Dead);
    EXPECT_EQ(Context().State.HpNow, 120);
}

TEST_F(DeathAndPkTest, ThePkSwitchFollowsTheMap)
{
    struct Case {
        uint16_t Map;
        bool Allowed;
        const char* Line;
    };
    for (const Case& c :
         {Case{1, false, "PK is off in peaceful maps."}, Case{2, false, "PK is only available in PK zones"},
          Case{3, true, "PK on — you can attack eligible players."}}) {
        SCOPED_TRACE(c.Map);
        Context().Map = {c.Map, 0};
        // The switch is turned on before the handler is called, and where the map forbids PK the
        // handler has to turn it off again.
        hud.PkOn = true;
        Combat().Pk.OnPkToggled(hud.PkOn);
        driver.Frames(1);
        EXPECT_EQ(hud.PkOn, c.Allowed);
        EXPECT_TRUE(Shows(c.Line));
    }
    // The last case was map 3, the one that allows PK, so the attack mode is still on here.
    EXPECT_TRUE(Context().AttackMode);
    hud.PkOn = false;
    Combat().Pk.OnPkToggled(hud.PkOn);
    driver.Frames(1);
    EXPECT_TRUE(Shows("PK off — other players are safe."));
    EXPECT_FALSE(Context().AttackMode);

    Context().Map = {3, 0};
    Combat().Pk.OnPkToggled(true);
    driver.Frames(1);
    ASSERT_TRUE(hud.PkOn);
    Context().Map = {2, 0};
    // The map has changed but nobody touched the switch, so the refresh alone must turn it off.
    Combat().Pk.RefreshPkToggleUi();
    driver.Frames(1);
    EXPECT_FALSE(hud.PkOn);
}

TEST_F(DeathAndPkTest, OnAFreePkMapOtherPlayersAreFoesOnlyWithTheSwitchOn)
{
    Context().Map = {3, 0};
    CrowActor& rival = AddCrow(ActorRegistry::PcKey(9), {20, 0, 0}, CrowKind::Pc, 9);
    // The same player on the same map is checked before and after the switch, so nothing else can
    // explain the change.
    EXPECT_FALSE(State().IsFoe(&rival));
    Combat().Pk.OnPkToggled(true);
    EXPECT_TRUE(State().IsFoe(&rival));
    // No target was chosen, so the attack itself has to pick the rival, which it can do only now
    // that he counts as a foe.
    Combat().Melee.OnAttackPressed();
    EXPECT_EQ(State().FightTarget.Get(), &rival);
}

} // namespace
} // namespace qel
