/*
 * Tests chat from the flood rules up to whole round trips. The guard is tested alone with times
 * passed in; received lines are fed to a session as finished wire messages and read back from the
 * HUD; and the journeys send through a simulated agent and field server and wait for the echo. A
 * line's path is the same throughout: a channel number picks the label, the bubble and the link it
 * travels on, and text from players has its tags disarmed before it is shown. Item links ride
 * behind the text and count only while the text still holds their label.
 */
#include "session/social/Chat.h"

#include "base/ByteWriter.h"
#include "base/GameEncoding.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "net/NetConstants.h"
#include "session/social/ChatFloodGuard.h"
#include "session/social/ChatLink.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/Social.h"
#include "testbed/server/game/Wire.h"
#include "testbed/support/LogCapture.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/SocialJourney.h"
#include "tests/session/WorldRig.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/HeadChats.h"
#include "view/hud/ItemInfoWindow.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ranges>
#include <string>

namespace qel {
namespace {

using testbed::Crowd;
using testing_session::SocialJourney;
using Verdict = ChatFloodGuard::Verdict;
namespace wire = testbed::wire;

// An id the item table knows, as the tests need its name for the label. 0x00630063 further down is
// one for which no link can be made.
constexpr uint32_t Blade = 0x00010001;

TEST(ChatFloodGuard, EightQuickLinesTripAndAPauseResetsThePace)
{
    ChatFloodGuard guard;
    float now = 0;
    // Seven lines at 0, 1.5 up to 9 s pass, and the eighth at 10.5 s trips. The texts differ, so
    // it is the pace that trips and not the rule on repeated lines.
    for (int line = 1; line <= 7; ++line, now += 1.5f)
        EXPECT_EQ(guard.Judge("line " + std::to_string(line), now), Verdict::Pass) << line;
    EXPECT_EQ(guard.Judge("line 8", now), Verdict::Trip);
    // Once tripped, the guard refuses any text; 29.9 s later the halt of 30 s is still running.
    EXPECT_EQ(guard.Judge("anything", now + 29.9f), Verdict::Halted);
    now += 30;

    // A pause of more than 2 s resets the pace; the line after it opens no window, the next one does.
    ChatFloodGuard paced;
    for (int line = 1; line <= 6; ++line)
        EXPECT_EQ(paced.Judge("a" + std::to_string(line), line * 1.0f), Verdict::Pass);
    // The last line came at 6 s, so this one follows a pause of 3.5 s.
    EXPECT_EQ(paced.Judge("after the pause", 9.5f), Verdict::Pass);
    // The window opens with b1 at 11 s, so b7 at 17 s is the seventh line in it and b8 at 18 s the
    // eighth, which trips. Had the line at 9.5 s opened the window, b7 would already trip.
    for (int line = 1; line <= 7; ++line)
        EXPECT_EQ(paced.Judge("b" + std::to_string(line), 10.0f + line), Verdict::Pass) << line;
    EXPECT_EQ(paced.Judge("b8", 18.0f), Verdict::Trip);
}

TEST(ChatFloodGuard, TheNinthSameLineTripsAtAnyPaceUnlessAnotherCameBetween)
{
    // The lines are 5 s apart, longer than the pause that resets the pace, so only the count of
    // equal lines can trip the guard here.
    ChatFloodGuard slow;
    for (int line = 1; line <= 8; ++line)
        EXPECT_EQ(slow.Judge("hello", line * 5.0f), Verdict::Pass) << line;
    EXPECT_EQ(slow.Judge("hello", 45), Verdict::Trip);

    ChatFloodGuard broken;
    for (int line = 1; line <= 8; ++line)
        EXPECT_EQ(broken.Judge("hello", line * 5.0f), Verdict::Pass);
    // Takes the place of the ninth equal line and ends the run, so the hello after it counts from
    // one again.
    EXPECT_EQ(broken.Judge("other", 45), Verdict::Pass);
    EXPECT_EQ(broken.Judge("hello", 50), Verdict::Pass);
}

/// A 74-byte item record with the fields a link carries.
Bytes ItemRecord(uint32_t id, uint16_t count, uint8_t damageGrade)
{
    // Zeros gives the record its full length first; the At calls then go back and fill in single
    // fields.
    ByteWriter record;
    record.Zeros(InvItem::ItemCustomBytes);
    // The item's id, followed at 4 by the id of its disguise.
    record.At(0).U32(id).U32(0x00050007);
    record.At(32).U16(count);
    // The damage grade at 37, and right behind it a defence grade fixed at 1.
    record.At(37).U8(damageGrade).U8(1);
    // These bytes are not read as a field in the tests; comparing the whole record after a round
    // trip covers them.
    record.At(60).U32(0xA1B2C3D4);
    return record.Take();
}

// A world session with a HUD of its own, for the tests that feed received lines without a server
// behind them.
class ChatTest : public testing_session::WorldRig {
protected:
    ChatTest() : hud(GameHud::Create()) { Context().Hud = &hud; }

