/*
 * Feeds server messages straight into the client, without the practice world, and checks what each
 * does to HP, death, stance and the damage numbers. State changes as soon as a message is fed,
 * while the numbers wait in State().Popups until the next frame moves them to the HUD, so tests
 * run a frame before looking there. Targets are given as a kind and an id, where kind 0 is a
 * player, 1 an NPC and 2 a monster.
 */
#include "net/NetConstants.h"
#include "testbed/server/game/Crowd.h"
#include "tests/session/CombatRig.h"
#include "view/hud/DamagePopups.h"
#include "view/hud/GameHud.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing_session::CombatRig;
namespace nc = NetConstants;

class CombatRepliesTest : public CombatRig {
protected:
    // The player's own hit on a monster, kind 2. Flag 1 is a plain hit, while 2 and 4 count as
    // critical.
    void Damage(uint32_t id, int32_t damage, uint32_t flags)
    {
        Feed(nc::GctrlAttackDamage, [&](ByteWriter& w) { w.I32(2).U32(id).I32(damage).U32(flags); });
    }
};

TEST_F(CombatRepliesTest, MeleeDamageShowsNumbersAndAZeroReplyTightensTheReach)
{
    CrowActor& moth = AddCrow(40, {30, 0, 0});
    Context().SelectTarget(&moth);

    // A reply of 0 damage means the server found the target out of reach, so the client must come
    // closer before it swings again.
    Damage(40, 0, 0);
    driver.Frames(1);
    EXPECT_TRUE(State().TightenReach);
    EXPECT_EQ(moth.HpNow, 240);
    EXPECT_EQ(hud.Popups().Count(), 0u) << "a swing that reached nothing shows nothing";

    Damage(40, 100, 1);
    EXPECT_EQ(moth.HpNow, 140);
    // 140 HP are left after 240 - 100, so 1234 would take it to -1094 without the floor at 0.
    Damage(40, 1234, 4);
    EXPECT_FALSE(State().TightenReach) << "a damaging reply restores the full reach";
    EXPECT_EQ(moth.HpNow, 0) << "HP never goes below 0";
    driver.Frames(1);
    // Two numbers from three replies, as the one with 0 damage adds none.
    EXPECT_EQ(hud.Popups().Count(), 2u);
}

TEST_F(CombatRepliesTest, ShortRepliesAndGoneActorsDoNoHarm)
{
    CrowActor& moth = AddCrow(40, {30, 0, 0});
    // Each reply one byte short of its layout, then whole but naming an actor that is not here.
    const std::vector<std::pair<int32_t, size_t>> layouts = {
        {nc::GctrlAttackDamage, 24},    {nc::GctrlAttackAvoid, 16},   {nc::GctrlSkillFactBrd, 28},
        {nc::GctrlCrowAttack, 20},      {nc::GctrlCrowAvoid, 20},     {nc::GctrlCrowDamage, 28},
        {nc::GctrlCrowSkill, 12},       {nc::GctrlActionBrd, 20},     {nc::GctrlReqSkillFb, 12},
        {nc::GctrlAttackDamageBrd, 28}, {nc::GctrlAttackAvoidBrd, 20}};
    // The sizes include the header of 8 bytes: the four words that Damage() writes make 16, hence
    // 24 for that reply.
    for (const auto& [type, size] : layouts) {
        SCOPED_TRACE(type);
        Feed(type, [&](ByteWriter& w) { w.At(size - 1); });
        // Whichever word a layout reads as the id, it finds 2 or 41 and not the moth's 40, so any
        // change to the moth would be a wrong match.
        Feed(type, [&](ByteWriter& w) { w.I32(2).U32(41).I32(2).U32(41).I32(500).U32(1).At(size); });
    }
    EXPECT_EQ(moth.HpNow, 240);
    EXPECT_FALSE(moth.Dead);
    EXPECT_EQ(Context().State.HpNow, 500);
    EXPECT_FALSE(Context().Dead);
}

TEST_F(CombatRepliesTest, AMonstersSkillStopsItsWalkToStrike)
{
    CrowActor& moth = AddCrow(40, {30, 0, 0});
    // A second monster that really is there, so that its skill has a caster and still must not
    // stop the first one's walk.
    AddCrow(41, {-30, 0, 0});
    FeedRaw(testbed::Crowd::CrowMoveTo(40, {30, 0, 0}, {60, 0, 0}, false));
    driver.Frames(1);
    ASSERT_TRUE(moth.Moving());
    Feed(nc::GctrlCrowSkill, [](ByteWriter& w) { w.U32(41); });
    driver.Frames(1);
    EXPECT_TRUE(moth.Moving()) << "another monster's skill";
    Feed(nc::GctrlCrowSkill, [](ByteWriter& w) { w.U32(40); });
    driver.Frames(1);
    EXPECT_FALSE(moth.Moving()) << "the monster stands to strike";
}

