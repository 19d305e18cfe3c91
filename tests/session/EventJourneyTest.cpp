/*
 * Plays whole events through a joined session, with practice servers answering its requests, and
 * checks the panels, the game state and the requests that were sent. Requests travel to the agent
 * or field server and their answers come back over later frames, so tests wait with a frame limit;
 * broadcasts are fed straight into the message table and can be checked at once. Most tests open
 * with a phase or land message, act through a topic or a tapped control, and then compare the
 * shown text with the stored state.
 */
#include "base/ByteWriter.h"
#include "base/Time.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/WarBoards.h"
#include "net/NetConstants.h"
#include "session/combat/CombatState.h"
#include "session/combat/DeathRevive.h"
#include "session/combat/PlateList.h"
#include "session/items/ItemUse.h"
#include "session/social/Duel.h"
#include "session/social/EventRegistry.h"
#include "session/social/Extras.h"
#include "session/social/FieldBosses.h"
#include "session/social/MiniGames.h"
#include "session/social/OpenWars.h"
#include "session/social/QItemEffect.h"
#include "session/social/Records.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/DailyDesk.h"
#include "testbed/server/game/Events.h"
#include "testbed/server/game/Items.h"
#include "tests/session/SocialJourney.h"
#include "view/hud/TimedPanels.h"
#include "view/hud/WarBoard.h"
#include "world/CharacterLocomotion.h"
#include "world/CrowActor.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qel {
namespace {

namespace nc = NetConstants;
namespace wire = testbed::wire;
using State = EventRegistry::EventState;

/// The joined character among other players, with the practice world's event side answering.
class EventJourney : public testing_session::SocialJourney {
protected:
    // Waits until the world is ready and player 8101 stands in it, because tests look that actor
    // up straight away. The id, school and club set afterwards are what later messages are matched
    // against: 7001 for the speed box, school 1 for friend or foe, club 31 for "My club".
    EventJourney()
    {
        testbed::Events::Serve(world.agent, world.field, 8101,
                               [] { return testbed::Rankings::Ranked{.CharNum = 101, .Name = "Ayla", .School = 1}; });
        EXPECT_TRUE(FramesUntil([&] { return session->IsWorldReady() && Context().Actors.Pc(8101); }));
        Context().Actors.MyGaeaId = 7001;
        Context().State.School = 1;
        Context().State.ClubId = 31;
    }
    /// What a server broadcasts on its own, without a request.
    void Broadcast(int32_t type, const std::function<void(ByteWriter&)>& body = {})
    {
        // Goes to the message table directly instead of over a link, so its effects on the state
        // are there when the call returns.
        Context().Messages.Feed(wire::Message(type, body));
    }
    // One byte per flag, with positions counted as 8 to 69 and only the given one set. The tests
    // use 12 for the club war, 62 for Tyranny, 63 for School Wars and 65 for the Club Death Match.
    void Land(int flagByte)
    {
        Broadcast(nc::GctrlLandInfo, [&](ByteWriter& w) {
            for (int at = 8; at < 70; ++at)
                w.U8(at == flagByte ? 1 : 0);
        });
    }
    // Runs frames until the text is on screen and returns false when the frame limit is reached
    // first.
    bool Waits(std::string_view text)
    {
        return FramesUntil([&] { return Shows(text); });
    }
    EventRegistry& Events() { return Context().Get<EventRegistry>(); }
    /// Each row of a board's players in key order: name, school and character id.
    static std::vector<std::string> Told(const std::map<int32_t, WarRank>& rows)
    {
        // The map iterates in key order, so the comparison covers the ranking's order as well as
        // its rows. A row reads like "Ayla 1 101".
        std::vector<std::string> told;
        for (const auto& [key, row] : rows)
            told.push_back(row.Name + " " + std::to_string(row.School) + " " + std::to_string(row.Id));
        return told;
    }
    Wars& War() { return Context().Get<Wars>(); }
    WarMap& Map() { return Context().Get<WarMap>(); }
    void Tap(std::string_view text) { driver.Tap(driver.FindText(text)); }
    // Pictures are taken only when the environment names a folder; no check depends on them.
    void Shoot(std::string_view name)
    {
        if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
            driver.Screenshot(std::filesystem::path(folder) / name);
    }
};

TEST_F(EventJourney, TyrannyFromRegistrationToResults)
{
    // 300 seconds start at 5:00 and have run on by the time the panel is read, so the expected
    // text stops at "4:5" and matches 4:50 to 4:59. Other countdowns below are cut short for the
    // same reason.
    Broadcast(4639, [](ByteWriter& w) { w.F32(300); });
    EXPECT_TRUE(Waits("Tyranny registration · 4:5"));
    Events().ToggleEventRegistration(*Events().Tyranny(), 0);
    // The war decoder keeps the queue and the registry tells the reply; then the queue moves on.
    EXPECT_TRUE(Waits("Queue number 5."));
    EXPECT_TRUE(Shows("Tyranny: queued."));
    EXPECT_TRUE(Waits("Player registered to battle."));
    // Being registered ends the queue: the flag in the war state must fall while the registry's
    // own flag rises.
    EXPECT_FALSE(War().TyrannyQueued);
    EXPECT_TRUE(Events().Tyranny()->Registered);

    Broadcast(4640, [](ByteWriter& w) { w.F32(600); });
    // The battle phase alone doesn't fill the boards; the test also puts the player on the event's
    // land before it waits for their rows.
    Land(62);
    EXPECT_TRUE(Waits("Tyranny · 9:5"));
    EXPECT_TRUE(Waits("Your school holds 0 of 3"));
    ASSERT_TRUE(FramesUntil([&] { return War().TyrannyBoards.Healers.size() == 3; }));
    // Players of the world, each of the school the campus and the boards know, the joined character as it is.
    const std::vector<std::string> tyranny{"Corrin 0 108101", "Ayla 1 101", "Odile 2 108103"};
    EXPECT_EQ(Told(War().TyrannyBoards.Players), tyranny);
    EXPECT_EQ(Told(War().TyrannyBoards.Healers), tyranny);
    // Counted before the tabs are tapped, as the starting point for the counts further down.
    EXPECT_EQ(world.agent.Count(4659), 1);
    Tap("Towers");
    EXPECT_TRUE(Waits("1. Corrin"));
    EXPECT_TRUE(Shows("9/0"));
    Tap("Kills");
    EXPECT_TRUE(Waits("2. Ayla"));
    EXPECT_TRUE(Waits("3. Odile"));
    Shoot("war-board-tyranny-kills.png");
    Tap("Heals");
    EXPECT_TRUE(Waits("1. Lanterns"));
    EXPECT_TRUE(Shows("12/4"));
    Shoot("war-board-tyranny.png");
    Land(62); // again on the same land: no second board request
    // The condition is never true, so this simply runs 20 frames, enough for a surplus request to
    // reach the server before the counts are read.
    FramesUntil([] { return false; }, 20);
    EXPECT_EQ(world.field.Count(4728), 1);
    // The two requests differ: by now 4659 has been sent twice, while 4728 was sent a single time.
    EXPECT_EQ(world.agent.Count(4659), 2);

    // The revive is asked of the field server once the 20 seconds are over. The large frame limit
    // covers the whole countdown.
    Context().Get<DeathRevive>().Die();
    EXPECT_TRUE(Waits("Resurrected in 20 second(s)"));
    ASSERT_TRUE(FramesUntil([&] { return world.field.Count(nc::GctrlTyrannyReviveReq) == 1; }, 3000));

    Broadcast(4641, [](ByteWriter& w) { w.F32(60); });
    // One row for character 101. The 33-byte name is followed by a padding byte, and the 42000
    // further on is shown with a thousands separator.
    Broadcast(nc::GctrlTyrannyRankingUpdate, [](ByteWriter& w) {
        w.U16(1).U32(101).CStr("Ayla", 33).Zeros(1).U16(1).Zeros(2).U16(1).Zeros(2).U16(9).U16(1).Zeros(2);
        w.U32(42000).U32(0).U16(2).Zeros(2).U32(1500).U16(3).Zeros(6);
    });
    // Ranking and tower winner come before the end message, so the results have their content when
    // they are expected on screen.
    Broadcast(nc::GctrlTyrannyTowerWinner, [](ByteWriter& w) { w.U16(1).I32(0); });
    Broadcast(nc::GctrlTyrannyRankingEnd);
    EXPECT_TRUE(Waits("Winner: Mystic Peak"));
    EXPECT_TRUE(Shows("42,000"));
    Shoot("war-results-tyranny.png");
}

TEST_F(EventJourney, ClubWarAndClubDeathMatchBoards)
{
    // No travel takes place in this test, so the map is set by hand, here and again before the
    // Club Death Match.
    Context().Map = {214, 0};
    Land(12);
    EXPECT_TRUE(Waits("This is a free PK zone."));
    ASSERT_TRUE(FramesUntil([&] { return War().ClubWarBoards.Players.size() == 3; }));
    // Corrin of the Lanterns and Mirela of the Ravens, the two clubs of the battle.
    EXPECT_EQ(Told(War().ClubWarBoards.Players),
              (std::vector<std::string>{"Corrin 0 108101", "Ayla 1 101", "Mirela 2 109201"}));
    EXPECT_TRUE(Waits("1. Corrin"));
    // Passes through the Kills tab to Heals, so the club row expected next belongs to the last tab
    // tapped.
    Tap("Kills");
    Tap("Heals");
    EXPECT_TRUE(Waits("2. Ravens"));

    // Registers while the club war's board is still filled, which lets the test see that the next
    // event's board replaces it.
    Events().ToggleEventRegistration(*Events().Cdm(), 0);
    EXPECT_TRUE(Waits("Club Death Match: registered."));
    Context().Map = {90, 0};
    // 900 seconds are 15:00, so the panel reads "14:" and some seconds once time has moved.
    Broadcast(5010, [](ByteWriter& w) { w.F32(900); });
    Land(65);
    driver.Frames(1); // the board follows at the end of the frame
    // A hidden board is fine here as well; what must not happen is a visible board that still
    // carries the club war.
    EXPECT_FALSE(Hud().War().Shown() && Shows("Club War"));
    // Two club rows after a count. Each ends with rank, points, kills and deaths, so 1, 40, 8, 2
    // becomes "#1  40 pts  8K 2D". Club 31 is the joined character's own, which is why its row
    // also feeds the "My club" line.
    Broadcast(nc::GctrlPvpCdmRankUpdate, [](ByteWriter& w) {
        w.Zeros(4).U16(2);
        w.U32(31).CStr("Lanterns", 33).Zeros(39).U16(1).U16(40).U16(8).U16(2).U16(1).Zeros(2);
        w.U32(32).CStr("Ravens", 33).Zeros(39).U16(2).U16(25).U16(5).U16(4).U16(0).Zeros(2);
    });
    EXPECT_TRUE(Waits("1. Lanterns"));
    EXPECT_TRUE(Shows("40 pts"));
    EXPECT_TRUE(Shows("My club #1  40 pts  8K 2D"));
    // A value of 1 switches double points on.
    Broadcast(nc::GctrlPvpCdmDoublePoint, [](ByteWriter& w) { w.I32(1); });
    EXPECT_TRUE(Waits("Double points!"));
    EXPECT_TRUE(Waits("Club Death Match · 14:"));
    Shoot("war-board-cdm.png");

    // Here the wait is 10 seconds and the request goes to the agent, unlike Tyranny's 20 seconds
    // and field server.
    Context().Get<DeathRevive>().Die();
    EXPECT_TRUE(Waits("Resurrected in 10 second(s)"));
    ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(nc::GctrlPvpCdmReviveReq) == 1; }, 3000));
    // The end message holds no club names, so the winner's name has to come from the ranking kept
    // earlier.
    Broadcast(nc::GctrlPvpCdmRankEnd, [](ByteWriter& w) { w.Zeros(4).I32(1); });
    EXPECT_TRUE(Waits("1st: Lanterns"));
}

