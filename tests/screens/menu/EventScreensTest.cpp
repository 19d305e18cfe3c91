#include "screens/menu/EventScreens.h"
#include "LiveMenuRig.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "gamedata/GameData.h"
#include "screens/menu/GamesScreen.h"
#include "screens/menu/WorldScreens.h"
#include "session/social/EventRegistry.h"
#include "session/social/FieldBosses.h"
#include "session/social/MiniGames.h"
#include "session/social/Rankings.h"
#include "session/social/Records.h"
#include "session/social/Wars.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/maps/PracticeLevels.h"
#include "testbed/pack/maps/PracticeMaps.h"
#include "testbed/server/game/Rankings.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace qel {
namespace {

namespace nc = NetConstants;
using testbed::wire::Message;

class EventScreensTest : public test::LiveMenuRig {
protected:
    bool Enabled(std::string_view name) { return driver.Find(name).Get<Button>() != nullptr; }
    std::string Caption(std::string_view name)
    {
        // An enabled button names its caption "Text", a disabled one "Label".
        SceneObject& button = driver.Find(name);
        SceneObject* label = button.FindChild("Text");
        return (label ? label : button.FindChild("Label"))->Get<TextLabel>()->Text();
    }
    std::string CaptionIn(std::string_view row, std::string_view button)
    {
        SceneObject& b = *driver.Find(row).FindChild(button);
        SceneObject* label = b.FindChild("Text");
        return (label ? label : b.FindChild("Label"))->Get<TextLabel>()->Text();
    }
    std::string ChildText(std::string_view name, std::string_view child)
    {
        return driver.Find(name).FindChild(child)->Get<TextLabel>()->Text();
    }
    /// The server's Mines report: result code, picked cell, winnings and the grid.
    static Bytes Mines(int32_t code, uint16_t cell, int64_t win, const std::array<int32_t, 25>& grid)
    {
        return Message(nc::GetMinesGameInfoFb, [&](ByteWriter& w) {
            w.I32(code).Zeros(4).U16(cell).I64(win);
            for (int32_t c : grid)
                w.I32(c);
            w.Zeros(2).U16(3);
        });
    }
    MiniGames& Games() { return Context().Get<MiniGames>(); }
    /// An event's state message: Base + 0 opens registration, + 1 the battle, + 2 the rewards, + 3 ends it.
    void EventState(int32_t type, float seconds)
    {
        Feed(Message(type, [&](ByteWriter& w) { w.F32(seconds); }));
        Frames(2);
    }
    std::string Row(int i, std::string_view child) { return ChildText("E" + std::to_string(i), child); }
    bool RowButton(int i, std::string_view child)
    {
        return driver.Find("E" + std::to_string(i)).FindChild(child) != nullptr;
    }
    bool RowEnabled(int i, std::string_view child)
    {
        return driver.Find("E" + std::to_string(i)).FindChild(child)->Get<Button>() != nullptr;
    }
    /// The top and bottom edges of an element, in window pixels counted downwards.
    static std::pair<float, float> ScreenSpan(SceneObject& o)
    {
        const auto corners = o.Get<RectTransform>()->ScreenCorners();
        const auto [low, high] = std::ranges::minmax(corners, {}, &Vec2::y);
        return {-high.y, -low.y};
    }
    static constexpr int32_t TyrannyBase = 4639, SchoolWarsBase = 4749, CdmBase = 5009, PbgBase = 5509;
};

TEST_F(EventScreensTest, TheEventsScreenShowsEachEventsStateNotesAndTheButtonsItAllows)
{
    TapHudMenu(2);
    Tap("SubEvents");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Events);
    EXPECT_EQ(InMenu("Title").Get<TextLabel>()->Text(), "PvP Events");
    // Registry order, one row each, and all six inside the content area with nothing to scroll.
    const auto& events = Context().Get<EventRegistry>().Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(Row(0, "N"), "Tyranny");
    EXPECT_EQ(Row(4, "N"), "Club Death Match");
    const auto [contentTop, contentBottom] = ScreenSpan(InMenu("Content"));
    float lastBottom = contentTop;
    for (int i = 0; i < 6; ++i) {
        const auto [top, bottom] = ScreenSpan(driver.Find("E" + std::to_string(i)));
        EXPECT_GE(top, lastBottom) << "row " << i << " overlaps the one above";
        EXPECT_LE(bottom, contentBottom) << "row " << i << " runs past the content area";
        lastBottom = bottom;
    }

