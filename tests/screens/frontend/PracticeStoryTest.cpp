/*
 * Runs the client from login to world against test servers and checks that they agree about a
 * character. The fixture turns the first account's characters into heroes and builds one story
 * from them with the item and combat desks, so a change at a desk can be read back in the list, a
 * later join or a ranking board. A test that changes a hero builds the story again, then registers
 * its handlers and crowd, and only then boots, logs in and enters. Results arrive over frames, so
 * checks wait with a frame limit first.
 */
#include "tests/screens/frontend/FrontEndRig.h"
#include "tests/screens/frontend/PracticeData.h"

#include "base/NumberFormat.h"
#include "engine/widgets/Canvas.h"
#include "gamedata/GameData.h"
#include "model/CombatRatings.h"
#include "screens/frontend/CreateWizard.h"
#include "session/combat/CombatState.h"
#include "session/combat/ProgressionMessages.h"
#include "session/core/LinkWatch.h"
#include "session/social/BonusTime.h"
#include "session/social/Extras.h"
#include "session/social/Inspect.h"
#include "session/social/Rankings.h"
#include "session/social/Records.h"
#include "testbed/pack/tables/PracticeClasses.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Events.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/Rankings.h"
#include "view/kit/UiKit.h"
#include "world/CrowActor.h"

namespace qel::testing_frontend {
namespace {

using testbed::PracticeStory;

/// The practice world's servers telling one story: the list, the join and the desks seat the same characters.
class StoryTold : public FrontEndRig {
public:
    // The first hero gets 4321 money and 777 experience, the figures the join and the desks are
    // compared with later; the second has 10 and 0. Both come from the first account's cards, so
    // the login list and the story speak of the same characters.
    StoryTold()
    {
        const auto cards = Accounts()[0].Characters;
        PracticeStory::Hero ayla = PracticeStory::AtLevel(cards[0], 4321, 777);
        ayla.Holdings.Bag = {{{0, 0}, {.Id = testbed::PracticeIds::Tonic, .Count = 4}}};
        ayla.Holdings.Worn = {{5, {.Id = testbed::PracticeIds::Blade}}};
        heroes = {ayla, PracticeStory::AtLevel(cards[1], 10, 0)};
        story.emplace(agent, items, combat, heroes);
    }

    // Gives the player state only when exactly one session exists and its world is ready, and null
    // otherwise. The pointer leads into that session, so after a reconnect or a return to
    // character select it must be asked for again instead of kept.
    const PlayerState* InTheWorld() const
    {
        const auto sessions = Scene::Current().FindAll<LiveSession>(Inactive::Include);
        return sessions.size() == 1 && sessions[0]->IsWorldReady() ? &sessions[0]->Context().State : nullptr;
    }
    // Doesn't check readiness, and at(0) throws when there is no session, so callers first wait
    // for InTheWorld.
    LiveSession& Session() const { return *Scene::Current().FindAll<LiveSession>(Inactive::Include).at(0); }
    /// Signs in and enters the world with the first character, on a campus where no one else stands.
    bool EnterWithTheFirst()
    {
        story->Populate(field, {});
        Boot();
        LogIn();
        Front().Accounts().SelectCharacter(0);
        Front().Entry().OnEnterWorld();
        // A ready world isn't enough: the front end's canvas must be off too before a test goes on
        // in the world. The limit is 3000 frames of 0.05 s, 150 s of game time, and CloseNews runs
        // only when the wait succeeded.
        return FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000,
                           0.05f) &&
               CloseNews();
    }