TEST_F(EventJourney, OpenWarsRegisterAndTakeTheirBattleInfo)
{
    // Each event goes through the same three presses: register, cancel, register again. Capture
    // the Flag's reply also names the team it gave.
    for (const auto& [name, line] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"School Wars", "School Wars: registered."},
             {"Capture the Flag", "Capture the Flag: registered (team A)."},
             {"War of Emperium", "War of Emperium: registered."},
             {"PBG", "PBG: registered."}}) {
        Events().ToggleEventRegistration(*Events().Find(name), 0);
        EXPECT_TRUE(Waits(line)) << name;
        // Read without further waiting: when the line shows, the flag must already be set.
        EXPECT_TRUE(Events().Find(name)->Registered) << name;
        // The second press cancels, and the server says so.
        Events().ToggleEventRegistration(*Events().Find(name), 0);
        EXPECT_TRUE(Waits(std::string(name) + ": registration cancelled.")) << name;
        EXPECT_FALSE(Events().Find(name)->Registered) << name;
        // The last press leaves the event registered for the battle messages below. It waits on
        // the flag, because the registered line was already shown once and would prove nothing.
        Events().ToggleEventRegistration(*Events().Find(name), 0);
        EXPECT_TRUE(FramesUntil([&] { return Events().Find(name)->Registered; })) << name;
    }
    // The 90 seconds give "1:2" for 1:20 to 1:29, and the last value is the place in the queue, 7.
    Broadcast(nc::GctrlPbgBattleInfo, [](ByteWriter& w) {
        w.Zeros(4).U16(3).U16(20).U16(0).Zeros(16).I32(2).F32(90).U16(30).Zeros(8).I32(0).I32(1).U16(7);
    });
    // Checked without a frame in between, as the message is handled while it is fed.
    EXPECT_EQ(Events().Pbg()->State, State::Battle);
    // The battle's start uses up the registration, but the place in the queue is kept apart from
    // it in the open wars' own state.
    EXPECT_FALSE(Events().Pbg()->Registered);
    EXPECT_TRUE(Context().Get<OpenWars>().PbgQueued);
    EXPECT_EQ(Context().Get<OpenWars>().PbgQueueNum, 7);
    EXPECT_TRUE(Waits("PBG · 1:2"));
    Broadcast(5512); // PBG off: it stood later in the registry
    // With 30 seconds left the minutes are 0.
    Broadcast(nc::GctrlWoeBattleInfo, [](ByteWriter& w) { w.Zeros(26).I32(2).F32(30).U16(1).Zeros(6); });
    EXPECT_EQ(Events().Woe()->State, State::Battle);
    EXPECT_TRUE(Waits("War of Emperium · 0:"));
    // Result 4 of a rejoin request means that the player is still in a battle.
    Broadcast(nc::GctrlSchoolWarsRejoinFb, [](ByteWriter& w) { w.I32(4); });
    EXPECT_TRUE(Waits("Player already in battle."));
    Broadcast(nc::GctrlCtfFlagHoldBrd, [](ByteWriter& w) { w.Zeros(4).CStr("", 33); });
    EXPECT_TRUE(Waits("Flag dropped."));
}