    Chat& Chats() { return Context().Get<Chat>(); }

    /// A chat line as the agent server sends it.
    static Bytes Line(int32_t channel, std::string_view from, std::string_view text,
                      std::optional<ChatLink::Record> link = std::nullopt)
    {
        // The body is 4 bytes of channel, 34 of name and 106 of text, which puts the link at 144.
        // A line without a link carries zeros there, so the message keeps the same length.
        return wire::Message(NetConstants::ChatFb, [&](ByteWriter& w) {
            w.I32(channel).CStr(from, 34).CStr(text, 106);
            if (link)
                w.Raw(*link);
            else
                w.Zeros(ChatLink::Size);
        });
    }

    /// The text of the newest chat line, markup and all.
    std::string LastLine(std::string_view plain) { return driver.FindText(plain).Get<TextLabel>()->Text(); }

    // The same blade twice over, as raw record and as parsed fields. The two must agree: grade 3
    // is the value passed to ItemRecord, and defence 1 is the one it writes itself.
    InvItem BladeItem()
    {
        InvItem item;
        item.Raw = ItemRecord(Blade, 1, 3);
        item.Id = Blade;
        item.DamageGrade = 3;
        item.DefenseGrade = 1;
        return item;
    }

    GameHud& hud;
};

TEST_F(ChatTest, ALinkCarriesTheItemAndItsLabel)
{
    const InvItem blade = BladeItem();
    ASSERT_TRUE(blade.Info());
    const std::optional<ChatLink> link = ChatLink::ToItem(blade);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Label, "< +3 " + blade.Info()->Name() + " >");
    // A new link is not yet marked as present. The flag turns 1 only when a line is sent with it,
    // so tests that build a received line set it themselves.
    EXPECT_EQ(link->Data[ChatLink::FlagAt], 0);
    const auto back = ChatLink::ItemFromLink(link->Data);
    EXPECT_EQ(back->Raw, blade.Raw);
    EXPECT_EQ(back->Id, Blade);
    EXPECT_EQ(back->Disguise, 0x00050007u);
    EXPECT_EQ(back->Count, 1);
    EXPECT_EQ(back->DamageGrade, 3);
    EXPECT_EQ(back->DefenseGrade, 1);

