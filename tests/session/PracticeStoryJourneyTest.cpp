/*
 * Plays the practice server's story from the join to its outcome and checks that client and server
 * end up with the same record. Fixtures can hand the base constructor their own hero and a
 * callback, because the pack and the server's answers must be ready before the join. Tests then
 * act through windows or session objects, while Until moves server, clock and frames on together
 * until a condition holds. Results are read from the client's state and from the hero or bag kept
 * on the server's side. The map tests need no join: they write the maps to a temporary folder and
 * query the walkable cells.
 */
#include "base/Task.h"
#include "data/AssetPaths.h"
#include "data/map/WldLoader.h"
#include "engine/widgets/ImageWidget.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "net/NetConstants.h"
#include "session/combat/AutoPotion.h"
#include "session/items/GroundLootTable.h"
#include "session/items/SkillShop.h"
#include "session/items/Trade.h"
#include "session/social/EventRegistry.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Events.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/server/game/PracticeStory.h"
#include "testbed/server/game/TradeDesk.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/CombatRig.h"
#include "tests/support/PracticeJoin.h"
#include "view/hud/AutoPotionWindow.h"
#include "view/hud/GameHud.h"
#include "view/hud/HoldMenuButton.h"
#include "view/hud/MenuButtons.h"
#include "world/CrowActor.h"
#include "world/GroundLoot.h"
#include "world/NavQuery.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <span>
#include <thread>

namespace qel {
namespace {

using testbed::PracticeStory;
using testing_net::PracticeWorld;
using testing_session::CombatRig;
namespace ids = testbed::PracticeIds;

/// The practice story over real sockets: Ayla joins as the story has her, a moth of the story's crowd stands
/// ahead, and what it leaves when it falls is hers once picked up.
class StoryJourney : public CombatRig {
protected:
    // Gives the first account's first character 700 gold and 100 experience. Tests count on both:
    // a 25 gold drop makes 725, a 300 gold skill leaves 400, and a kill worth 30 makes 130.
    static PracticeStory::Hero Ayla()
    {
        return PracticeStory::AtLevel(PracticeWorld::Accounts()[0].Characters[0], 700, 100);
    }
    /// `beforeJoin` readies the pack and the story further before Ayla joins.
    explicit StoryJourney(PracticeStory::Hero ayla = Ayla(), const std::function<void()>& beforeJoin = {})
    {
        // The story is built in the body, from the hero passed in and the members declared before
        // it. What is set on it from here to Connect is in place when Ayla joins.
        story.emplace(world.agent, items, fights, std::vector{ayla});
        story->ItemBank = [] { return std::vector<testbed::JoinBurst::Charged>{{"BANK_TONIC", ids::Tonic}}; };
        story->Joined = [](testbed::Peer& peer) {
            // The event is told as begun 300 s ago, which the join test subtracts from the
            // registration time.
            testbed::Events::TellRunning(peer, testbed::StandInServer::Now() - 5 * 60);
        };
        story->MapOn = std::make_shared<std::atomic<uint16_t>>(PracticeStory::StartMid);
        // Long enough for the loot to be picked up before the moth stands again, which the moth
        // test checks before it measures the time.
        story->RespawnSeconds = 3;
        testbed::Crowd crowd;
        crowd.StepSeconds = 0;
        crowd.Crows = {{.GlobId = 40, .Main = ids::Moth, .Sub = 1, .Pos = {60, 0, 0}}};
        story->Populate(world.field, {{PracticeStory::StartMid, crowd}});
        // 120 HP and 30 experience. The moth test expects the same numbers after the kill and
        // after the return.
        story->MonsterHpAndExp = {{ids::Moth, {120, 30}}};
        // The low and high gold are equal, so the amount is fixed at 25 and the purse can be
        // checked exactly.
        story->Slain = [this](testbed::Peer& peer, const testbed::Crowd::Crow& crow) {
            story->DropLoot(peer, crow, {.GoldLow = 25, .GoldHigh = 25, .Items = {{.Id = ids::Blade}}});
        };
        // Runs last before the join, so it can replace what was set above. A derived fixture's own
        // data members do not exist yet at this point: its callback may use the members of this
        // class and static constants, but nothing the derived class constructs.
        if (beforeJoin)
            beforeJoin();
        Connect(test::JoinAyla(world.clock));
        // gtest's fatal ASSERT cannot be used in a constructor, so a join that does not finish is
        // recorded as a plain failure.
        EXPECT_TRUE(Until([&] { return live->IsWorldReady(); }));
        Context().Map = {2, 0};
    }

