/*
 * Checks the friend list, the replies to friend actions, the move to a friend and the names sent
 * to the server. Most tests build server messages by hand, feed them to the session and read the
 * list in the player state or the text on screen. The last one goes the other way: it calls
 * Friends in a running world and inspects the requests that the agent server received.
 */
#include "session/social/Friends.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "net/NetConstants.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/SocialJourney.h"
#include "tests/session/WorldRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/TimedPanels.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::SocialJourney;
namespace wire = testbed::wire;

// Builds a list entry. State 1 is a friend, -1 a blocked name and 0 takes the name off the list.
// Without a value for online the message simply ends before that byte.
Bytes Entry(int32_t state, std::string_view name, std::optional<uint8_t> online)
{
    return wire::Message(NetConstants::GctrlFriendInfo, [&](ByteWriter& w) {
        // With the 8-byte header, the fields so far take 8 + 4 + 4 + 34 = 50 bytes; the zeros fill
        // up to 64, where the online byte belongs.
        w.U32(0).I32(state).CStr(name, 34).Zeros(64 - 50);
        if (online)
            w.U8(*online);
    });
}

Bytes Online(std::string_view name, bool online)
{
    return wire::Message(NetConstants::GctrlFriendState,
                         [&](ByteWriter& w) { w.CStr(name, 34).Zeros(4).U8(online ? 1 : 0); });
}

class FriendsTest : public testing_session::WorldRig {
protected:
    FriendsTest() : hud(GameHud::Create()) { Context().Hud = &hud; }