    // A link needs both an item the table knows, for the label, and the raw record, for the data.
    // Each of the two cases here lacks one.
    InvItem unknown = blade;
    unknown.Id = 0x00630063;
    unknown.Raw = ItemRecord(0x00630063, 1, 0);
    EXPECT_FALSE(ChatLink::ToItem(unknown));
    InvItem bare = blade;
    bare.Raw.clear();
    EXPECT_FALSE(ChatLink::ToItem(bare));
}

TEST_F(ChatTest, ReceivedLinesTakeTheirChannelsLabelsAndDisarmOutsideTags)
{
    struct Case {
        int32_t Channel;
        std::string_view Text;
        std::string_view Expected;
    };
    // Channel 1 shows no sender, channel 4 names him inside its label, and channel 2 has no label.
    // In the last case just the opening bracket of each tag is replaced, in either letter case,
    // which is enough to stop it from being read as markup.
    const Case cases[] = {
        {1, "maintenance soon", "<color=#FF5959>[Notice]</color> maintenance soon"},
        {3, "pull now", "<color=#59A8F0>[Party]</color> <b>Corrin</b>: pull now"},
        {4, "psst", "<color=#E68FD6>[From Corrin]</color> psst"},
        {5, "club meet", "<color=#5CCC6E>[Club]</color> <b>Corrin</b>: club meet"},
        {6, "selling wood", "<color=#FF8C40>[Shout]</color> <b>Corrin</b>: selling wood"},
        {7, "allies", "<color=#5CCC6E>[Alliance]</color> <b>Corrin</b>: allies"},
        {8, "region news", "<color=#F2C233>[Region]</color> <b>Corrin</b>: region news"},
        {2, "hi there", "<b>Corrin</b>: hi there"},
        {3, "<COLOR=#FF0000>red</Color> <B>x</b> <size=40>big",
         "\uE03CCOLOR=#FF0000>red\uE03C/Color> \uE03CB>x\uE03C/b> \uE03Csize=40>big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Feed(Line(c.Channel, "Corrin", c.Text));
        Frames(1);
        // The label is looked up by the last three characters of the text, as the part before them
        // may hold tags that were changed on the way.
        EXPECT_NE(LastLine(c.Text.substr(c.Text.size() - 3)).find(c.Expected), std::string::npos)
            << LastLine(c.Text.substr(c.Text.size() - 3));
    }

    // A name made of tags styles nothing, in the log or over the head.
    Feed(Line(3, "<b><size=60>Eve</size></b>", "hello"));
    Frames(1);
    const std::string line = LastLine("hello");
    // The outer bold tags are the line's own and stay; those inside the name are disarmed.
    EXPECT_NE(line.find("<b>\uE03Cb>\uE03Csize=60>Eve\uE03C/size>\uE03C/b></b>: hello"), std::string::npos) << line;

    // The link label, with its spaced brackets, stays as it is.
    Feed(Line(2, "Corrin", "look < +3 Blade >"));
    Frames(1);
    EXPECT_NE(LastLine("look").find("look < +3 Blade >"), std::string::npos);
}

TEST_F(ChatTest, SpeechBubblesRiseOverTheSenderOnTheChannelsThatHaveThem)
{
    // Set before the world is made ready, so that the player dropped in below, 8101, is taken for
    // somebody else.
    Context().Actors.MyGaeaId = 7001;
    Ready();
    Feed(Crowd::DropPc({.GaeaId = 8101, .Name = "Corrin", .ClassIndex = 1, .Level = 30, .Pos = {20, 0, 10}}));
    // A bubble stays up only over a speaker the camera sees.
    SceneObject& eye = Camera::Main()->Object();
    eye.SetPosition({20, 25, -40});
    eye.LookAt({20, 0, 10});
    Frames(1);
    ASSERT_TRUE(Chats().FindPc("Corrin"));
    // Names are matched exactly, upper and lower case included.
    EXPECT_FALSE(Chats().FindPc("corrin"));
    // Runs a frame, then returns the text of the bubble, or an empty string when none shows. The
    // child is picked by its name because the bubble may hold other labels.
    const auto bubbleText = [&] {
        Frames(1);
        std::string text;
        if (hud.Bubbles().HeadChatShowing("Corrin"))
            driver.Find("Chat_Corrin").ForEachInChildren<TextLabel>([&](TextLabel& label) {
                if (label.Object().Name() == "Text")
                    text = label.Text();
            });
        return text;
    };
    // Channels without a bubble first: a bubble, once up, stays a while.
    for (const int32_t channel : {1, 4, 6, 9}) {
        Feed(Line(channel, "Corrin", "quiet " + std::to_string(channel)));
        EXPECT_EQ(bubbleText(), "") << channel;
    }
    // The tag in the text shows that bubbles disarm markup as the log does, and the number makes
    // each channel's text new, so the bubble left by the previous channel cannot pass for it.
    for (const int32_t channel : {2, 3, 5, 7, 8}) {
        const std::string text = "<size=50>aloud " + std::to_string(channel);
        Feed(Line(channel, "Corrin", text));
        EXPECT_EQ(bubbleText(), "\uE03Csize=50>aloud " + std::to_string(channel)) << channel;
    }
    // Party members' names are green over their bubbles; a stranger's pale gold.
    EXPECT_EQ(Chats().NameColor("Nobody"), (Color{1.0f, 0.86f, 0.55f, 1}));
    Context().State.Party.push_back({.GaeaId = 8101, .Name = "Corrin"});
    EXPECT_EQ(Chats().NameColor("Corrin"), (Color{0.68f, 1.0f, 0.18f, 1}));
}

TEST_F(ChatTest, ALinkedLineOpensItsItemOnlyWhenTheTextShowsTheLabel)
{
    std::optional<ChatLink> link = ChatLink::ToItem(BladeItem());
    ASSERT_TRUE(link);
    // Marks the link as present, so that the missing label is the one reason for the first tap to
    // do nothing.
    link->Data[ChatLink::FlagAt] = 1;
    Feed(Line(2, "Corrin", "without the label", link->Data));
    Frames(1);
    driver.Tap(driver.FindText("without the label"));
    Frames(1);
    EXPECT_FALSE(hud.ItemWindow().Shown());

    Feed(Line(2, "Corrin", "buying " + link->Label, link->Data));
    Frames(1);
    driver.Tap(driver.FindText("buying"));
    Frames(2);
    EXPECT_TRUE(hud.ItemWindow().Shown());
}

TEST_F(ChatTest, ServerNoticesAndResultsBecomeSystemLines)
{
    // Unlike the player lines, this message has no fixed text field: the encoded text ends the
    // body, closed by a zero byte.
    const auto general = [](int32_t length, int32_t banner, int32_t kind, std::string_view text) {
        return wire::Message(NetConstants::ServerGeneralChat, [&](ByteWriter& w) {
            w.I32(length).I32(banner).I32(kind).Raw(GameEncoding::Encode(text)).U8(0);
        });
    };
    Feed(general(0, 0, 0, "server <b>restarts</b>"));
    Frames(1);
    EXPECT_NE(LastLine("restarts").find("server \uE03Cb>restarts\uE03C/b>"), std::string::npos);
    const size_t before = hud.Chat().HistorySize();
    // Neither of these may add a line: the first is shown as a banner alone, the second is empty.
    Feed(general(0, 1, 3, "banner <b>only</b>"));
    Feed(general(0, 0, 0, ""));
    EXPECT_EQ(hud.Chat().HistorySize(), before);
    Frames(1);
    EXPECT_EQ(driver.FindText("banner").Get<TextLabel>()->Text(), "banner \uE03Cb>only\uE03C/b>");
    EXPECT_EQ(Chat::BannerColor(3), (Color{0.35f, 0.95f, 0.45f, 1}));
    // Only the banner kinds stay out of the history, and only when the banner flag is set.
    struct Notice {
        int32_t Kind, Banner;
        bool InHistory;
    };
    // Kinds 1 and 11 leave the history when the banner flag is set, as kind 3 did above; kinds 2
    // and 12 stay in it either way.
    for (const Notice& n : {Notice{1, 1, false},
                            {1, 0, true},
                            {2, 1, true},
                            {2, 0, true},
                            {11, 1, false},
                            {11, 0, true},
                            {12, 1, true},
                            {12, 0, true}}) {
        SCOPED_TRACE(std::to_string(n.Kind) + (n.Banner ? " banner" : ""));
        const size_t lines = hud.Chat().HistorySize();
        Feed(general(0, n.Banner, n.Kind, "notice"));
        EXPECT_EQ(hud.Chat().HistorySize(), lines + (n.InHistory ? 1 : 0));
    }

    struct Case {
        int32_t Result;
        std::string_view Text;
    };
    // 99 is no result with a text of its own, so it shows the line used for other failures.
    for (const Case& c : {Case{1, "Loudspeaker used."}, Case{4, "LoudSpeaker Disabled! try again later."},
                          Case{99, "Loudspeaker use failed due to common error!"}}) {
        Feed(wire::Message(NetConstants::ChatLoudspeakerFb, [&](ByteWriter& w) { w.I32(c.Result); }));
        Frames(1);
        EXPECT_NO_THROW(driver.FindText(c.Text)) << c.Result;
    }
    Feed(wire::Message(NetConstants::ChatPrivateFail, [](ByteWriter& w) { w.CStr("Tamsin", 34); }));
    Feed(wire::Message(NetConstants::ChatBlock));
    Frames(1);
    EXPECT_NO_THROW(driver.FindText("Tamsin isn't online."));
    EXPECT_NO_THROW(driver.FindText("You can't chat right now (chat blocked)."));
}

TEST_F(ChatTest, LinesShowInTheOrderTheyCameWhateverSaidThem)
{
    // In one frame: a player's line, the server's refusal as a system line, then another player's line.
    Feed(Line(Chat::Normal, "Tamsin", "first in"));
    Feed(wire::Message(NetConstants::ChatBlock));
    Feed(Line(Chat::Normal, "Doran", "third in"));
    Frames(1);
    // Lines are siblings in the log, so a lower index means an earlier line.
    const auto at = [&](std::string_view text) { return driver.FindText(text).SiblingIndex(); };
    EXPECT_LT(at("first in"), at("chat blocked"));
    EXPECT_LT(at("chat blocked"), at("third in"));
}

TEST_F(SocialJourney, EachChannelLeavesOnItsLinkAndComesBackLabelledWithItsBubble)
{
    // The other player must have arrived as well: the loop below waits for lines that name Corrin.
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady() && Context().Actors.Pc(8101); }));
    struct Case {
        int32_t Channel;
        std::string_view Label;
    };
    const Case cases[] = {{4, "[From Tamsin] "}, {2, ""},         {3, "[Party] "}, {5, "[Club] "},
                          {7, "[Alliance] "},    {8, "[Region] "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Channel);
        const std::string text = "line on " + std::to_string(c.Channel);
        // Taken before sending, so that the wait below is for this line and not for an earlier
        // one.
        const int sent = world.agent.Count(NetConstants::Chat);
        // The spaces around the text must be gone on the wire, where the plain text is expected.
        Context().Get<Chat>().SendChat(c.Channel, "Tamsin", "  " + text + " ");
        ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(NetConstants::Chat) == sent + 1; }));
        const wire::Request request = world.agent.Requests().back();
        EXPECT_EQ(request.I32(0), c.Channel);
        // The name field depends on the channel: a normal line carries the sender's own name, a
        // whisper the name of its receiver, and the others leave it empty.
        EXPECT_EQ(request.Text(4, 34), c.Channel == 2 ? "Ayla" : c.Channel == 4 ? "Tamsin" : "");
        EXPECT_EQ(request.Text(38, 106), text);
        // The whisper's label already names Corrin, so the name is not expected a second time.
        const std::string heard = std::string(c.Label) + (c.Channel == 4 ? "" : "Corrin: ") + text;
        ASSERT_TRUE(FramesUntil([&] { return Shows(heard); })) << heard;
    }
    // The region line paid first, on the field link; the shout went there as a loudspeaker use.
    EXPECT_EQ(world.field.Count(NetConstants::GctrlRegionalChatPay), 1);
    EXPECT_TRUE(Shows("Ayla: line on 2")); // the own echo of a normal line
    EXPECT_TRUE(Shows("[To Tamsin] line on 4"));

    // Without a loudspeaker the shout is refused on the client; the count afterwards shows that no
    // request left.
    Context().Get<Chat>().SendChat(6, "", "shouting");
    EXPECT_TRUE(FramesUntil([&] { return Shows("You don't have loudspeaker."); }));
    Frames(1);
    EXPECT_EQ(world.field.Count(NetConstants::ChatLoudspeaker), 0);

    // One below the fee of 5000.
    Context().State.Money = 4999;
    Context().Get<Chat>().SendChat(8, "", "too poor");
    EXPECT_TRUE(FramesUntil([&] { return Shows("Unable to chat, not enough gold."); }));

    // Pictures are saved only when this variable names a folder, so an ordinary run writes none.
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "chat-channels.png");
}

