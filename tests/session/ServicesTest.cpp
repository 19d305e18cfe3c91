/*
 * Exercises the session's NPC services, the odd-even game, the chaos machine, the attendance
 * calendar, the skill shop, the gathering bar and the taxi against practice servers. A test feeds
 * a server message or calls a service, runs frames so that links and HUD catch up, then checks the
 * chat, a panel or the request a server took. The player's goods exist twice, in the server's desk
 * and in the client's state, and a test has to keep both in step. Offsets in the request checks
 * count from the start of the message body.
 */
#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "gamedata/ClassRules.h"
#include "gamedata/GameData.h"
#include "gamedata/SkillInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/Wire.h"
#include "session/items/Attendance.h"
#include "session/items/ItemUse.h"
#include "session/items/NpcGames.h"
#include "session/items/NpcServices.h"
#include "session/items/SkillShop.h"
#include "session/items/TaxiTravel.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/ItemsRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/TalkPanel.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <ctime>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <limits>
#include <ranges>
#include <string>

namespace qel {
namespace {

using testbed::ItemDesk;
namespace wire = testbed::wire;

// An item id holds the sub id in its high 16 bits and the main id in its low 16, so 0x0001001F is
// main id 31, sub id 1.
constexpr uint32_t Blade = 0x00010001;
constexpr uint32_t Coat = 0x00010002;
constexpr uint32_t TaxiCard = 0x0001001F;

// Gives each test a fresh healer NPC and 500 gold on both sides. The NPC's GlobId is 81 and the
// answers made by Service carry 44, so a request that mixes up the two ids fails its check.
class ServicesTest : public testing_session::ItemsRig {
protected:
    explicit ServicesTest(bool signedIn = false) : ItemsRig(signedIn)
    {
        SceneObject& object = SceneObject::Create("Healer");
        object.SetPosition({10, 0, 0});
        npc = &object.Add<CrowActor>();
        npc->Info = CrowInfo{.MainId = 20, .SubId = 3, .Kind = CrowKind::Npc, .LiteralName = "Healer Mab"};
        npc->GlobId = 81;
        // The purse is set on the server's desk and in the client's state by hand, because no
        // message is fed here that would carry it across. With only one of them set, the client's
        // gold checks and the server's would disagree.
        desk.Money(500);
        Context().State.Money = 500;
    }
    // Puts the item on the server's desk first and then feeds the client the insert message for
    // the same cell, so both sides hold the same entry before the test goes on.
    void Own(ItemDesk::Cell cell, ItemDesk::Item item)
    {
        desk.Put(cell, item);
        Feed(wire::Message(NetConstants::GctrlInvenInsert, [&](ByteWriter& w) { w.Raw(ItemDesk::Entry(cell, item)); }));
    }
    // Runs frames before looking, so a panel opened by the last message has been drawn. The driver
    // reports a missing label by throwing, which is turned into false here so that absence can be
    // tested too.
    bool Shows(std::string_view text)
    {
        Frames();
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    // Runs no frames of its own: the label must already be on the screen, which an earlier Shows
    // or Says sees to. A missing label throws and ends the test.
    void Tap(std::string_view text) { driver.Tap(driver.FindText(text)); }
    // Needs an open text prompt: the text goes in through the driver and the prompt's Ok button
    // confirms it.
    void Type(std::string_view text)
    {
        driver.Type(text);
        driver.Tap(driver.Find("Ok"));
    }
    // Copies the matching requests in the order the field server took them. What goes to the agent
    // server does not appear here.
    std::vector<wire::Request> Of(int32_t type) const
    {
        std::vector<wire::Request> found;
        for (const auto& request : field.Requests())
            if (request.Type == type)
                found.push_back(request);
        return found;
    }
    /// Frames until the server has taken `count` requests of the type.
    std::vector<wire::Request> Await(int32_t type, size_t count = 1)
    {
        // The outcome of the wait is dropped, so a request that never comes shows up as a list
        // that is too short. Callers therefore check the size or read with at().
        FramesUntil([&] { return Of(type).size() >= count; });
        return Of(type);
    }
    // Three frames give a wrongly sent request time to arrive. The check covers the whole test so
    // far, so it suits a type that has not been sent earlier in the same test.
    bool Refused(int32_t type)
    {
        Frames(3);
        return Of(type).empty();
    }
    // Builds the dialogue answer a service starts from: Action 2 with the service's number in
    // ActionNo, as the talk file would give it.
    NpcTalk::Answer Service(uint32_t number)
    {
        NpcTalk::Answer answer;
        answer.Action = 2;
        answer.ActionNo = number;
        answer.GlobId = 44;
        return answer;
    }

    CrowActor* npc = nullptr;
};

// Each row feeds one reply and expects one chat line. A known code gets its own words, an unlisted
// one is shown in brackets, and a row without a code stands for a reply too short to hold one.
TEST_F(ServicesTest, AnswersFollowTheirTablesAndShortOrUnknownCodesSayTheCode)
{
    struct Case {
        int32_t Type;
        std::optional<int32_t> Code;
        std::string_view Line;
    };
    // For a missing code the quest reply falls back to -1 and says "That didn't work (-1).", while
    // the healer has words of its own for that case. An empty Line means that nothing may be said.
    const Case cases[] = {
        {NetConstants::GctrlCureFb, 1, "You have been healed."},
        {NetConstants::GctrlCureFb, std::nullopt, "The healer can't help you right now."},
        {NetConstants::GctrlRegenGateFb, 1, "Save point set."},
        {NetConstants::GctrlRegenGateFb, 0, "The save point couldn't be changed here."},
        {NetConstants::GctrlNpcItemTradeFb, 5, "The exchange failed."},
        {NetConstants::GctrlNpcItemTradeFb, 3, "Your bag is full."},
        {NetConstants::GctrlSelfBuffFullFb, 2, "You don't have enough gold for the buffs."},
        {NetConstants::GctrlClubNewFb, 6, "That didn't work (6)."},
        {NetConstants::GctrlReqQuestStartFb, std::nullopt, "That didn't work (-1)."},
        {NetConstants::GctrlClubCdCertify, 17, "Certification complete!"},
        {NetConstants::GctrlInvenItemMixFb, 8, "You're too far from the NPC."},
        {NetConstants::GctrlCurrencyShopPurchaseFb, 3, "That didn't work (3)."},
        {NetConstants::InvenChaosMachineFb, 9, "Success! Check your bag."},
        {NetConstants::InvenChaosMachineFb, 12, "The machine failed."},
        {NetConstants::GctrlReqPurchaseSkillFb, std::nullopt, ""},
        {NetConstants::GctrlReqBusFb, 1, ""},
    };
    for (const Case& c : cases) {
        // Taken before the message is fed, so that a line added while handling it counts as a
        // difference.
        const size_t before = hud->Chat().HistorySize();
        // Without a code the body stays empty, which is the short message the row is about.
        Feed(wire::Message(c.Type, [&](ByteWriter& w) {
            if (c.Code)
                w.I32(*c.Code);
        }));
        if (c.Line.empty()) {
            Frames();
            EXPECT_EQ(hud->Chat().HistorySize(), before) << c.Type;
        } else {
            EXPECT_TRUE(Says(c.Line)) << c.Type << " " << c.Line;
        }
    }
    // The factor is turned into a percentage: 1.25 reads as 125%.
    Feed(wire::Message(NetConstants::GctrlInvenScaleChangeFb, [](ByteWriter& w) { w.I32(1).F32(1.25f); }));
    EXPECT_TRUE(Says("Size changed to 125%."));
    // The same message type stayed silent in the table above, where its body was empty; with a
    // full body of result 0 and a second number it reports the new skill.
    Feed(wire::Message(NetConstants::GctrlReqPurchaseSkillFb, [](ByteWriter& w) { w.U32(0).I32(7); }));
    EXPECT_TRUE(Says("Skill learned."));
}

// RunBasicService returns true when it knows the service number. For 15, 20 and 37 it returns
// false, which leaves it to the caller to tell the player.
TEST_F(ServicesTest, ServicesSendTheirBodiesAndUnknownNumbersSendNothing)
{
    NpcServices& services = Context().Get<NpcServices>();
    EXPECT_TRUE(services.RunBasicService(*npc, Service(2)));
    const auto cure = Await(NetConstants::GctrlCure);
    ASSERT_EQ(cure.size(), 1u);
    // The cure request begins with the answer's GlobId, 44, followed by the NPC's own, 81. The
    // save point request below begins with the NPC's.
    EXPECT_EQ(cure[0].U32(0), 44u);
    EXPECT_EQ(cure[0].U32(4), 81u);
    EXPECT_TRUE(services.RunBasicService(*npc, Service(3)));
    EXPECT_EQ(Await(NetConstants::GctrlRegenGate).at(0).U32(0), 81u);
    for (const uint32_t unknown : {15u, 20u, 37u})
        EXPECT_FALSE(services.RunBasicService(*npc, Service(unknown))) << unknown;
    // The item rebuild opens the remodel session at this NPC.
    EXPECT_TRUE(services.RunBasicService(*npc, Service(12)));
    const auto rebuild = Await(NetConstants::RebuildResult);
    ASSERT_EQ(rebuild.size(), 1u);
    EXPECT_EQ(rebuild[0].U32(0), 81u);

    // A club name is sent trimmed, NUL-padded to its field.
    EXPECT_TRUE(services.RunBasicService(*npc, Service(7)));
    Type("   Lamplighters ");
    const auto club = Await(NetConstants::GctrlClubNew);
    ASSERT_EQ(club.size(), 1u);
    // The body is 4 bytes followed by a name field of 33, which makes 37 whatever the length of
    // the name.
    EXPECT_EQ(club[0].Body.size(), 37u);
    EXPECT_EQ(club[0].Text(4, 33), "Lamplighters");
    // A name longer than its field is cut to the field, which still ends in a zero.
    EXPECT_TRUE(services.RunBasicService(*npc, Service(7)));
    // Typed in two bursts: one text event holds at most 31 bytes.
    driver.Type(std::string(20, 'L'));
    Type(std::string(20, 'L'));
    const auto longer = Await(NetConstants::GctrlClubNew, 2);
    ASSERT_EQ(longer.size(), 2u);
    EXPECT_EQ(longer[1].Body.size(), 37u);
    // Forty letters were typed in all; 32 of them fit the 33-byte field, and byte 36, the last of
    // the body, stays zero as the terminator.
    EXPECT_EQ(longer[1].Text(4, 33), std::string(32, 'L'));
    EXPECT_EQ(longer[1].Body[36], 0);

    EXPECT_TRUE(services.RunBasicService(*npc, Service(10)));
    // A lone minus sign is no number, so the prompt's answer is turned down in the chat instead of
    // being sent as a rate.
    Type("-");
    EXPECT_TRUE(Says("Enter a number."));
}

/// Signed in, so that the agent server takes what goes on the agent link.
class AgentServicesTest : public ServicesTest {
protected:
    AgentServicesTest() : ServicesTest(true) {}
};

// The rate travels as a 4-byte float on the agent link. The last check looks at the field link,
// where the same request type must not turn up.
TEST_F(AgentServicesTest, TheClubTaxRateGoesToTheAgentServerAsTyped)
{
    EXPECT_TRUE(Context().Get<NpcServices>().RunBasicService(*npc, Service(10)));
    Type("7.5");
    ASSERT_TRUE(FramesUntil([&] { return agent.Count(NetConstants::GctrlClubCommission) == 1; }));
    // Kept in a local because the iterator found below points into it.
    const auto sent = agent.Requests();
    const auto rate = std::ranges::find(sent, NetConstants::GctrlClubCommission, &wire::Request::Type);
    ASSERT_NE(rate, sent.end());
    EXPECT_EQ(rate->Body.size(), 4u);
    EXPECT_FLOAT_EQ(rate->F32(0), 7.5f);
    EXPECT_TRUE(Refused(NetConstants::GctrlClubCommission));
}

// Walks an exchange through its refusals in turn, an empty need, a missing item and then success,
// before turning to the EXP recovery question.
TEST_F(ServicesTest, AnItemExchangeNeedsItsItemsAndEXPRecoveryAsksFirst)
{
    NpcServices& services = Context().Get<NpcServices>();
    NpcTalk::Answer trade = Service(5);
    // None in the first slot makes the exchange count as needing nothing, even though the second
    // slot names the blade.
    trade.NeedItems = {NpcTalk::None, Blade, NpcTalk::None, NpcTalk::None, NpcTalk::None};
    services.ItemTrade(*npc, trade);
    EXPECT_TRUE(Says("This exchange needs no item -- nothing to trade."));
    // Here the gap comes after the first item and does not end the list: the coat in the third
    // slot is still asked for when the bag holds only the blade.
    trade.NeedItems = {Blade, NpcTalk::None, Coat, NpcTalk::None, NpcTalk::None};
    trade.Param2 = 9;
    Own({0, 0}, {Blade, 1});
    services.ItemTrade(*npc, trade);
    EXPECT_TRUE(Says("You need Wick Coat for this exchange."));
    Own({1, 0}, {Coat, 1});
    services.ItemTrade(*npc, trade);
    const auto sent = Await(NetConstants::GctrlNpcItemTrade);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].U32(0), 81u);
    // The need slots go out with their gaps, so None sits at offset 8. Five slots of 4 bytes fill
    // offsets 4 to 23, which puts Param2 at 24 and the answer's GlobId at 28.
    EXPECT_EQ(sent[0].U32(8), NpcTalk::None);
    EXPECT_EQ(sent[0].U32(24), 9u);
    EXPECT_EQ(sent[0].U32(28), 44u);