TEST_F(EventJourney, ADuelFromRulesToResult)
{
    // The boundary marker: any effect that lives for ever will do.
    const Path effects = pack.data.Path() / "Data" / "effect";
    // The copy must be there before the duel starts and looks for its boundary effect.
    std::filesystem::copy_file(effects / "practice_buff.egp", effects / "confront.egp");
    CrowActor* corrin = Context().Actors.Pc(8101);
    ASSERT_TRUE(corrin);
    // The false asks for a duel of one against one. This opens the choice of rules; nothing is
    // sent until DUEL is tapped.
    Context().Get<Duel>().ChallengeDuel(corrin, false);
    EXPECT_TRUE(Waits("Challenge Corrin"));
    EXPECT_TRUE(Shows("Opponent HP"));
    // Each choice steps on by a tap: own HP 1.2x, the opponent's 1.5x; the challenge carries both.
    driver.Tap(driver.Find("Opt2"));
    // Opt2 is the own HP and Opt3 the opponent's. One tap leads from the first choice to 1.2x, two
    // taps to 1.5x, so the two values differ and a swap of them would be noticed.
    driver.Tap(driver.Find("Opt3"));
    driver.Tap(driver.Find("Opt3"));
    EXPECT_TRUE(Shows("1.5x  ▸"));
    Tap("DUEL");
    EXPECT_TRUE(Waits("Duel challenge sent to Corrin."));
    // Copies what the agent received so far, after the sent line has shown, and looks the
    // challenge up by type. The offsets below count from the start of the body.
    const std::vector<testbed::wire::Request> sent = world.agent.Requests();
    const auto challenge = std::ranges::find(sent, nc::GctrlConfront, &testbed::wire::Request::Type);
    ASSERT_NE(challenge, sent.end());
    EXPECT_EQ(challenge->U32(4), 8101u);
    EXPECT_FLOAT_EQ(challenge->F32(12), 1.2f) << "the challenger's HP";
    EXPECT_FLOAT_EQ(challenge->F32(16), 1.5f) << "the challenged one's HP";
    // The practice server accepts by itself, so the start follows the challenge without a message
    // fed by the test.
    EXPECT_TRUE(Waits("Duel with Corrin -- the fight starts in 5 seconds."));
    EXPECT_EQ(Context().Get<Duel>().RingSize(), static_cast<size_t>(Duel::RingMarkers));
    Shoot("duel-ring.png");
    CombatState& combat = Context().Get<CombatState>();
    // During the countdown Corrin must not count as a foe by either question, or attacks would be
    // allowed before the fight begins.
    EXPECT_FALSE(combat.IsDuelFoe(corrin));
    EXPECT_FALSE(combat.IsFoe(corrin));
    EXPECT_TRUE(Waits("Fight!"));
    EXPECT_TRUE(combat.IsDuelFoe(corrin));
    EXPECT_TRUE(combat.IsFoe(corrin));
    // The limit comes from the server's rules in the start message, not from the choices made in
    // the window.
    EXPECT_EQ(Context().Get<ItemUse>().DuelRecoverMax, testbed::Events::PotionLimit);
    Broadcast(nc::GctrlConfrontRecove, [](ByteWriter& w) { w.U16(2); });
    EXPECT_EQ(Context().Get<ItemUse>().DuelRecoverUsed, 2u);
    // Result 2 is a loss.
    Broadcast(nc::GctrlConfrontEnd2Clt, [](ByteWriter& w) { w.I32(2); });
    EXPECT_TRUE(Waits("You lost the duel against Corrin."));
    // The ring and the foe status belong to the duel, so both have to go when it ends.
    EXPECT_EQ(Context().Get<Duel>().RingSize(), 0u);
    EXPECT_FALSE(combat.IsFoe(corrin));
}