TEST_F(CombatRepliesTest, SkillEffectsHealAndHurtThePlayerWithinItsMaximum)
{
    Context().State.HpNow = 400;
    // The words are the target's kind and id, two more that stay 0 here, and the signed change:
    // above 0 heals, below 0 hurts.
    const auto fact = [&](int32_t change) {
        Feed(nc::GctrlSkillFactBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).U32(0).U32(0).I32(change); });
    };
    fact(50);
    EXPECT_EQ(Context().State.HpNow, 450);
    // 450 + 500 would be 950, so the heal stops at the maximum of 500.
    fact(500);
    EXPECT_EQ(Context().State.HpNow, 500);
    fact(-50);
    EXPECT_EQ(Context().State.HpNow, 450);
    fact(0);
    driver.Frames(1);
    EXPECT_EQ(hud.Popups().Count(), 3u) << "a zero change is ignored";
    // A lethal effect empties the gauge, so that the death broadcast that follows lays the character down.
    fact(-5000);
    EXPECT_EQ(Context().State.HpNow, 0);
    Feed(nc::GctrlActionBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).I32(qel::CombatReplies::GlatDie); });
    EXPECT_TRUE(Context().Dead);
}

// Only falling (11) and dying (12) kill; every other action of the broadcast is left to others.
TEST_F(CombatRepliesTest, TheActionBroadcastKillsOnlyOnAFallOrADeath)
{
    for (const int32_t action : {0, 1, 5, 13, qel::CombatReplies::GlatFalling, qel::CombatReplies::GlatDie}) {
        SCOPED_TRACE(action);
        // Each action gets an actor of its own, with ids from 60 to 73, so one that was killed
        // earlier can't pass for the next.
        CrowActor& moth = AddCrow(60 + static_cast<uint32_t>(action), {30, 0, 0});
        Feed(nc::GctrlActionBrd, [&](ByteWriter& w) { w.I32(2).U32(moth.GlobId).I32(action); });
        EXPECT_EQ(moth.Dead, action == qel::CombatReplies::GlatFalling || action == qel::CombatReplies::GlatDie);
    }
}

TEST_F(CombatRepliesTest, TheKillBroadcastKillsAndPausesTheNextSwing)
{
    CrowActor& moth = AddCrow(40, {30, 0, 0});
    State().FightTarget = moth;
    State().Attacking = true;
    Feed(nc::GctrlActionBrd, [&](ByteWriter& w) { w.I32(2).U32(40).I32(qel::CombatReplies::GlatDie); });
    EXPECT_TRUE(moth.Dead);
    EXPECT_FALSE(State().Attacking);
    // The kill holds back the next swing for 0.6 seconds from now, even though the attack itself
    // has ended.
    EXPECT_NEAR(State().NextSwing, CombatState::Now() + 0.6f, 1e-4);
}

// A killed monster leaves the frame; a killed NPC stays chosen, and the frame shows it empty, also when nobody knows
// its maximum HP (which reads as full while it lives).
TEST_F(CombatRepliesTest, AKilledTargetThatStaysChosenShowsAnEmptyBar)
{
    // The bar's fill is as wide as its right anchor, so this reads the share of HP shown, from 0
    // to 1.
    const auto shownHp = [&] {
        return driver.Find("Target").FindDescendant("HP")->FindDescendant("Fill")->Get<RectTransform>()->AnchorMax().x;
    };
    // With a maximum of 240 the keeper has 120 HP and the bar reads 0.5. With 0 there is nothing
    // to divide by and it reads 1, so the death has to empty it by some other rule than that
    // share.
    for (const int64_t max : {int64_t{240}, int64_t{0}}) {
        SCOPED_TRACE(max);
        CrowActor& keeper = AddCrow(40 + static_cast<uint32_t>(max), {30, 0, 0}, CrowKind::Npc);
        keeper.HpMax = max;
        keeper.HpNow = max / 2;
        Context().SelectTarget(&keeper);
        driver.Frames(1);
        EXPECT_FLOAT_EQ(shownHp(), max ? 0.5f : 1);
        Feed(nc::GctrlActionBrd, [&](ByteWriter& w) { w.I32(1).U32(keeper.GlobId).I32(qel::CombatReplies::GlatDie); });
        driver.Frames(1);
        // The frame can show an empty bar only while the NPC is still the target, so that is
        // checked first.
        ASSERT_EQ(Context().Target(), &keeper);
        EXPECT_EQ(shownHp(), 0);
    }
    Shot("combat-killed-npc-frame");
}

