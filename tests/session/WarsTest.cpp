/*
 * Drives the war and event code with raw messages and checks the stored state, the small war board
 * and the full tables opened from it. Land info picks the board, rankings, captures and timers
 * fill Wars, and result messages or taps on the board open tables over the HUD. Some of this
 * follows only at the end of a frame, so tests run one before they look. Several tests push a list
 * past its bound, and the lists differ in what they give up: the worst rank, the timer ending
 * first, or the newcomer. The last test floods the handlers with messages of odd lengths.
 */
#include "session/social/Wars.h"

#include "base/ByteReader.h"
#include "engine/widgets/TextLabel.h"
#include "net/NetConstants.h"
#include "platform/Folders.h"
#include "session/combat/CombatState.h"
#include "session/social/EventRegistry.h"
#include "session/social/LandRules.h"
#include "session/social/WarMap.h"
#include "tests/session/EventsRig.h"
#include "view/hud/TimedPanels.h"
#include "view/hud/WarBoard.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace qel {
namespace {

namespace nc = NetConstants;
using State = EventRegistry::EventState;

// One result row: 52 bytes on the first line and 24 on the second, 76 in all, with the rank at 42.
// The padding is part of the layout, and a byte more or less would shift the rows behind it. Rank
// 0 means unranked and sorts last.
void ResultRecord(ByteWriter& w, uint32_t id, std::string_view name, uint16_t rank)
{
    w.U32(id).CStr(name, 33).Zeros(1).U16(1).Zeros(2).U16(rank).Zeros(2).U16(4).U16(2).Zeros(2);
    w.U32(12345).U32(600).U16(3).Zeros(2).U32(9876).U16(7).Zeros(6);
}

class WarsTest : public testing_session::EventsRig {
protected:
    Wars& War() { return Context().Get<Wars>(); }
    WarMap& Map() { return Context().Get<WarMap>(); }
    EventRegistry::PvpEvent& Tyranny() { return *Context().Get<EventRegistry>().Tyranny(); }
    /// The Tyranny battle info in `state` for `seconds`.
    Bytes TyrannyInfo(int32_t state, float seconds, uint16_t rebirth1 = 20)
    {
        // State 1 is registration and 2 the running battle. `rebirth1` is the middle of the three
        // revive times at the end, and the one that the death test sees counted down.
        return Msg(nc::GctrlTyrannyBattleInfo, [&](ByteWriter& w) {
            w.Zeros(4).U16(1).U16(9).U16(5).Zeros(170).I32(state).F32(seconds).U16(30).Zeros(2).U8(1).U8(0).U16(0);
            w.Zeros(12).U16(20).U16(rebirth1).U16(20);
        });
    }
};

TEST_F(WarsTest, TheQueueReplyIsReadByBothDecoders)
{
    // A queue number alone does not make an unregistered player queued.
    Feed(Msg(nc::GctrlTyrannyQueueUpdate, [](ByteWriter& w) { w.U16(3); }));
    EXPECT_FALSE(War().TyrannyQueued);
    // Result 8 is the answer that queues the player, here as number 5. One message changes two
    // places, the queue fields in Wars and the Registered flag of the registry's event, and both
    // must agree.
    Feed(Msg(nc::GctrlTyrannyRegisterFb, [](ByteWriter& w) { w.I32(8).U16(5); }));
    EXPECT_TRUE(War().TyrannyQueued);
    EXPECT_EQ(War().TyrannyQueueNum, 5);
    EXPECT_TRUE(Shows("Queue number 5."));
    EXPECT_TRUE(Shows("Tyranny: queued."));
    EXPECT_TRUE(Tyranny().Registered);
    Feed(Msg(nc::GctrlTyrannyQueueUpdate, [](ByteWriter& w) { w.U16(2); }));
    EXPECT_EQ(War().TyrannyQueueNum, 2);
    Feed(Msg(nc::GctrlTyrannyQueueMoved));
    EXPECT_FALSE(War().TyrannyQueued);
    EXPECT_TRUE(Shows("Player registered to battle."));
}

TEST_F(WarsTest, ResultTablesSortRankZeroLastAndCountOnlyWholeRecords)
{
    Feed(Msg(nc::GctrlTyrannyRankingUpdate, [](ByteWriter& w) {
        // The count claims 5, but after three rows of 76 bytes only 40 bytes are left, too few for
        // a fourth. So the number of rows must come from the bytes as well as the count.
        w.U16(5);
        ResultRecord(w, 0, "Brann", 2);
        ResultRecord(w, 9, "Cato", 0);
        ResultRecord(w, 8, "Dara", 1);
        w.Zeros(40);
    }));
    ASSERT_EQ(War().TyrannyResults.size(), 3u);
    // 3 stands for no winner; it is set before the end message, whose table shows it.
    War().TyrannyLastWinner = 3;
    Feed(Msg(nc::GctrlTyrannyRankingEnd));
    EXPECT_TRUE(Shows("No winner"));
    const Vec2 dara = driver.CentreOf(driver.FindText("Dara"));
    const Vec2 brann = driver.CentreOf(driver.FindText("Brann"));
    const Vec2 cato = driver.CentreOf(driver.FindText("Cato"));
    EXPECT_GT(dara.y, brann.y);
    EXPECT_GT(brann.y, cato.y);
    EXPECT_TRUE(Shows("12,345"));
    Feed(TyrannyInfo(1, 60));
    EXPECT_TRUE(War().TyrannyResults.empty());

    Feed(Msg(nc::GctrlPvpCdmTopRank, [](ByteWriter& w) {
        // An id of 0 marks an empty place, so four rows give three clubs.
        for (uint32_t id : {31u, 32u, 33u, 0u})
            w.U32(id).CStr("Club" + std::to_string(id), 33).Zeros(39).U16(1).Zeros(10);
    }));
    EXPECT_EQ(War().CdmLastTop.size(), 3u);
}

TEST_F(WarsTest, ResultTablesAskedForInOneFrameAllOpen)
{
    // No frame runs between the two messages, so both requests must be remembered rather than the
    // later one replacing the earlier.
    Feed(Msg(nc::GctrlTyrannyRankingEnd));
    Feed(Msg(nc::GctrlPvpCdmRankEnd, [](ByteWriter& w) { w.Zeros(4).I32(1); }));
    EXPECT_TRUE(Shows(UiKit::Spaced("TYRANNY RESULTS")));
    EXPECT_TRUE(Shows(UiKit::Spaced("CLUB DEATH MATCH RESULTS")));
}

TEST_F(WarsTest, ATableThatComesAgainStandsOnceAndDifferentOnesStackUpToAsManyAsKept)
{
    const auto tables = [&] {
        std::vector<SceneObject*> shown;
        // A destroyed table can still be among the children, so it is left out here. Children are
        // drawn in order, which makes the last one the topmost.
        for (SceneObject* child : hud.Object().Children())
            if (child->Name() == "WarTable" && !child->IsDestroyed())
                shown.push_back(child);
        return shown;
    };
    // The titles of the tables standing, bottom to top.
    const auto standing = [&] {
        std::vector<std::string> titles;
        for (SceneObject* table : tables())
            titles.push_back(table->FindDescendant("Title")->Get<TextLabel>()->Text());
        return titles;
    };
    const auto cdmResults = [] { return Msg(nc::GctrlPvpCdmRankEnd, [](ByteWriter& w) { w.Zeros(4).I32(1); }); };
    const std::string tyranny = UiKit::Spaced("TYRANNY RESULTS");
    const std::string cdm = UiKit::Spaced("CLUB DEATH MATCH RESULTS");

    // Forty of the same results, some within one frame and some a frame apart: one window, the newest content.
    for (int i = 0; i < 40; ++i) {
        // Only the last of the forty has a row, so finding it proves that the standing window was
        // given the new content. Frames run after 0, 3, 6 and so on, which puts up to three
        // requests in one frame.
        if (i == 39)
            Feed(Msg(nc::GctrlTyrannyRankingUpdate, [](ByteWriter& w) {
                w.U16(1);
                ResultRecord(w, 7, "Newest", 1);
            }));
        Feed(Msg(nc::GctrlTyrannyRankingEnd));
        if (i % 3 == 0)
            Frames(1);
    }
    Frames(1);
    EXPECT_EQ(standing(), std::vector<std::string>{tyranny});
    EXPECT_TRUE(Shows("Newest"));

    // Another table stacks over it; the first sent again comes back on top, still once each.
    Feed(cdmResults());
    Frames(1);
    EXPECT_EQ(standing(), (std::vector<std::string>{tyranny, cdm}));
    // Three requests in one frame, with Tyranny first and last: its last place counts, so it ends
    // over the other table.
    Feed(Msg(nc::GctrlTyrannyRankingEnd));
    Feed(cdmResults());
    Feed(Msg(nc::GctrlTyrannyRankingEnd));
    Frames(1);
    EXPECT_EQ(standing(), (std::vector<std::string>{cdm, tyranny}));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(Path(folder) / "war-tables-after-forty.png");
    EXPECT_EQ(hud.Object().Children().back(), tables().back()) << "the newest is drawn over the rest of the HUD";
    driver.Tap(*tables().back()->FindDescendant("Close"));
    Frames(1);
    EXPECT_EQ(standing().size(), 1u);

    // Nine different tables: each board's tabs (the board's tab and tap, as its buttons do) and both results.
    const struct {
        MapId map;
        int land;
        int tabs;
    } lands[] = {{Context().Map, 62, 3}, {{214, 0}, 12, 3}, {{5, 1}, 14, 1}};
    for (const auto& land : lands) {
        Context().Map = land.map;
        Feed(LandInfo(land.land));
        Frames(1);
        // Opens the current tab's table and then moves on one tab, so a board's tables are asked
        // for within one frame.
        for (int tab = 0; tab < land.tabs; ++tab, Map().NextWarTab())
            Map().OpenBoard();
        Frames(1);
    }
    // 3 + 3 + 1 tabs and two results make nine. The death match table still stands from before and
    // is asked for again, so it ends on top instead of counting twice; with one table gone, eight
    // are kept.
    Feed(Msg(nc::GctrlTyrannyRankingEnd));
    Feed(cdmResults());
    Frames(1);
    const std::vector<std::string> kept = standing();
    ASSERT_EQ(kept.size(), WarMap::KeptTables);
    EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), kept.size()) << "each once";
    // The first board opens on its towers tab, whose table is the clubs': the oldest, it went.
    EXPECT_EQ(std::ranges::count(kept, UiKit::Spaced("TYRANNY · CLUBS")), 0);
    EXPECT_EQ(kept.front(), UiKit::Spaced("TYRANNY · KILLS"));
    EXPECT_EQ(kept.back(), cdm);
}