    Wars& wars = Context().Get<Wars>();
    wars.TyrannyNext = EventSchedule{.Weekday = 1, .Hour = 9, .Minute = 5};
    wars.TyrannyLastWinner = 1;
    EventState(SchoolWarsBase, 65.9f);
    EventState(TyrannyBase + 1, 725.9f);
    EventState(CdmBase + 1, 300);
    EventState(PbgBase + 2, 40);
    // Battle and registration show minutes bare and seconds in two digits; rewards show no time.
    EXPECT_EQ(Row(0, "S"), "In battle · 12:05 left");
    EXPECT_EQ(Row(1, "S").rfind("Registration open · 1:05 left", 0), 0u);
    EXPECT_EQ(Row(5, "S").rfind("Rewards", 0), 0u);
    // Tyranny's battle may be joined by anyone, Club Death Match's only once registered.
    EXPECT_TRUE(RowEnabled(0, "J"));
    EXPECT_FALSE(RowEnabled(4, "J"));
    EXPECT_TRUE(RowEnabled(1, "R"));
    // Capture the Flag outside registration offers both teams, neither open.
    EXPECT_FALSE(RowEnabled(2, "A") || RowEnabled(2, "B"));
    Shot("menu-events.png");

    // Off: the next run and the last winner; the last results once a table is known, never during a battle.
    wars.TyrannyLastTop = {{.Name = "<b>Corrin</b>", .Rank = 1, .Kills = 9, .Deaths = 2, .School = 5, .Points = 1200}};
    EventState(TyrannyBase + 3, 0);
    EXPECT_EQ(Row(0, "S"), "Not running · next Sun 09:05 (server time) · last winner Mystic Peak");
    EXPECT_FALSE(RowEnabled(0, "R"));
    ASSERT_TRUE(RowButton(0, "T"));
    EXPECT_FALSE(RowButton(4, "T"));
    driver.Tap(*driver.Find("E0").FindChild("T"));
    Frames(2);
    // The table lies over the menu; a player's name reads as typed and an unknown school as "-".
    EXPECT_NO_THROW(driver.FindText(UiKit::Spaced("TYRANNY · LAST BATTLE")));
    EXPECT_NO_THROW(driver.FindText("<b>Corrin</b>"));
    EXPECT_NO_THROW(driver.FindText("1,200"));
    Shot("menu-events-last.png");
}

/// The events screen signed in, so that its buttons' requests reach the stand-in agent server.
class EventMapButtonsTest : public test::LiveMenuRig {
protected:
    EventMapButtonsTest() : LiveMenuRig(true) {}

    /// A land-info message with the flag at `flagByte` set (0: none).
    static Bytes LandInfo(int flagByte)
    {
        return Message(nc::GctrlLandInfo, [&](ByteWriter& w) {
            for (int at = 8; at < 70; ++at)
                w.U8(at == flagByte ? 1 : 0);
        });
    }
    /// Taps `button` of the event row `row` and waits for the request `type` to reach the agent server.
    std::optional<testbed::wire::Request> Sends(int row, std::string_view button, int32_t type)
    {
        SceneObject* found = driver.Find("E" + std::to_string(row)).FindChild(button);
        if (!found)
            return std::nullopt;
        const int before = agent.Count(type);
        driver.Tap(*found);
        if (!FramesUntil([&] { return agent.Count(type) > before; }))
            return std::nullopt;
        const std::vector<testbed::wire::Request> all = agent.Requests();
        return *std::ranges::find(all.rbegin(), all.rend(), type, &testbed::wire::Request::Type);
    }
    static constexpr int32_t TyrannyBase = 4639, CdmBase = 5009;
    static constexpr int TyrannyRow = 0, CdmRow = 4;
};

TEST_F(EventMapButtonsTest, TheEventRowsJoinAndLeaveTheBattleMaps)
{
    TapHudMenu(2);
    Tap("SubEvents");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Events);
    const uint32_t me = Context().CharacterId();
    Feed(Message(nc::GctrlClubInfo2Clt, [](ByteWriter& w) {
        w.U32(31).CStr("Lanterns", 33).CStr("LNT", 33).U32(5001).CStr("Corrin", 33).Zeros(4).U32(2).Zeros(20);
        w.CStr("", 419);
    }));
    Feed(Message(TyrannyBase + 1, [](ByteWriter& w) { w.F32(600); }));
    Frames(2);

    // A running Tyranny battle not registered for: the late join, with the level and the device digest.
    const auto late = Sends(TyrannyRow, "J", nc::GctrlTyrannyLateJoinReq);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->U32(0), me);
    EXPECT_EQ(late->Body.size() + 8, 142u);

    // Standing on the battle's land the row leads out of it; elsewhere again, it joins once more.
    Feed(LandInfo(62));
    Frames(2);
    const auto exit = Sends(TyrannyRow, "L", nc::GctrlTyrannyMapExitReq);
    ASSERT_TRUE(exit) << "no Leave map on the Tyranny land";
    EXPECT_EQ(exit->U32(0), me);
    Feed(LandInfo(0));
    Frames(2);
    EXPECT_TRUE(Sends(TyrannyRow, "J", nc::GctrlTyrannyLateJoinReq)) << "the row still offers the way out";

    // The Club Death Match's land leads out of it by its own request.
    Feed(Message(CdmBase + 1, [](ByteWriter& w) { w.F32(600); }));
    Feed(LandInfo(65));
    Frames(2);
    const auto cdmExit = Sends(CdmRow, "L", nc::GctrlPvpCdmMapExitReq);
    ASSERT_TRUE(cdmExit);
    EXPECT_EQ(cdmExit->U32(0), me);
    EXPECT_EQ(agent.Count(nc::GctrlTyrannyMapExitReq), 1);
}

