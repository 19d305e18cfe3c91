/*
 * Drives the social features of a joined client and compares the requests that reach the practice
 * servers byte by byte. Messages from the server are fed straight into the client, the resulting
 * boxes are answered by tapping their text, and the answers are read back from the agent or field
 * server. Since those servers keep all requests of a test, a count is taken before an action and
 * Next waits for it to be passed. Refusals are checked by the line on screen and by a count that
 * stays put.
 */
#include "base/ByteWriter.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/LazyTable.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/social/Chat.h"
#include "session/social/ChatLink.h"
#include "session/social/Club.h"
#include "session/social/EventRegistry.h"
#include "session/social/Friends.h"
#include "session/social/Party.h"
#include "session/social/WarMap.h"
#include "testbed/pack/PackKeys.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/CombatRig.h"
#include "tests/session/SocialJourney.h"
#include "tests/support/ServersAnswer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace qel {
namespace {

namespace nc = NetConstants;
namespace wire = testbed::wire;

// Item ids are packed like skill ids, with main in the low half and sub in the high half:
// 0x00010028 is main 40, sub 1.
constexpr uint32_t FriendCardId = 0x00010028;
constexpr uint32_t LoudspeakerId = 0x00010029;
constexpr uint32_t BladeId = 0x00010001;

/// What the joined character asks of the servers, as the bytes leave.
class SocialRequestsTest : public testing_session::SocialJourney {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs against a world
    // that isn't ready.
    void SetUp() override
    {
        ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    }