TEST_F(EventJourney, AtSchoolWarsAPlayerIsAFoeByTheSchoolItsAppearanceTells)
{
    CrowActor* corrin = Context().Actors.Pc(8101);
    ASSERT_TRUE(corrin);
    CombatState& combat = Context().Get<CombatState>();
    PlateList& plates = Context().Get<PlateList>();
    // Refreshes the plates and then finds the one whose target is Corrin's object, or gives null.
    // The pointer leads into the plate list, so it is used at once and asked for anew after each
    // change.
    const auto plateOf = [&]() -> const PlateList::Plate* {
        plates.UpdatePlates();
        const auto found = std::ranges::find(plates.Plates(), &corrin->Object(),
                                             [](const PlateList::Plate& plate) { return plate.Target.Get(); });
        return found == plates.Plates().end() ? nullptr : &*found;
    };
    // The crowd reported Corrin of school 0; the joined character is of school 1.
    ASSERT_TRUE(plateOf());
    // The plate stores the school plus one: school 0 reads as 1 and school 1, further down, as 2.
    EXPECT_EQ(plateOf()->SchoolPlus1, 1);
    Land(63);
    driver.Frames(2);
    // Being at School Wars isn't enough for this check; the player switches PK on with the button
    // first.
    driver.Tap(driver.Find("Pk"));
    ASSERT_TRUE(combat.PkOn);
    EXPECT_TRUE(combat.IsFoe(corrin));
    EXPECT_EQ(plateOf()->NameColor, PlateList::FoeName);

    // Reported again in the same clothes but of the joined character's school: no longer a foe.
    testbed::Crowd::Player schoolmate{
        .GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .School = 1, .Level = 30, .Pos = {10, 0, 12}};
    // The same id arrives a second time. The actor must be updated in place, since other code may
    // hold its pointer, and the new school has to count even though the looks are unchanged.
    Context().Messages.Feed(testbed::Crowd::DropPc(schoolmate));
    EXPECT_EQ(Context().Actors.Pc(8101), corrin);
    EXPECT_FALSE(combat.IsFoe(corrin));
    EXPECT_EQ(plateOf()->SchoolPlus1, 2);
}

TEST_F(EventJourney, ASpeedBoxSpeedsTheAvatarAndEndsOnTime)
{
    CharacterLocomotion* legs = Context().Get<CombatState>().Locomotion();
    ASSERT_TRUE(legs);
    // The change is measured against the scale found here, so the test doesn't depend on what the
    // normal speed is.
    const float normal = legs->SpeedScale;
    // Addressed to 7001, the joined character: effect 1 for 3 seconds at 50 percent, which adds 50
    // / 100 = 0.5 to the scale.
    Broadcast(nc::GctrlQitemFactBrd, [](ByteWriter& w) { w.U32(7001).I32(1).F32(3).U16(50).U16(0); });
    EXPECT_TRUE(Waits("Speed Up active!"));
    EXPECT_NEAR(legs->SpeedScale, normal + 0.5f, 1e-3);
    EXPECT_TRUE(Waits("Speed Up · 0:0"));
    // The end comes from the effect's own clock, as no message takes it back, and the scale must
    // then return to where it began.
    ASSERT_TRUE(FramesUntil([&] { return !Context().Get<QItemEffect>().Active(); }));
    EXPECT_NEAR(legs->SpeedScale, normal, 1e-3);
}

/// The wheel with a purse behind it: 25 premium points, 600 gold and an empty bag.
class PaidLotsJourney : public EventJourney {
protected:
    // Members with initialisers are built before this body runs and after the base, so the desk
    // and the purse exist here and the desk finds its field server ready.
    PaidLotsJourney()
    {
        items.Money(600);
        testbed::Events::AnswerDrawLots(world.field, items, wallet);
    }
    /// The one spin's line, after the wheel came to rest on the last one.
    bool Spun(std::string_view line)
    {
        // Both conditions matter: the line alone could show while the wheel still turns, and the
        // next spin should start from a wheel at rest.
        Context().Get<Extras>().RequestDrawLotsSpin(1);
        return FramesUntil([&] { return Shows(line) && !Hud().Lots().DrawLotsSpinning(); }, 3000);
    }
    // Gives the count of the first entry with this id, or 0 when the bag has none.
    uint16_t Carried(uint32_t id)
    {
        for (const auto& item : Context().State.Inventory)
            if (item->Id == id)
                return item->Count;
        return 0;
    }
    testbed::ItemDesk items{world.field};
    // Shared with the answering side, so a test can read the balance the server keeps and not just
    // the one the client shows.
    std::shared_ptr<testbed::Wallet> wallet = std::make_shared<testbed::Wallet>(25, 0);
};