TEST_F(WarsTest, ListsSkipNegativeKeysAndKeepOldRows)
{
    const auto list = [](std::initializer_list<int32_t> keys) {
        // Key -1 gives the id 100 + 4294967295, which wraps to 99, so it is the key that is out of
        // range in that row and not the id.
        return Msg(nc::GctrlTyrannyRankList, [&](ByteWriter& w) {
            w.U16(static_cast<uint16_t>(keys.size()));
            for (int32_t key : keys)
                w.I32(key)
                    .U32(100 + static_cast<uint32_t>(key))
                    .U16(1)
                    .U8(0)
                    .CStr("P" + std::to_string(key), 21)
                    .Zeros(12);
        });
    };
    Feed(list({-1, 4}));
    Feed(list({7}));
    EXPECT_EQ(War().TyrannyBoards.Players.size(), 2u);
    EXPECT_EQ(War().TyrannyBoards.Players.at(4).Name, "P4");
}

TEST_F(WarsTest, RankListsKeepTheBestRowsThatTheTableHolds)
{
    const auto list = [](int32_t first, int32_t count, uint16_t rankOfFirst) {
        return Msg(nc::GctrlTyrannyRankList, [&](ByteWriter& w) {
            w.U16(static_cast<uint16_t>(count));
            for (int32_t key = first; key < first + count; ++key)
                w.I32(key)
                    .U32(100 + static_cast<uint32_t>(key))
                    .U16(static_cast<uint16_t>(rankOfFirst + key - first))
                    .U8(0)
                    .CStr("P" + std::to_string(key), 21)
                    .Zeros(12);
        });
    };
    const auto& players = War().TyrannyBoards.Players;
    const int32_t bound = static_cast<int32_t>(Wars::MaxBoardRows);
    // Key k gets rank k + 1, so the first `bound` keys hold ranks 1 to `bound` and the 50 after
    // them rank worse. 5000 and 6000 below must not fall within these bound + 50 keys, or they
    // would not be newcomers.
    Feed(list(0, bound + 50, 1));
    EXPECT_EQ(players.size(), Wars::MaxBoardRows);
    EXPECT_TRUE(players.contains(bound - 1));
    EXPECT_FALSE(players.contains(bound)) << "ranked below every row held";
    // A better rank takes the worst row's place; an unranked newcomer takes none, and a known key still changes.
    Feed(list(5000, 1, 2));
    Feed(list(6000, 1, 0));
    // Key 7 came in with rank 8; changing it needs no free place.
    Feed(list(7, 1, 9));
    EXPECT_EQ(players.size(), Wars::MaxBoardRows);
    EXPECT_TRUE(players.contains(5000));
    EXPECT_FALSE(players.contains(bound - 1));
    EXPECT_FALSE(players.contains(6000));
    EXPECT_EQ(players.at(7).Rank, 9);
}