TEST_F(EventMapButtonsTest, CaptureTheFlagsRowJoinsEitherTeam)
{
    constexpr int32_t CtfRegistration = 4789, CtfRegister = 4797;
    constexpr int CtfRow = 2;
    TapHudMenu(2);
    Tap("SubEvents");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Events);
    // After the character's id, level, contribution and the register flag, the team.
    for (const auto& [button, team] : {std::pair{"A", 0}, std::pair{"B", 1}}) {
        Feed(Message(CtfRegistration, [](ByteWriter& w) { w.F32(300); }));
        Frames(2);
        const auto sent = Sends(CtfRow, button, CtfRegister);
        ASSERT_TRUE(sent) << button;
        EXPECT_EQ(sent->U32(0), Context().CharacterId()) << button;
        EXPECT_EQ(sent->U16(14), team) << button;
    }
}

/// The rankings screen signed in, so that what it asks for reaches the stand-in agent server.
class RankingsRequestTest : public test::LiveMenuRig {
protected:
    RankingsRequestTest() : LiveMenuRig(true) {}
    bool RefreshOffered() { return driver.Find("Refresh").Get<Button>() != nullptr; }
};

TEST_F(RankingsRequestTest, OpeningAsksForTheBoardsAndARefreshIsOfferedOnceTheServersWaitHasPassed)
{
    // The server answers every request with the player-killer board and the seconds until the next request.
    agent.On(nc::GctrlReqGlobalRanking, [](testbed::Peer& peer, const testbed::wire::Request&) {
        peer.Send(Message(nc::GctrlGlobalRankingKill, [](ByteWriter& w) {
            w.I32(2).Zeros(4);
            for (uint32_t i = 0; i < 2; ++i) {
                w.U32(1).CStr(i == 0 ? "Corrin" : "Mara", 33).Zeros(1).U16(70 - i).U32(1u << 2).U16(1).Zeros(2);
                w.I32(i == 0 ? 1 : 0).Zeros(4).CStr("", 33).Zeros(3).U32(40 + i).U32(3);
            }
        }));
        peer.Send(Message(nc::GctrlGlobalRankingGuild, [](ByteWriter& w) {
            w.I32(2).Zeros(4);
            w.U16(1).CStr("Owls", 33).Zeros(1).U16(5).Zeros(4).U16(1).U32(1200).U32(3).Zeros(4);
            w.U16(2).CStr("Foxes", 33).Zeros(1).U16(4).Zeros(4).U16(0).U32(800).U32(9).Zeros(4);
        }));
        peer.Send(Message(nc::GctrlReqGlobalRankingFb, [](ByteWriter& w) { w.I32(1).F32(2.5f); }));
    });
    TapHudMenu(5);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Rankings);
    ASSERT_TRUE(FramesUntil([&] { return Exists("R1C1") && !RefreshOffered(); }));
    EXPECT_EQ(agent.Count(nc::GctrlReqGlobalRanking), 1);
    EXPECT_EQ(Text("R0C1"), "<color=#5CCB6E>●</color> Corrin");
    EXPECT_EQ(Text("R1C1"), "Mara");
    EXPECT_EQ(Text("R1C4"), "69");
    EXPECT_EQ(Text("R1C5"), "41 / 3");
    EXPECT_EQ(driver.Find("Refresh").FindChild("Label")->Get<TextLabel>()->Text(), "Wait 3s");
    // The club board: whether members are on, wins and losses.
    Tap("Board2");
    EXPECT_EQ(Text("R0C1"), "Owls");
    EXPECT_EQ(Text("R0C2"), "yes");
    EXPECT_EQ(Text("R1C2"), "-");
    EXPECT_EQ(Text("R1C3"), "800");
    EXPECT_EQ(Text("R1C4"), "9");
    Tap("Board0");

    // The wait runs out with the screen left open: the button is offered again and asks once more.
    Frames(3 * 60);
    ASSERT_TRUE(RefreshOffered());
    Tap("Refresh");
    ASSERT_TRUE(FramesUntil([&] { return agent.Count(nc::GctrlReqGlobalRanking) == 2; }));
    ASSERT_TRUE(FramesUntil([&] { return Exists("R1C1") && !RefreshOffered(); }));
}

TEST_F(RankingsRequestTest, OpeningRankingsAgainOnItselfAsksNothingAndKeepsItsBoards)
{
    testbed::Rankings::Serve(agent, testbed::Rankings::PracticePlayers(), testbed::Rankings::PracticeClubs(),
                             [] { return testbed::Rankings::Ranked{.Name = "Ayla", .Level = 20}; });
    TapHudMenu(5);
    ASSERT_TRUE(FramesUntil([&] { return Exists("R9C1"); }));
    ASSERT_EQ(agent.Count(nc::GctrlReqGlobalRanking), 1);
    // Its own chip while it shows, and the HUD's item after the menu was closed on it.
    Tap("SubRankings");
    ASSERT_TRUE(menu->IsOpen());
    Tap("Close");
    ASSERT_FALSE(menu->IsOpen());
    TapHudMenu(5);
    test::LetServersAnswer();
    Frames(2);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Rankings);
    EXPECT_EQ(agent.Count(nc::GctrlReqGlobalRanking), 1);
    EXPECT_TRUE(Exists("R9C1")) << "the boards stay as they came";
    Shot("menu-rankings-reopened.png");
}