TEST_F(PaidLotsJourney, ASpinTakesItsPointsOrGoldAndWhatItLandsOnIsInTheBag)
{
    namespace ids = testbed::PracticeIds;
    PlayerState& state = Context().State;
    Context().Get<Extras>().OpenDrawLots(0);
    ASSERT_TRUE(FramesUntil([&] { return Hud().Lots().Shown(); }));
    // The purse goes from 25 to 20 here and to 10 after the second spin; the third price of 20 is
    // then out of reach.
    ASSERT_TRUE(Spun("You won Ember Tonic x5!"));
    EXPECT_TRUE(FramesUntil([&] { return Carried(ids::Tonic) == 5; }));
    EXPECT_EQ(state.PremiumPoints, 20) << "the first draw's 5 premium points";
    // The second costs 10, as the window's price says; the third's 20 are more than the 10 left.
    EXPECT_TRUE(FramesUntil([&] { return Shows("SPIN ×1\n10 EP"); }));
    ASSERT_TRUE(Spun("You won Moth-silk Boots!"));
    EXPECT_TRUE(FramesUntil([&] { return Carried(ids::Boots) == 1; }));
    EXPECT_EQ(state.PremiumPoints, 10);
    // Counts the spins that were paid for, and it is this count that raises the price.
    EXPECT_EQ(state.DrawLotsSpinCount, 2);
    // Ten points for a twenty-point spin: refused, nothing taken, nothing given.
    ASSERT_TRUE(Spun("Draw Lots: Not enough EP."));
    // Read on the server's side, to prove that the refusal took nothing there either.
    EXPECT_EQ(wallet->Balance().first, 10u);
    // Five tonics are one entry and the boots the second.
    EXPECT_EQ(items.Bag().size(), 2u);

    // The gold draw takes 500 of the 600 gold; then 100 is too little.
    Context().Get<Extras>().OpenDrawLots(1);
    // The kind changes when the server's answer arrives, so the test waits for it; a spin sent
    // earlier could still go to the points draw.
    ASSERT_TRUE(FramesUntil([&] { return state.DrawLotsKind == 1; }));
    ASSERT_TRUE(Spun("You won Wick Coat!"));
    EXPECT_TRUE(FramesUntil([&] { return Carried(ids::Coat) == 1 && state.Money == 100; }));
    ASSERT_TRUE(Spun("Draw Lots: Not enough gold."));
    EXPECT_EQ(state.Money, 100);
    // The coat is the third entry, and the refused spin added none.
    EXPECT_EQ(items.Bag().size(), 3u);
}

/// The battle pass's claims with the bag behind them.
class PassJourney : public EventJourney {
protected:
    PassJourney() : claimed(testbed::Events::AnswerBattlePass(world.agent, items).Claimed) {}
    // Has to stay declared before the claims: members are initialised in the order of declaration,
    // and the answering side is given this desk.
    testbed::ItemDesk items{world.field};
    std::function<std::set<uint32_t>()> claimed;
};

TEST_F(PassJourney, AFreeRewardOfAReachedLevelComesIntoTheBagOnceAndTheOthersAreRefused)
{
    Records& records = Context().Get<Records>();
    // Level 3 on the free track, which the practice character has reached but not yet claimed.
    records.ClaimBattlePassReward(3, false);
    ASSERT_TRUE(Waits("Battle pass reward: item received."));
    EXPECT_TRUE(FramesUntil([&] {
        return std::ranges::any_of(Context().State.Inventory, [](const auto& item) {
            return item->Id == testbed::Events::BattlePassPrize.Id &&
                   item->Count == testbed::Events::BattlePassPrize.Count;
        });
    }));
    // The item and the pass's mark arrive separately, so each gets its own wait.
    EXPECT_TRUE(FramesUntil([&] {
        return records.BattlePassClaims.contains(3) && records.BattlePassClaims.at(3).Free;
    })) << "the pass shows it taken";
    // The server already counted levels 1 and 2 as taken; the claim adds 3.
    EXPECT_EQ(claimed(), (std::set<uint32_t>{1, 2, 3})) << "the next join tells it taken";

    // Three different grounds for refusal: taken before, one level above the reached one, and the
    // premium track without the pass.
    const struct {
        int32_t Level;
        bool Premium;
        std::string_view Line;
    } refused[] = {{3, false, "Battle pass reward: already claimed."},
                   {testbed::Events::BattlePassLevel + 1, false, "Battle pass reward: that level isn't reached."},
                   {4, true, "Battle pass reward: you need the premium pass."}};
    for (const auto& claim : refused) {
        SCOPED_TRACE(claim.Line);
        records.ClaimBattlePassReward(claim.Level, claim.Premium);
        EXPECT_TRUE(Waits(claim.Line));
    }
    // Gives a wrongly granted item time to arrive before the bag is counted; without it the check
    // could pass too early.
    test::LetServersAnswer();
    Frames(2);
    EXPECT_EQ(items.Bag().size(), 1u);
}