    /// Puts an item into the client's bag as the server announces one.
    void Stock(int x, int y, uint32_t id)
    {
        // Goes directly into the client's message handling, so the bag changes without the
        // practice server sending anything.
        Context().Messages.Feed(wire::Message(nc::GctrlInvenInsert, [&](ByteWriter& w) {
            w.Raw(testbed::ItemDesk::Entry({x, y}, {.Id = id}));
        }));
    }
    // Null when no item has its corner at that cell.
    std::shared_ptr<InvItem> ItemAt(int x, int y)
    {
        for (const auto& item : Context().State.Inventory)
            if (item->X == x && item->Y == y)
                return item;
        return nullptr;
    }
    // The text must already be on screen, as FindText throws when it isn't, so callers wait with
    // Shows first. The frame before the tap brings the screen up to date, and the one after it
    // lets the tap take effect.
    void TapText(std::string_view text)
    {
        driver.Frames(1);
        driver.Tap(driver.FindText(text));
        driver.Frames(1);
    }
};

TEST_F(SocialRequestsTest, AShoutCarriesTheLoudspeakersCellTheTextAndTheLinkedItem)
{
    Stock(0, 0, BladeId);
    Stock(3, 2, LoudspeakerId);
    // No frame has run since Stock, so the fed message must have filled the bag at once.
    ASSERT_TRUE(ItemAt(3, 2));
    // The player links the blade into the chat, then shouts a line that shows its label.
    Context().Get<Chat>().LinkItemInChat(*ItemAt(0, 0));
    const std::optional<ChatLink> link = ChatLink::ToItem(*ItemAt(0, 0));
    ASSERT_TRUE(link);
    // Taken before the shout, so that Next can't return an earlier one.
    const int before = world.field.Count(nc::ChatLoudspeaker);
    Context().Get<Chat>().SendChat(6, "", "selling " + link->Label);
    const auto shout = Next(world.field, nc::ChatLoudspeaker, before);
    ASSERT_TRUE(shout);
    // Request bodies come without the 8-byte header, so 297 bytes on the wire are 289 here: 4 for
    // the cell, 101 for the text and 184 from offset 105 on. The copy below relies on this length.
    ASSERT_EQ(shout->Body.size() + 8, 297u);
    EXPECT_EQ(shout->U16(0), 3);
    EXPECT_EQ(shout->U16(2), 2);
    EXPECT_EQ(shout->Text(4, 101), "selling " + link->Label);
    ChatLink::Record sent{};
    std::copy_n(shout->Body.begin() + 105, ChatLink::Size, sent.begin());
    // The whole record is compared, and the byte at FlagAt has to be 1 in what was sent, whatever
    // the link's own data holds there.
    ChatLink::Record expected = link->Data;
    expected[ChatLink::FlagAt] = 1;
    EXPECT_EQ(sent, expected);

    // A plain shout sends an empty link, and its text is cut to the field's 100 bytes.
    Context().Get<Chat>().SendChat(6, "", std::string(150, 'a'));
    // The first shout already raised the count to before + 1, so waiting for more than that is
    // what keeps Next from handing it back again.
    const auto plain = Next(world.field, nc::ChatLoudspeaker, before + 1);
    ASSERT_TRUE(plain);
    // The field is 101 bytes, which leaves room for a closing zero after the 100 letters that
    // remain of 150.
    EXPECT_EQ(plain->Text(4, 101), std::string(100, 'a'));
    EXPECT_TRUE(std::all_of(plain->Body.begin() + 105, plain->Body.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(SocialRequestsTest, ABuddyTransmissionNamesTheFriendAndTheCardsCell)
{
    Context().Get<Friends>().RequestFriendMove("Tamsin");
    EXPECT_TRUE(FramesUntil([&] { return Shows("You have no Buddy Transmission Card."); }));
    EXPECT_EQ(world.agent.Count(nc::Gctrl2FriendReq), 0) << "no card, no request";

    Stock(4, 1, FriendCardId);
    const int before = world.agent.Count(nc::Gctrl2FriendReq);
    // The blanks around the name must be gone from the request, as the check on the text below
    // shows.
    Context().Get<Friends>().RequestFriendMove("  Tamsin ");
    const auto move = Next(world.agent, nc::Gctrl2FriendReq, before);
    ASSERT_TRUE(move);
    // The 37 bytes of body are 33 for the name and 2 each for column and row. Adding the 8 of the
    // header puts the column at 33 + 8 = 41 and the row at 43.
    ASSERT_EQ(move->Body.size() + 8, 45u);
    EXPECT_EQ(move->Text(0, 33), "Tamsin");
    EXPECT_EQ(move->U16(33), 4) << "the card's column at 41";
    EXPECT_EQ(move->U16(35), 1) << "the card's row at 43";

    // The server counts down: a second request waits its turn, and the countdown's Cancel tells the server.
    Context().Messages.Feed(wire::Message(nc::Gctrl2FriendFb, [](ByteWriter& w) { w.I32(13); }));
    ASSERT_TRUE(FramesUntil([&] { return Context().Get<Friends>().FriendMoveWaiting(); }));
    // The mark for the rest of the test: the request during the countdown, the one while fallen
    // and the one on the forbidden map must all leave this count as it is.
    const int asked = world.agent.Count(nc::Gctrl2FriendReq);
    Context().Get<Friends>().RequestFriendMove("Tamsin");
    EXPECT_TRUE(FramesUntil([&] { return Shows("A buddy transmission is already in progress."); }));
    driver.Tap(driver.Find("Cancel"));
    // No cancel has been sent before in this test, so the default of 0 is the right count to wait
    // past.
    const auto cancel = Next(world.agent, nc::Gctrl2FriendReqCancel);
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(cancel->Body.empty()) << "the header alone";
    EXPECT_TRUE(FramesUntil([&] { return Shows("Buddy transmission cancelled."); }));

    // Fallen, the card cannot be used.
    const auto hp = [&](uint16_t now) {
        Context().Messages.Feed(wire::Message(
            nc::GctrlUpdateState, [&](ByteWriter& w) { w.U16(now).U16(500).U16(50).U16(50).U16(50).U16(50); }));
    };
    // The first number of the message is the current health, and 0 there is what makes the
    // character fallen.
    hp(0);
    Context().Get<Friends>().RequestFriendMove("Tamsin");
    EXPECT_TRUE(FramesUntil([&] { return Shows("You can't use that while fallen."); }));
    // Raised again so that the next refusal comes from the map and not from the fall.
    hp(500);
    // Nor on a map that forbids it.
    Files::Write(
        pack.data.Path() / "Data" / "glogic" / "mapslist.mst",
        testbed::PcContainer(
            "MAPS", 514,
            testing_session::MapsList(
                {{.Main = Context().Map.Mid, .Sub = Context().Map.Sid, .Level = "here.lev", .BlockFriendCard = true}}),
            &testbed::PackKeys::Standard().GetTable("V2021_4196_COXD_RDGL_W5_BuildChy")));
    // The new list marks the very map the character stands on. The generation has to move on after
    // the file is written, so that the next lookup works from the new list.
    DataGeneration::Advance();
    Context().Get<Friends>().RequestFriendMove("Tamsin");
    EXPECT_TRUE(FramesUntil([&] { return Shows("Buddy transmission isn't allowed on this map."); }));
    // Gives a request sent by mistake time to reach the server before the count is compared.
    Frames(20);
    EXPECT_EQ(world.agent.Count(nc::Gctrl2FriendReq), asked);
}

TEST_F(SocialRequestsTest, AnswersToTheServersQuestionsCarryTheAnswerAndWhatTheQuestionNamed)
{
    // The duel message carries only the id 8101, yet its box says Corrin, so the player has to be
    // known to the client before the questions come.
    ASSERT_TRUE(FramesUntil([&] { return Context().Actors.Pc(8101); })) << "Corrin stands in view";
    // These 12 bytes, like the 16 of the duel rules, are opaque to the test: the answer must
    // return them exactly as the question brought them.
    const Bytes partyRules = Body([](ByteWriter& w) { w.I32(1).I32(2).U8(1).U8(7).U8(8).U8(9); });
    const Bytes duelRules = Body([](ByteWriter& w) { w.U8(0).U8(1).U16(10).F32(1.5f).F32(2).U32(0); });
    // One question and its answer. Agent tells which of the two servers the answer must reach, and
    // Answer writes the expected body for YES or NO.
    struct Case {
        std::string_view Asks;
        Bytes Question;
        bool Agent;
        int32_t Type;
        std::function<void(ByteWriter&, bool)> Answer;
    };
    // YES is not coded alike everywhere. It is 1 for the friend, club, hand-over and Suryon
    // answers, with 0 for NO, but the party answers 0 for YES and 1 for NO, and the duel 1 for YES
    // and 2 for NO. The width differs too, one byte in some and four in others.
    const Case cases[] = {
        {"Tamsin wants to add you as a friend.",
         wire::Message(nc::GctrlFriendAddLure, [](ByteWriter& w) { w.CStr("Tamsin", 34); }), true,
         nc::GctrlFriendAddAns, [](ByteWriter& w, bool yes) { w.U8(yes ? 1 : 0).CStr("Tamsin", 34); }},
        {"invited you to a party.",
         wire::Message(nc::GctrlPartyLureTar, [&](ByteWriter& w) { w.U32(77).U32(8101).Raw(partyRules); }), true,
         nc::GctrlPartyLureTarAns,
         [&](ByteWriter& w, bool yes) { w.I32(yes ? 0 : 1).U32(77).U32(8101).Raw(partyRules); }},
        {"Corrin invites you to join the club Lanterns.",
         wire::Message(nc::GctrlClubMemberReqAsk,
                       [](ByteWriter& w) { w.U32(8101).CStr("Lanterns", 33).CStr("Corrin", 33); }),
         false, nc::GctrlClubMemberReqAns, [](ByteWriter& w, bool yes) { w.U32(8101).U8(yes ? 1 : 0); }},
        {"Your club master wants to hand the club over to you. Accept?", wire::Message(nc::GctrlClubAuthorityReqAsk),
         true, nc::GctrlClubAuthorityReqAns, [](ByteWriter& w, bool yes) { w.U8(yes ? 1 : 0); }},
        {"Corrin challenges you to a duel.",
         wire::Message(nc::GctrlConfrontTar, [&](ByteWriter& w) { w.I32(1).U32(8101).Raw(duelRules); }), true,
         nc::GctrlConfrontAns, [&](ByteWriter& w, bool yes) { w.I32(1).U32(8101).I32(yes ? 1 : 2).Raw(duelRules); }},
        {"Teleport to the Suryon map?", wire::Message(nc::GctrlSuryonEventAsk), false, nc::GctrlSuryonEventAns,
         [](ByteWriter& w, bool yes) { w.I32(yes ? 1 : 0); }},
    };
    for (const Case& c : cases) {
        // The question is fed anew for each answer, since a tap on YES or NO uses up the box.
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(c.Asks) + (yes ? " YES" : " NO"));
            // Counted inside the inner loop, because the YES round has already sent an answer of
            // this type when NO is tried.
            const int before = c.Agent ? world.agent.Count(c.Type) : world.field.Count(c.Type);
            Context().Messages.Feed(c.Question);
            ASSERT_TRUE(FramesUntil([&] { return Shows(c.Asks); }));
            TapText(yes ? "YES" : "NO");
            const auto sent = c.Agent ? Next(world.agent, c.Type, before) : Next(world.field, c.Type, before);
            ASSERT_TRUE(sent);
            // Comparing whole bodies also catches extra or lacking bytes, which checks on single
            // fields would miss.
            EXPECT_EQ(sent->Body, Body([&](ByteWriter& w) { c.Answer(w, yes); }));
        }
    }
}

TEST_F(SocialRequestsTest, AQuestionArrivingOverAnOpenOneAnswersTheOpenOneNo)
{
    ASSERT_TRUE(FramesUntil([&] { return Context().Actors.Pc(8101); })) << "Corrin stands in view";
    // Both counts are taken before the first question, so that the refusal and the acceptance can
    // each be told from older answers.
    const int friends = world.agent.Count(nc::GctrlFriendAddAns);
    const int parties = world.agent.Count(nc::GctrlPartyLureTarAns);
    Context().Messages.Feed(wire::Message(nc::GctrlFriendAddLure, [](ByteWriter& w) { w.CStr("Tamsin", 34); }));
    ASSERT_TRUE(FramesUntil([&] { return Shows("Tamsin wants to add you as a friend."); }));
    const Bytes partyRules = Body([](ByteWriter& w) { w.I32(1).I32(2).U8(1).U8(7).U8(8).U8(9); });
    Context().Messages.Feed(
        wire::Message(nc::GctrlPartyLureTar, [&](ByteWriter& w) { w.U32(77).U32(8101).Raw(partyRules); }));
    ASSERT_TRUE(FramesUntil([&] { return Shows("invited you to a party."); }));
    // The friend request that the invite covered is refused, so the YES below can only mean the party.
    const auto refused = Next(world.agent, nc::GctrlFriendAddAns, friends);
    ASSERT_TRUE(refused);
    // The refusal names Tamsin, so it answers the covered question even though the invite is the
    // box on screen.
    EXPECT_EQ(refused->Body, Body([](ByteWriter& w) { w.U8(0).CStr("Tamsin", 34); }));
    TapText("YES");
    const auto joined = Next(world.agent, nc::GctrlPartyLureTarAns, parties);
    ASSERT_TRUE(joined);
    // For a party, 0 is the YES.
    EXPECT_EQ(joined->I32(0), 0);
    test::LetServersAnswer();
    // One more than at the start: the forced NO was sent once, and the tap on YES did not answer
    // the friend request a second time.
    EXPECT_EQ(world.agent.Count(nc::GctrlFriendAddAns), friends + 1);
}

TEST_F(SocialRequestsTest, ClubManagementAsksFirstAndSendsOnlyOnYes)
{
    // Ask opens the box, Box is the text it must show, and Check looks at the body that YES sends
    // as Type.
    struct Case {
        std::function<void()> Ask;
        std::string_view Box;
        int32_t Type;
        std::function<void(const wire::Request&)> Check;
    };
    Club& club = Context().Get<Club>();
    // The second case's player name holds a bold tag, and the box must show it as typed. The last
    // two cases share one message type and differ in a single byte: 0 disbands the club and 1
    // calls that off.
    const Case cases[] = {
        {[&] { club.KickFromClub(5002, "Tamsin"); }, "Remove Tamsin from the club?", nc::GctrlClubMemberDel,
         [](const wire::Request& r) {
             EXPECT_EQ(r.Body.size(), 4u);
             EXPECT_EQ(r.U32(0), 5002u);
         }},
        {[&] { club.HandOverClub(5003, "<b>Bo"); }, "Make <b>Bo the club master?", nc::GctrlClubAuthorityReq,
         [](const wire::Request& r) {
             EXPECT_EQ(r.Body.size(), 4u);
             EXPECT_EQ(r.U32(0), 5003u);
         }},
        {[&] { club.LeaveClub(); }, "Leave your club?", nc::GctrlClubMemberSecede,
         [](const wire::Request& r) { EXPECT_TRUE(r.Body.empty()) << "the header alone"; }},
        {[&] { club.DisbandClub(false); }, "Disband your club? Members are removed when it goes through.",
         nc::GctrlClubDissolution,
         [](const wire::Request& r) {
             // A failed assert leaves only this lambda, which is enough to keep the next line from
             // reading a byte of an empty body.
             ASSERT_EQ(r.Body.size(), 1u);
             EXPECT_EQ(r.Body[0], 0);
         }},
        {[&] { club.DisbandClub(true); }, "Cancel the club's disbanding?", nc::GctrlClubDissolution,
         [](const wire::Request& r) {
             ASSERT_EQ(r.Body.size(), 1u);
             EXPECT_EQ(r.Body[0], 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Box);
        // Taken per case, since the two disband cases send the same type and the second starts
        // with one already counted.
        const int before = world.agent.Count(c.Type);
        c.Ask();
        ASSERT_TRUE(FramesUntil([&] { return Shows(c.Box); }));
        TapText("NO");
        // The box has no answer to wait for after NO, so a fixed run of frames gives a stray
        // request its chance to arrive.
        Frames(20);
        EXPECT_EQ(world.agent.Count(c.Type), before) << "NO sends nothing";
        // NO has closed the box, so the question must be put again. The earlier count still
        // serves, as NO sent nothing.
        c.Ask();
        ASSERT_TRUE(FramesUntil([&] { return Shows(c.Box); }));
        TapText("YES");
        const auto sent = Next(world.agent, c.Type, before);
        ASSERT_TRUE(sent);
        c.Check(*sent);
    }

    // The invitation asks nothing and goes on the field link with the player's id.
    const int before = world.field.Count(nc::GctrlClubMemberReq);
    club.InviteToClub(8101);
    const auto invite = Next(world.field, nc::GctrlClubMemberReq, before);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->Body.size(), 4u);
    EXPECT_EQ(invite->U32(0), 8101u);
}

TEST_F(SocialRequestsTest, InspectingAPartyMemberAsksForTheOneInSight)
{
    // Until Corrin is in view, 8101 would be turned away like the ids tried first.
    ASSERT_TRUE(FramesUntil([&] { return Context().Actors.Pc(8101) != nullptr; }));
    Party& party = Context().Get<Party>();
    const int before = world.agent.Count(nc::GctrlReqCharInfoGaea);
    // Neither 0 nor 9999 stands for a player in view, so the count must not move for either of
    // them.
    party.InspectPartyMember(0);
    party.InspectPartyMember(9999);
    EXPECT_TRUE(FramesUntil([&] { return Shows("That player isn't nearby."); }));
    EXPECT_EQ(world.agent.Count(nc::GctrlReqCharInfoGaea), before);
    party.InspectPartyMember(8101);
    const auto asked = Next(world.agent, nc::GctrlReqCharInfoGaea, before);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->U32(0), 8101u);
}

/// A land-info message with the flag at `flagByte` set (0: none).
Bytes LandInfo(int flagByte)
{
    // Offsets count from the start of the message, header included, so the loop begins at 8 and
    // writes a body of 62 bytes. A flag at 62 lands in body byte 54. With 0 no turn of the loop
    // matches and all flags stay clear.
    return wire::Message(nc::GctrlLandInfo, [&](ByteWriter& w) {
        for (int at = 8; at < 70; ++at)
            w.U8(at == flagByte ? 1 : 0);
    });
}

// Offsets for LandInfo, each between 8 and 69, the bytes it writes. A value outside that range
// would give a message with no flag set.
constexpr int TyrannyLand = 62, ClubChallengeLand = 14, CdmBattleLand = 65, ClubBattleLand = 12;

TEST_F(SocialRequestsTest, ArrivingOnAWarLandAsksForItsBoards)
{
    SessionContext& s = Context();
    const uint32_t me = s.CharacterId();
    s.Map = {5, 1};
    // Map ids are packed like item ids: main 5 and sub 1 give 0x00010005.
    const uint32_t key = 5 | 1 << 16;
    // Returns the counts in the order of the given types, so one comparison covers three boards.
    const auto count = [&](auto& server, std::initializer_list<int32_t> types) {
        std::vector<int> counts;
        for (int32_t type : types)
            counts.push_back(server.Count(type));
        return counts;
    };
    const auto boards = {nc::GctrlTyrannyClubRankListReq, nc::GctrlTyrannyRankListReq, nc::GctrlTyrannyRankListResuReq};

    // Tyranny: the controllers on the agent link each time, the three boards in order and only once.
    s.Messages.Feed(LandInfo(TyrannyLand));
    // Fed a second time to tell the two kinds of request apart: the controllers are asked for
    // again, the boards are not.
    s.Messages.Feed(LandInfo(TyrannyLand));
    ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(nc::GctrlTyrannyTowerInfoReq) == 2; }));
    ASSERT_TRUE(FramesUntil([&] { return count(world.field, boards) == std::vector<int>{1, 1, 1}; }));
    std::vector<wire::Request> field = world.field.Requests();
    // Other requests reach the field server as well. Dropping them keeps the boards in their order
    // of arrival, which the loop below compares with the expected order.
    std::erase_if(field, [&](const wire::Request& r) { return std::ranges::find(boards, r.Type) == boards.end(); });
    ASSERT_EQ(field.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(field[i].Type, std::data(boards)[i]);
        EXPECT_EQ(field[i].Body.size(), 4u);
        EXPECT_EQ(field[i].U32(0), key);
    }
    // Two were sent, so waiting for more than 1 yields the second.
    const auto towers = Next(world.agent, nc::GctrlTyrannyTowerInfoReq, 1);
    ASSERT_TRUE(towers);
    EXPECT_EQ(towers->U32(0), me);

    // A club battle map (main id 214) asks for its own three boards.
    s.Map = {214, 0};
    s.Messages.Feed(LandInfo(ClubBattleLand));
    const auto clubBoards = {nc::GctrlClubWarClubRankListReq, nc::GctrlClubWarRankListReq,
                             nc::GctrlClubWarRankListResuReq};
    ASSERT_TRUE(FramesUntil([&] { return count(world.field, clubBoards) == std::vector<int>{1, 1, 1}; }));
    EXPECT_EQ(Next(world.field, nc::GctrlClubWarRankListResuReq, 0)->U32(0), 214u);
    // A club battle that starts while the player stands on its map asks for its boards afresh.
    s.Messages.Feed(
        wire::Message(nc::GctrlClubBattleStartBrd, [](ByteWriter& w) { w.I32(0).U32(5).CStr("Ravens", 33); }));
    // The counts go from 1 to 2 for each board, although the map and the land have not changed.
    ASSERT_TRUE(FramesUntil([&] { return count(world.field, clubBoards) == std::vector<int>{2, 2, 2}; }));

    // The club challenge's board and its area line, and the Club Death Match scores.
    s.Map = {5, 1};
    // Back on map 5, 1, so the request carries the same key as the Tyranny boards did.
    s.Messages.Feed(LandInfo(ClubChallengeLand));
    const auto challenge = Next(world.field, nc::GctrlCdmRankListReq, 0);
    ASSERT_TRUE(challenge);
    EXPECT_EQ(challenge->U32(0), key);
    EXPECT_TRUE(FramesUntil([&] { return Shows("Club Challenge Area"); }));
    // Back on it with the board filled, nothing is asked again.
    s.Messages.Feed(wire::Message(nc::GctrlCdmRankList, [](ByteWriter& w) {
        w.U16(1).I32(0).U16(1).CStr("Lanterns", 11).Zeros(1).U16(3).U16(1).Zeros(2);
    }));
    s.Messages.Feed(LandInfo(ClubChallengeLand));
    driver.Frames(30);
    EXPECT_EQ(world.field.Count(nc::GctrlCdmRankListReq), 1);
    s.Messages.Feed(LandInfo(CdmBattleLand));
    const auto scores = Next(world.field, nc::GctrlPvpCdmScoreInfoReq, 0);
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->Body.size(), 4u);
    // The scores are asked for by character id, where the board requests carry the map's key.
    EXPECT_EQ(scores->U32(0), me);
}