TEST_F(RankingsRequestTest, ThePracticeWorldRanksItsPlayersOnEveryBoardTheJoinedOneInItsPlace)
{
    const testbed::Rankings::Ranked ayla{
        .Name = "Ayla", .ClassIndex = 3, .School = 1, .Level = 20, .Online = true, .Gold = 5000, .Kills = 8};
    testbed::Rankings::Serve(agent, testbed::Rankings::PracticePlayers(), testbed::Rankings::PracticeClubs(),
                             [&] { return ayla; });
    TapHudMenu(5);
    ASSERT_TRUE(FramesUntil([&] { return Exists("R1C1"); }));
    // The killers, most kills first: Ayla's eight fall between Corrin's twelve, Vesna's eleven, Odile's nine and
    // Mirela's seven.
    EXPECT_EQ(Text("R0C1"), "<color=#5CCB6E>●</color> Corrin <color=#8C8270>[Lanterns]</color>");
    EXPECT_EQ(Text("R0C2"), "Swordsman");
    EXPECT_EQ(Text("R0C5"), "12 / 4");
    EXPECT_EQ(Text("R1C1"), "Vesna <color=#8C8270>[Ravens]</color>");
    EXPECT_EQ(Text("R3C1"), "<color=#5CCB6E>●</color> Ayla");
    EXPECT_EQ(Text("R3C2"), "Shaman");
    EXPECT_EQ(Text("R3C3"), "MP");
    EXPECT_EQ(Text("R3C4"), "20");
    EXPECT_TRUE(Exists("R9C1"));
    Tap("Board1");
    EXPECT_EQ(Text("R0C5"), "48,200");
    Tap("Board2");
    EXPECT_EQ(Text("R0C1"), "Lanterns");
    EXPECT_EQ(Text("R0C2"), "yes");
    EXPECT_EQ(Text("R1C1"), "Ravens");
    // Every class board holds two or more of its own class and no other, highest level first.
    for (int board = 5; board < 12; ++board) {
        const std::string_view name = Rankings::RankBoards[static_cast<size_t>(board)];
        SCOPED_TRACE(name);
        Tap("Board" + std::to_string(board));
        ASSERT_TRUE(Exists("R1C1"));
        for (int row = 0; Exists("R" + std::to_string(row) + "C2"); ++row) {
            EXPECT_EQ(Text("R" + std::to_string(row) + "C2"), name) << row;
            if (Exists("R" + std::to_string(row + 1) + "C4"))
                EXPECT_GE(std::stoi(Text("R" + std::to_string(row) + "C4")),
                          std::stoi(Text("R" + std::to_string(row + 1) + "C4")));
        }
    }
    Tap("Board8");
    EXPECT_EQ(Text("R0C1"), "Mirela <color=#8C8270>[Ravens]</color>");
    EXPECT_EQ(Text("R1C1"), "<color=#5CCB6E>●</color> Ayla");
    Shot("menu-rankings-shamans.png");
}

TEST_F(EventScreensTest, TheRewardsScreenBuildsOnlyTheBattlePassLevelsInView)
{
    Records& rec = Context().Get<Records>();
    rec.DailyStreak = 40;
    rec.BattlePassExp = 123456;
    rec.BattlePassPremium = false;
    // A level count as the server may send it, bad or not: the screen must stay quick.
    rec.BattlePassLevel = 0x7FFFFFFF;
    rec.BattlePassClaims[2] = {.Free = true, .Premium = false};
    TapHudMenu(2);
    Tap("SubRewards");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Rewards);
    EXPECT_EQ(Text("DS"), "Streak 40 day(s)");
    EXPECT_TRUE(Exists("Day28"));
    EXPECT_FALSE(Exists("Day29"));
    EXPECT_EQ(Text("BS"), "Level 2147483647 · 123,456 EXP");
    auto* screen = dynamic_cast<RewardsScreen*>(menu->ScreenOf(GameMenu::Tab::Rewards));
    ASSERT_NE(screen, nullptr);
    EXPECT_LE(screen->EndBuilt() - screen->FirstBuilt(), 12);
    EXPECT_EQ(CaptionIn("L2", "Nm"), "Claimed");
    EXPECT_EQ(CaptionIn("L1", "Nm"), "Claim");
    // Without premium no premium claim is open.
    EXPECT_FALSE(driver.Find("L1").FindChild("Pr")->Get<Button>() != nullptr);
    Shot("menu-rewards.png");

    // A drag up the list brings later levels in and drops the ones that left.
    // The finger lands between the buttons, on the row itself.
    const Vec2 start = driver.CentreOf(driver.Find("L6")) - Vec2{90, 0};
    driver.Drag(start, start + Vec2{0, 300}, 40);
    Frames(30);
    EXPECT_GT(screen->FirstBuilt(), 3);
    EXPECT_FALSE(Exists("L1"));
    EXPECT_LE(screen->EndBuilt() - screen->FirstBuilt(), 12);

    // Streak 0 still offers day 1, closed; level 0 lists nothing.
    rec.DailyStreak = 0;
    rec.BattlePassLevel = 0;
    menu->Refresh();
    Frames(2);
    EXPECT_FALSE(driver.Find("Day1").Get<Button>() != nullptr);
    EXPECT_FALSE(Exists("Day2"));
    EXPECT_FALSE(Exists("L1"));
}