TEST_F(WarsTest, AnnouncementsDisarmNamesAndIgnoreUnknownReasons)
{
    Feed(Msg(nc::GctrlClubCdCertifyIngBrd,
             [](ByteWriter& w) { w.I32(12).CStr("Gate", 33).CStr("Corrin", 33).CStr("Lanterns", 33).CStr("", 33); }));
    EXPECT_FALSE(Shows("certification failed"));
    // The tag must come out as plain letters: a name from a message is not to be read as markup.
    Feed(Msg(nc::GctrlClubBattleStartBrd, [](ByteWriter& w) { w.I32(0).U32(5).CStr("<b>Ravens", 33); }));
    EXPECT_TRUE(Shows("<b>Ravens"));
    Feed(Msg(nc::GctrlTyrannyTowerWinner, [](ByteWriter& w) { w.U16(3).I32(0); }));
    EXPECT_EQ(War().TyrannyLastWinner, 3);
    EXPECT_TRUE(Shows("Battle ended with no winner"));
}

TEST_F(WarsTest, RefusedReviveIsAskedAgainOncePerDeath)
{
    const auto refused = Msg(nc::GctrlReviveFb, [](ByteWriter& w) { w.U8(0).I32(0); });
    Context().Dead = true;
    Feed(refused);
    EXPECT_TRUE(Shows("Revive failed."));
    // Without a link nothing leaves, but the retry is spent: a second refusal of this death asks no more.
    Feed(refused);
    Feed(Msg(nc::GctrlReviveFb, [](ByteWriter& w) { w.U8(1).I32(1); }));
    EXPECT_TRUE(Shows("Revived."));
}