    // The reply holds the lost EXP, the price and an id. The client has to send that id, 555, back
    // when the player agrees.
    const auto offer = [&](int64_t lost) {
        Feed(wire::Message(NetConstants::GctrlGetExpRecoveryNpcFb,
                           [&](ByteWriter& w) { w.I64(lost).I64(20000).U32(555); }));
    };
    offer(0);
    EXPECT_TRUE(Says("There's no lost EXP to restore."));
    EXPECT_FALSE(hud->Talk().TalkOpen());
    offer(1500);
    EXPECT_TRUE(Shows("Restore 1,500 lost EXP for 20,000 gold?"));
    driver.Tap(driver.Find("Option0"));
    EXPECT_EQ(Await(NetConstants::GctrlRecoveryNpc).at(0).U32(0), 555u);
    EXPECT_FALSE(hud->Talk().TalkOpen());
}

// The server's state number decides what the client shows next, and each request carries its own
// step number at offset 4. Bets of 0 and of 501 out of 500 gold are refused before anything is
// sent; " 500 " passes once its blanks are cut.
TEST_F(ServicesTest, TheOddEvenGameWalksTheServersSteps)
{
    NpcGames& games = Context().Get<NpcGames>();
    games.OpenOddEven(*npc);
    Type("0");
    EXPECT_TRUE(Says("Enter how much gold to bet."));
    games.OpenOddEven(*npc);
    Type("501");
    EXPECT_TRUE(Says("You don't have that much gold."));
    EXPECT_TRUE(Refused(NetConstants::MGameOddEven));
    games.OpenOddEven(*npc);
    Type(" 500 ");
    ASSERT_EQ(Await(NetConstants::MGameOddEven).size(), 1u);
    EXPECT_EQ(Of(NetConstants::MGameOddEven)[0].U32(0), 81u);
    EXPECT_EQ(Of(NetConstants::MGameOddEven)[0].U32(12), 500u);

    // The fields are the state, the side, the winnings as an unsigned 64-bit number, 8 unused
    // bytes and the round.
    const auto answer = [&](int32_t state) {
        Feed(wire::Message(NetConstants::MGameOddEvenFb,
                           [&](ByteWriter& w) { w.I32(state).I32(1).U64(1000).Zeros(8).U16(2); }));
    };
    answer(0);
    EXPECT_TRUE(Shows("Bet 500 gold: odd or even?"));
    Tap("Odd");
    // Choosing a side sends two requests at once: step 2 with the choice, 1 for odd, and then step
    // 4. With the bet that makes three.
    const auto steps = Await(NetConstants::MGameOddEven, 3);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].I32(4), 2);
    EXPECT_EQ(steps[1].I32(8), 1);
    EXPECT_EQ(steps[2].I32(4), 4);
    answer(5);
    EXPECT_TRUE(Shows("Odd! You win 1,000 gold (round 2)."));
    answer(4);
    EXPECT_TRUE(Says("That's the last round; take your winnings."));
    // After the last round the client takes the winnings by itself, with step 5 and no further
    // tap.
    EXPECT_EQ(Await(NetConstants::MGameOddEven, 4).back().I32(4), 5);
}