TEST_F(EventScreensTest, TheServersStreakAndPassLevelShowOnTheOpenRewardsScreen)
{
    TapHudMenu(2);
    Tap("SubRewards");
    EXPECT_EQ(Text("DS"), "Streak 0 day(s)");
    EXPECT_FALSE(Exists("L1"));
    Feed(Message(nc::GctrlDailyLoginUpdate, [](ByteWriter& w) { w.U32(3); }));
    Feed(Message(nc::GctrlUpdateBattlePassLevel, [](ByteWriter& w) { w.U32(2).U8(0); }));
    Frames(2);
    EXPECT_EQ(Text("DS"), "Streak 3 day(s)");
    EXPECT_TRUE(Enabled("Day3"));
    EXPECT_TRUE(Exists("L2"));
    // The wait before today counts shows as soon as the server tells it.
    Feed(Message(nc::GctrlDailyLoginNotifyClient, [](ByteWriter& w) { w.F32(90); }));
    Frames(2);
    EXPECT_EQ(Text("DS"), "Streak 3 day(s) · today counts in 2 min");
}

/// Signed in, so that the claims reach the agent stand-in.
class RewardsClaimTest : public test::LiveMenuRig {
protected:
    RewardsClaimTest() : LiveMenuRig(true) {}
};

TEST_F(RewardsClaimTest, TheDaysAndPassLevelsClaimWhatTheyShow)
{
    Feed(Message(nc::GctrlDailyLoginUpdate, [](ByteWriter& w) { w.U32(3); }));
    Feed(Message(nc::GctrlUpdateBattlePassLevel, [](ByteWriter& w) { w.U32(2).U8(1); }));
    Feed(Message(nc::GctrlReqBattlePassPremiumCardFb, [](ByteWriter& w) { w.U32(0).U8(1); }));
    TapHudMenu(2);
    Tap("SubRewards");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Rewards);
    const auto claim = [&](SceneObject& button, int32_t type) -> std::optional<testbed::wire::Request> {
        const int before = agent.Count(type);
        driver.Tap(button);
        if (!FramesUntil([&] { return agent.Count(type) > before; }))
            return std::nullopt;
        const std::vector<testbed::wire::Request> all = agent.Requests();
        return *std::ranges::find(all.rbegin(), all.rend(), type, &testbed::wire::Request::Type);
    };
    const auto day = claim(driver.Find("Day3"), nc::GctrlReqDailyLoginRewardClaim);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->U32(0), 3u);
    struct Case {
        const char* Button;
        bool Premium;
    };
    for (const Case c : {Case{"Nm", false}, Case{"Pr", true}}) {
        SceneObject* button = driver.Find("L2").FindChild(c.Button);
        ASSERT_TRUE(button) << c.Button;
        const auto level = claim(*button, nc::GctrlReqBattlePassRewardClaim);
        ASSERT_TRUE(level) << c.Button;
        EXPECT_EQ(level->U32(0), 2u) << c.Button;
        EXPECT_EQ(level->Body.at(4), c.Premium ? 1 : 0) << c.Button;
    }
}

// Counts and seconds from the wire, broken or huge, show within the screen's bounds.
// An event's seconds from the wire, broken, huge or negative, count down within a week.
TEST_F(EventScreensTest, AnEventsTimeLeftStaysWithinAWeek)
{
    TapHudMenu(2);
    Tap("SubEvents");
    const float inf = std::numeric_limits<float>::infinity();
    // A week is 10,080 minutes; the frames since the message take it a moment below.
    const std::string week = "In battle · 100";
    const std::vector<std::pair<float, std::string>> rows = {
        {std::nanf(""), "In battle · 0:00 left"},
        {-inf, "In battle · 0:00 left"},
        {-60, "In battle · 0:00 left"},
        {inf, week},
        {1e30f, week},
        {std::numeric_limits<float>::max(), week},
        {725.9f, "In battle · 12:05 left"},
    };
    for (const auto& [seconds, shown] : rows) {
        SCOPED_TRACE(seconds);
        EventState(TyrannyBase + 1, seconds);
        EXPECT_EQ(Row(0, "S").rfind(shown, 0), 0u) << Row(0, "S");
        EXPECT_LE(Row(0, "S").size(), std::string("In battle · 10080:00 left").size());
    }
}