TEST_F(WarsTest, TheServersBroadcastsFillBoundedLists)
{
    // Club war timers: a new key past the bound replaces the timer that ends first.
    const auto remain = [&](uint32_t key, uint32_t seconds) {
        Feed(Msg(nc::GctrlClubBattleRemainBrd,
                 [&](ByteWriter& w) { w.U32(key).U32(seconds).I32(0).CStr("Club " + std::to_string(key), 33); }));
    };
    // Key 1 ends after 5 seconds and goes first, when key MaxClubWarTimers + 1 arrives. From then
    // on each newcomer pushes out the earliest left, key 2 with its 1002 seconds being next.
    remain(1, 5);
    for (uint32_t key = 2; key <= Wars::MaxClubWarTimers + 40; ++key)
        remain(key, 1000 + key);
    EXPECT_EQ(War().ClubWarTimers.size(), Wars::MaxClubWarTimers);
    EXPECT_FALSE(War().ClubWarTimers.contains(1)) << "the one that ends first went";
    EXPECT_TRUE(War().ClubWarTimers.contains(Wars::MaxClubWarTimers + 40));
    remain(Wars::MaxClubWarTimers + 40, 7);
    EXPECT_EQ(War().ClubWarTimers.size(), Wars::MaxClubWarTimers) << "a known key is overwritten";

    // Controller captures: names of clubs that no longer hold a controller go.
    const auto capture = [&](uint16_t tower, uint32_t club) {
        Feed(Msg(nc::GctrlTyrannyTowerCapture, [&](ByteWriter& w) {
            w.U16(1).U16(tower).U16(1).U32(club).Zeros(4).CStr("Club " + std::to_string(club), 33).F32(1);
        }));
    };
    // Towers 0 to 2 change hands in turn, so the final holders are clubs 198, 199 and 200. Other
    // names may go, but `at` throws if a holder's is missing.
    for (uint32_t club = 1; club <= 200; ++club)
        capture(static_cast<uint16_t>(club % 3), club);
    EXPECT_LE(War().WarClubNames.size(), Wars::MaxWarClubNames);
    for (uint32_t club : War().TyrannyTowerClub)
        EXPECT_EQ(War().WarClubNames.at(club), "Club " + std::to_string(club)) << "holders keep their names";

    // Result records of one battle stop at the bound.
    const Bytes results = Msg(nc::GctrlTyrannyRankingUpdate, [](ByteWriter& w) {
        w.U16(100);
        for (uint32_t i = 0; i < 100; ++i)
            ResultRecord(w, i, "Brann", 1);
    });
    for (int i = 0; i < 15; ++i)
        Feed(results);
    EXPECT_EQ(War().TyrannyResults.size(), Wars::MaxTyrannyResults);
}