TEST_F(SocialJourney, TheChatsSendButtonSendsTheTypedLine)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    const int sent = world.agent.Count(NetConstants::Chat);
    // The field and the button are searched for inside the dock, so controls of the same name in
    // other windows are not hit.
    SceneObject& dock = driver.Find("ChatDock");
    driver.Tap(*dock.FindDescendant("Msg"));
    driver.Type("hello all");
    driver.Tap(*dock.FindDescendant("Send"));
    ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(NetConstants::Chat) == sent + 1; }));
    EXPECT_EQ(world.agent.Requests().back().I32(0), Chat::Normal);
    EXPECT_EQ(world.agent.Requests().back().Text(38, 106), "hello all");
    EXPECT_TRUE(FramesUntil([&] { return Shows("Ayla: hello all"); }));
}

TEST_F(SocialJourney, ARegionLineCostsItsFeeOnceAndTheNextIsRefusedWithoutIt)
{
    testbed::ItemDesk items{world.field};
    // Money and the answer are set up before the world is ready, so the session starts out with
    // 6000.
    items.Money(6000);
    items.AnswerRegionalChat();
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    ASSERT_EQ(Context().State.Money, 6000);
    Context().Get<Chat>().SendChat(8, "", "anyone for the harbor?");
    ASSERT_TRUE(FramesUntil([&] { return Shows("[Region] Corrin: anyone for the harbor?"); }));
    // 6000 - 5000 = 1000. The client's sum is checked first and the server desk's own afterwards,
    // so the two have to agree.
    EXPECT_TRUE(FramesUntil([&] { return Context().State.Money == 1000; }));
    EXPECT_EQ(items.Take().Money, 1000);

    // 1000 is less than the fee, so the client refuses the line itself: the count of payments
    // stays at 1 and the money is untouched.
    Context().Get<Chat>().SendChat(8, "", "once more");
    EXPECT_TRUE(FramesUntil([&] { return Shows("Unable to chat, not enough gold."); }));
    Frames(2);
    EXPECT_EQ(world.field.Count(NetConstants::GctrlRegionalChatPay), 1);
    EXPECT_EQ(items.Take().Money, 1000);
}