TEST_F(EventScreensTest, TheRewardsScreenShowsBoundedCountsAndWaits)
{
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    Feed(Message(nc::GctrlDailyLoginUpdate, [](ByteWriter& w) { w.U32(0xFFFFFFFF); }));
    Feed(Message(nc::GctrlUpdateBattlePassLevel, [](ByteWriter& w) { w.U32(0xFFFFFFFF).U8(1); }));
    for (uint32_t level : {0u, 3u, 201u, 0x80000000u, 0xFFFFFFFFu})
        Feed(Message(nc::GctrlReqBattlePassRewardData, [&](ByteWriter& w) { w.U32(level).U8(1).U8(0); }));
    EXPECT_EQ(Context().Get<Records>().BattlePassClaims.size(), 1u) << "only level 3 has a row";
    TapHudMenu(2);
    Tap("SubRewards");
    EXPECT_EQ(Text("DS"), "Streak 9999 day(s)");
    EXPECT_EQ(Text("BS"), "Level 200 · 0 EXP");
    EXPECT_EQ(CaptionIn("L3", "Nm"), "Claimed");

    const std::vector<std::pair<float, std::string>> waits = {
        {nan, "Streak 9999 day(s)"},
        {-inf, "Streak 9999 day(s)"},
        {-60, "Streak 9999 day(s)"},
        {90, "Streak 9999 day(s) · today counts in 2 min"},
        {inf, "Streak 9999 day(s) · today counts in 1440 min"},
        {1e30f, "Streak 9999 day(s) · today counts in 1440 min"},
        {std::numeric_limits<float>::max(), "Streak 9999 day(s) · today counts in 1440 min"}};
    for (const auto& [seconds, shown] : waits) {
        SCOPED_TRACE(seconds);
        Feed(Message(nc::GctrlDailyLoginNotifyClient, [&](ByteWriter& w) { w.F32(seconds); }));
        menu->Refresh();
        Frames(2);
        EXPECT_EQ(Text("DS"), shown);
    }
}

TEST_F(EventScreensTest, TheGamesScreenDrawsPricesAndPrizesAndRunsTheMinesBoard)
{
    TapHudMenu(5);
    Tap("SubGames");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Games);
    // No price known yet: the bare words stand in the captions; nothing drawn, nothing to clear.
    EXPECT_EQ(Caption("G1"), "Open (gold)");
    EXPECT_EQ(Caption("P1"), "Open (points)");
    EXPECT_FALSE(Enabled("Clear"));
    EXPECT_NO_THROW(driver.FindText("Open the box to draw items you can then buy."));

    Games().PandoraGold = 25000;
    Games().PandoraEp = 300;
    Feed(Message(nc::PandoraBoxResult, [](ByteWriter& w) {
        for (int i = 0; i < 10; ++i)
            w.I32(i).U32(i < 2 ? Blade : 0xFFFFFFFFu).I64(i == 0 ? 1500 : 0).U16(40).Zeros(2).F32(0.1f);
        w.Zeros(4).F32(0).Zeros(4);
    }));
    Frames(2);
    EXPECT_EQ(Caption("G1"), "Open (25,000 gold)");
    EXPECT_EQ(Caption("P1"), "Open (300 points)");
    EXPECT_TRUE(Enabled("Clear"));
    // A prize priced in gold shows gold; one with no gold price is bought with points.
    EXPECT_EQ(Text("C0"), "1,500 gold");
    EXPECT_EQ(Text("C1"), "40 points");
    EXPECT_FALSE(Exists("N2"));
    EXPECT_TRUE(Enabled("B1") && Enabled("R1"));
    Shot("menu-games-pandora.png");
    // Buy pays the way the prize is priced; Remove throws it away; each names its prize.
    Tap("B0");
    Tap("B1");
    Tap("R1");
    const auto asked = [&] {
        std::vector<std::pair<int32_t, uint16_t>> seen;
        for (const auto& request : field.Requests())
            if (request.Type == nc::PandoraBoxBuyItem)
                seen.emplace_back(request.I32(0), request.U16(4));
        return seen;
    };
    ASSERT_TRUE(FramesUntil([&] { return asked().size() == 3; }));
    EXPECT_EQ(asked(), (std::vector<std::pair<int32_t, uint16_t>>{{0, 0}, {1, 1}, {2, 1}}));

    Tap("Kind1");
    EXPECT_TRUE(Enabled("Start") && Enabled("Bet6") && Enabled("Lv4"));
    EXPECT_FALSE(Enabled("Cash"));
    Tap("Bet4");
    Tap("Lv3");
    auto* screen = dynamic_cast<GamesScreen*>(menu->ScreenOf(GameMenu::Tab::Games));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->MinesBet(), 4);
    EXPECT_EQ(screen->MinesLevel(), 3);
    EXPECT_EQ(Text("Help"), "Choose a bet and level, then Start.");
    // Five rows of five cells, each in a place of its own, so that a finger finds every one.
    std::set<std::pair<float, float>> places;
    std::set<float> columns, rows;
    for (int i = 0; i < 25; ++i) {
        const Vec2 at = driver.Find("Cell" + std::to_string(i)).Get<RectTransform>()->AnchoredPosition();
        places.emplace(at.x, at.y);
        columns.insert(at.x);
        rows.insert(at.y);
    }
    EXPECT_EQ(places.size(), 25u);
    EXPECT_EQ(columns.size(), 5u);
    EXPECT_EQ(rows.size(), 5u);

    // A running game locks the bet, level and start and opens the cash-out; only closed cells react.
    std::array<int32_t, 25> grid{};
    grid[6] = MiniGames::Safe;
    Feed(Mines(0, 0, 0, {}));
    Feed(Mines(4, 6, 2400, grid));
    Frames(2);
    ASSERT_TRUE(Games().MinesStarted);
    EXPECT_FALSE(Enabled("Start") || Enabled("Bet0") || Enabled("Lv1"));
    EXPECT_EQ(Caption("Cash"), "Cash out (2,400)");
    EXPECT_EQ(ChildText("Cell6", "T"), "✓");
    EXPECT_EQ(ChildText("Cell7", "T"), "");
    EXPECT_EQ(driver.Find("Cell6").Get<Button>(), nullptr);
    EXPECT_NE(driver.Find("Cell7").Get<Button>(), nullptr);
    EXPECT_EQ(Text("Help"), "Pick safe cells to raise your winnings, then cash out before you hit a mine.");

    // A mine ends the game: the marks stay, no cell reacts, the bets come back.
    Feed(Mines(5, 7, 0, grid));
    Frames(2);
    EXPECT_FALSE(Games().MinesStarted);
    EXPECT_EQ(ChildText("Cell7", "T"), "✖");
    EXPECT_EQ(driver.Find("Cell8").Get<Button>(), nullptr);
    EXPECT_TRUE(Enabled("Bet0") && Enabled("Start"));
    Shot("menu-games-mines.png");
}