    testbed::ItemDesk items{field};
    testbed::PracticeCombat combat{field, testbed::AgentServer::FieldAddress{}.GaeaId};
    std::vector<PracticeStory::Hero> heroes;
    std::optional<PracticeStory> story;

private:
    // Members are initialised before the constructor's body runs, so the practice pack is already
    // in use when the heroes are worked out there.
    PracticePackInUse _pack{data.Path()};
};

TEST_F(StoryTold, TheListTheJoinAndTheDesksAgreeAndKeepWhatChangedAcrossAReconnect)
{
    Boot();
    LogIn();
    // The list tells the character and what it wears as the story has them.
    const auto& listed = Front().Client().Characters;
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Level, 42);
    EXPECT_EQ(listed[0].ClassIndex, 3);
    EXPECT_EQ(listed[0].School, 2);
    ASSERT_EQ(listed[0].Worn.size(), 21u);
    EXPECT_EQ(listed[0].Worn[5], testbed::PracticeIds::Blade);
    // Nothing is worn in slot 1; an empty slot is told as all bits set.
    EXPECT_EQ(listed[0].Worn[1], 0xFFFFFFFFu);
    Front().Accounts().SelectCharacter(0);
    Front().Entry().OnEnterWorld();
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() != nullptr; }, 3000, 0.05f));
    const PlayerState& state = *InTheWorld();
    const PracticeStory::Hero& ayla = heroes[0];
    EXPECT_EQ(state.Level, 42);
    EXPECT_EQ(state.ClassIndex, 3);
    EXPECT_EQ(state.School, 2);
    EXPECT_EQ(state.Money, 4321);
    EXPECT_EQ(state.ExpNow, 777);
    EXPECT_EQ(state.ExpMax, ayla.ExpMax);
    EXPECT_EQ(state.HpMax, ayla.HpMax);
    EXPECT_EQ(state.MpMax, ayla.MpMax);
    EXPECT_EQ(state.SpMax, ayla.SpMax);
    // The desks hold the joined character's gold, bag, gear and experience.
    EXPECT_EQ(items.Bag(), ayla.Holdings.Bag);
    EXPECT_EQ(items.WornAt(5), ayla.Holdings.Worn.at(5));
    EXPECT_EQ(combat.Exp(), 777);

    // What changed at a desk (a tonic bought for 25) is what the next join tells.
    items.Edit([](auto& bag, auto&, int64_t& money) {
        // 4321 less 25 is the 4296 expected after the rejoin, and the tonics go from 4 to 5.
        money -= 25;
        bag[{0, 0}].Count = 5;
    });
    field.DropAll();
    // The loss has to be seen first: without this wait the next one would succeed at once on the
    // old session, with the old money.
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() == nullptr; }, 600, 0.05f));
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() != nullptr; }, 3000, 0.05f));
    EXPECT_EQ(InTheWorld()->Money, 4296);
    EXPECT_EQ(InTheWorld()->ExpNow, 777);
    EXPECT_EQ(items.Bag().at({0, 0}).Count, 5);
    EXPECT_EQ(story->HeroOf(101)->Holdings.Money, 4296);
}

TEST_F(StoryTold, AnArcherMadeInTheWizardIsListedAndEntersTheWorldHoldingHerBow)
{
    story->Populate(field, {});
    Boot();
    LogIn();
    const auto tap = [this](std::string_view name) {
        driver.Tap(driver.Find(name));
        driver.Frames(2);
    };
    tap("Create");
    ASSERT_TRUE(Showing("Create"));
    CreateWizard& wizard = Front().Create();
    tap("School0");
    tap("StepNext");
    tap("Female");
    tap("Class2");
    // Button 2 stands for two class indexes: it gives 2 here because Female was tapped, and 8 for
    // the other sex.
    ASSERT_EQ(wizard.CreateClassIndex(), 2);
    // Jumps over the steps between class and name; the StepNext tapped afterwards finishes the
    // wizard.
    wizard.SetStep(CreateWizard::NameStep, false);
    wizard.Name->SetText("Fletch");
    tap("StepNext");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Showing("Characters"));

    const auto& listed = Front().Client().Characters;
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[2].Worn.at(5), testbed::PracticeIds::Bow) << "the list tells her starter weapon";
    Front().Accounts().SelectCharacter(2);
    Front().Entry().OnEnterWorld();
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() != nullptr; }, 3000, 0.05f));
    SceneObject* avatar = Session().Context().Actors.Avatar.Get();
    ASSERT_NE(avatar, nullptr);
    EXPECT_NE(avatar->FindDescendant(testbed::PracticeCast::Bow), nullptr);
    EXPECT_EQ(avatar->FindDescendant(testbed::PracticeCast::Sword), nullptr);
}