TEST_F(SocialRequestsTest, JoiningAndLeavingTheEventMaps)
{
    SessionContext& s = Context();
    WarMap& war = s.Get<WarMap>();
    const uint32_t me = s.CharacterId();

    // Tyranny needs a club; without registration it is the late join with the device digest.
    war.JoinEventBattle("Tyranny");
    EXPECT_TRUE(FramesUntil([&] { return Shows("You must be in a guild to rejoin Tyranny."); }));
    s.Messages.Feed(wire::Message(nc::GctrlClubInfo2Clt, [](ByteWriter& w) {
        w.U32(31).CStr("Lanterns", 33).CStr("LNT", 33).U32(5001).CStr("Corrin", 33).Zeros(4).U32(2).Zeros(20);
        w.CStr("", 419);
    }));
    // Club id 31 comes from the first field of the message. Without it the next join would only
    // repeat the refusal above.
    ASSERT_EQ(s.State.ClubId, 31u);
    war.JoinEventBattle("Tyranny");
    const auto late = Next(world.agent, nc::GctrlTyrannyLateJoinReq, 0);
    ASSERT_TRUE(late);
    // The 134 bytes of body are 4 for the character id, 2 for the level and 128 for the digest.
    ASSERT_EQ(late->Body.size() + 8, 142u);
    EXPECT_EQ(late->U32(0), me);
    EXPECT_EQ(late->U16(4), static_cast<uint16_t>(s.State.Level));
    const std::string& digest = EventRegistry::DeviceHash();
    // An empty digest would match an empty field and make the next check worthless.
    ASSERT_FALSE(digest.empty());
    // At most 127 characters fit, because the last of the 128 bytes stays zero to end the text.
    EXPECT_EQ(late->Text(6, 128), digest.substr(0, 127));
    EXPECT_EQ(late->Body.back(), 0);

    // Registered, it is the rejoin.
    s.Messages.Feed(wire::Message(nc::GctrlTyrannyRegisterFb, [](ByteWriter& w) { w.I32(8).U16(5); }));
    // This flag is what turns the same call from a late join into a rejoin, so it is checked
    // before the call is made.
    ASSERT_TRUE(s.Get<EventRegistry>().Tyranny()->Registered);
    war.JoinEventBattle("Tyranny");
    const auto rejoin = Next(world.agent, nc::GctrlTyrannyRejoinReq, 0);
    ASSERT_TRUE(rejoin);
    EXPECT_EQ(rejoin->Body.size(), 4u);
    EXPECT_EQ(rejoin->U32(0), me);

    // On the land: no join, and leaving asks for the way out.
    s.Messages.Feed(LandInfo(TyrannyLand));
    // The character is registered and in a club, so being on the land is the reason left for the
    // refusal.
    war.JoinEventBattle("Tyranny");
    EXPECT_TRUE(FramesUntil([&] { return Shows("Player already in battle."); }));
    war.LeaveEventMap();
    const auto exit = Next(world.agent, nc::GctrlTyrannyMapExitReq, 0);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->U32(0), me);
    // Still the one rejoin from before: the attempt on the land put a line on screen and sent
    // nothing.
    EXPECT_EQ(world.agent.Count(nc::GctrlTyrannyRejoinReq), 1);

    // The Club Death Match: rejoin from elsewhere, leave from its land; nowhere else is there a way out.
    s.Messages.Feed(LandInfo(0));
    war.LeaveEventMap();
    war.JoinEventBattle("Club Death Match");
    const auto cdm = Next(world.agent, nc::GctrlPvpCdmRejoinReq, 0);
    ASSERT_TRUE(cdm);
    EXPECT_EQ(cdm->U32(0), me);
    s.Messages.Feed(LandInfo(CdmBattleLand));
    war.LeaveEventMap();
    const auto cdmExit = Next(world.agent, nc::GctrlPvpCdmMapExitReq, 0);
    ASSERT_TRUE(cdmExit);
    EXPECT_EQ(cdmExit->U32(0), me);
    Frames(20);
    // The way out was asked for three times in all: once on each land, and once on neither. One
    // request of each type shows that the call in between was ignored.
    EXPECT_EQ(world.agent.Count(nc::GctrlTyrannyMapExitReq), 1);
    EXPECT_EQ(world.agent.Count(nc::GctrlPvpCdmMapExitReq), 1);
}

} // namespace
} // namespace qel