TEST_F(EventJourney, LotsMinesCodexTitleAndDailyReward)
{
    testbed::ItemDesk items{world.field};
    // The desk shares the bag with the item desk, so it has to be declared after it.
    testbed::DailyDesk dailyDesk{world.agent, items, {{.Id = 0x00010001}}};
    Context().Get<Extras>().OpenDrawLots(0);
    ASSERT_TRUE(FramesUntil([&] { return Hud().Lots().Shown(); }));
    EXPECT_EQ(Context().State.DrawLotsPrizes.size(), 8u);
    Context().Get<Extras>().RequestDrawLotsSpin(10);
    const auto spin = Next(world.field, nc::GctrlDrawLotsSpinReq);
    ASSERT_TRUE(spin);
    // Two 16-bit values, the kind of draw and the number of spins.
    EXPECT_EQ(spin->Body, Body([](ByteWriter& w) { w.I16(0).I16(10); })) << "the EP draw, ten spins";
    EXPECT_TRUE(Waits("You won 10×: Ward Necklace, Ember Tonic x5, Moth-silk Boots"));
    EXPECT_TRUE(FramesUntil([&] { return Hud().Lots().DrawLotsSpinning(); })) << "the wheel spins to the prizes";
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "lots-wheel.png");

    MiniGames& games = Context().Get<MiniGames>();
    games.StartMines(0, 1);
    const auto start = Next(world.field, nc::ReqStartMinesGame);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Body, Body([](ByteWriter& w) { w.I32(0).I32(1).I32(1); })) << "bet option 0 goes as 1";
    EXPECT_TRUE(Waits("Mines: game started. Pick a cell."));
    // The picks contain a repeated cell and one as high as 30, and just two of the four may reach
    // the server. The frames after each pick let its answer arrive before the next one.
    for (int cell : {3, 3, 7, 30}) {
        games.PickMines(cell);
        FramesUntil([] { return false; }, 30);
    }
    EXPECT_EQ(world.field.Count(nc::ReqPickMinesGame), 2);
    // The winnings after two good picks, and the same 200 that the cash-out tells below.
    EXPECT_EQ(games.MinesWin, 200);
    games.CashOutMines();
    const auto cashOut = Next(world.field, nc::ReqCashOutMinesGame);
    ASSERT_TRUE(cashOut);
    EXPECT_EQ(cashOut->Body, Bytes(2));
    EXPECT_TRUE(Waits("Mines: cashed out 200 gold."));

    Records& records = Context().Get<Records>();
    // The entry and the item it asks for must be known before anything can be registered, so the
    // test supplies them itself.
    Context().Messages.Feed(wire::Message(nc::GctrlCodexUpdate, [](ByteWriter& w) {
        w.U32(testbed::Events::CodexId).I32(1).Zeros(4).U32(0).U32(1).U32(0x00010001).Zeros(36).U16(1).Zeros(18);
    }));
    // Put into the client's bag by hand, as registering looks for a carried item that fits the
    // slot.
    auto blade = std::make_shared<InvItem>();
    blade->Id = 0x00010001;
    Context().State.Inventory.push_back(blade);
    records.RegisterCodexItem(testbed::Events::CodexId, 0);
    const auto codex = Next(world.field, nc::GctrlRegisterCodex);
    ASSERT_TRUE(codex);
    // The first slot's item, the entry, its grade 0 and its count 1.
    EXPECT_EQ(codex->Body, Body([](ByteWriter& w) { w.U32(0x00010001).U32(testbed::Events::CodexId).U16(0).U16(1); }));
    EXPECT_TRUE(Waits("Item registered to the codex."));
    EXPECT_TRUE(Waits("Codex complete: "));
    // A finished entry moves from the entries in progress to the finished ones and must not stay
    // in both.
    EXPECT_TRUE(records.CodexDone.contains(testbed::Events::CodexId));
    EXPECT_FALSE(records.CodexProg.contains(testbed::Events::CodexId));

    records.SetBadge(41);
    const auto badge = Next(world.field, nc::GctrlCharacterBadgeChange);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->Body, Body([](ByteWriter& w) { w.U32(41); }));
    EXPECT_TRUE(Waits("Title set: Dragon Slayer"));
    // The request carries the number 41, while the stored title is its name.
    EXPECT_EQ(records.Badge, "Dragon Slayer");
    // Ayla's streak is one day long: its day claimed, a later one not reached yet.
    dailyDesk.Joined(101);
    // Day 1 matches the streak and is paid; day 3 is sent as well and comes back refused.
    records.ClaimDailyReward(1);
    const auto daily = Next(world.agent, nc::GctrlReqDailyLoginRewardClaim);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->Body, Body([](ByteWriter& w) { w.U32(1); }));
    EXPECT_TRUE(Waits("Daily reward: "));
    EXPECT_TRUE(Shows(" received."));
    records.ClaimDailyReward(3);
    EXPECT_TRUE(Waits("Daily reward: that day isn't reached yet."));

    // A battle-pass claim names the level and the track, premium or free.
    for (const bool premium : {true, false}) {
        // Both rounds send the same type of request, so the earlier ones are counted first to make
        // sure that the second round looks at its own claim.
        const int before = world.agent.Count(nc::GctrlReqBattlePassRewardClaim);
        records.ClaimBattlePassReward(9, premium);
        const auto claim = Next(world.agent, nc::GctrlReqBattlePassRewardClaim, before);
        ASSERT_TRUE(claim);
        EXPECT_EQ(claim->Body, Body([&](ByteWriter& w) { w.U32(9).U8(premium ? 1 : 0); }));
    }
}

TEST_F(EventJourney, TheWheelsKindPanelsAskForTheirOwnDraw)
{
    // The kinds the field server was asked for, in order.
    const auto asked = [&] {
        // Collects the kinds from the start on each call, so the size tells how many requests have
        // arrived and the content in which order.
        std::vector<int> kinds;
        for (const wire::Request& request : world.field.Requests())
            if (request.Type == nc::GctrlDrawLotsInfoReq)
                kinds.push_back(static_cast<int16_t>(request.U16(0)));
        return kinds;
    };
    // The wheel opens from MORE's "Lots".
    driver.Tap(driver.Find("Menu_more"));
    driver.Frames(20);
    // Searched below the menu's own button, after 20 frames that let the menu open.
    driver.Tap(*driver.Find("Menu_more").FindDescendant("Item4"));
    ASSERT_TRUE(FramesUntil([&] { return Hud().Lots().Shown(); }));
    SceneObject& box = *driver.Find("DrawLots").FindChild("Box");
    driver.Tap(*box.FindChild("Gold"));
    // Opening the wheel made the first request. Each tap waits until its own has arrived, which
    // fixes the order compared at the end.
    ASSERT_TRUE(FramesUntil([&] { return asked().size() == 2; }));
    driver.Tap(*box.FindChild("EP"));
    ASSERT_TRUE(FramesUntil([&] { return asked().size() == 3; }));
    EXPECT_EQ(asked(), (std::vector<int>{0, 1, 0})) << "the gold draw, then back to the points draw";
}