    // Checks the condition before a round and once more at the end, so one that already holds
    // costs no frame. It may be called many times and should have no side effects. The limit
    // counts frames, not real time, and running out returns false.
    template <class Done>
    bool Until(Done done, int frames = 3000)
    {
        // Servers answer first, then the clock moves by one frame's time, then the client runs, so
        // the frame sees the replies to the one before.
        for (int i = 0; i < frames && !done(); ++i) {
            test::LetServersAnswer();
            world.clock.Advance(testbed::ManualClock::FrameSeconds);
            driver.Frames(1);
        }
        return done();
    }

    /// Frames for `seconds` of the clock, whatever happens in them.
    void Pass(double seconds)
    {
        // The clock advances in whole frames, so this ends at the asked time or up to one frame
        // past it. The large frame limit just keeps the loop finite.
        const double until = world.clock.Now() + seconds;
        Until([&] { return world.clock.Now() >= until; }, 100000);
    }

    // The order of these members matters: the desks are built on the world's field and the story
    // refers to all three. Destruction runs the other way round, so the story goes before what it
    // refers to.
    PracticeWorld world;
    testbed::ItemDesk items{world.field};
    testbed::PracticeCombat fights{world.field, MyId};
    std::optional<PracticeStory> story;
};

// gtest builds a new fixture for a test, so both tests write and read maps of their own. The
// folder is a member and exists before the constructor's body writes into it.
class StoryMaps : public test::WithTestKeys {
protected:
    StoryMaps() { testbed::WritePracticeMaps(_data.Path(), Keys()); }