// Lost EXP, its price and odd-even winnings read from none to the most a count holds, whatever the reply says.
TEST_F(ServicesTest, RecoveryPricesAndWinningsReadNoneToTheMostGold)
{
    using Int = std::numeric_limits<int64_t>;
    // Amount goes into the message as it stands and Shown is what the panel should read: values
    // above MaxGold are held at it and negative ones read as 0.
    const struct {
        int64_t Amount;
        const char* Shown;
    } rows[] = {
        {Int::max(), "999,999,999,999"},
        {MaxGold + 1, "999,999,999,999"},
        {4200, "4,200"},
        {Int::min(), "0"},
        {-1, "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Amount);
        // The amount is tried first as the price and then, in the next message, as the lost EXP. A
        // loss of 0 or less brings the chat line instead of a question.
        Feed(wire::Message(NetConstants::GctrlGetExpRecoveryNpcFb,
                           [&](ByteWriter& w) { w.I64(1500).I64(row.Amount).U32(555); }));
        EXPECT_TRUE(Shows(fmt::format("Restore 1,500 lost EXP for {} gold?", row.Shown)));
        Feed(wire::Message(NetConstants::GctrlGetExpRecoveryNpcFb,
                           [&](ByteWriter& w) { w.I64(row.Amount).I64(20000).U32(555); }));
        if (row.Amount > 0)
            EXPECT_TRUE(Shows(fmt::format("Restore {} lost EXP for 20,000 gold?", row.Shown)));
        else
            EXPECT_TRUE(Says("There's no lost EXP to restore."));
        Feed(wire::Message(NetConstants::MGameOddEvenFb, [&](ByteWriter& w) {
            w.I32(5).I32(1).U64(static_cast<uint64_t>(row.Amount)).Zeros(8).U16(2);
        }));
        // Winnings are unsigned on the wire, so a negative amount arrives as a huge one: -1
        // becomes 2^64 - 1 and is held at the most gold, where the signed price read 0.
        const char* won = row.Amount < 0 ? "999,999,999,999" : row.Shown;
        EXPECT_TRUE(Shows(fmt::format("! You win {} gold (round 2).", won)));
    }
}

// The question stays open while the bag changes underneath it. Yes must find the same item again,
// since the cell alone could by then hold something else.
TEST_F(ServicesTest, TheChaosMachineLooksItsItemUpAgainBeforeSending)
{
    Own({0, 0}, {Blade, 1});
    Context().Get<NpcGames>().OpenChaosMachine(*npc);
    driver.Tap(driver.Find("A0"));
    EXPECT_TRUE(Shows("Put Harbor Blade in the chaos machine?"));
    // Meanwhile the blade leaves and a coat takes its cell.
    Feed(wire::Message(NetConstants::GctrlInvenDelete, [](ByteWriter& w) { w.U16(0).U16(0); }));
    Own({0, 0}, {Coat, 1});
    driver.Tap(driver.Find("Yes"));
    EXPECT_TRUE(Says("That item is no longer in your bag."));
    EXPECT_TRUE(Refused(NetConstants::InvenChaosMachine));

    Context().Get<NpcGames>().OpenChaosMachine(*npc);
    EXPECT_TRUE(Shows("Wick Coat"));
    driver.Tap(driver.Find("A0"));
    driver.Tap(driver.Find("Yes"));
    const auto sent = Await(NetConstants::InvenChaosMachine);
    ASSERT_EQ(sent.size(), 1u);
    // This request names the NPC by the id in its CrowInfo, not by the GlobId that the other
    // services send.
    EXPECT_EQ(sent[0].U32(4), npc->Info->Id());
}

// Covers the calendar's minute count, its day list and the DUZO election, which share the player's
// state. The clock is replaced, so the result does not hang on when the test runs.
TEST_F(ServicesTest, CheckInCountsTodaysMinutesFromMidnightOrTheLogin)
{
    Attendance& calendar = Context().Get<Attendance>();
    std::tm local{};
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 29;
    local.tm_min = 20;
    // Lets mktime work out daylight saving for that date instead of assuming one or the other.
    local.tm_isdst = -1;
    const std::time_t now = std::mktime(&local);
    calendar.Now = [now] { return now; };
    Context().State.AttendMinutes = 30;
    // The login was at 23:50 the evening before and it is now 00:20. Counted from the login the 30
    // minutes would be full, but the day began at midnight, so 20 count and 10 are missing.
    Context().State.AttendLoginTime = now - 30 * 60;
    calendar.CheckIn();
    EXPECT_TRUE(Says("Play 10 more minute(s) today to check in."));

    // A calendar claiming 40 days keeps 31.
    Feed(wire::Message(NetConstants::ReqAttendListFb, [](ByteWriter& w) {
        w.I32(40).I32(3).I64(0).I32(0);
        for (int day = 0; day < 40; ++day)
            w.I64(day).Zeros(8);
    }));
    EXPECT_EQ(Context().State.AttendDays.size(), Attendance::MaxDays);
    // Day 99 is not in the list, so the day limit is what keeps it out; the streak is still
    // announced.
    Feed(wire::Message(NetConstants::ReqAttendanceFb, [](ByteWriter& w) { w.I32(0).I64(99).I32(4); }));
    EXPECT_TRUE(Says("Checked in! 4 day streak."));
    EXPECT_EQ(Context().State.AttendDays.size(), Attendance::MaxDays) << "a full month takes no more days";
    // A day that the calendar lists already counts once.
    Feed(wire::Message(NetConstants::ReqAttendListFb,
                       [](ByteWriter& w) { w.I32(2).I32(3).I64(0).I32(0).I64(10).Zeros(8).I64(11).Zeros(8); }));
    for (const int64_t day : {11, 11, 12})
        Feed(wire::Message(NetConstants::ReqAttendanceFb, [day](ByteWriter& w) { w.I32(0).I64(day).I32(4); }));
    EXPECT_THAT(Context().State.AttendDays, testing::ElementsAre(10, 11, 12));

    // An election of 92 bytes claiming three candidates holds none; a recorded vote asks again.
    Feed(wire::Message(NetConstants::GctrlDuzoVoteInfoFb, [](ByteWriter& w) { w.U16(1).Zeros(78).I32(3); }));
    ASSERT_TRUE(Context().State.DuzoVote);
    EXPECT_TRUE(Context().State.DuzoVote->Candidates.empty());
    Feed(wire::Message(NetConstants::GctrlDuzoVoteFb, [](ByteWriter& w) { w.U16(9); }));
    EXPECT_TRUE(Says("Your DUZO vote could not be recorded."));
    Feed(wire::Message(NetConstants::GctrlDuzoVoteFb, [](ByteWriter& w) { w.U16(0); }));
    EXPECT_EQ(Await(NetConstants::GctrlDuzoVoteInfoReq).size(), 1u);

    // Opening the tab asks for the election; a vote names the candidate's character.
    calendar.RequestDuzoVote();
    EXPECT_EQ(Await(NetConstants::GctrlDuzoVoteInfoReq, 2).size(), 2u);
    // The same 84-byte head, now with a count of 1, followed by one 48-byte candidate. Its first
    // number, 4242, is the character id that the vote sends.
    Feed(wire::Message(NetConstants::GctrlDuzoVoteInfoFb, [](ByteWriter& w) {
        w.U16(1).Zeros(2).I32(7).I32(1).I32(0).I32(1).U32(0).Zeros(40).I64(0).I64(0).I32(1);
        w.U32(4242).U32(15).U32(3).U16(71).CStr("Rook", 33).Zeros(1);
    }));
    ASSERT_EQ(Context().State.DuzoVote->Candidates.size(), 1u);
    EXPECT_EQ(Context().State.DuzoVote->Candidates[0].Name, "Rook");
    EXPECT_TRUE(Context().State.DuzoVote->CanVote);
    calendar.VoteDuzo(&Context().State.DuzoVote->Candidates[0]);
    EXPECT_EQ(Await(NetConstants::GctrlDuzoVoteReq).at(0).U32(0), 4242u);
}

// Each step puts right just the need that was refused before, so the next refusal shows which
// check follows: gold, then level, then the skill that must be known first.
TEST_F(ServicesTest, ASkillPurchaseChecksItsFirstLevelsNeedsInOrder)
{
    SkillInfo skill;
    skill.MainId = 3;
    skill.SubId = 1;
    skill.LearnLevels[0] = 10;
    skill.LearnSkp[0] = 2;
    skill.LearnSkill = 0x00020003;
    // Skill levels are stored from 0 and shown from 1, so 2 here reads as level 3 in the refusal.
    skill.LearnSkillLevel[0] = 2;
    SkillShop& shop = Context().Get<SkillShop>();
    shop.BuySkill(&skill, 501);
    EXPECT_TRUE(Says("Not enough gold."));
    Context().State.Level = 9;
    shop.BuySkill(&skill, 0);
    EXPECT_TRUE(Says("needs character level 10 (you are 9)."));
    Context().State.Level = 10;
    Context().State.SkillPoints = 2;
    shop.BuySkill(&skill, 0);
    EXPECT_TRUE(Says("needs another skill at level 3 first."));
    // A LearnSkill of 0 means that no other skill is needed.
    skill.LearnSkill = 0;
    shop.BuySkill(&skill, 0);
    EXPECT_TRUE(Shows("Learn " + skill.Name() + "?"));
    driver.Tap(driver.Find("Yes"));
    // The id is packed from sub id 1 in the high half and main id 3 in the low half.
    EXPECT_EQ(Await(NetConstants::GctrlReqPurchaseSkill).at(0).U32(0), 0x00010003u);
}

// With class index -1 there are no class figures to compare the need of 5 with, so the client goes
// on to the question and leaves the decision to the server.
TEST_F(ServicesTest, ASkillsStatNeedsAreLeftToTheServerWhileTheClassesFiguresAreUnknown)
{
    SkillInfo skill;
    skill.MainId = 3;
    skill.SubId = 1;
    skill.LearnStats[0][0] = 5;
    Context().State.Level = 10;
    Context().State.SkillPoints = 5;
    // The join has not said the class yet.
    Context().State.ClassIndex = -1;
    ASSERT_EQ(ClassRules::ConstFor(-1), nullptr);
    Context().Get<SkillShop>().BuySkill(&skill, 0);
    EXPECT_FALSE(Says("needs Pow 5"));
    EXPECT_TRUE(Shows("Learn " + skill.Name() + "?"));
}

// Result 0 starts a bar of 3.0 seconds. After 3.1 seconds the text stays without a time until the
// server's next reply ends it, here with 1 for a failure.
TEST_F(ServicesTest, TheGatheringBarRunsForTheServersTime)
{
    Feed(wire::Message(NetConstants::ReqGatheringFb, [](ByteWriter& w) { w.I32(0); }));
    EXPECT_TRUE(Shows("Gathering\u2026 3.0s"));
    Pass(3.1f);
    EXPECT_TRUE(Shows("Gathering\u2026"));
    Feed(wire::Message(NetConstants::ReqGatheringFb, [](ByteWriter& w) { w.I32(1); }));
    EXPECT_TRUE(Says("Gathering failed."));
    Context().Get<GatherBar>().DepositVumPoints(40);
    EXPECT_EQ(Await(NetConstants::GctrlReqVumPointsDeposit).at(0).U32(0), 40u);
}

/// The taxi table: a base fare of 1000 and, on two maps, a pier, a lighthouse and a prison yard.
Bytes TaxiTable()
{
    const testbed::PackKeys& keys = testbed::PackKeys::Standard();
    ByteWriter body;
    // The base fare comes first, then the number of station records, which must match the calls
    // below.
    body.U32(1000).U32(4);
    const auto station = [&](uint32_t link, uint32_t map, uint32_t charge, std::string_view mapName,
                             std::string_view name) {
        body.U32(256).U32(link).U8(1).U32(map).U16(0).U16(0).Zeros(4).U32(charge);
        // Each name is written with its length counting the closing zero, so "Pier" goes as 5,
        // four letters and a 0.
        body.I32(static_cast<int32_t>(mapName.size() + 1)).Raw(mapName).U8(0);
        body.I32(static_cast<int32_t>(name.size() + 1)).Raw(name).U8(0);
    };
    station(1, 0x00000001, 500, "Harbor", "Pier");
    station(2, 0x00000002, 2500, "Hill", "Prison yard");
    station(3, 0x00000002, 2500, "Hill", "Lighthouse");
    // A third map whose own name marks it as a prison: the table loads it, but the taxi does not
    // offer it.
    station(4, 0x00000003, 0, "Prison Isle", "Dock");
    return testbed::PcContainer("TAXI", 515, body.Data(), &keys.GetTable("V2021_1160_ANCB_UUXLFPW_N4_BuildCh"));
}

// A ride costs the base fare plus the station's charge, 1000 + 2500 = 3500 to the Hill. On the map
// the player stands on the base fare alone is asked, so the Pier shows 1,000 despite its charge of
// 500.
TEST_F(ServicesTest, TheTaxiShowsFaresAndSendsTableIndicesOnTheAgentLink)
{
    Files::Write(pack.data.Path() / "Data" / "glogic" / "taxistation.tsf", TaxiTable());
    // Comes after the file is written, so that the tables are read anew with this one in place.
    GameData::Reset();
    ASSERT_EQ(GameData::TaxiMaps().size(), 3u);
    Context().Map = {.Mid = 1, .Sid = 0};
    Own({2, 1}, {TaxiCard, 1});
    const auto card = Context().State.Inventory.back();
    TaxiTravel& taxi = Context().Get<TaxiTravel>();
    // Using the taxi card from the bag offers the maps.
    Context().Get<ItemUse>().UseItem(card);
    EXPECT_FALSE(Shows("Prison Isle"));
    Tap("Hill");
    EXPECT_TRUE(Shows("Lighthouse  (3,500 gold)"));
    EXPECT_FALSE(Shows("Prison yard  (3,500 gold)"));
    Tap("Back");
    driver.Tap(driver.Find("A0"));
    EXPECT_TRUE(Shows("Pier  (1,000 gold)"));

    // One gold short of the fare. The indices name the second map and its second station as the
    // table has them: the Lighthouse is row 1 there, although the hidden prison yard makes it the
    // first stop shown.
    Context().State.Money = 3499;
    taxi.RideTaxi(card, 1, 1);
    EXPECT_TRUE(Says("You don't have enough gold for the taxi."));
    Context().State.Money = 3500;
    taxi.RideTaxi(card, 1, 1);
    EXPECT_TRUE(Says("Taking a taxi to Hill - Lighthouse..."));
    // The taxi is the agent server's: nothing of it reaches the field link.
    EXPECT_TRUE(Refused(NetConstants::GctrlReqTaxi));
    Feed(wire::Message(NetConstants::GctrlReqTaxiFb, [](ByteWriter& w) { w.I32(9); }));
    EXPECT_TRUE(Says("The taxi refused (9)."));

    // The card moves to another cell while the stops are shown: the ride is not asked for with its old cell.
    Context().Get<ItemUse>().UseItem(card);
    Feed(wire::Message(NetConstants::GctrlInvenDelete, [](ByteWriter& w) { w.U16(2).U16(1); }));
    Own({3, 1}, {TaxiCard, 1});
    ASSERT_TRUE(Shows("Hill"));
    driver.Tap(driver.Find("A1"));
    ASSERT_TRUE(Shows("Lighthouse  (3,500 gold)"));
    // Counted before the tap so that exactly one new line can be proved: the refusal, with no word
    // of a ride.
    const size_t lines = hud->Chat().HistorySize();
    Tap("Lighthouse  (3,500 gold)");
    EXPECT_TRUE(Says("That item is no longer where it was."));
    EXPECT_EQ(hud->Chat().HistorySize(), lines + 1) << "nothing else is said, the ride least of all";
}

} // namespace
} // namespace qel