TEST_F(WarsTest, PkMarksAndDeathMatchStandingsStopAtTheirBounds)
{
    auto& hostiles = Context().Get<CombatState>().Pvp.PkHostiles;
    // Marks arrive in order of id and the first ones stay; past the bound a newcomer is turned
    // away, unlike the war timers, where it takes a place.
    for (uint32_t id = 1; id <= LandRules::MaxPkHostiles + 40; ++id)
        Feed(Msg(nc::GctrlPlayerKillingAdd, [&](ByteWriter& w) { w.U32(id); }));
    EXPECT_EQ(hostiles.size(), LandRules::MaxPkHostiles);
    EXPECT_TRUE(hostiles.contains(1));
    EXPECT_FALSE(hostiles.contains(LandRules::MaxPkHostiles + 1));

    const auto standings = [&](uint32_t first, uint16_t count) {
        Feed(Msg(nc::GctrlPvpCdmRankUpdate, [&](ByteWriter& w) {
            w.Zeros(4).U16(count);
            for (uint32_t id = first; id < first + count; ++id)
                w.U32(id).CStr("Club" + std::to_string(id), 33).Zeros(39).U16(5).U16(40).U16(8).U16(2).U16(1).Zeros(2);
        }));
    };
    standings(1, Wars::MaxCdmClubs + 30);
    standings(5000, 5);
    EXPECT_EQ(War().CdmClubs.size(), Wars::MaxCdmClubs);
    EXPECT_FALSE(War().CdmClubs.contains(5000));
}

TEST_F(WarsTest, BoardFollowsTheLandAndItsTabs)
{
    Feed(LandInfo(62));
    EXPECT_EQ(Map().WarTab, 3);
    // 125.5 seconds read as 02:05: two minutes and five seconds, the fraction dropped.
    Feed(Msg(nc::GctrlTyrannyTowerCapture,
             [](ByteWriter& w) { w.U16(1).U16(0).U16(2).U32(31).Zeros(4).CStr("Lanterns", 33).F32(125.5f); }));
    EXPECT_TRUE(Shows("controller has been captured by Lanterns guild as of 02:05"));
    EXPECT_TRUE(Shows("Your school holds two controllers!"));
    EXPECT_TRUE(Shows("Your school holds 1 of 3"));
    EXPECT_TRUE(hud.War().Shown());
    Map().WarTab = 3;
    Context().Map = {214, 0};
    Feed(LandInfo(12));
    // Tab 3 is the towers tab of the Tyranny board and not one of the club war board's, so a
    // refresh has to fall back to 0.
    Map().WarTab = 3;
    Map().RefreshWarBoard();
    EXPECT_EQ(Map().WarTab, 0);
    EXPECT_TRUE(Shows("Club War"));
    EXPECT_TRUE(Shows("Waiting for scores"));
    Context().Map = {3, 0};
    Feed(LandInfo(0));
    Frames(1); // the board follows at the end of the frame
    EXPECT_FALSE(hud.War().Shown());
}

