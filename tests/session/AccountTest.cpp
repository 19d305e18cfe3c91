/*
 * Tests account requests and party finder messages at three depths: the text encoding alone,
 * server messages fed straight to the client, and round trips to the test agent server. The round
 * trips first wait for the session to be world ready, then call Account or tap an answer, and run
 * frames until the agent has counted the request or the expected text is on screen. The request
 * bodies the agent recorded are then compared with the expected bytes.
 */
#include "session/social/Account.h"

#include "base/ByteWriter.h"
#include "net/NetConstants.h"
#include "session/social/PartyFinder.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/SocialJourney.h"
#include "tests/session/WorldRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

#include <functional>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testing_session::SocialJourney;
namespace wire = testbed::wire;

// The second argument of AccStr is the full field width including the closing zero, so a width of
// 5 takes four characters. A fifth yields an empty optional instead of a shortened text.
TEST(AccountField, RefusesWhatItWouldHaveToCutOrCannotEncode)
{
    const std::optional<Bytes> pin = Account::AccStr("4411", 5);
    ASSERT_TRUE(pin);
    EXPECT_EQ(*pin, (Bytes{'4', '4', '1', '1', 0}));
    EXPECT_FALSE(Account::AccStr("44110", 5));
    // The accented letter must come out as the single byte 0xEB, not as the two bytes UTF-8 uses.
    // The arrow below has no such byte and is refused although 33 leaves plenty of room.
    EXPECT_EQ(Account::AccStr("Zoë", 5)->at(2), 0xEB);
    EXPECT_FALSE(Account::AccStr("→", 33));
    EXPECT_EQ(Account::AccStr("", 33)->size(), 33u);
}

class AccountTest : public testing_session::WorldRig {
protected:
    // Replies are read off the HUD, so the context is pointed at it before a test body feeds its
    // first message.
    AccountTest() : hud(GameHud::Create()) { Context().Hud = &hud; }
    // Runs one frame first, so that text caused by a message just fed can appear. FindText reports
    // a missing text by throwing, which is turned into false here; exceptions not derived from
    // runtime_error still end the test.
    bool Shows(std::string_view text)
    {
        Frames(1);
        try {
            driver.FindText(text);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    GameHud& hud;
};

TEST_F(AccountTest, RepliesAndFinderMessagesAreTold)
{
    struct Case {
        Bytes Message;
        std::string_view Text;
    };
    const auto result = [](int32_t type, int32_t value) {
        return wire::Message(type, [&](ByteWriter& w) { w.I32(value); });
    };
    // The first reply is built without a result value and must still be told as a failure, never
    // as a success.
    const Case cases[] = {
        {wire::Message(NetConstants::LobbySelCharChangePinFb), "Account: Could not change the PIN."},
        {result(NetConstants::LobbySelCharChangePassFb, 7), "Account: failed"},
        {result(NetConstants::LobbySelCharChangeMailFb, 3), "Account: Email already used."},
        {result(NetConstants::LobbySelCharTopupFb, 1), "Top-up accepted."},
        {result(NetConstants::PartyFinderJoinFb, 12), "The request failed."},
        {result(NetConstants::PartyFinderSearchFb, 3), "Wait a moment before searching again."},
    };
    for (const Case& c : cases) {
        Feed(c.Message);
        EXPECT_TRUE(Shows(c.Text)) << c.Text;
    }
    // Taken before both silent messages, so the comparison below covers the search result 4 as
    // well as the question that is too short.
    const size_t lines = hud.Chat().HistorySize();
    Feed(result(NetConstants::PartyFinderSearchFb, 4));
    // The body is 4 + 4 + 4 + 2 + 34 = 48 bytes, while size sets the length of the whole message
    // with its header. 55 is therefore one byte short of the 56 that is accepted, and must raise
    // neither a chat line nor a prompt.
    const auto question = [](size_t size) {
        Bytes msg = wire::Message(NetConstants::PartyFinderQuestion,
                                  [](ByteWriter& w) { w.U32(77).U32(8102).Zeros(4).U16(12).CStr("Tamsin", 34); });
        msg.resize(size);
        return msg;
    };
    Feed(question(55));
    EXPECT_EQ(hud.Chat().HistorySize(), lines);
    EXPECT_FALSE(Shows("Tamsin (Lv 12) wants to join your party."));
    Feed(question(56));
    EXPECT_TRUE(Shows("Tamsin (Lv 12) wants to join your party."));
}

TEST_F(SocialJourney, TheLeaderAnswersAJoinRequestFromThePartyFinderOnTheAgentLink)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Both answers run in one session and the agent keeps counting, so the second pass has to
        // expect one more than before, not a fixed 1.
        const int before = world.agent.Count(NetConstants::PartyFinderReply);
        Context().Messages.Feed(wire::Message(NetConstants::PartyFinderQuestion, [](ByteWriter& w) {
            w.U32(77).U32(8102).Zeros(4).U16(12).CStr("Tamsin", 33).Zeros(1);
        }));
        ASSERT_TRUE(FramesUntil([&] { return Shows("Tamsin (Lv 12) wants to join your party."); }));
        driver.Tap(driver.Find(yes ? "Yes" : "No"));
        ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(NetConstants::PartyFinderReply) == before + 1; }));
        std::vector<wire::Request> sent = world.agent.Requests();
        // The agent records other request types too. With those removed, the last entry is the
        // reply to the current question, even on the second pass when two replies are stored.
        std::erase_if(sent, [](const wire::Request& r) { return r.Type != NetConstants::PartyFinderReply; });
        const wire::Request& reply = sent.back();
        // The reply is three 4-byte fields: the question's first two numbers echoed back, then 1
        // for yes or 0 for no.
        EXPECT_EQ(reply.Body.size(), 12u);
        EXPECT_EQ(reply.U32(0), 77u);
        EXPECT_EQ(reply.U32(4), 8102u);
        EXPECT_EQ(reply.I32(8), yes ? 1 : 0);
    }
}