TEST_F(SocialJourney, FloodingHaltsThePublicChannelsOnly)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    // Sent without a frame between them, and numbered so that they are not equal lines: seven go
    // out and the eighth trips the pace rule.
    for (int line = 1; line <= 8; ++line)
        Context().Get<Chat>().SendChat(2, "", "spam " + std::to_string(line));
    EXPECT_TRUE(FramesUntil([&] { return Shows("You are halted from chatting for 30 seconds due to flooding."); }));
    Context().Get<Chat>().SendChat(2, "", "still here");
    Context().Get<Chat>().SendChat(3, "", "party still works");
    // Seven normal lines and the party line make 8. The extra frames that follow give a held-back
    // line time to show up and break the count.
    ASSERT_TRUE(FramesUntil([&] { return world.agent.Count(NetConstants::Chat) == 8; }));
    driver.Frames(20);
    EXPECT_EQ(world.agent.Count(NetConstants::Chat), 8);
    EXPECT_EQ(world.agent.Requests().back().Text(38, 106), "party still works");
}

TEST_F(SocialJourney, ALinkedItemTravelsWithTheLineAndOpensFromTheEcho)
{
    ASSERT_TRUE(FramesUntil([&] { return session->IsWorldReady(); }));
    InvItem blade;
    blade.Raw = ItemRecord(Blade, 1, 3);
    blade.Id = Blade;
    blade.DamageGrade = 3;
    // Puts the label in the draft and keeps the link for the next line sent.
    Context().Get<Chat>().LinkItemInChat(blade);
    driver.Frames(1);
    const std::string draft = Hud().Chat().ChatDraft();
    ASSERT_EQ(draft, "< +3 " + blade.Info()->Name() + " >");
    Context().Get<Chat>().SendChat(2, "", "selling " + draft);
    ASSERT_TRUE(FramesUntil([&] { return Shows("Corrin: selling"); }));
    // Other requests (the bonus-time state, for one) may follow the line on the agent link.
    const std::vector<wire::Request> sent = world.agent.Requests();
    // Searches from the newest request backwards for the last chat line.
    const wire::Request request =
        *std::ranges::find(sent | std::views::reverse, NetConstants::Chat, &wire::Request::Type);
    // 4 + 34 + 106 = 144 bytes come before the link, and its first byte is the flag that a link is
    // present.
    ASSERT_GE(request.Body.size(), 144u + ChatLink::Size);
    EXPECT_EQ(request.Body[144], 1);
    driver.Tap(driver.FindText("Corrin: selling"));
    EXPECT_TRUE(FramesUntil([&] { return Hud().ItemWindow().Shown(); }, 10));
    if (const char* folder = std::getenv("QEL_SCREENSHOTS"))
        driver.Screenshot(std::filesystem::path(folder) / "chat-linked-item.png");

    // A link whose label left the draft goes nowhere, and does not wait for the next line.
    Hud().HideItemInfo();
    // The first line lacks the label and uses the link up. The second has the label in its text,
    // but by then no link is waiting, so its flag stays 0.
    Context().Get<Chat>().LinkItemInChat(blade);
    Context().Get<Chat>().SendChat(2, "", "plain words");
    Context().Get<Chat>().SendChat(2, "", "more " + draft);
    ASSERT_TRUE(FramesUntil([&] { return Shows("Corrin: more"); }));
    EXPECT_EQ(world.agent.Requests().back().Body[144], 0);
}

} // namespace
} // namespace qel