TEST_F(WarsTest, TheBoardsTabAndATapOpenTheFullTable)
{
    Feed(LandInfo(62));
    // The same 44-byte row as in the list tests above, with its last 12 bytes filled in.
    const auto player = [](ByteWriter& w, int32_t key, uint32_t id, std::string_view name, uint16_t rank) {
        w.I32(key).U32(id).U16(rank).Zeros(1).CStr(name, 21).U16(7).U16(2).U16(1).Zeros(4).U16(1);
    };
    Feed(Msg(nc::GctrlTyrannyRankList, [&](ByteWriter& w) {
        w.U16(2);
        player(w, 1, 501, "Brann", 2);
        player(w, 2, 502, "Dara", 1);
    }));
    EXPECT_TRUE(Shows("Towers"));
    driver.Tap(driver.FindText("Towers"));
    EXPECT_TRUE(Shows("Kills"));
    EXPECT_EQ(Map().WarTab, 0);
    EXPECT_TRUE(Shows("1. Dara"));
    driver.Tap(driver.Find("WarBoard"));
    Frames(2);
    ASSERT_NO_THROW(driver.Find("WarTable"));
    EXPECT_TRUE(Shows(UiKit::Spaced("TYRANNY · KILLS")));
    const Vec2 dara = driver.CentreOf(driver.FindText("Dara"));
    const Vec2 brann = driver.CentreOf(driver.FindText("Brann"));
    EXPECT_GT(dara.y, brann.y) << "ranked first, drawn higher";
}

TEST_F(WarsTest, ATapOnEachBoardOpensItsOwnTable)
{
    const struct {
        MapId map;
        int land;
        std::string_view title;
    } boards[] = {
        {{214, 0}, 12, "CLUB WAR · KILLS"},
        {{90, 0}, 65, "CLUB DEATH MATCH RESULTS"},
        {{5, 1}, 14, "CLUB CHALLENGE · CLUBS"},
    };
    for (const auto& board : boards) {
        Context().Map = board.map;
        Feed(LandInfo(board.land));
        Frames(1);
        driver.Tap(driver.Find("WarBoard"));
        EXPECT_TRUE(Shows(UiKit::Spaced(board.title))) << board.title;
        // An open table lies over the HUD, so it is closed before the next board is tapped.
        driver.Tap(driver.FindText("CLOSE"));
        Frames(1);
    }
}

TEST_F(WarsTest, LandInfoReadsOnlyTheBytesItHas)
{
    // Five flag bytes, three of them set, must give the three wars checked first and leave the
    // other two clear.
    Feed(Msg(nc::GctrlLandInfo, [](ByteWriter& w) { w.Zeros(4).U8(1).U8(0).U8(1).U8(0).U8(1).Zeros(23); }));
    const LandWar& war = Context().Get<CombatState>().Pvp.War;
    EXPECT_TRUE(war.HasLandInfo && war.ClubBattle && war.ClubDeathMatch && war.Pk);
    EXPECT_FALSE(war.Tyranny || war.Woe);
    Feed(Msg(nc::GctrlPlayerKillingAdd, [](ByteWriter& w) { w.U32(8101); }));
    EXPECT_TRUE(Context().Get<CombatState>().Pvp.PkHostiles.contains(8101));
    Feed(Msg(nc::GctrlCdmEndBrd, [](ByteWriter& w) { w.CStr("A", 33).CStr("B", 33); }));
    EXPECT_TRUE(Context().Get<CombatState>().Pvp.PkHostiles.empty());
    Context().Get<CombatState>().Pvp.SchoolFreePk = true;
    // This message has no body, so there is no flag to read and the old value stands.
    Feed(Msg(nc::GctrlServerInfo));
    EXPECT_TRUE(Context().Get<CombatState>().Pvp.SchoolFreePk);
}

TEST_F(WarsTest, ScheduleTexts)
{
    // Days run from 1 for Sunday to 7 for Saturday; 0, 8 and a missing schedule give an empty text
    // rather than a wrapped day.
    EXPECT_EQ(WarMap::ScheduleText(EventSchedule{1, 9, 5}), "Sun 09:05");
    EXPECT_EQ(WarMap::ScheduleText(EventSchedule{7, 23, 0}), "Sat 23:00");
    EXPECT_EQ(WarMap::ScheduleText(EventSchedule{0, 9, 5}), "");
    EXPECT_EQ(WarMap::ScheduleText(EventSchedule{8, 9, 5}), "");
    EXPECT_EQ(WarMap::ScheduleText(std::nullopt), "");
}