TEST_F(EventJourney, ARefusedReviveIsAskedAgainOnlyOncePerDeath)
{
    // A refusal may lead to one more request on its own. Without a limit, each refusal would bring
    // the next request and the two sides would never stop.
    const auto refuse = [&] { Broadcast(nc::GctrlReviveFb, [](ByteWriter& w) { w.U8(0).I32(2); }); };
    Context().Get<DeathRevive>().Die();
    refuse();
    refuse();
    refuse();
    EXPECT_TRUE(Waits("Revive failed."));
    // Waits for the one repeated request, then runs 20 frames more so that a second one would show
    // up in the count.
    FramesUntil([&] { return world.agent.Count(nc::GctrlReqRebirth) == 1; }, 200);
    FramesUntil([] { return false; }, 20);
    EXPECT_EQ(world.agent.Count(nc::GctrlReqRebirth), 1);
    // Leaving the dead state gives the next death a new attempt, so the total may rise from 1 to 2
    // but no further, even with two refusals.
    Context().Get<DeathRevive>().ClearDeadState();
    FramesUntil([] { return false; }, 5);
    Context().Get<DeathRevive>().Die();
    refuse();
    refuse();
    FramesUntil([&] { return world.agent.Count(nc::GctrlReqRebirth) == 2; }, 200);
    FramesUntil([] { return false; }, 20);
    EXPECT_EQ(world.agent.Count(nc::GctrlReqRebirth), 2);
}

TEST_F(EventJourney, TheBonusGaugeChargesThenBoostsAndHidesOutsideItsLevels)
{
    // The state was asked for once on the agent link while joining; its answer starts a charge of 10 s and a
    // 4 s booster for levels 1 to 200.
    EXPECT_EQ(world.agent.Count(4420), 1);
    // The four numbers are the charge time, the booster time and the lowest and highest level that
    // see the gauge.
    Broadcast(4421, [](ByteWriter& w) { w.U8(1).Zeros(8).I32(10).I32(4).I32(1).I32(200).Zeros(4); });
    SceneObject& gauge = *Hud().SafeRoot().Object().FindDescendant("BonusTime");
    const auto text = [&] { return gauge.FindDescendant("Text")->Get<TextLabel>()->Text(); };
    // The fill is drawn by moving its right anchor, so the anchor's x is the filled share from 0
    // to 1.
    const auto fill = [&] {
        return gauge.FindDescendant("Bar")->FindDescendant("Fill")->Get<RectTransform>()->AnchorMax().x;
    };
    ASSERT_TRUE(FramesUntil([&] { return gauge.IsActiveSelf(); }, 5));
    EXPECT_EQ(text(), "Bonus Time Gauge");
    // One frame of 5 seconds out of a 10-second charge fills half. The 20 seconds further down
    // overshoot the charge, and the bar must stop at exactly 1.
    driver.Frames(1, 5);
    EXPECT_NEAR(fill(), 0.5f, 0.05f);
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "hud-bonus-gauge.png");
    driver.Frames(1, 20);
    EXPECT_EQ(fill(), 1);

    // The booster runs the bar down: after 1 of its 4 seconds 0.75 is left, and 10 seconds more
    // must stop at 0 instead of going below.
    Broadcast(4416);
    driver.Frames(1, 1);
    EXPECT_EQ(text(), "Bonus Time!");
    EXPECT_NEAR(fill(), 0.75f, 0.05f);
    driver.Frames(1, 10);
    EXPECT_EQ(fill(), 0);
    // The label stays with the booster until this message ends it; the charge then begins again
    // from nothing.
    Broadcast(4417);
    driver.Frames(1);
    EXPECT_EQ(text(), "Bonus Time Gauge");
    EXPECT_LT(fill(), 0.05f);

    const int level = Context().State.Level;
    // One above the highest level of 200 hides the gauge, and the old level brings it back without
    // a new message.
    Context().State.Level = 201;
    driver.Frames(1);
    EXPECT_FALSE(gauge.IsActiveSelf());
    Context().State.Level = level;
    driver.Frames(1);
    EXPECT_TRUE(gauge.IsActiveSelf());
    Broadcast(4419);
    driver.Frames(1);
    EXPECT_FALSE(gauge.IsActiveSelf());
    // None of these changes may ask the server for the state again.
    EXPECT_EQ(world.agent.Count(4420), 1);
}

TEST_F(EventJourney, TheBossListKeepsOneEntryPerMonsterInArrivalOrder)
{
    // The field side answers a map's request with three reports, the first monster's twice.
    world.field.On(nc::GctrlBossDetailReq, [](testbed::Peer& peer, const wire::Request&) {
        const auto boss = [&](int32_t alive, float seconds, uint32_t mob) {
            peer.Send(wire::Message(nc::GctrlBossDetailFb, [&](ByteWriter& w) { w.I32(alive).F32(seconds).U32(mob); }));
        };
        // The repeated monster loses its old place and goes to the end: reports for 11, 12, 13 and
        // 11 leave 12, 13, 11.
        boss(0, 600, 0x00050011);
        boss(1, 0, 0x00050012);
        boss(0, std::numeric_limits<float>::infinity(), 0x00050013);
        boss(0, -30, 0x00050011);
    });
    FieldBosses& bosses = Context().Get<FieldBosses>();
    // All ones mean that no map has been asked for yet.
    EXPECT_EQ(bosses.BossMapId, 0xFFFFFFFFu);
    bosses.RequestBosses(0x00020001);
    EXPECT_EQ(bosses.BossMapId, 0x00020001u);
    // A size of 3 is already reached before the repeated report, so the last entry is tested too;
    // that makes sure the fourth message has been handled.
    ASSERT_TRUE(FramesUntil([&] { return bosses.Bosses.size() == 3 && bosses.Bosses[2].MobId == 0x00050011; }));
    // Taken after the reports came in, so a respawn counted from their arrival can't lie beyond
    // this moment plus its own wait.
    const float now = Time::Game();
    EXPECT_EQ(bosses.Bosses[0].MobId, 0x00050012u);
    EXPECT_TRUE(bosses.Bosses[0].Alive);
    EXPECT_FALSE(bosses.Bosses[2].Alive);
    // The report said -30 seconds, a respawn that is already due.
    EXPECT_LE(bosses.Bosses[2].RespawnAt, now);
    EXPECT_LE(bosses.Bosses[1].RespawnAt, now + FieldBosses::MaxRespawnSeconds) << "a respawn without end";
    std::vector<wire::Request> asked = world.field.Requests();
    std::erase_if(asked, [](const wire::Request& r) { return r.Type != nc::GctrlBossDetailReq; });
    ASSERT_EQ(asked.size(), 1u);
    // Three values of four bytes each: 0, the map and -1.
    EXPECT_EQ(asked[0].Body.size(), 12u);
    EXPECT_EQ(asked[0].I32(0), 0);
    EXPECT_EQ(asked[0].U32(4), 0x00020001u);
    EXPECT_EQ(asked[0].I32(8), -1);

    // The list is emptied with the request itself, before an answer, so bosses of the old map
    // never show under the new one.
    bosses.RequestBosses(0x00030001);
    EXPECT_TRUE(bosses.Bosses.empty());
}