TEST_F(CombatRepliesTest, ThePlayerDiesOnlyOnceItsHpIsGone)
{
    const auto died = [&] {
        Feed(nc::GctrlActionBrd, [&](ByteWriter& w) { w.I32(0).U32(MyId).I32(qel::CombatReplies::GlatDie); });
    };
    died();
    EXPECT_FALSE(Context().Dead) << "HP is still above 0";
    // 800 against the 500 HP the player has; with the HP at 0 the same broadcast that was ignored
    // above now kills.
    Feed(nc::GctrlCrowDamage, [&](ByteWriter& w) { w.U32(40).I32(0).U32(MyId).I32(800).U32(0); });
    EXPECT_EQ(Context().State.HpNow, 0);
    EXPECT_TRUE(Context().AttackMode) << "a monster's hit draws the weapons";
    died();
    EXPECT_TRUE(Context().Dead);
}

TEST_F(CombatRepliesTest, SkillResultsSayWhy)
{
    struct Case {
        int32_t Result;
        const char* Line;
    };
    // Results 2 and 10 have a text of their own. 14 and -3 have none and fall back to the general
    // line with their number, a negative one included.
    for (const Case& c : {Case{2, "Skill still cooling down."}, Case{10, "Skill needs a rebirth."},
                          Case{14, "Skill failed (14)."}, Case{-3, "Skill failed (-3)."}}) {
        Feed(nc::GctrlReqSkillFb, [&](ByteWriter& w) { w.I32(c.Result); });
        driver.Frames(1);
        EXPECT_TRUE(Shows(c.Line)) << c.Line;
    }
}

TEST_F(CombatRepliesTest, OthersHitsChangeHpOnlyWhenItsMaximumIsKnown)
{
    CrowActor& known = AddCrow(ActorRegistry::PcKey(9), {10, 0, 0}, CrowKind::Pc, 9);
    CrowActor& unknown = AddCrow(ActorRegistry::PcKey(10), {12, 0, 0}, CrowKind::Pc, 10);
    // A maximum of 1 marks HP that the client doesn't know. Taking 40 from it would show the
    // player as dead, so it stays at 1, while the other goes from 240 to 200.
    unknown.HpMax = 1;
    unknown.HpNow = 1;
    for (const uint32_t id : {9u, 10u})
        Feed(nc::GctrlAttackDamageBrd, [&](ByteWriter& w) { w.U32(0).I32(0).U32(id).I32(40).U32(0); });
    EXPECT_EQ(known.HpNow, 200);
    EXPECT_EQ(unknown.HpNow, 1);
    // A hit on the player from another player leaves its HP to the state update.
    Feed(nc::GctrlAttackDamageBrd, [&](ByteWriter& w) { w.U32(0).I32(0).U32(MyId).I32(40).U32(0); });
    EXPECT_EQ(Context().State.HpNow, 500);
}