TEST_F(StoryTold, AMothStruckBeforeAReturnToCharacterSelectStillAnswersTheSwordAfterIt)
{
    constexpr uint32_t MothId = 40;
    testbed::Crowd crowd;
    crowd.StepSeconds = 0;
    crowd.Crows = {{.GlobId = MothId,
                    .Main = testbed::PracticeIds::Moth,
                    .Sub = 1,
                    .Pos = {PracticeStory::Start[0] + 8, 0, PracticeStory::Start[2] + 8}}};
    story->Populate(field, {{PracticeStory::StartMid, crowd}});
    Boot();
    LogIn();
    // Does the second half of EnterWithTheFirst. It is called twice, and the second time the
    // client is already booted and logged in.
    const auto enter = [&] {
        Front().Accounts().SelectCharacter(0);
        Front().Entry().OnEnterWorld();
        return FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000,
                           0.05f) &&
               CloseNews();
    };
    // The sword button swings at the moth and the server's answer takes HP off it on this side.
    const auto struck = [&] {
        if (!FramesUntil([&] { return Session().Context().Actors.Find(MothId) != nullptr; }))
            return false;
        driver.Tap(driver.Find("Attack"));
        return FramesUntil([&] {
            // The actor is looked up again on each frame, because it may be gone by then; a
            // missing one counts as not struck.
            const CrowActor* moth = Session().Context().Actors.Find(MothId);
            return moth && moth->HpNow < moth->HpMax;
        });
    };
    ASSERT_TRUE(enter());
    ASSERT_TRUE(struck());

    Session().Context().Get<LinkWatch>().RequestCharacterSelect();
    driver.Tap(driver.Find("Yes"));
    // The next entry starts only once the old session is gone, the list is on screen and the front
    // end is no longer busy.
    ASSERT_TRUE(FramesUntil([&] { return InTheWorld() == nullptr && Showing("Characters") && !Front().Busy; }));
    ASSERT_TRUE(enter());
    EXPECT_TRUE(struck()) << "no answer to the swing after coming back";
}

TEST_F(StoryTold, AKillThatFillsTwoLevelsRaisesTheCharacterInItsFrameAndTheListAndTheNextJoinTellTheNewLevel)
{
    namespace ids = testbed::PracticeIds;
    // The client reads from the pack what each level needs just as the servers count it, on both tables.
    for (const int classIndex : {0, 5})
        for (const int level : {1, 43, ids::TopLevel})
            EXPECT_EQ(GameData::LevelUpExp(level, classIndex), ids::ExpNeed(level, classIndex)) << level;

    // Level 42 needs 16,800, level 43 17,200: 10 short of the first, the moth gives enough for both and 40 more.
    heroes[0].ExpNow = 16790;
    // The fixture built its story before ExpNow changed, so a new one is made from the changed
    // hero before the moth and the crowd are set on it. emplace destroys the earlier story first.
    story.emplace(agent, items, combat, heroes);
    constexpr uint32_t MothId = 40;
    testbed::Crowd crowd;
    crowd.StepSeconds = 0;
    crowd.Crows = {{.GlobId = MothId,
                    .Main = ids::Moth,
                    .Sub = 1,
                    .Pos = {PracticeStory::Start[0] + 8, 0, PracticeStory::Start[2]}}};
    story->MonsterHpAndExp = {{ids::Moth, {240, 10 + 17200 + 40}}};
    story->Populate(field, {{PracticeStory::StartMid, crowd}});
    Boot();
    LogIn();
    const auto enter = [&] {
        Front().Accounts().SelectCharacter(0);
        Front().Entry().OnEnterWorld();
        return FramesUntil([this] { return InTheWorld() != nullptr && !Front().GetCanvas().IsEnabled(); }, 3000,
                           0.05f) &&
               CloseNews();
    };
    ASSERT_TRUE(enter());
    ASSERT_TRUE(FramesUntil([&] { return Session().Context().Actors.Find(MothId) != nullptr; }));
    driver.Tap(driver.Find("Attack"));
    ASSERT_TRUE(FramesUntil([&] { return InTheWorld()->Level == 44; }, 3000, 0.05f));
    driver.Frames(2);

    // Two levels of growth raise every stat by one, and with them and the levels the maxima.
    const testbed::PracticeClasses::Maxima grown = testbed::PracticeClasses::MaximaOf(3, 44, {});
    // Without growth in the maximum, the healing check below couldn't tell a full heal from HP
    // left as it was.
    ASSERT_GT(grown.Hp, heroes[0].HpMax);
    // Shared by the check after the kill and the one after the rejoin, so both must tell the same
    // result. Current HP and MP are left out of it and checked after the kill alone.
    const auto risen = [&](const PlayerState& state) {
        EXPECT_EQ(state.Level, 44);
        // 16,790 + 17,250 = 34,040; less 16,800 for level 42 and 17,200 for level 43, that leaves
        // 40.
        EXPECT_EQ(state.ExpNow, 40);
        // The need here is 400 times the level: 42 gives 16,800, 43 gives 17,200 and 44 gives
        // 17,600.
        EXPECT_EQ(state.ExpMax, 17600);
        // Three points were there before and each level adds three, 9 in all. Skill points go from
        // 9 to 13, two a level.
        EXPECT_EQ(state.StatPoints, 3 + 2 * 3);
        EXPECT_EQ(state.SkillPoints, 9 + 2 * 2);
        EXPECT_EQ(state.HpMax, grown.Hp);
        EXPECT_EQ(state.MpMax, grown.Mp);
        EXPECT_EQ(state.SpMax, grown.Sp);
    };
    risen(*InTheWorld());
    EXPECT_EQ(InTheWorld()->HpNow, grown.Hp) << "a level-up heals to the new maximum";
    EXPECT_EQ(InTheWorld()->MpNow, grown.Mp);
    // FindText throws when no label shows the text, so not throwing is the check.
    EXPECT_NO_THROW(driver.FindText(FormatGrouped(grown.Hp))) << "the frame's HP bar";
    EXPECT_NO_THROW(driver.FindText("Lv. 44"));
    // 40 / 17,600 is 0.00227, shown as a percentage with two decimals.
    EXPECT_NO_THROW(driver.FindText("0.23%")) << "the EXP bar starts over: 40 of 17,600";
    Shot("level-up");

    // The character list and the next join tell what the kill made of her.
    Session().Context().Get<LinkWatch>().RequestCharacterSelect();
    driver.Tap(driver.Find("Yes"));
    ASSERT_TRUE(FramesUntil([&] { return InTheWorld() == nullptr && Showing("Characters") && !Front().Busy; }));
    EXPECT_EQ(Front().Client().Characters.at(0).Level, 44);
    EXPECT_NO_THROW(driver.FindText(UiKit::Spaced("LV. 44", 1))) << "the card of the selected character";
    ASSERT_TRUE(enter());
    risen(*InTheWorld());
    const PracticeStory::Hero told = *story->HeroOf(heroes[0].Card.Id);
    EXPECT_EQ(told.Card.Level, 44);
    EXPECT_EQ(told.ExpNow, 40);
}