TEST_F(SocialJourney, AnOverlongSecretIsRefusedAndNothingLeaves)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Account& account = Context().Get<Account>();
    // Three requests that cannot be laid out: a PIN too long for its field, a password whose 33
    // letters leave no room for the closing zero, and an address with a character that cannot be
    // encoded.
    account.ChangeAccountPin("4411", "123456");
    account.ChangePassword("river-stone-7", std::string(33, 'x'));
    account.ChangeEmail("river-stone-7", "ayla→@example.org");
    ASSERT_TRUE(FramesUntil([&] { return Shows("at most 4 letters"); }));
    // The valid request goes last, so the zero counts below are read after the agent has received
    // something later, not before a wrongly sent request could arrive. A count of exactly 1 also
    // shows that the refused PIN change was not sent.
    account.ChangeAccountPin("4411", "9876");
    ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(NetConstants::LobbySelCharChangePin) == 1; }));
    EXPECT_EQ(world.agent.Count(NetConstants::LobbySelCharChangePass), 0);
    EXPECT_EQ(world.agent.Count(NetConstants::LobbySelCharChangeMail), 0);
    const auto sent = world.agent.Requests().back();
    EXPECT_EQ(sent.Text(0, 5), "4411");
    EXPECT_EQ(sent.Text(5, 5), "9876");
    // The new PIN has to reach the agent, yet must not turn up in the log.
    EXPECT_FALSE(log.HasWord("9876"));
}