    // Loads the whole map but keeps just its walkable mesh. The shared pointer lets the mesh
    // outlive the loaded map, and callers check it for null before use.
    std::shared_ptr<NavMesh> Nav(std::string_view map) const
    {
        return WldLoader::Load(_data.Path() / "Data" / "map" / std::string(map)).Nav;
    }

private:
    testbed::TempFolder _data;
};

TEST_F(StoryMaps, EveryoneOfThePracticeCrowdsStandsAndWandersOnTheWalkableGroundOfItsMap)
{
    namespace P = testbed::PracticeMaps;
    // A crowd on a map that is not listed here makes maps.at throw, which fails the test instead
    // of skipping that crowd.
    const std::map<uint16_t, std::string_view> maps{{P::CampusMapId, P::Campus}, {P::FieldMapId, P::Field}};
    for (const auto& [mid, crowd] : PracticeStory::PracticeCrowds()) {
        SCOPED_TRACE(mid);
        const std::shared_ptr<NavMesh> nav = Nav(maps.at(mid));
        ASSERT_TRUE(nav);
        // FindCell gives a cell's index, or a negative number where nothing is walkable. A home at
        // x 10, z 20 with a roam of 5 is checked there and at (15, 20), (5, 20), (10, 25) and (10,
        // 15).
        const auto standsOn = [&](const testbed::Crowd::Point& home, float roam) {
            // The home and the four farthest points of the wandering round it.
            for (const Vec2 step : {Vec2(0, 0), Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
                const Vec3 at{home[0] + roam * step.x, home[1], home[2] + roam * step.y};
                EXPECT_GE(NavQuery::FindCell(*nav, at), 0) << at.x << ", " << at.z;
            }
        };
        for (const testbed::Crowd::Crow& crow : crowd.Crows)
            standsOn(crow.Pos, crow.Roam);
        for (const testbed::Crowd::Player& player : crowd.Players)
            standsOn(player.Pos, player.Roam);
    }
}

TEST_F(StoryMaps, NoOneWalksIntoATrunkThoughTheTreesStandWhereFourCellsMeet)
{
    namespace P = testbed::PracticeMaps;
    // A tree stands where four cells meet, so its centre is their shared point and the four
    // corners reach into one cell apiece. A hole cut into just one or two of them would fail at a
    // corner.
    const auto trunksAreHoles = [](const NavMesh& nav, std::span<const std::array<float, 2>> trees) {
        for (const auto [x, z] : trees) {
            SCOPED_TRACE(testing::Message() << x << ", " << z);
            // A little inside the trunk's edge, so that rounding on the border itself does not
            // decide the result.
            const float edge = P::TrunkHalf - 0.1f;
            for (const Vec2 at : {Vec2(x, z), Vec2(x - edge, z - edge), Vec2(x + edge, z + edge),
                                  Vec2(x - edge, z + edge), Vec2(x + edge, z - edge)})
                EXPECT_LT(NavQuery::FindCell(nav, {at.x, 0, at.y}), 0) << at.x << ", " << at.y;
            // A step beyond the cells it stands on is open ground again.
            EXPECT_GE(NavQuery::FindCell(nav, {x + 15, 0, z}), 0);
        }
    };
    const std::shared_ptr<NavMesh> campus = Nav(P::Campus), field = Nav(P::Field);
    ASSERT_TRUE(campus && field);
    trunksAreHoles(*campus, P::CampusTrees);
    trunksAreHoles(*field, P::FieldTrees);
}

TEST_F(StoryJourney, AFallenMothLeavesGoldAndAnItemThatArePickedUpAndItStandsAgain)
{
    EXPECT_EQ(Context().State.Money, 700);
    Animate();
    // Has the same id and place as the moth in the server's crowd, so blows struck here count
    // against that one.
    CrowActor& moth = AddCrow(40, {60, 0, 0});
    driver.Tap(driver.Find("Attack"));
    ASSERT_TRUE(Until([&] { return moth.Dead; }));
    // Taken as soon as the fall is seen; the time until the return is measured from here.
    const double fell = world.clock.Now();
    EXPECT_TRUE(Until([&] { return Context().State.ExpNow == 130; })) << "the kill adds to what she had";
    ASSERT_TRUE(Until([&] { return Context().Get<GroundLootTable>().Loot().size() == 2; })) << "gold and the blade";

    // A single call, after which both the gold and the blade are expected to arrive.
    Context().Get<GroundLootTable>().LootNearest(true);
    EXPECT_TRUE(Until([&] { return Context().State.Money == 725; })) << "the gold is added, not set";
    EXPECT_TRUE(Until([&] { return items.Bag().size() == 1; }));
    EXPECT_EQ(items.Bag().begin()->second.Id, ids::Blade);
    // The story's own record has to match, since a later join is told from it.
    EXPECT_EQ(story->HeroOf(101)->Holdings.Money, 725);

    // It stands again where it was when its time has passed, not before, at full HP, and can be fought again:
    // the fallen one leaves the client's view first.
    const auto fallenLeft = [&] { return Context().Actors.Find(40) == nullptr; };
    // Makes sure the checks below mean something: were 2.5 of the 3 s already gone, the fallen
    // moth might leave before it is looked for.
    ASSERT_LT(world.clock.Now() - fell, story->RespawnSeconds - 0.5) << "the pick-up took the moth's whole time";
    EXPECT_FALSE(fallenLeft());
    ASSERT_TRUE(Until(fallenLeft));
    EXPECT_NEAR(world.clock.Now() - fell, story->RespawnSeconds, 0.1);
    // Back at the full 120, although the fight had taken it to nothing.
    EXPECT_EQ(fights.HpOf(40), 120);
}

TEST_F(StoryJourney, TheJoinTellsWhatWaitsInTheItemBankAndTheEventThatRuns)
{
    // The bank is known before its screen is opened, without asking for it.
    ASSERT_EQ(Context().State.ItemBank.size(), 1u);
    EXPECT_EQ(Context().State.ItemBank[0].PurKey, "BANK_TONIC");
    EXPECT_EQ(Context().State.ItemBank[0].ItemId, ids::Tonic);
    // No request for the bank was made, so what the client knows came with the join.
    EXPECT_EQ(world.field.Count(NetConstants::GctrlGetChargedItemFromDb), 0);
    // School Wars' registration has run five minutes of its round.
    const EventRegistry::PvpEvent* wars = Context().Get<EventRegistry>().SchoolWars();
    ASSERT_NE(wars, nullptr);
    EXPECT_EQ(wars->State, EventRegistry::EventState::Register);
    // The 30 s of tolerance cover the time that passes between the join and this line.
    EXPECT_NEAR(wars->SecondsLeft(), testbed::Events::RegistrationSeconds - 300, 30);
}

/// Ayla knows Ember (SN_002_001 in the pack's words) at its first level; the pack lets it rise twice more, at character
/// levels 40 and 42.
class StorySkills : public StoryJourney {
protected:
    static constexpr uint32_t Ember = ids::Item(2, 1);
    // The skill is described twice, once in the client's pack and once in the server's ladder.
    // MaxLevel must match Levels, and LearnLevel must match FirstLevel, or the two sides would
    // disagree on when it may rise. With a first level of 38 and steps of 2, the rises come at 40
    // and 42.
    StorySkills()
        : StoryJourney(Ayla(), [this] {
              InstallSkills({{.Main = 2, .Sub = 1, .Name = "Ember", .MaxLevel = 3, .LearnLevel = 38}});
              fights.SkillLadders[Ember] = {.Levels = 3, .FirstLevel = 38, .LevelStep = 2, .Points = 1};
              story->Skills[-1] = {{.Main = 2, .Sub = 1, .Level = 0}};
          })
    {
    }
    // Throws when the skill is missing, as a reference cannot be null, and gtest reports that as a
    // failure. Tests call it anew instead of keeping the reference, which a change to the list
    // could leave dangling.
    LearnedSkill& Learned()
    {
        for (LearnedSkill& skill : Context().State.Skills)
            if (skill.Info && skill.Info->Id() == Ember)
                return skill;
        throw std::runtime_error("Ember is not learned");
    }
    // Reads the slot's icon as drawn, so a frame has to run after the tray changes before this
    // tells the new state.
    bool SlotShowsASkill(int slot)
    {
        return driver.Find(fmt::format("Skill{}", slot)).FindDescendant("Icon")->Get<ImageWidget>()->IsEnabled();
    }
};

TEST_F(StorySkills, ASkillRisesForItsSkillPointsUpToItsLastLevelAndTheStoryKeepsIt)
{
    PlayerState& state = Context().State;
    ASSERT_EQ(state.SkillPoints, 9);
    // Levels are stored from 0 and shown from 1: stored 1 is told as level 2, and stored 2 is
    // level 3, the last.
    ASSERT_EQ(Learned().Level, 0);
    ProgressionMessages& progress = Combat().Progress;
    progress.UpgradeSkill(Learned());
    ASSERT_TRUE(Until([&] { return Shows("SN_002_001 is now level 2."); }));
    EXPECT_EQ(Learned().Level, 1);
    EXPECT_TRUE(Until([&] { return state.SkillPoints == 8; })) << "the point it took";
    progress.UpgradeSkill(Learned());
    ASSERT_TRUE(Until([&] { return Shows("SN_002_001 is now level 3."); }));
    Shot("practice-skill-up");
    EXPECT_EQ(Learned().Level, 2);
    EXPECT_TRUE(Until([&] { return state.SkillPoints == 7; }));
    // Its last level: the client does not ask again.
    progress.UpgradeSkill(Learned());
    // Nothing is expected to arrive, so there is no condition to wait for. The server gets a turn
    // and the client two frames, and the count of requests must still be 2.
    test::LetServersAnswer();
    driver.Frames(2);
    EXPECT_TRUE(Shows("SN_002_001 is already at its highest level."));
    EXPECT_EQ(world.field.Count(NetConstants::GctrlReqSkillUp), 2);

    // A copy, so the three checks below look at one moment of the server's record.
    const PracticeStory::Hero kept = *story->HeroOf(101);
    EXPECT_EQ(kept.SkillPoints, 7u);
    EXPECT_EQ(kept.SkillLevels.at(Ember), 2);
    EXPECT_EQ(PracticeStory::BurstOf(kept, {}).SkillPoints, 7u) << "the next join tells the points left";
}

TEST_F(StorySkills, AQuickSlotTakesALearnedSkillAndASecondTapEmptiesIt)
{
    PlayerState& state = Context().State;
    const uint32_t before = state.SkillQuick[3];
    // Were Ember in the slot already, the first call would empty it instead of setting it.
    ASSERT_NE(before, Ember);
    Combat().Quick.SetSkillQuick(3, &Learned());
    ASSERT_TRUE(Until([&] { return state.SkillQuick[3] == Ember; }));
    driver.Frames(1);
    EXPECT_TRUE(SlotShowsASkill(3));
    // The same call with the same skill toggles: the slot now holds 0xFFFFFFFF, the mark for an
    // empty one.
    Combat().Quick.SetSkillQuick(3, &Learned());
    ASSERT_TRUE(Until([&] { return state.SkillQuick[3] == 0xFFFFFFFF; }));
    driver.Frames(1);
    EXPECT_FALSE(SlotShowsASkill(3));
    Combat().Quick.SetSkillQuick(7, &Learned());
    ASSERT_TRUE(Until([&] { return state.SkillQuick[7] == Ember; }));
    // The tray is optional in the record, and value() throws if the story never stored one. Slot 3
    // has to be kept as empty, so that emptying is remembered as well as setting.
    EXPECT_EQ(story->HeroOf(101)->SkillQuick.value().at(7), Ember) << "the next join tells the tray as she set it";
    EXPECT_EQ(story->HeroOf(101)->SkillQuick.value().at(3), 0xFFFFFFFF);
}

/// Ayla carries two tonics, and the server drinks them for her once she has set the auto-potion.
class StoryPotions : public StoryJourney {
protected:
    // Static because it runs to make the base constructor's argument, when no object exists yet to
    // call it on.
    static PracticeStory::Hero WithTonics()
    {
        PracticeStory::Hero ayla = Ayla();
        ayla.Holdings.Bag = {{{0, 0}, {.Id = ids::Tonic, .Count = 2}}};
        return ayla;
    }
    StoryPotions()
        : StoryJourney(WithTonics(), [this] {
              fights.AnswerAutomation(world.field);
              story->AnswerPotions(world.field);
          })
    {
    }
    // Gives the count of the first stack found, or 0 once no tonic is left.
    uint16_t TonicsInBag()
    {
        for (const auto& item : Context().State.Inventory)
            if (item->Id == ids::Tonic)
                return item->Count;
        return 0;
    }
};

TEST_F(StoryPotions, ABlowUnderTheThresholdSetInTheAutoWindowDrinksATonicFromTheBag)
{
    Animate();
    CrowActor& moth = AddCrow(40, {20, 0, 0});
    // Gives the moth 600 HP here so that it outlasts the blows needed; the last check but one
    // relies on it still standing.
    fights.AddMonster(40, 600);
    const int64_t hpMax = Context().State.HpMax;
    ASSERT_GT(hpMax, 0);
    // Multiplied before dividing, so whole numbers keep their precision. With 1000 HP a blow takes
    // 300: the first leaves 700, above the 50 % threshold, and the second 400, below it.
    fights.CounterDamage = static_cast<int32_t>(hpMax * 3 / 10);
    ASSERT_EQ(TonicsInBag(), 2);

    // MORE, then Auto, then Apply with the window's first values: HP under 50 %.
    driver.Frames(1);
    driver.Tap(*hud.SafeRoot().Object().FindDescendant("Menu_more"));
    // The menu has to be fully open before its item is tapped.
    ASSERT_TRUE(Until([&] { return hud.Menus().Menu(true)->OpenProgress() >= 1; }));
    driver.Tap(*hud.SafeRoot().Object().FindDescendant("Menu_more")->FindDescendant("Item1"));
    driver.Frames(2);
    ASSERT_TRUE(hud.AutoPotion().Shown());
    driver.Tap(driver.Find("Apply"));
    // Waits until the setting has taken effect, since the fight below must not begin before it.
    ASSERT_TRUE(Until([&] { return Combat().Potion.AutoPotionHp == 50; }));
    driver.Tap(driver.Find("Close"));

    // The first blow leaves her at 70 %: nothing is drunk. The second leaves her at 40 %: a tonic goes.
    hud.AttackPressed();
    ASSERT_TRUE(Until([&] { return Context().State.HpNow < hpMax; }));
    EXPECT_EQ(Context().State.HpNow, hpMax - fights.CounterDamage);
    ASSERT_TRUE(Until([&] { return TonicsInBag() == 1; })) << "the server drank for her";
    // Two blows taken and one tonic added. The server's count of one left shows that no second
    // tonic went.
    EXPECT_TRUE(Until([&] { return Context().State.HpNow == hpMax - 2 * fights.CounterDamage + story->TonicHp; }));
    EXPECT_EQ(items.Bag().begin()->second.Count, 1);
    EXPECT_GT(moth.HpNow, 0) << "drunk in the fight, not after it";
    driver.Frames(2);
    Shot("practice-auto-potion");
}

/// A trainer sells Ward for 300 gold to anyone of level 5 or more; Ayla has 700.
class StorySkillShop : public StoryJourney {
protected:
    static constexpr uint32_t Ward = ids::Item(1, 2);
    // The callback charges the gold through the item desk, so the price comes off the same purse
    // the loot and trade tests read. The 300 in this list and the 300 in Buy have to agree.
    StorySkillShop()
        : StoryJourney(Ayla(), [this] {
              InstallSkills({{.Main = 1, .Sub = 2, .Name = "Ward", .MaxLevel = 3, .LearnLevel = 5}});
              fights.SkillLadders[Ward] = {.Levels = 3, .FirstLevel = 5, .LevelStep = 2, .Points = 1};
              fights.AnswerSkillPurchases(world.field, {{Ward, 300}}, [this](testbed::Peer& peer, int64_t gold) {
                  return items.Charge(peer, gold);
              });
          })
    {
    }
    // The purchase asks for confirmation first. One frame lets the question appear, and the
    // request goes out after Yes.
    void Buy()
    {
        Context().Get<SkillShop>().BuySkill(GameData::FindSkill(1, 2), 300);
        driver.Frames(1);
        driver.Tap(driver.Find("Yes"));
    }
};

TEST_F(StorySkillShop, ABoughtSkillIsLearnedForItsGoldOnceAndTheStoryKeepsIt)
{
    ASSERT_EQ(Context().State.FindSkill(Ward), nullptr);
    Buy();
    ASSERT_TRUE(Until([&] { return Context().State.FindSkill(Ward) != nullptr; }));
    EXPECT_TRUE(Until([&] { return Shows("Skill learned."); }));
    EXPECT_TRUE(Until([&] { return Context().State.Money == 400; }));
    EXPECT_EQ(story->HeroOf(101)->Holdings.Money, 400);
    // A bought skill starts at stored level 0, its first level.
    EXPECT_EQ(story->HeroOf(101)->SkillLevels.at(Ward), 0);

    // A second purchase is refused and costs nothing.
    Buy();
    EXPECT_TRUE(Until([&] { return Shows("You already know that skill."); }));
    // Two requests were sent, so the refusal is the server's answer and not the client holding
    // back.
    EXPECT_EQ(world.field.Count(NetConstants::GctrlReqPurchaseSkill), 2);
    EXPECT_EQ(story->HeroOf(101)->Holdings.Money, 400);
}

/// Ayla carries a bus ticket, and Tamsin stands by with a pair of boots to trade.
class StoryTrade : public StoryJourney {
protected:
    static PracticeStory::Hero WithTicket()
    {
        PracticeStory::Hero ayla = Ayla();
        ayla.Holdings.Bag = {{{0, 0}, {.Id = ids::Ticket}}, {{1, 0}, {.Id = ids::Tonic, .Count = 2}}};
        return ayla;
    }
    StoryTrade() : StoryJourney(WithTicket()) { InstallItems({{.Main = 31, .Sub = 1, .Type = 8, .Flags = 0b10}}); }

    // Null when Ayla does not carry the item, so tests use it both to find an item and to ask
    // whether it is there.
    std::shared_ptr<InvItem> Carried(uint32_t id)
    {
        for (const auto& item : Context().State.Inventory)
            if (item->Id == id)
                return item;
        return nullptr;
    }
    static constexpr uint32_t Tamsin = 8102;
    // Constructed after the base class, and so after Ayla has joined. That is early enough, as
    // trades are first asked for in the tests themselves.
    testbed::TradeDesk trades{world.field, items, MyId, {{.GaeaId = Tamsin, .Offer = {.Id = ids::Boots}}}};
};

TEST_F(StoryTrade, TamsinAcceptsPutsHerBootsInAndTakesTheTicketForThem)
{
    Trade& trade = Context().Get<Trade>();
    trade.RequestTrade(Tamsin);
    // Waits for both signs: the trade is open, and Tamsin has put her offer in and locked it.
    ASSERT_TRUE(Until([&] { return Context().State.Trading && Context().State.TradeTheyLocked; }));
    ASSERT_EQ(Context().State.TradeTheirs.size(), 1u);
    EXPECT_EQ(Context().State.TradeTheirs[0].ItemId, ids::Boots);

    ASSERT_TRUE(Carried(ids::Ticket));
    trade.TradeAdd(Carried(ids::Ticket));
    trade.TradeLock();
    // Agreeing is possible only after both sides have locked and the wait has run down to 0, hence
    // twice the usual number of frames.
    ASSERT_TRUE(Until([&] { return Context().State.TradeLocked && trade.TradeAgreeWait() == 0; }, 6000));
    trade.TradeAgree();
    ASSERT_TRUE(Until([&] { return !Context().State.Trading; }));

    // Both sides of the story agree: the ticket left, the boots came, the tonics stayed.
    EXPECT_TRUE(Until([&] { return Carried(ids::Boots) && !Carried(ids::Ticket); }));
    ASSERT_TRUE(Carried(ids::Tonic));
    EXPECT_EQ(Carried(ids::Tonic)->Count, 2);
    // Compared without regard to order, because the cell the boots land in decides their place in
    // the bag.
    std::vector<uint32_t> held;
    for (const auto& [cell, item] : items.Bag())
        held.push_back(item.Id);
    EXPECT_THAT(held, testing::UnorderedElementsAre(ids::Tonic, ids::Boots));
    EXPECT_EQ(Context().State.Money, 700);
}

TEST_F(StoryTrade, SomeoneElseRefusesAndACancelledTradeChangesNothing)
{
    Trade& trade = Context().Get<Trade>();
    trade.RequestTrade(8101);
    ASSERT_TRUE(Until([&] { return world.field.Count(NetConstants::GctrlTrade) == 1; }));
    // The condition is never true, so this simply runs 100 frames and gives a wrongly accepted
    // trade time to show.
    Until([] { return false; }, 100);
    EXPECT_FALSE(Context().State.Trading);

    trade.RequestTrade(Tamsin);
    ASSERT_TRUE(Until([&] { return Context().State.TradeTheirs.size() == 1; }));
    // The ticket is already on the table when the trade is cancelled, so the test also shows that
    // it comes back.
    trade.TradeAdd(Carried(ids::Ticket));
    trade.TradeCancel();
    // Past the time the partner would have locked.
    Pass(testbed::TradeDesk::LockSeconds + 0.5);
    EXPECT_TRUE(Carried(ids::Ticket));
    EXPECT_FALSE(Carried(ids::Boots));
    // The two entries are the ticket and the stack of tonics, as at the join.
    EXPECT_EQ(items.Bag().size(), 2u);
}

} // namespace
} // namespace qel