TEST_F(StoryTold, TheStatsSheetCountsTheCharacterAndPointsSpentRaiseTheirStatAndTheHpMaximumForGood)
{
    namespace classes = testbed::PracticeClasses;
    // Ayla, a shaman at 42, has put points into spirit and intellect and keeps three.
    const classes::Stats spent{0, 0, 4, 0, 2, 0};
    // AtLevel makes a whole new hero, so the blade the fixture gave has to be put on again.
    heroes[0] = PracticeStory::AtLevel(heroes[0].Card, 4321, 777, spent);
    heroes[0].Holdings.Worn = {{5, {.Id = testbed::PracticeIds::Blade}}};
    story.emplace(agent, items, combat, heroes);
    story->AnswerOwnSheet(agent, testbed::AgentServer::FieldAddress{}.GaeaId);
    ASSERT_TRUE(EnterWithTheFirst());
    SessionContext& context = Session().Context();
    const PlayerState& state = *InTheWorld();
    const classes::Maxima before = classes::MaximaOf(3, 42, spent);
    // The six stats run Pow, Str, Spi, Dex, Int, Sta, as the sheet comparison below lays them out:
    // index 2 is spirit, 4 intellect and 1 the vitality raised later.
    EXPECT_EQ(state.Stats, (std::array<int32_t, 6>{0, 0, 4, 0, 2, 0}));
    EXPECT_EQ(state.StatPoints, 3);
    EXPECT_EQ(state.HpMax, before.Hp);
    EXPECT_EQ(state.MpMax, before.Mp);
    EXPECT_EQ(state.SpMax, before.Sp);

    // The Stats screen shows the server's own sheet of the character once it is there and fresh.
    const Inspect& inspect = context.Get<Inspect>();
    // True once a sheet has arrived, isn't marked stale and holds the expected Str. The presence
    // test comes first because the sheet is dereferenced after it; the value test keeps an older
    // sheet from ending the wait.
    const auto synced = [&](int32_t vitality) {
        return inspect.SelfStats() && !inspect.SelfStatsStale() && inspect.SelfStats()->Str == vitality;
    };
    // Totals counts start, growth and spent points together, so two more points on vitality move
    // its total by two, which the last wait for the sheet relies on.
    const classes::Stats totals = classes::Totals(3, 42, spent);
    ASSERT_TRUE(FramesUntil([&] { return synced(totals[classes::Str]); }, 3000, 0.05f));
    // The server's sheet and what the client counts from the pack's class rules and the worn blade agree.
    const InspectInfo& sheet = *inspect.SelfStats();
    const CombatRatings rated = CombatRatings::For(state, &context.Worn);
    // The sheet is the server's and the ratings are the client's, so a class rule that differs on
    // either side shows here.
    EXPECT_EQ((std::array{sheet.Pow, sheet.Str, sheet.Spi, sheet.Dex, sheet.Int, sheet.Sta}), rated.Stats);
    EXPECT_EQ(
        (std::array{sheet.DmgLow, sheet.DmgHigh, sheet.Def, sheet.Hit, sheet.Avoid, sheet.Pa, sheet.Sa}),
        (std::array{rated.AttackMin, rated.AttackMax, rated.Defense, rated.Hit, rated.Avoid, rated.Pa, rated.Sa}));
    EXPECT_EQ(sheet.Resist, rated.Resist);
    EXPECT_EQ(sheet.Spi, totals[classes::Spi]) << "the shaman's spirit: its start, its growth and 4 points";
    EXPECT_EQ(sheet.Hp, before.Hp);

    // Two points on vitality, as the Stats screen's upgrade window asks for them.
    context.Get<ProgressionMessages>().RaiseStatsModern(std::vector<int32_t>{0, 2, 0, 0, 0, 0});
    const classes::Stats raised{0, 2, 4, 0, 2, 0};
    const classes::Maxima after = classes::MaximaOf(3, 42, raised);
    ASSERT_GT(after.Hp, before.Hp);
    ASSERT_TRUE(FramesUntil([&] { return state.HpMax == after.Hp; }, 600, 0.05f));
    EXPECT_EQ(state.Stats[1], 2);
    EXPECT_EQ(state.StatPoints, 1);
    EXPECT_EQ(state.HpNow, before.Hp) << "the HP it had stays, the maximum grows";
    EXPECT_EQ(state.MpMax, before.Mp) << "no spirit was raised";
    EXPECT_NO_THROW(driver.FindText("Applied 2 stat points."));
    ASSERT_TRUE(FramesUntil([&] { return synced(totals[classes::Str] + 2); }, 3000, 0.05f));
    EXPECT_EQ(inspect.SelfStats()->Hp, after.Hp);
    // One point is left: the first of two single raises takes it, the server refuses the second.
    context.Get<ProgressionMessages>().RaiseStat(0);
    // No frame runs between the two calls, so the second is asked for while the client still
    // counts one free point.
    context.Get<ProgressionMessages>().RaiseStat(0);
    ASSERT_TRUE(FramesUntil([&] { return state.StatPoints == 0; }, 600, 0.05f));
    // Five more frames give a second raise time to show if it were accepted; the stat would then
    // be 2.
    driver.Frames(5);
    EXPECT_EQ(state.Stats[0], 1);

    // The next join tells the points where they went.
    field.DropAll();
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() == nullptr; }, 600, 0.05f));
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld() != nullptr; }, 3000, 0.05f));
    // The points of both ways of raising add up: 0 + 1, 0 + 2, and the 4 and 2 from the start; 3 -
    // 2 - 1 leaves none free.
    EXPECT_EQ(InTheWorld()->Stats, (std::array<int32_t, 6>{1, 2, 4, 0, 2, 0}));
    EXPECT_EQ(InTheWorld()->StatPoints, 0);
    EXPECT_EQ(InTheWorld()->HpMax, after.Hp);
}