TEST_F(EventScreensTest, TheRankingsScreenAsksOnOpenAndShowsEachBoardsTable)
{
    Rankings& ranks = Context().Get<Rankings>();
    ranks.Board[0] = std::vector<Rankings::RankRow>{};
    TapHudMenu(5);
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Rankings);
    // Opening asked the server again, which clears what was cached until the boards arrive.
    EXPECT_EQ(Text("Wait"), "Loading...");

    std::vector<Rankings::RankRow> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back({.Name = i == 0 ? "<b>Ayla" : "P" + std::to_string(i),
                        .Guild = i == 0 ? "Owls" : "",
                        .Level = 90 - i,
                        .ClassIndex = i == 3 ? 99 : 1,
                        .School = i == 3 ? 7 : 2,
                        .Devuro = i == 0,
                        .Value = 12345,
                        .Value2 = 6});
    ranks.Board[0] = rows;
    ranks.Board[2] = std::vector<Rankings::RankRow>{{.Name = "Owls", .Devuro = true, .Value = 1200, .Value2 = 3}};
    ranks.Board[4] = std::vector<Rankings::RankRow>{};
    ranks.RankingWaitUntil = Time::Game() + 4.2f;
    menu->Refresh();
    Frames(2);
    EXPECT_EQ(Text("H5"), "Kills / Deaths");
    EXPECT_EQ(Text("R0C1"), "<color=#5CCB6E>●</color> \uE03Cb>Ayla <color=#8C8270>[Owls]</color>");
    EXPECT_EQ(Text("R0C3"), "PHX");
    EXPECT_EQ(Text("R0C5"), "12,345 / 6");
    // Unknown class and school leave their cells empty; the first three rows are gold.
    EXPECT_EQ(Text("R3C2"), "");
    EXPECT_EQ(Text("R3C3"), "");
    EXPECT_EQ(driver.Find("R2C0").Get<TextLabel>()->GetColor(), UiKit::Gold);
    EXPECT_EQ(driver.Find("R3C0").Get<TextLabel>()->GetColor(), UiKit::TextMain);
    EXPECT_EQ(Caption("Refresh"), "Wait 5s");
    EXPECT_FALSE(Enabled("Refresh"));
    Shot("menu-rankings.png");

    Tap("Board2");
    EXPECT_EQ(Text("H2"), "Members on");
    EXPECT_EQ(Text("H5"), "");
    EXPECT_EQ(Text("R0C2"), "yes");
    EXPECT_EQ(Text("R0C3"), "1,200");
    Tap("Board4");
    EXPECT_EQ(Text("None"), "No one is ranked here yet.");
}