TEST_F(EventJourney, TheseTopicsAnswerTheirMessages)
{
    // What each owner does with a message that no other test drives; the rest are driven by their topics' tests.
    const PvpState& pvp = Context().Get<CombatState>().Pvp;
    Records& records = Context().Get<Records>();
    // A message type, what its body holds and the condition that shows it was handled.
    struct Case {
        int32_t Type;
        std::function<void(ByteWriter&)> Body;
        std::function<bool()> Done;
    };
    // Makes a condition out of a text. The view is copied into it and stays valid because the
    // texts are literals.
    const auto says = [this](std::string_view text) { return [this, text] { return Shows(text); }; };
    // The order counts, since state carries over from row to row: the hostile player is removed
    // only after the row that added it, and level 9, which alone sets the announcing flag, comes
    // after 7 and 8.
    const Case cases[] = {
        {nc::GctrlSchoolWarsRankingEnd, {}, says("School Wars ranking closed.")},
        {nc::GctrlCtfRankingEnd, {}, says("Capture the Flag ranking closed.")},
        {nc::GctrlPbgRankingEnd, {}, says("PBG ranking closed.")},
        {nc::GctrlReqDailyLoginRewardClaimFb, [](ByteWriter& w) { w.U32(0).I32(3); },
         says("Daily reward: already claimed.")},
        {nc::GctrlReqBattlePassRewardClaimFb, [](ByteWriter& w) { w.U32(0).I32(4); },
         says("Battle pass reward: you need the premium pass.")},
        {nc::GctrlDailyLoginUpdate, [](ByteWriter& w) { w.U32(6); }, [&] { return records.DailyStreak == 6; }},
        {nc::GctrlUpdateBattlePassExp, [](ByteWriter& w) { w.U32(4321); },
         [&] { return records.BattlePassExp == 4321; }},
        {nc::GctrlUpdateBattlePassLevel, [](ByteWriter& w) { w.U32(7); }, [&] { return records.BattlePassLevel == 7; }},
        {nc::GctrlUpdateBattlePassLevel, [](ByteWriter& w) { w.U32(8).U8(0); },
         [&] { return records.BattlePassLevel == 8; }},
        {nc::GctrlUpdateBattlePassLevel, [](ByteWriter& w) { w.U32(9).U8(1); }, says("Battle pass level 9!")},
        {nc::GctrlReqBattlePassRewardData, [](ByteWriter& w) { w.U32(9).U8(1).U8(0); },
         [&] { return records.BattlePassClaims.contains(9) && records.BattlePassClaims.at(9).Free; }},
        {nc::GctrlPlayerKillingAdd, [](ByteWriter& w) { w.U32(8101); }, [&] { return pvp.PkHostiles.contains(8101); }},
        {nc::GctrlPlayerKillingDel, [](ByteWriter& w) { w.U32(8101); }, [&] { return !pvp.PkHostiles.contains(8101); }},
        {nc::GctrlServerInfo, [](ByteWriter& w) { w.U8(1); }, [&] { return pvp.SchoolFreePk; }},
        {nc::GctrlServerBrightEventInfo, [](ByteWriter& w) { w.U8(1); }, [&] { return pvp.BrightEvent; }},
        {nc::GctrlVumPointsPool, [](ByteWriter& w) { w.U32(500).U32(120).U8(0); },
         [&] {
             // Total, found and the drop flag are read from one message, so all three are checked
             // together.
             const PlayerState& s = Context().State;
             return s.VumPointsPoolTotal == 500 && s.VumPointsPoolFound == 120 && !s.VumPointsDropActive;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        Broadcast(c.Type, c.Body);
        // State changes are there at once, but a line may have to wait its turn, hence up to 60
        // frames.
        EXPECT_TRUE(FramesUntil(c.Done, 60));
    }
    // Lines show in order: once level 9's has shown, the levels reached without the flag would have too.
    EXPECT_FALSE(Shows("Battle pass level 7!"));
    EXPECT_FALSE(Shows("Battle pass level 8!"));

    const MessageTable& table = Context().Messages;
    // These types are checked for an owner only; nothing is fed, so their effects are not tested
    // here.
    for (const int32_t type :
         {3554, 3555, 3556, 3557, 4639, 4643, 4648, 5518, 4774, 4820, 3584, 3784, 3791, 4244, 4603, 4646,
          4649, 4668, 4734, 5730, 5016, 5034, 4754, 4803, 4825, 5521, 5534, 6210, 6237, 3521, 3523, 3525,
          3535, 3541, 3526, 3528, 3537, 3543, 3532, 3144, 4416, 4417, 4418, 4419, 4421, 5743, 3467, 4775,
          5251, 6350, 6352, 5764, 5766, 5767, 5769, 5770, 5772, 5824, 5828, 5782, 5784, 5801, 5812, 2495,
          2496, 2594, 2595, 4687, 4688, 4690, 4692, 5745, 5746, 5748, 5750, 5739, 5756, 5761})
        EXPECT_TRUE(table.HasOwner(type)) << type;
    // The counterpart: these two types must stay without an owner.
    for (const int32_t type : {4765, 5526})
        EXPECT_FALSE(table.HasOwner(type)) << type;
}

} // namespace
} // namespace qel