TEST_F(StoryTold, TheJoinTellsTheRewardsAndEveryPrizeOfTheDrawLotsIsInThePackTheGrandOneTheNecklaceItsHintNames)
{
    testbed::Events::Serve(agent, field, 8103, testbed::Rankings::JoinedIn(*story));
    // Must be set before the character enters, because it is called at the join; the 3 passed here
    // is the streak the client is expected to show.
    story->Joined = [](testbed::Peer& peer) { testbed::Events::TellRewards(peer, 3); };
    ASSERT_TRUE(EnterWithTheFirst());
    const Records& records = Session().Context().Get<Records>();
    // The level is the only value waited for. The streak, experience and claims are then read at
    // once, so they must have come by then.
    ASSERT_TRUE(FramesUntil([&] { return records.BattlePassLevel == 4; }, 600, 0.05f));
    EXPECT_EQ(records.DailyStreak, 3);
    EXPECT_EQ(records.BattlePassExp, 1250u);
    EXPECT_EQ(records.BattlePassClaims.size(), 2u);

    Session().Context().Get<Extras>().OpenDrawLots(0);
    ASSERT_TRUE(FramesUntil([this] { return InTheWorld()->DrawLotsPrizes.size() == 8; }, 600, 0.05f));

    const std::vector<DrawLotsPrize>& prizes = InTheWorld()->DrawLotsPrizes;
    for (const DrawLotsPrize& prize : prizes) {
        SCOPED_TRACE(prize.Label);
        EXPECT_NE(prize.Info(), nullptr) << prize.ItemId;
    }
    ASSERT_NE(prizes[0].Info(), nullptr);
    EXPECT_EQ(prizes[0].Info()->Suit, static_cast<uint32_t>(ItemSuit::Neck));
    EXPECT_GT(InTheWorld()->DrawLotsPityNeed, 0) << "the hint and its guarantee show";
}

