/*
 * Feeds hand-built server messages to the social part of a session and checks the state it keeps
 * and the text it shows. A test builds a payload field by field with a ByteWriter, passes it
 * through Feed, then reads State(), the component that owns the data, or the screen through Shows.
 * Payloads must match the wire layout byte for byte, so the Zeros runs are as much a part of a
 * message as its values. Many cases send short, oversized or out-of-range input and expect a
 * bounded result. Within a test, messages build on what earlier ones left behind, so their order
 * matters.
 */
#include "session/social/Records.h"

#include "base/ByteReader.h"
#include "base/Time.h"
#include "net/NetConstants.h"
#include "session/Wire.h"
#include "session/social/EventRegistry.h"
#include "session/social/Extras.h"
#include "session/social/MiniGames.h"
#include "session/social/Rankings.h"
#include "tests/session/EventsRig.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>

namespace qel {
namespace {

namespace nc = NetConstants;

class RewardsTest : public testing_session::EventsRig {
protected:
    Extras& Extra() { return Context().Get<Extras>(); }
    MiniGames& Games() { return Context().Get<MiniGames>(); }
    Rankings& Ranks() { return Context().Get<Rankings>(); }
    Records& Progress() { return Context().Get<Records>(); }
    /// A Capture the Flag ranking update naming these players, each with three kills (none for an empty name).
    static Bytes Ranking(std::initializer_list<std::string_view> names)
    {
        // The count comes from the list, and a name adds a row of 68 bytes: 33 + 9 + 2 + 24. An
        // empty name still adds its row, so the count includes rows without a player.
        return Msg(nc::GctrlCtfRankingUpdate, [&](ByteWriter& w) {
            w.U16(static_cast<uint16_t>(names.size())).Zeros(4);
            for (std::string_view name : names)
                w.CStr(name, 33).Zeros(9).U16(name.empty() ? 0 : 3).Zeros(24);
        });
    }
    // Writes one 52-byte prize row of the wheel. The label field is 32 bytes wide and the gold
    // sits before it, so a row can carry both a quantity and an amount of gold.
    static void Prize(ByteWriter& w, uint16_t qty, uint32_t gold, std::string_view label)
    {
        w.U16(0).U16(0).U16(qty).U16(0).U16(0).Zeros(2).U32(gold).Zeros(4).CStr(label, 32);
    }
    Bytes LotsInfo()
    {
        return Msg(nc::GctrlDrawLotsInfoFb, [](ByteWriter& w) {
            // The closing 3 agrees with the three rows written after it. Change both together when
            // adding a prize.
            w.I32(1).I32(1).I32(0).U32(10).Zeros(16).I32(0).I32(0).I32(50).Zeros(4).I32(3);
            Prize(w, 5, 2500, "");
            Prize(w, 5, 0, "Potion x5");
            // This row is written by hand because its label needs bytes after the terminator: 6 +
            // 14 + 14 + 18 gives the same 52 bytes as Prize. The label must end at the zero byte,
            // leaving "Elixir" without "rubbish".
            w.U16(0).U16(0).U16(2).Zeros(14);
            w.Raw(std::string_view("Elixir\0rubbish", 14)).Zeros(18);
        });
    }
};

TEST_F(RewardsTest, PremiumStateTiers)
{
    // One byte with no tier after it must still read as premium, at tier 1.
    Feed(Msg(nc::GctrlPremiumState, [](ByteWriter& w) { w.U8(1); }));
    EXPECT_TRUE(State().Premium);
    EXPECT_EQ(State().PremiumTier, 1);
    Feed(Msg(nc::GctrlPremiumState, [](ByteWriter& w) { w.U8(1).U8(3); }));
    EXPECT_EQ(State().PremiumTier, 3);
    // An empty payload counts as not premium and also resets the tier, which stood at 3 from the
    // message before.
    Feed(Msg(nc::GctrlPremiumState));
    EXPECT_FALSE(State().Premium);
    EXPECT_EQ(State().PremiumTier, 0);
}

TEST_F(RewardsTest, SuryonOfferWaitsForTheWorldAndItsDelay)
{
    Context().IsWorldReady = false;
    Feed(Msg(nc::GctrlSuryonEventAsk));
    Frames(200);
    EXPECT_FALSE(Shows("Teleport to the Suryon map?"));
    // The 200 frames before this must show nothing, since the world is not ready. After Ready() a
    // single frame has to be enough for both lines.
    Ready();
    Frames(1);
    EXPECT_TRUE(Shows("Teleport to the Suryon map?"));
    EXPECT_TRUE(Shows("Suryon event is live — teleport offer."));
}

TEST_F(RewardsTest, PrizeLabelsAndSpinResults)
{
    Feed(LotsInfo());
    ASSERT_EQ(State().DrawLotsPrizes.size(), 3u);
    // Gold comes before quantity: the row holds 5 and 2500 but reads "2,500 Gold".
    EXPECT_EQ(Extra().PrizeLabel(0), "2,500 Gold");
    // The server's label already ends in its count, so the quantity of 5 is not added again.
    // "Elixir" below has no count in its label and gets "x2" from its quantity.
    EXPECT_EQ(Extra().PrizeLabel(1), "Potion x5");
    EXPECT_EQ(Extra().PrizeLabel(2), "Elixir x2");
    // An index outside the list gives a neutral text instead of reading past the three prizes.
    EXPECT_EQ(Extra().PrizeLabel(9), "a prize");
    Feed(Msg(nc::GctrlDrawLotsSpinFb, [](ByteWriter& w) {
        w.U16(0).I32(0).Zeros(52).U16(10).I32(10).I32(4);
        // Ten landings name three prizes. Slot 9 is outside the list and the repeated zeros add
        // nothing to the line, so it reads "3×" and not "10×".
        for (int32_t slot : {0, 1, 2, 9, 0, 0, 0, 0, 0, 0})
            w.I32(slot);
    }));
    EXPECT_TRUE(Shows("You won 3×: 2,500 Gold, Potion x5, Elixir x2!"));
    EXPECT_EQ(State().DrawLotsSpinCount, 10);
    EXPECT_EQ(State().DrawLotsPity, 4);
    // A result that stops inside its pity count (75 bytes) still lands; it carries no counts, so the shown ones stay.
    Feed(Msg(nc::GctrlDrawLotsSpinFb, [](ByteWriter& w) { w.U16(0).I32(1).Zeros(52).U16(1).I32(20).Zeros(3); }));
    EXPECT_TRUE(Shows("You won Potion x5!"));
    EXPECT_EQ(State().DrawLotsSpinCount, 10);
    EXPECT_EQ(State().DrawLotsPity, 4);
    // A landing one past the three prizes the wheel knows names no prize of its list.
    Feed(Msg(nc::GctrlDrawLotsSpinFb, [](ByteWriter& w) { w.U16(0).I32(3); }));
    EXPECT_TRUE(Shows("You won a prize!"));
    // The leading U16 is the result: 0 announces a prize, 3 has its own text, and a code without a
    // text, such as 12, is shown as its number.
    Feed(Msg(nc::GctrlDrawLotsSpinFb, [](ByteWriter& w) { w.U16(3).I32(0); }));
    EXPECT_TRUE(Shows("Draw Lots: Not enough EP."));
    Feed(Msg(nc::GctrlDrawLotsSpinFb, [](ByteWriter& w) { w.U16(12).I32(0); }));
    EXPECT_TRUE(Shows("Draw Lots failed (12)."));
    // Set by hand so that the request is turned down on the client, with no server answer fed.
    State().DrawLotsCanSpin = false;
    Extra().RequestDrawLotsSpin(5);
    EXPECT_TRUE(Shows("Can't spin right now."));
}

TEST_F(RewardsTest, RankingLineOfTheBanner)
{
    const auto ranking = &RewardsTest::Ranking;
    // Past the event banner's first refresh, which hides a banner without an event.
    Frames(2);
    // With no named player the line falls back to the number of rows, here 2.
    Feed(ranking({"", ""}));
    EXPECT_TRUE(Shows("PvP ranking · 2"));
    // Rows without a name are skipped before numbering, so Ayla, third in the message, is shown as
    // number 2.
    Feed(ranking({"Corrin", "", "Ayla"}));
    EXPECT_TRUE(Shows("1. Corrin  3 kills  2. Ayla  3 kills"));
    // Two players fit in full, but four are cut to the first one and a count of the others: 4 - 1
    // = 3.
    Feed(ranking({"A", "B", "C", "D"}));
    EXPECT_TRUE(Shows("1. A  3 kills … +3"));
    // A player's name is shown as typed, never read as the banner's own tags.
    Feed(ranking({"<size=400>Big", "<color=#ff0000>Red"}));
    EXPECT_TRUE(Shows("1. <size=400>Big  3 kills  2. <color=#ff0000>Red  3 kills"));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "ranking-banner.png");
}

TEST_F(RewardsTest, TheRankingLineHoldsTheBannerForFiveSecondsThenTheEventsLineComesBack)
{
    const EventRegistry& events = Context().Get<EventRegistry>();
    Feed(Msg(4640, [](ByteWriter& w) { w.F32(300); })); // Tyranny's battle
    Frames(2);
    ASSERT_TRUE(events.EventBanner().starts_with("Tyranny · "));
    Feed(Ranking({"Corrin"}));
    // Taken once, straight after the ranking arrives. The waits below measure from this moment and
    // not from each other, so the extra frame of a screenshot does not add up over the steps.
    const float shown = Time::Game();
    const auto until = [&](float seconds) {
        while (Time::Game() - shown < seconds)
            Frames(1, 0.1f);
    };
    const auto shot = [&](std::string_view name) {
        if (const char* folder = std::getenv("QEL_SCREENSHOTS")) {
            Frames(1);
            driver.Screenshot(std::filesystem::path(folder) / name);
        }
    };
    // The last step stays just under the five seconds. The event news fed at the end of the
    // 3-second step is therefore put to the test by the check at 4.8.
    for (const float seconds : {0.5f, 1.5f, 3.f, 4.8f}) {
        until(seconds);
        EXPECT_EQ(events.EventBanner(), "1. Corrin  3 kills") << seconds << " s";
        shot(fmt::format("ranking-held-{:.1f}s.png", seconds));
        // Neither the refresh once a second nor an event's news takes the line back before its time.
        if (seconds == 3.f)
            Feed(Msg(4749, [](ByteWriter& w) { w.F32(90); }));
    }
    EXPECT_TRUE(Shows("1. Corrin  3 kills"));
    // The extra 1.1 seconds leave room for the banner's refresh, which comes once a second, plus
    // one 0.1-second frame of this loop.
    until(Extras::RankingSeconds + 1.1f);
    EXPECT_TRUE(events.EventBanner().starts_with("Tyranny · ")) << events.EventBanner();
    EXPECT_TRUE(Shows("Tyranny · "));
    shot("ranking-given-back.png");
}

TEST_F(RewardsTest, PandoraAndMines)
{
    // Ten rows of 24 bytes (4 + 4 + 8 + 2 + 2 + 4), then a trailer with the wait in its middle.
    // Rows whose item is 0xFFFFFFFF are empty, so three of the ten count as results.
    Feed(Msg(nc::PandoraBoxResult, [](ByteWriter& w) {
        for (int i = 0; i < 10; ++i)
            w.I32(i).U32(i < 3 ? 0x00010001u : 0xFFFFFFFFu).I64(i == 0 ? 100 : 0).U16(5).Zeros(2).F32(0.1f);
        w.Zeros(4).F32(0).Zeros(4);
    }));
    EXPECT_EQ(Games().PandoraResults.size(), 3u);
    EXPECT_EQ(Games().PandoraWaitUntil, 0);
    // A wait without end is a day's, so the draws come back.
    Feed(Msg(nc::PandoraBoxResult, [](ByteWriter& w) {
        // The same ten rows as zeros, which keeps the wait at its proper offset.
        w.Zeros(10 * 24);
        w.Zeros(4).F32(std::numeric_limits<float>::infinity()).Zeros(4);
    }));
    EXPECT_LE(Games().PandoraWaitUntil, Time::Game() + MiniGames::MaxPandoraWaitSeconds);
    // Fills the results again, because the all-zero rows came in between and the next check needs
    // a known three.
    Feed(Msg(nc::PandoraBoxResult, [](ByteWriter& w) {
        for (int i = 0; i < 10; ++i)
            w.I32(i).U32(i < 3 ? 0x00010001u : 0xFFFFFFFFu).I64(i == 0 ? 100 : 0).U16(5).Zeros(2).F32(0.1f);
        w.Zeros(4).F32(0).Zeros(4);
    }));
    // The answer carries 2 and the results stay: a clear that did not succeed must not empty the
    // list.
    Feed(Msg(nc::PandoraBoxClearResultsFb, [](ByteWriter& w) { w.I32(2); }));
    EXPECT_EQ(Games().PandoraResults.size(), 3u);

    // Builds a Mines answer: code, cell, winnings, 25 grid entries and the bet level at the end.
    // Entry 7 is the one sent as 0; the others are 1.
    const auto mines = [](int32_t code, uint16_t cell, int64_t win) {
        return Msg(nc::GetMinesGameInfoFb, [&](ByteWriter& w) {
            w.I32(code).Zeros(4).U16(cell).I64(win);
            for (int i = 0; i < 25; ++i)
                w.I32(i == 7 ? 0 : 1);
            w.Zeros(2).U16(3);
        });
    };
    Feed(mines(0, 0, 0));
    EXPECT_TRUE(Games().MinesStarted);
    EXPECT_EQ(Games().MinesBetLevel, 3);
    // Cell 30 lies outside the 25 cells (0 to 24). The winnings are still taken, but no cell may
    // be marked, as the count of zero below shows.
    Feed(mines(4, 30, 250));
    EXPECT_EQ(Games().MinesWin, 250);
    EXPECT_EQ(std::ranges::count(Games().MinesGrid, MiniGames::Safe), 0);
    Feed(mines(4, 6, 300));
    EXPECT_EQ(Games().MinesGrid[6], MiniGames::Safe);
    // The cell field says 0 here, yet the mine appears at 7, the entry sent as 0. The mine's place
    // is thus read from the grid and not from the cell field.
    Feed(mines(7, 0, 300));
    EXPECT_EQ(Games().MinesGrid[7], MiniGames::Mine);
    Feed(mines(1, 0, 1300));
    EXPECT_TRUE(Shows("Mines: cashed out 1,300 gold."));
    EXPECT_FALSE(Games().MinesStarted);
    // The tag in the name must appear as plain text, since players choose their own names.
    Feed(Msg(nc::MinesGameAnnounceBrd, [](ByteWriter& w) { w.CStr("<b>Corrin", 33).I64(12000); }));
    EXPECT_TRUE(Shows("<b>Corrin won 12,000 gold in Mines!"));
}

// Gold won at Mines, the own game's or another player's, reads from none to the most gold counts.
TEST_F(RewardsTest, MinesWinningsReadNoneToTheMostGold)
{
    using Int = std::numeric_limits<int64_t>;
    // Negative winnings read as 0 and anything above MaxGold reads as MaxGold. The value 1300
    // passes through unchanged, so the bounds do not touch ordinary wins.
    const struct {
        int64_t Win;
        const char* Gold;
    } rows[] = {
        {Int::min(), "0"}, {-1, "0"}, {Int::max(), "999,999,999,999"}, {MaxGold + 1, "999,999,999,999"},
        {1300, "1,300"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Win);
        Feed(Msg(nc::MinesGameAnnounceBrd, [&](ByteWriter& w) { w.CStr("Ayla", 33).I64(row.Win); }));
        EXPECT_TRUE(Shows(fmt::format("Ayla won {} gold in Mines!", row.Gold)));
        // The 102 zeros stand for the 25 grid entries of 4 bytes and the 2 bytes after them, which
        // puts the bet level where the mines helper above has it.
        Feed(Msg(nc::GetMinesGameInfoFb,
                 [&](ByteWriter& w) { w.I32(1).Zeros(4).U16(0).I64(row.Win).Zeros(102).U16(3); }));
        EXPECT_TRUE(Shows(fmt::format("Mines: cashed out {} gold.", row.Gold)));
        EXPECT_GE(Games().MinesWin, 0);
    }
    // The lowest 64-bit value would begin with these digits if it were printed without the lower
    // bound.
    EXPECT_FALSE(Shows("-9,223")) << "no winnings read as a debt";
}

TEST_F(RewardsTest, HostileExperienceLevelsAndWaitsAreShownWithinTheirBounds)
{
    using Int = std::numeric_limits<int64_t>;
    // Experience: from 1,000 of 5,000, the line tells the gain up to the bound and nothing for a loss.
    const struct {
        // The line shows the gain over the starting 1,000, taken after the bound: 999,999,999,999
        // - 1,000 = 999,999,998,999. Negative totals are kept as 0 and have no line to check.
        int64_t Exp;
        const char* Line;
        int64_t Kept;
    } exps[] = {
        {Int::max(), "+999,999,998,999 EXP", MaxExp},
        {std::numeric_limits<int32_t>::max(), "+2,147,482,647 EXP", std::numeric_limits<int32_t>::max()},
        {Int::min(), nullptr, 0},
        {-1, nullptr, 0},
    };
    for (const auto& each : exps) {
        SCOPED_TRACE(each.Exp);
        // Puts the total back to 1,000 for each row, as the gain is counted from the total held
        // before. The message carries no maximum, so ExpMax is set directly.
        Feed(Msg(nc::GctrlUpdateExp, [](ByteWriter& w) { w.I64(1000); }));
        State().ExpMax = 5000;
        Feed(Msg(nc::GctrlUpdateExp, [&](ByteWriter& w) { w.I64(each.Exp); }));
        EXPECT_EQ(State().ExpNow, each.Kept);
        if (each.Line)
            EXPECT_TRUE(Shows(each.Line));
        // Totals far above the maximum of 5,000 must still stop at 100%.
        EXPECT_EQ(Shows("100%"), each.Kept > 0) << "the bar is full, or empty";
    }

    // Levels: the widest the message holds, and none, which the frame shows as the first.
    for (const auto& [level, shown] : {std::pair{uint16_t{65535}, "Lv. 65535"}, std::pair{uint16_t{0}, "Lv. 1"}}) {
        // 0xFFFFFFFF would be -1 if it were taken as a signed 32-bit number, hence the check that
        // the skill points are not negative.
        Feed(Msg(nc::GctrlReqLevelUpFb, [&](ByteWriter& w) { w.U16(level).U16(0).U32(0xFFFFFFFF); }));
        EXPECT_TRUE(Shows(shown)) << shown;
        EXPECT_GE(State().SkillPoints, 0);
    }
    // Skill points told alone: the widest count is the most an i32 holds, never a debt.
    Feed(Msg(nc::GctrlUpdateSkp, [](ByteWriter& w) { w.U32(0xFFFFFFFF); }));
    EXPECT_EQ(State().SkillPoints, std::numeric_limits<int32_t>::max());

    // Waits: every float the damage makes stays within a day.
    using Float = std::numeric_limits<float>;
    const struct {
        // Waits are rounded up to whole seconds, so even the smallest positive float reads as 1.
        // NaN has to become 0 explicitly, because it compares false with both bounds.
        float Seconds;
        const char* Line;
    } waits[] = {
        {Float::quiet_NaN(), "in 0 seconds"},
        {Float::infinity(), "in 86400 seconds"},
        {-Float::infinity(), "in 0 seconds"},
        {1e30f, "in 86400 seconds"},
        {-1e30f, "in 0 seconds"},
        {Float::max(), "in 86400 seconds"},
        {-Float::max(), "in 0 seconds"},
        {Float::denorm_min(), "in 1 seconds"},
    };
    for (const auto& each : waits) {
        SCOPED_TRACE(each.Seconds);
        Feed(Msg(nc::GctrlReqGlobalRankingFb, [&](ByteWriter& w) { w.I32(1).F32(each.Seconds); }));
        EXPECT_TRUE(Shows(std::string("Rankings can be checked again ") + each.Line));
        Feed(Msg(nc::GctrlDailyLoginNotifyClient, [&](ByteWriter& w) { w.F32(each.Seconds); }));
        const float daily = Progress().DailyRemainAt - Time::Game();
        // Both comparisons are false for NaN, so this check also fails if a NaN gets into the
        // stored time.
        EXPECT_TRUE(daily >= 0 && daily <= Records::SecondsADay) << daily;
    }
}

TEST_F(RewardsTest, RankingBoardsReadWholeRows)
{
    // A wait without end is a day's.
    Feed(Msg(nc::GctrlReqGlobalRankingFb, [](ByteWriter& w) { w.I32(1).F32(std::numeric_limits<float>::infinity()); }));
    EXPECT_TRUE(Shows("Rankings can be checked again in 86400 seconds."));
    EXPECT_LE(Ranks().RankingWaitUntil, Time::Game() + Rankings::MaxWaitSeconds);
    // A finite wait rounds up as well: 2.2 seconds reads as 3, so the player is not told to come
    // back too early.
    Feed(Msg(nc::GctrlReqGlobalRankingFb, [](ByteWriter& w) { w.I32(1).F32(2.2f); }));
    EXPECT_TRUE(Shows("Rankings can be checked again in 3 seconds."));
    Feed(Msg(nc::GctrlGlobalRankingSw, [](ByteWriter& w) {
        w.I32(2).Zeros(4);
        for (uint32_t i = 0; i < 5; ++i) {
            // Row 2 starts with 0 and counts as empty. The class is sent as a bit, so 1 << 4 gives
            // class 4; row 1 sends no bit and must read as class 1.
            w.U32(i == 2 ? 0 : 1).CStr("P" + std::to_string(i), 33).Zeros(1).U16(30).U32(i == 1 ? 0 : 1u << 4);
            w.U16(1).Zeros(2).I32(1).Zeros(4).CStr("Club", 33).Zeros(3).U32(50 + i).U32(i);
        }
        // A whole row takes 100 bytes, so these 40 cannot make another one and must be dropped.
        w.Zeros(40);
    }));
    // Five whole rows, one empty; a sixth cut off.
    const auto& board = Ranks().Board[6];
    ASSERT_TRUE(board);
    ASSERT_EQ(board->size(), 4u);
    EXPECT_EQ((*board)[0].ClassIndex, 4);
    EXPECT_EQ((*board)[1].ClassIndex, 1);
    // Dropping the empty row moves P3 from place 3 to place 2; its value is 50 + 3 = 53.
    EXPECT_EQ((*board)[2].Name, "P3");
    EXPECT_EQ((*board)[2].Value, 53);
    // An answer that starts with 1 and has no rows leaves the board unset, which is different from
    // a board with an empty list.
    Feed(Msg(nc::GctrlGlobalRankingKill, [](ByteWriter& w) { w.I32(1).Zeros(4); }));
    EXPECT_FALSE(Ranks().Board[0]);
    // The gunners' list fills the board of that name.
    Feed(Msg(nc::GctrlGlobalRankingSc, [](ByteWriter& w) {
        w.I32(2).Zeros(4);
        w.U32(1).CStr("G0", 33).Zeros(1).U16(30).U32(1u << 10).U16(1).Zeros(2).I32(1).Zeros(4).CStr("Club", 33);
        w.Zeros(3).U32(70).U32(0);
    }));
    ASSERT_TRUE(Ranks().Board[10]);
    EXPECT_EQ((*Ranks().Board[10])[0].Name, "G0");
    EXPECT_EQ(Rankings::RankBoards[10], "Gunner");
}

TEST_F(RewardsTest, RecordsCodexAndTitles)
{
    const auto activity = [](int32_t type, uint32_t id) {
        return Msg(type, [&](ByteWriter& w) { w.U32(id).I32(1).Zeros(4).U32(3).U32(10); });
    };
    // An update that comes before the list of records is ignored, so the progress stays empty. The
    // codex differs: its update below adds entry 7 with no list before it.
    Feed(activity(nc::GctrlActivityUpdate, 41));
    EXPECT_TRUE(Progress().ActivityProg.empty());
    Feed(Msg(nc::GctrlCodexUpdate, [](ByteWriter& w) { w.U32(7).I32(2).Zeros(4).U32(0).U32(1).Zeros(60); }));
    EXPECT_TRUE(Progress().CodexProg.contains(7));
    Feed(Msg(nc::LobbyCharActivityProg, [](ByteWriter& w) {
        // The count claims five records, but three whole ones of 20 bytes and half of a fourth
        // follow. Reading must stop at the end of the data and not trust the count.
        w.U32(5);
        for (uint32_t id : {41u, 42u, 43u})
            w.U32(id).I32(1).Zeros(4).U32(1).U32(10);
        w.Zeros(10);
    }));
    EXPECT_EQ(Progress().ActivityProg.size(), 3u);
    // Completing a record moves it from progress to done. It is shown by its number, "#42".
    Feed(activity(nc::GctrlActivityComplete, 42));
    EXPECT_TRUE(Shows("Student record complete: #42"));
    EXPECT_TRUE(Progress().ActivityDone.contains(42));
    EXPECT_FALSE(Progress().ActivityProg.contains(42));

    Progress().Badge = "Old";
    // Code 2 removes the title even though the message also carries a name; "Hero" must not be put
    // on.
    Feed(Msg(nc::GctrlCharacterBadgeChangeFb, [](ByteWriter& w) { w.I32(2).CStr("Hero", 32); }));
    EXPECT_TRUE(Progress().Badge.empty());
    EXPECT_TRUE(Shows("Title removed."));
    Feed(Msg(nc::GctrlRegisterCodexFb, [](ByteWriter& w) { w.I32(7); }));
    EXPECT_TRUE(Shows("Couldn't do that: this entry is already complete."));
    EXPECT_TRUE(Shows("Codex entry complete."));
    Feed(Msg(nc::GctrlReqBattlePassRewardClaimFb, [](ByteWriter& w) { w.U32(0x00090009).I32(4); }));
    EXPECT_TRUE(Shows("Battle pass reward: you need the premium pass."));
    // A code without a text of its own is shown as a number, unlike the battle pass code 4 above.
    Feed(Msg(nc::GctrlReqDailyLoginRewardClaimFb, [](ByteWriter& w) { w.U32(0x00090009).I32(9); }));
    EXPECT_TRUE(Shows("Daily reward: code 9."));
    // The record's name is written without a terminator or padding, so it has to be read up to the
    // end of the message.
    Feed(Msg(nc::GctrlActivityNotifyClient, [](ByteWriter& w) { w.CStr("<b>Corrin", 33).Raw("Dragon hunt"); }));
    EXPECT_TRUE(Shows("<b>Corrin completed Dragon hunt."));
}

TEST_F(RewardsTest, RecordListsStopAtTheirBoundAndKeepUpdatingTheirOwn)
{
    const auto many = [](int32_t type, uint32_t first, uint32_t count) {
        return Msg(type, [&](ByteWriter& w) {
            w.U32(count);
            for (uint32_t id = first; id < first + count; ++id)
                w.U32(id).I32(1).Zeros(4).U32(1).U32(10);
        });
    };
    // One more than the bound. Ids run upwards from 1, so the record left out is the last one,
    // whose id equals this number.
    const uint32_t past = static_cast<uint32_t>(Records::MaxRecords) + 1;
    Feed(many(nc::LobbyCharActivityProg, 1, past));
    // Starting at 5000 keeps id 3 out of the done list. Completing it later is then a new entry
    // meeting a full list.
    Feed(many(nc::LobbyCharActivityDone, 5000, past));
    EXPECT_EQ(Progress().ActivityProg.size(), Records::MaxRecords);
    EXPECT_EQ(Progress().ActivityDone.size(), Records::MaxRecords);
    EXPECT_FALSE(Progress().ActivityProg.contains(past));
    // A known record still moves on, and one more done takes no place past the bound.
    Feed(Msg(nc::GctrlActivityUpdate, [](ByteWriter& w) { w.U32(3).I32(1).Zeros(4).U32(7).U32(10); }));
    EXPECT_EQ(Progress().ActivityProg.at(3).Now, 7u);
    // The record leaves the progress list even though the full done list cannot take it.
    Feed(Msg(nc::GctrlActivityComplete, [](ByteWriter& w) { w.U32(3).I32(1).Zeros(4).U32(10).U32(10); }));
    EXPECT_FALSE(Progress().ActivityProg.contains(3));
    EXPECT_EQ(Progress().ActivityDone.size(), Records::MaxRecords);
    // Codex entries arrive one to a message, so the bound must hold across messages and not just
    // within one list.
    for (uint32_t id = 1; id <= past; ++id)
        Feed(Msg(nc::GctrlCodexUpdate, [&](ByteWriter& w) { w.U32(id).I32(2).Zeros(4).U32(0).U32(1).Zeros(60); }));
    EXPECT_EQ(Progress().CodexProg.size(), Records::MaxRecords);
}

TEST_F(RewardsTest, CodexRegistrationNeedsTheItemInTheBag)
{
    Feed(Msg(nc::GctrlCodexUpdate, [](ByteWriter& w) {
        // The fields after the first 20 bytes fill the same 60 bytes that other codex updates here
        // send as zeros, this time naming an item the entry needs.
        w.U32(7).I32(2).Zeros(4).U32(0).U32(1).U32(0x00010001).Zeros(36).U16(2).Zeros(8).U16(3).Zeros(8);
    }));
    // Nothing in this test puts that item in the bag, so asking for the entry's first item must
    // end in the refusal text.
    Progress().RegisterCodexItem(7, 0);
    EXPECT_TRUE(Shows("You don't have that item (with the grade and count needed) in your bag."));
}

} // namespace
} // namespace qel