TEST_F(WarsTest, DeathOnTheTyrannyLandCountsDownToTheRevive)
{
    Feed(LandInfo(62));
    Feed(TyrannyInfo(1, 60, 15)); // registration: no countdown
    Context().Dead = true;
    Frames(2);
    EXPECT_EQ(Map().EventReviveIn(), -1);
    // One living frame ends this death, so that the next one is seen as new and starts its own
    // countdown.
    Context().Dead = false;
    Frames(1);
    Feed(TyrannyInfo(2, 600, 15));
    Context().Dead = true;
    hud.Timed().ShowDeath(true);
    Frames(2);
    EXPECT_NEAR(Map().EventReviveIn(), 15, 0.1);
    EXPECT_TRUE(Shows("Resurrected in 15 second(s)"));
    EXPECT_TRUE(Map().TryEventRevive());
    EXPECT_TRUE(Shows("You'll be revived at your base in 15s."));
    // 70 frames of 0.25 seconds are 17.5, past the 15. The countdown stops at 0 and stays there
    // until the player lives; -1 is kept for no countdown at all.
    Frames(70, 0.25f);
    EXPECT_EQ(Map().EventReviveIn(), 0);
    Context().Dead = false;
    Frames(1);
    EXPECT_EQ(Map().EventReviveIn(), -1);
    EXPECT_FALSE(Shows("Resurrected in"));
}

TEST_F(WarsTest, JoiningTyrannyNeedsAClub)
{
    State().ClubId = 0;
    Map().JoinEventBattle("Tyranny");
    EXPECT_TRUE(Shows("You must be in a guild to rejoin Tyranny."));
    // Land 65 is the death match's own land. ClubId is still 0, yet the answer is about already
    // being in battle.
    Feed(LandInfo(65));
    Map().JoinEventBattle("Club Death Match");
    EXPECT_TRUE(Shows("Player already in battle."));
}

} // namespace
} // namespace qel

namespace qel {
namespace {

class HostileBytesTest : public testing_session::EventsRig {};

TEST_F(HostileBytesTest, EveryEventMessageStaysInsideItsBytes)
{
    // Each type at every length up to past its longest layout, filled with bytes that make counts and ids huge.
    const int32_t types[] = {3554, 3555, 3556, 3557, 4639, 4643, 4648, 5518, 4774, 4820, 3584, 3784, 3786, 3788,
                             3790, 3791, 4593, 4596, 4598, 4601, 4602, 4603, 4644, 4646, 4650, 4658, 4660, 4663,
                             4665, 4668, 4672, 4674, 4727, 4734, 5016, 5029, 5031, 5033, 4756, 4796, 5516, 6210,
                             4767, 4775, 4818, 4824, 5522, 6222, 6227, 3521, 3523, 3525, 3535, 3541, 3528, 3532,
                             3144, 3585, 4418, 4421, 5743, 3467, 6312, 6350, 6352, 5764, 5767, 5770, 5824, 5828,
                             5782, 5784, 5787, 2495, 2594, 4687, 4690, 4692, 5745, 5746, 5750, 5741, 5756, 5757,
                             4593, 4599, 4649, 4653, 4666, 4725, 4726, 4729, 4730, 4732, 4733, 4736, 4737, 4738,
                             4240, 4241, 4243, 4244, 4245, 5017, 5022, 5030, 5034, 5730, 4982};
    for (const int32_t type : types)
        for (size_t length : {8u, 9u, 12u, 13u, 17u, 24u, 45u, 53u, 60u, 62u, 88u, 130u, 188u, 222u, 260u, 454u, 900u})
            for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x07}})
                Feed(Msg(type, [&](ByteWriter& w) {
                    // The first 8 bytes are the header, so length 8 is an empty body. 0xFF makes a
                    // 16-bit count 65535 and a signed id -1, 0x07 makes a count 1799, and 0x00
                    // leaves ids at zero. With 17 lengths and 3 fills a type is sent 51 times, on
                    // top of whatever state the earlier messages left.
                    for (size_t i = 8; i < length; ++i)
                        w.U8(fill);
                }));
    // Runs the work that handlers put off to a frame, where bad stored values would first be used.
    Frames(3);
    // A message too short for its layout is refused in one line that names its struct; no handler may fail.
    for (const std::string& line : log.Lines())
        if (line.find("[LIVE] message") != std::string::npos)
            EXPECT_NE(line.find("Msg"), std::string::npos) << line;
    EXPECT_FALSE(log.Has("[LIVE] tick failed"));
}

} // namespace
} // namespace qel