TEST_F(SocialJourney, TheAgentJudgesEachAccountRequestAndKeepsWhatItChanged)
{
    // Adds up what the agent credits: a code honoured twice would give 200 instead of 100.
    uint32_t credited = 0;
    world.agent.TopUpCodes = {{"HARBOR-100", 100}};
    world.agent.Credit = [&](uint32_t points) { credited += points; };
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Account& account = Context().Get<Account>();
    struct Case {
        std::function<void()> Ask;
        std::string_view Says;
    };
    // The order matters, because each accepted change is the starting point for later cases. Once
    // the password has changed, the old one no longer permits an email change; a reset finds no
    // email until one is stored; and the same top-up code is accepted first and refused the second
    // time.
    const Case cases[] = {
        {[&] { account.ChangePassword("wrong-stone", "sea-glass-9"); }, "Account: Could not change the password."},
        {[&] { account.ChangePassword("river-stone-7", "sea"); }, "Account: Password too short."},
        {[&] { account.ChangePassword("river-stone-7", "sea-glass-and-more-21"); }, "Account: Password too long."},
        {[&] { account.ChangePassword("river-stone-7", "sea-glass-9"); }, "Password changed."},
        {[&] { account.ChangeAccountPin("4411", "98a6"); }, "Account: PIN must be digits."},
        {[&] { account.ChangeAccountPin("4411", "987"); }, "Account: PIN too short."},
        {[&] { account.ChangeAccountPin("1111", "9876"); }, "Account: Could not change the PIN."},
        {[&] { account.ChangeAccountPin("4411", "9876"); }, "PIN changed."},
        {[&] { account.ForgotPassword("ayla", "ayla@example.org"); }, "Account: No email on file."},
        {[&] { account.ChangeEmail("river-stone-7", "ayla@example.org"); }, "Account: Could not change the email."},
        {[&] { account.ChangeEmail("sea-glass-9", "ayla@example"); }, "Account: Invalid email."},
        {[&] { account.ChangeEmail("sea-glass-9", "ayla@example.org"); }, "Email changed."},
        {[&] { account.ForgotPassword("ayla", "other@example.org"); }, "Account: Could not reset that password."},
        {[&] { account.ForgotPassword("ayla", "ayla@example.org"); }, "Password reset mail sent."},
        {[&] { account.TopUp("HARBOR-999"); }, "Account: Top-up failed."},
        {[&] { account.TopUp("HARBOR-100"); }, "Top-up accepted."},
        {[&] { account.TopUp("HARBOR-100"); }, "Account: Code already used."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        c.Ask();
        // Waiting for each text before the next request keeps the answers from overlapping. A miss
        // does not stop the loop, so the later cases still run.
        EXPECT_TRUE(FramesUntil([&] { return Shows(c.Says); }));
    }
    // The texts on screen show only what the client was told; this looks at what the agent stored.
    const testbed::AgentServer::Account kept = world.agent.Accounts().front();
    EXPECT_TRUE(testbed::AgentServer::Matches(kept.Password, kept.Digested, "sea-glass-9"));
    EXPECT_TRUE(testbed::AgentServer::Matches(kept.Pin, kept.Digested, "9876"));
    EXPECT_EQ(kept.Email, "ayla@example.org");
    EXPECT_EQ(credited, 100u) << "once";
}

TEST_F(SocialJourney, EachAccountRequestLaysItsTextsOutInZeroFilledFields)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    Account& account = Context().Get<Account>();
    // Builds the expected body by following each text with zeros up to its width: a 4-letter text
    // in a field of 33 gets 29 zeros. No text may be longer than its width, since the unsigned
    // subtraction would wrap around to a huge count.
    const auto fields = [](std::initializer_list<std::pair<std::string_view, size_t>> texts) {
        ByteWriter w;
        for (const auto& [text, width] : texts)
            w.Raw(text).Zeros(width - text.size());
        return w.Take();
    };
    struct Case {
        std::function<void()> Ask;
        int32_t Type;
        Bytes Expected;
    };
    // Only the bytes sent are judged, not the agent's verdict, so the email case may go on naming
    // the password that the case before it asked to change.
    const Case cases[] = {
        {[&] { account.ForgotPassword("ayla", "ayla@example.org"); }, NetConstants::LobbyForgotPass,
         fields({{"ayla", 33}, {"ayla@example.org", 64}})},
        {[&] { account.ChangePassword("river-stone-7", "sea-glass-9"); }, NetConstants::LobbySelCharChangePass,
         fields({{"river-stone-7", 33}, {"sea-glass-9", 33}})},
        {[&] { account.ChangeEmail("river-stone-7", "ayla@example.org"); }, NetConstants::LobbySelCharChangeMail,
         fields({{"river-stone-7", 33}, {"ayla@example.org", 64}})},
        {[&] { account.TopUp("TOP-UP 1234"); }, NetConstants::LobbySelCharTopup, fields({{"TOP-UP 1234", 64}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        c.Ask();
        // Each type appears once in the table, so a count of 1 identifies this case's request even
        // though all cases share a session.
        ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(c.Type) == 1; }));
        std::vector<wire::Request> sent = world.agent.Requests();
        std::erase_if(sent, [&](const wire::Request& r) { return r.Type != c.Type; });
        // Comparing the whole body also catches a wrong field width or leftover bytes behind a
        // text.
        EXPECT_EQ(sent.front().Body, c.Expected);
    }
}

} // namespace
} // namespace qel