TEST_F(CombatRepliesTest, NumbersHaveTheirTextColourSizeAndCriticalFlag)
{
    CrowActor& moth = AddCrow(40, {30, 0, 0});
    CrowActor& rival = AddCrow(ActorRegistry::PcKey(9), {10, 0, 0}, CrowKind::Pc, 9);
    // Enough to outlast the whole table, where the moth loses 100 + 1234 + 7 + 60 = 1401, so no
    // case finds it dead.
    moth.HpNow = moth.HpMax = 5000;
    // The colours as the numbers are meant to look, not the code's own names for them.
    const Color out = Color::FromRgb(0xECA200), crit = Color::FromRgb(0xF0B428), in = Color::FromRgb(0x7DC9EC),
                miss = Color::FromRgb(0xD8D8D8), heal = Color::FromRgb(0x4CD964), others{0.95f, 0.95f, 0.95f, 0.85f};
    struct Case {
        const char* Name;
        std::function<void()> Send;
        const char* Text;
        Color Tint;
        float Size;
        bool Critical;
    };
    // A loss carries a minus only when the player suffers it: a skill's -60 on the moth reads 60,
    // but -50 on the player reads -50. Misses and hits between others are drawn smaller than those
    // that concern the player.
    const std::vector<Case> cases = {
        {"a hit", [&] { Damage(40, 100, 1); }, "100", out, 22, false},
        {"a crushing hit", [&] { Damage(40, 1234, 4); }, "1,234", crit, 30, true},
        {"a critical hit", [&] { Damage(40, 7, 2); }, "7", crit, 30, true},
        {"a miss", [&] { Feed(nc::GctrlAttackAvoid, [](ByteWriter& w) { w.I32(2).U32(40); }); }, "MISS", miss, 16,
         false},
        {"a skill's hit",
         [&] { Feed(nc::GctrlSkillFactBrd, [](ByteWriter& w) { w.I32(2).U32(40).U32(0).U32(4).I32(-60); }); }, "60",
         crit, 30, true},
        {"a skill's hurt of the player",
         [&] { Feed(nc::GctrlSkillFactBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U32(0).U32(0).I32(-50); }); }, "-50",
         in, 20, false},
        {"a heal of the player",
         [&] { Feed(nc::GctrlSkillFactBrd, [](ByteWriter& w) { w.I32(0).U32(MyId).U32(0).U32(0).I32(50); }); }, "+50",
         heal, 20, false},
        {"a monster's hit",
         [&] { Feed(nc::GctrlCrowDamage, [](ByteWriter& w) { w.U32(40).I32(0).U32(MyId).I32(30).U32(0); }); }, "-30",
         in, 20, false},
        {"a monster's miss", [&] { Feed(nc::GctrlCrowAvoid, [](ByteWriter& w) { w.U32(40).I32(0).U32(MyId); }); },
         "MISS", miss, 16, false},
        {"another's hit on another",
         [&] { Feed(nc::GctrlAttackDamageBrd, [](ByteWriter& w) { w.U32(0).I32(0).U32(9).I32(40).U32(0); }); }, "40",
         others, 16, false},
        {"another's critical hit",
         [&] { Feed(nc::GctrlAttackDamageBrd, [](ByteWriter& w) { w.U32(0).I32(0).U32(9).I32(40).U32(2); }); }, "40",
         crit, 22, true},
        {"another's miss on another",
         [&] { Feed(nc::GctrlAttackAvoidBrd, [](ByteWriter& w) { w.U32(0).I32(0).U32(9); }); }, "MISS", miss, 13,
         false},
        {"another's miss on the player",
         [&] { Feed(nc::GctrlAttackAvoidBrd, [](ByteWriter& w) { w.U32(0).I32(0).U32(MyId); }); }, "MISS", miss, 16,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Send();
        // Exactly one number for each message; the check also guards the index on the next line.
        ASSERT_EQ(State().Popups.size(), 1u);
        const CombatState::Popup& shown = State().Popups[0];
        EXPECT_EQ(shown.Text, c.Text);
        EXPECT_EQ(shown.Tint, c.Tint);
        EXPECT_EQ(shown.Size, c.Size);
        EXPECT_EQ(shown.Critical, c.Critical);
        // The frame empties the list, so the next case again starts from none.
        driver.Frames(1);
        EXPECT_TRUE(State().Popups.empty()) << "the frame put it on the HUD";
    }
    // The HUD may have let go of up to two of the thirteen by now, so at least 11 must remain.
    EXPECT_GE(hud.Popups().Count(), cases.size() - 2);
    (void)rival;
}

TEST_F(CombatRepliesTest, NegativeDamageNeverHeals)
{
    CrowActor& rival = AddCrow(ActorRegistry::PcKey(9), {10, 0, 0}, CrowKind::Pc, 9);
    CrowActor& moth = AddCrow(40, {30, 0, 0});
    // 100 lies below each maximum, so there is room for a heal and one would show.
    rival.HpNow = moth.HpNow = 100;
    Context().State.HpNow = 100;
    Feed(nc::GctrlAttackDamageBrd, [](ByteWriter& w) { w.U32(0).I32(0).U32(9).I32(-5000).U32(1); });
    Feed(nc::GctrlCrowDamage, [](ByteWriter& w) { w.U32(40).I32(0).U32(MyId).I32(-5000).U32(0); });
    Damage(40, -5000, 1);
    EXPECT_EQ(rival.HpNow, 100);
    EXPECT_EQ(moth.HpNow, 100);
    EXPECT_EQ(Context().State.HpNow, 100);
    // No frame has run, so the numbers are still in the list. A minus put in front of an already
    // negative amount would read --5000.
    for (const CombatState::Popup& shown : State().Popups)
        EXPECT_EQ(shown.Text.find("--"), std::string::npos) << shown.Text;
}

} // namespace
} // namespace qel
