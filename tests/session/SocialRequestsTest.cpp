#include "base/ByteWriter.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "net/NetConstants.h"
#include "session/social/Chat.h"
#include "session/social/ChatLink.h"
#include "session/social/Club.h"
#include "session/social/Friends.h"
#include "session/social/Party.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/SocialJourney.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace qel {
namespace {

namespace nc = NetConstants;
namespace wire = testbed::wire;

constexpr uint32_t FriendCardId = 0x00010028;
constexpr uint32_t LoudspeakerId = 0x00010029;
constexpr uint32_t BladeId = 0x00010001;

/// What the joined character asks of the servers, as the bytes leave.
class SocialRequestsTest : public testing_session::SocialJourney {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    }

    /// Puts an item into the client's bag as the server announces one.
    void Stock(int x, int y, uint32_t id)
    {
        Context().Messages.Feed(wire::Message(nc::GctrlInvenInsert, [&](ByteWriter& w) {
            w.Raw(testbed::ItemDesk::Entry({x, y}, {.Id = id}));
        }));
    }
    std::shared_ptr<InvItem> ItemAt(int x, int y)
    {
        for (const auto& item : Context().State.Inventory)
            if (item->X == x && item->Y == y)
                return item;
        return nullptr;
    }
    /// The last request of `type` that reached `server` after the frames it took.
    template <class Server>
    std::optional<wire::Request> Next(Server& server, int32_t type, int before)
    {
        if (!FramesUntil([&] { return server.Count(type) > before; }, 500))
            return std::nullopt;
        std::vector<wire::Request> all = server.Requests();
        const auto last = std::ranges::find(all.rbegin(), all.rend(), type, &wire::Request::Type);
        return *last;
    }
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
    ASSERT_TRUE(ItemAt(3, 2));
    // The player links the blade into the chat, then shouts a line that shows its label.
    Context().Chats().LinkItemInChat(*ItemAt(0, 0));
    const std::optional<ChatLink> link = ChatLink::ToItem(*ItemAt(0, 0));
    ASSERT_TRUE(link);
    const int before = world.field.Count(nc::ChatLoudspeaker);
    Context().Chats().SendChat(6, "", "selling " + link->Label);
    const auto shout = Next(world.field, nc::ChatLoudspeaker, before);
    ASSERT_TRUE(shout);
    ASSERT_EQ(shout->Body.size() + 8, 297u);
    EXPECT_EQ(shout->U16(0), 3);
    EXPECT_EQ(shout->U16(2), 2);
    EXPECT_EQ(shout->Text(4, 101), "selling " + link->Label);
    ChatLink::Record sent{};
    std::copy_n(shout->Body.begin() + 105, ChatLink::Size, sent.begin());
    ChatLink::Record expected = link->Data;
    expected[ChatLink::FlagAt] = 1;
    EXPECT_EQ(sent, expected);

    // A plain shout sends an empty link, and its text is cut to the field's 100 bytes.
    Context().Chats().SendChat(6, "", std::string(150, 'a'));
    const auto plain = Next(world.field, nc::ChatLoudspeaker, before + 1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Text(4, 101), std::string(100, 'a'));
    EXPECT_TRUE(std::all_of(plain->Body.begin() + 105, plain->Body.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(SocialRequestsTest, ABuddyTransmissionNamesTheFriendAndTheCardsCell)
{
    Context().Buddies().RequestFriendMove("Tamsin");
    EXPECT_TRUE(FramesUntil([&] { return Shows("You have no Buddy Transmission Card."); }));
    EXPECT_EQ(world.agent.Count(nc::Gctrl2FriendReq), 0) << "no card, no request";

    Stock(5, 1, FriendCardId);
    const int before = world.agent.Count(nc::Gctrl2FriendReq);
    Context().Buddies().RequestFriendMove("  Tamsin ");
    const auto move = Next(world.agent, nc::Gctrl2FriendReq, before);
    ASSERT_TRUE(move);
    ASSERT_EQ(move->Body.size() + 8, 45u);
    EXPECT_EQ(move->Text(0, 33), "Tamsin");
    EXPECT_EQ(move->U16(33), 5) << "the card's column at 41";
    EXPECT_EQ(move->U16(35), 1) << "the card's row at 43";
}

TEST_F(SocialRequestsTest, ClubManagementAsksFirstAndSendsOnlyOnYes)
{
    struct Case {
        std::function<void()> Ask;
        std::string_view Box;
        int32_t Type;
        std::function<void(const wire::Request&)> Check;
    };
    Club& club = Context().Clubs();
    const Case cases[] = {
        {[&] { club.KickFromClub(5002, "Tamsin"); }, "Remove Tamsin from the club?", nc::GctrlClubMemberDel,
         [](const wire::Request& r) {
             EXPECT_EQ(r.Body.size(), 4u);
             EXPECT_EQ(r.U32(0), 5002u);
         }},
        {[&] { club.HandOverClub(5003, "<b>Bo"); }, "Make ‹b>Bo the club master?", nc::GctrlClubAuthorityReq,
         [](const wire::Request& r) {
             EXPECT_EQ(r.Body.size(), 4u);
             EXPECT_EQ(r.U32(0), 5003u);
         }},
        {[&] { club.DisbandClub(false); }, "Disband your club? Members are removed when it goes through.",
         nc::GctrlClubDissolution,
         [](const wire::Request& r) {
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
        const int before = world.agent.Count(c.Type);
        c.Ask();
        ASSERT_TRUE(FramesUntil([&] { return Shows(c.Box); }));
        TapText("NO");
        driver.Frames(20);
        EXPECT_EQ(world.agent.Count(c.Type), before) << "NO sends nothing";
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
    ASSERT_TRUE(FramesUntil([&] { return Context().Actors.Pc(8101) != nullptr; }));
    Party& party = Context().Group();
    const int before = world.agent.Count(nc::GctrlReqCharInfoGaea);
    party.InspectPartyMember(0);
    party.InspectPartyMember(9999);
    EXPECT_TRUE(FramesUntil([&] { return Shows("That player isn't nearby."); }));
    EXPECT_EQ(world.agent.Count(nc::GctrlReqCharInfoGaea), before);
    party.InspectPartyMember(8101);
    const auto asked = Next(world.agent, nc::GctrlReqCharInfoGaea, before);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->U32(0), 8101u);
}

} // namespace
} // namespace qel