    std::vector<FriendEntry>& List() { return Context().State.Friends; }
    // Looks at the labels as they are, without running a frame, so callers run one first.
    bool Shows(std::string_view text)
    {
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

    GameHud& hud;
};

TEST_F(FriendsTest, EntriesComeGoAndTurnBlockedAndOnlineBringsOneLine)
{
    Feed(Entry(1, "Corrin", 0));
    // A shorter entry without the online byte must still be accepted.
    Feed(Entry(-1, "Tamsin", std::nullopt));
    Feed(Entry(1, "Zoë", 1));
    ASSERT_EQ(List().size(), 3u);
    EXPECT_FALSE(List()[0].Blocked);
    EXPECT_FALSE(List()[0].Devuro);
    EXPECT_TRUE(List()[1].Blocked);
    EXPECT_TRUE(List()[2].Devuro);
    EXPECT_EQ(List()[2].Name, "Zoë");
    Feed(Entry(0, "Tamsin", 0));
    ASSERT_EQ(List().size(), 2u);

    int changes = 0;
    // Connected after the entries, so it counts the online messages alone: three are fed and two
    // signals are expected.
    Context().SocialChanged.Connect(hud, [&] { ++changes; });
    Feed(Online("Corrin", true));
    Frames(1);
    EXPECT_TRUE(List()[0].Devuro);
    EXPECT_TRUE(Shows("Corrin is online."));
    // Taken after the first online line. Neither the repeated state nor the unknown name may add
    // another.
    const size_t lines = hud.Chat().HistorySize();
    Feed(Online("Corrin", true));
    Feed(Online("Nobody", true));
    EXPECT_EQ(hud.Chat().HistorySize(), lines);
    EXPECT_EQ(changes, 2);
}

// The loop offers 30 names too many. The last one kept is number MaxFriends - 1, so a full list
// turns away newcomers and doesn't push out older names.
TEST_F(FriendsTest, AFullListTakesNoNewNameButStillChangesItsOwn)
{
    for (size_t i = 0; i < Friends::MaxFriends + 30; ++i)
        Feed(Entry(1, "F" + std::to_string(i), 0));
    ASSERT_EQ(List().size(), Friends::MaxFriends);
    EXPECT_EQ(List().back().Name, "F" + std::to_string(Friends::MaxFriends - 1));
    Feed(Entry(-1, "F3", 0));
    ASSERT_EQ(List().size(), Friends::MaxFriends);
    // F3 began as the fourth entry and is now at the back: an update takes the old entry out and
    // appends the new one. Code that holds an index into the list can't rely on it after an
    // update.
    EXPECT_TRUE(List().back().Blocked) << "a known name is still updated";
    Feed(Entry(0, "F4", 0));
    Feed(Entry(1, "Corrin", 0));
    EXPECT_EQ(List().back().Name, "Corrin") << "a name gone makes room";
}

// Codes are read per message type: 9 is a general failure for adding a friend, but means a block
// for the move to a friend. A move code without its own text shows its number, as 40 does.
TEST_F(FriendsTest, ResultsAndTheBuddyTransmissionAreTold)
{
    struct Case {
        int32_t Type, Result;
        std::string_view Text;
    };
    const Case cases[] = {
        {NetConstants::GctrlFriendAddFb, 1, "Friend added."},
        {NetConstants::GctrlFriendAddFb, 3, "They're offline."},
        {NetConstants::GctrlFriendAddFb, 9, "Could not add that friend."},
        {NetConstants::GctrlFriendDelFb, 1, "Friend removed."},
        {NetConstants::GctrlFriendDelFb, 0, "Could not remove that friend."},
        {NetConstants::Gctrl2FriendFb, 9, "Your friend has blocked you."},
        {NetConstants::Gctrl2FriendFb, 11, "You can't leave a party-restricted map."},
        {NetConstants::Gctrl2FriendFb, 40, "Buddy transmission refused (40)."},
    };
    for (const Case& c : cases) {
        Feed(wire::Message(c.Type, [&](ByteWriter& w) { w.I32(c.Result); }));
        Frames(1);
        EXPECT_TRUE(Shows(c.Text)) << c.Text;
    }
    // Code 13 doesn't finish the move but starts a wait with a countdown on screen. The later code
    // 1 must end both, so the two messages have to come in this order.
    Feed(wire::Message(NetConstants::Gctrl2FriendFb, [](ByteWriter& w) { w.I32(13); }));
    EXPECT_TRUE(Context().Get<Friends>().FriendMoveWaiting());
    Frames(1);
    EXPECT_TRUE(hud.Timed().CountdownOpen());
    Feed(wire::Message(NetConstants::Gctrl2FriendFb, [](ByteWriter& w) { w.I32(1); }));
    Frames(1);
    EXPECT_FALSE(Context().Get<Friends>().FriendMoveWaiting());
    EXPECT_FALSE(hud.Timed().CountdownOpen());
    EXPECT_TRUE(Shows("Moving to your friend…"));
}

// The name contains size markup. It has to appear letter by letter, or the sender could change how
// the prompt looks.
TEST_F(FriendsTest, ARequestAsksWithTheNameDisarmed)
{
    Feed(wire::Message(NetConstants::GctrlFriendAddLure, [](ByteWriter& w) { w.CStr("<size=60>Eve", 34); }));
    Frames(1);
    EXPECT_TRUE(Shows("Friend request"));
    EXPECT_TRUE(Shows("<size=60>Eve wants to add you as a friend."));
}

TEST_F(SocialJourney, FriendNamesLeaveAsAsciiAndOnlySentRequestsAreAnnounced)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Context().Get<Friends>().RequestFriends();
    // The second call must send nothing: one list request is expected below.
    Context().Get<Friends>().RequestFriends();
    Context().Get<Friends>().AddFriend("  Zoë ");
    Context().Get<Friends>().RemoveFriend("Zoë");
    // The removal is called last, so the checks wait for it before they go through the requests.
    ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(NetConstants::GctrlFriendDel) == 1; }));
    EXPECT_EQ(world.agent.Count(NetConstants::GctrlFriendList), 1);
    for (const auto& request : world.agent.Requests()) {
        if (request.Type != NetConstants::GctrlFriendAdd && request.Type != NetConstants::GctrlFriendDel)
            continue;
        ASSERT_GE(request.Body.size(), 34u);
        // The outer spaces are gone, and the letter outside ASCII becomes a single question mark,
        // although it takes two bytes in UTF-8. The zero ends the name within its 34 bytes.
        EXPECT_EQ(Bytes(request.Body.begin(), request.Body.begin() + 4), (Bytes{'Z', 'o', '?', 0})) << request.Type;
    }
    // The chat line keeps the name as typed, without the spaces; the question mark is used just in
    // the request.
    EXPECT_TRUE(FramesUntil([&] { return Shows("Friend request sent to Zoë."); }));
}

} // namespace
} // namespace qel