TEST_F(EventScreensTest, TheRecordsScreenListsProgressTitlesAndCodexSlots)
{
    Records& rec = Context().Get<Records>();
    rec.ActivityProg[9] = {.Id = 9, .Now = 12, .Max = 10};
    rec.ActivityDone[4] = {.Id = 4};
    rec.CodexProg[30] = {.Id = 30,
                         .Items = {{{.ItemId = Blade, .Value = 0, .Count = 3, .Grade = 2},
                                    {.ItemId = 0xFFFFFFFF},
                                    {.ItemId = Coat, .Value = 1, .Count = 1, .Grade = 0}}}};
    Tap("Portrait");
    Tap("SubRecords");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Records);
    EXPECT_EQ(InMenu("Count").Get<TextLabel>()->Text(), "1 done, 1 in progress");
    // In progress before done; without a game-data entry the id stands as the title; progress never passes Max.
    const SceneObject& list = InMenu("List");
    ASSERT_GE(list.Children().size(), 2u);
    EXPECT_EQ(list.Children()[0]->Name(), "R9");
    EXPECT_EQ(ChildText("R9", "T"), "#9");
    EXPECT_EQ(ChildText("R9", "P"), "10 / 10");
    EXPECT_EQ(ChildText("R4", "T"), "#4  <color=#5CCB6E>done</color>");
    EXPECT_FALSE(Exists("Badge"));
    // The server's title is its text, never markup of the line.
    Feed(Message(nc::GctrlCharacterBadgeChangeFb, [](ByteWriter& w) { w.I32(2).CStr("<color=#000000>Ace", 33); }));
    Frames(2);
    EXPECT_EQ(InMenu("Count").Get<TextLabel>()->Text(), "1 done, 1 in progress · title: \uE03Ccolor=#000000>Ace");

    Tap("Kind1");
    EXPECT_EQ(InMenu("Count").Get<TextLabel>()->Text(), "0 done, 1 in progress");
    // Key 0 and 0xFFFFFFFF get no slot; grade and count show only when they say something.
    EXPECT_TRUE(Exists("I0") && Exists("I2"));
    EXPECT_FALSE(Exists("I1") || Exists("I3"));
    EXPECT_EQ(ChildText("I0", "N").find(" +2 x3") != std::string::npos, true);
    EXPECT_EQ(ChildText("I2", "N").find(" x") == std::string::npos, true);
    EXPECT_EQ(ChildText("I0", "S"), "tap to register");
    EXPECT_EQ(ChildText("I2", "S"), "registered");
    EXPECT_NE(driver.Find("I0").Get<Button>(), nullptr);
    EXPECT_EQ(driver.Find("I2").Get<Button>(), nullptr);
    Shot("menu-records-codex.png");
}

TEST_F(EventScreensTest, TheBossesScreenSaysWhenNoMapIsSetUp)
{
    TapHudMenu(5);
    Tap("SubBosses");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Bosses);
    // The practice pack's maps list marks no boss map.
    EXPECT_NO_THROW(driver.FindText("No maps are set up for the boss viewer."));
    Shot("menu-bosses.png");
}

TEST_F(EventScreensTest, TheBossesScreenAsksForAChosenMapsBossesAndShowsEachOnesTimer)
{
    // The practice levels' maps list marks the wide field as a boss map.
    testbed::WritePracticeLevels(pack.data.Path(), testbed::PackKeys::Standard());
    GameData::Reset();
    field.On(nc::GctrlBossDetailReq, [](testbed::Peer& peer, const testbed::wire::Request& request) {
        if (request.U32(4) != static_cast<uint32_t>(testbed::PracticeMaps::FieldMapId))
            return;
        const auto boss = [&](int32_t alive, float seconds, uint32_t mob) {
            peer.Send(Message(nc::GctrlBossDetailFb, [&](ByteWriter& w) { w.I32(alive).F32(seconds).U32(mob); }));
        };
        boss(0, 3725, 0x00010002); // Dusk Moth
        boss(1, 0, 0x00010001);
        boss(0, 0, 0x00110009); // a monster the tables lack
    });
    TapHudMenu(5);
    Tap("SubBosses");
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Bosses);
    EXPECT_EQ(ChildText("Map0", "T"), "Wide Field");
    EXPECT_FALSE(Exists("Map1"));
    EXPECT_EQ(Text("Pick"), "Pick a map to see its bosses.");

    Tap("Map0");
    EXPECT_EQ(Context().Get<FieldBosses>().BossMapId, static_cast<uint32_t>(testbed::PracticeMaps::FieldMapId));
    ASSERT_TRUE(FramesUntil([&] { return Exists("B2"); }));
    EXPECT_EQ(field.Count(nc::GctrlBossDetailReq), 1);
    EXPECT_EQ(ChildText("B0", "N"), "Dusk Moth");
    EXPECT_EQ(ChildText("B0", "S"), "Respawns in 1h 2m");
    EXPECT_EQ(ChildText("B1", "N"), "Lamp Keeper Ilse");
    EXPECT_EQ(ChildText("B1", "S"), "<color=#5CCB6E>Alive</color>");
    EXPECT_EQ(ChildText("B2", "N"), "Boss 9/17");
    EXPECT_EQ(ChildText("B2", "S"), "Respawning soon");
    Shot("menu-bosses-map.png");
}

} // namespace
} // namespace qel