TEST_F(StoryTold, TheLandingHearsItsRulesTheBonusGaugeChargesAndTheBoardsRankTheJoinedCharacterAsItStands)
{
    // All three services are set up before entering, because the land's rules and the bonus time
    // are told without a request from the test.
    testbed::Events::AnswerLandings(agent);
    testbed::Events::AnswerBonusTime(agent);
    testbed::Rankings::Serve(agent, testbed::Rankings::PracticePlayers(), testbed::Rankings::PracticeClubs(),
                             testbed::Rankings::JoinedIn(*story));
    ASSERT_TRUE(EnterWithTheFirst());
    SessionContext& context = Session().Context();

    // The practice land's rules came after the landing: no PK, no war.
    ASSERT_TRUE(FramesUntil([&] { return context.Get<CombatState>().Pvp.War.HasLandInfo; }, 600, 0.05f));
    EXPECT_FALSE(context.Get<CombatState>().Pvp.War.Pk);
    EXPECT_FALSE(context.Get<CombatState>().Pvp.War.InWarMap());
    // The bonus-time event runs for the character's level: its gauge charges.
    ASSERT_TRUE(FramesUntil([&] { return context.Get<BonusTime>().EventRunning(); }, 600, 0.05f));
    EXPECT_TRUE(context.Get<BonusTime>().GaugeNow().Visible);
    EXPECT_TRUE(context.Get<BonusTime>().GaugeNow().Charging);

    // Gold spent since the join shows on the richest board, in its place among the others.
    items.Edit([](auto&, auto&, int64_t& money) { money = 20000; });
    qel::Rankings& rankings = context.Get<qel::Rankings>();
    rankings.RequestRankings();
    // Board 11 is the one waited for, and boards 1 and 8 are then read without a check, so the
    // answers must have filled them by the time 11 is there.
    ASSERT_TRUE(FramesUntil([&] { return rankings.Board[11].has_value(); }, 600, 0.05f));
    const std::vector<RankRow>& rich = *rankings.Board[1];
    ASSERT_EQ(rich.size(), 10u);
    const auto me = std::ranges::find(rich, heroes[0].Card.Name, &RankRow::Name);
    ASSERT_NE(me, rich.end());
    EXPECT_EQ(me->Value, 20000);
    EXPECT_EQ(me->Level, 42);
    EXPECT_EQ(me->ClassIndex, 3);
    EXPECT_EQ(me->School, 2);
    EXPECT_TRUE(me->Devuro);
    EXPECT_EQ(me - rich.begin(), 4) << "after four richer players";
    EXPECT_TRUE(std::ranges::is_sorted(rich, std::greater{}, &RankRow::Value));
    // The character's own class board (Shaman) has it beside the world's shamans.
    const std::vector<RankRow>& shamans = *rankings.Board[8];
    EXPECT_GE(shamans.size(), 3u);
    EXPECT_NE(std::ranges::find(shamans, heroes[0].Card.Name, &RankRow::Name), shamans.end());
}

} // namespace
} // namespace qel::testing_frontend
