/*
 * Plays a user at the chat dock: typing, sending, switching channels, tapping and scrolling the
 * log, and hiding the dock. The fixture connects to the HUD's send signal and records what comes
 * out, while log lines go in through the HUD's add calls and are read back from the scene's
 * labels. New lines reach the labels at a frame's end, so the tests run a frame between adding and
 * reading.
 */
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "platform/Preferences.h"
#include "testbed/driver/Driver.h"
#include "testbed/support/TempFolder.h"
#include "view/kit/UiKit.h"

#include <SDL2/SDL_keycode.h>
#include <gmock/gmock.h>
#include <map>

namespace qel {
namespace {

struct Sent {
    int Code;
    std::string To, Text;
};

struct ChatDockTest : testing::Test {
    // Members are built in this order and destroyed in reverse, so the fresh device is there
    // before the driver and the HUD and outlasts them both.
    testbed::FreshDevice device;
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    ChatDock& chat = hud.Chat();
    std::vector<Sent> sent;

    ChatDockTest()
    {
        // The handler writes to `sent` through the fixture, which is why that list is declared
        // above and already built when the constructor body connects.
        hud.ChatSend.Connect([this](int code, const std::string& to, const std::string& text) {
            sent.push_back({code, to, text});
        });
        driver.Frames(1);
    }

    SceneObject& Dock() const { return driver.Find("ChatDock"); }
    TextField& Field(std::string_view name) const { return *Dock().FindDescendant(name)->Get<TextField>(); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> shown;
        // Labels are picked by object name from the whole scene, so the result follows the scene's
        // search order, which need not be the order in which the lines were added.
        for (TextLabel* line : Scene::Current().FindAll<TextLabel>())
            if (line->Object().Name() == "Line")
                shown.push_back(line->Text());
        return shown;
    }
    void TypeIntoMessage(std::string_view text)
    {
        driver.Tap(*Dock().FindDescendant("Msg"));
        driver.Type(text);
    }
};

TEST_F(ChatDockTest, ReturnSendsTheLineAndLosingFocusDoesNot)
{
    TypeIntoMessage("  hello there  ");
    driver.Tap(Vec2(50, 50)); // elsewhere: the field loses the keyboard
    EXPECT_TRUE(sent.empty());
    // The draft keeps its outer blanks; they are trimmed from the text that is sent, as the check
    // after Return shows.
    EXPECT_EQ(chat.ChatDraft(), "  hello there  ");

    driver.Tap(*Dock().FindDescendant("Msg"));
    driver.Key(SDLK_RETURN);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Code, 2);
    EXPECT_EQ(sent[0].Text, "hello there");
    EXPECT_EQ(chat.ChatDraft(), "");

    TypeIntoMessage("   ");
    driver.Tap(driver.Find("Send"));
    // A line of blanks trims to nothing, so the count stays at one, and the draft is left as
    // typed.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(chat.ChatDraft(), "   ");
}

TEST_F(ChatDockTest, WhisperNeedsATargetAndTheChannelCycles)
{
    SceneObject& channel = *Dock().FindDescendant("Channel");
    // Three taps lead from the first channel to Whisper, and the four further down lead back to
    // Normal, so the cycle is seven channels long.
    for (int i = 0; i < 3; ++i)
        driver.Tap(channel);
    EXPECT_EQ(channel.FindDescendant("T")->Get<TextLabel>()->Text(), "Whisper");
    EXPECT_TRUE(Dock().FindDescendant("To")->IsActiveSelf());
    TypeIntoMessage("psst");
    driver.Tap(driver.Find("Send"));
    EXPECT_TRUE(sent.empty());
    // A refused line stays in the field, so the user can add the target and send again without
    // retyping, as happens below.
    EXPECT_EQ(chat.ChatDraft(), "psst");
    // The refusal is told in the chat log itself, which needs a frame before its label shows the
    // text.
    driver.Frames(1);
    EXPECT_THAT(Lines().back(), testing::EndsWith("Type who to whisper."));

    driver.Tap(*Dock().FindDescendant("To"));
    driver.Type(" Vess ");
    driver.Tap(driver.Find("Send"));
    ASSERT_EQ(sent.size(), 1u);
    // The code sent is not the channel's index: Whisper sends 4 but sits at index 3, as
    // OpenChatOn(4) shows at the end of this test.
    EXPECT_EQ(sent[0].Code, 4);
    EXPECT_EQ(sent[0].To, "Vess");

    // Four more taps come back to Normal; the old target still goes with the line.
    for (int i = 0; i < 4; ++i)
        driver.Tap(channel);
    EXPECT_EQ(channel.FindDescendant("T")->Get<TextLabel>()->Text(), "Normal");
    EXPECT_FALSE(Dock().FindDescendant("To")->IsActiveSelf());
    TypeIntoMessage("hi");
    driver.Tap(driver.Find("Send"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].To, "Vess");

    // No channel has the code 99, and the dock stays usable at index 0. The null draft means that
    // no text is handed over.
    chat.OpenChatOn(99, nullptr);
    EXPECT_EQ(chat.ChannelIndex(), 0);
    const std::string draft = "link";
    chat.OpenChatOn(4, &draft);
    EXPECT_EQ(chat.ChannelIndex(), 3);
    EXPECT_EQ(chat.ChatDraft(), "link");
}

TEST_F(ChatDockTest, HistoryKeepsAHundredAndLaysOutOnceAFrame)
{
    hud.AddChat("", "bare", Color::White);
    hud.AddSystem("note");
    EXPECT_TRUE(Lines().empty()); // not before the frame's end
    driver.Frames(1);
    EXPECT_THAT(Lines(), testing::ElementsAre("bare", "<color=#9DB8E8>[System]</color> note"));
    // With the two lines above this makes 101, one more than the history holds, so the oldest is
    // dropped. Only the last 60 of the 100 have labels, ending with number 98.
    for (int i = 0; i < 99; ++i)
        hud.AddChat("Party", std::to_string(i), UiKit::Blue);
    driver.Frames(1);
    EXPECT_EQ(chat.HistorySize(), 100u);
    const auto shown = Lines();
    ASSERT_EQ(shown.size(), 60u);
    EXPECT_EQ(shown.back(), "<color=#5AA9F0>[Party]</color> 98");

    // A new line takes the place of the oldest in view; every other line keeps its text, so lays out nothing.
    std::map<const TextLabel*, std::string> before;
    for (TextLabel* line : Scene::Current().FindAll<TextLabel>())
        if (line->Object().Name() == "Line")
            before[line] = line->Text();
    hud.AddSystem("newest");
    driver.Frames(1);
    int changed = 0;
    // Comparing by label and not by position shows which labels were rewritten: a log that shifted
    // all lines up by one would change nearly all 60.
    for (const auto& [line, text] : before)
        changed += line->Text() != text ? 1 : 0;
    EXPECT_EQ(changed, 1);
    const auto after = Lines();
    EXPECT_EQ(after.size(), 60u);
    // The new line sits in a reused label, so the test looks for it anywhere in the list and not
    // at its back.
    EXPECT_THAT(after, testing::Contains("<color=#9DB8E8>[System]</color> newest"));
    EXPECT_THAT(after, testing::Not(testing::Contains(shown.front())));
}

TEST_F(ChatDockTest, TapOnTheSmallLogEnlargesItAndAPressOutsideShrinksIt)
{
    bool tapped = false;
    hud.AddChat("", "plain line", Color::White);
    hud.AddChat("", "tap me", Color::White, [&] { tapped = true; });
    driver.Frames(1);
    SceneObject* plain = nullptr;
    SceneObject* link = nullptr;
    for (TextLabel* line : Scene::Current().FindAll<TextLabel>()) {
        if (line->Text() == "plain line")
            plain = &line->Object();
        if (line->Text() == "tap me")
            link = &line->Object();
    }
    // Both pointers stay null if a text is not found, so the test must stop here before it
    // dereferences them.
    ASSERT_TRUE(plain && link);
    driver.Tap(*link);
    // A line with its own action takes the tap for itself and the log stays small; a tap on a line
    // without one falls to the log and enlarges it.
    EXPECT_TRUE(tapped);
    EXPECT_FALSE(chat.IsBig());
    driver.Tap(*plain);
    EXPECT_TRUE(chat.IsBig());
    driver.Tap(Vec2(40, 40));
    EXPECT_FALSE(chat.IsBig());
}

TEST_F(ChatDockTest, EveryCornerOfTheSmallLogEnlargesIt)
{
    for (int round = 0; round < 2; ++round) {
        // The corners of the small log, three pixels in; the second round after a trip to the large log and back.
        const auto corners = Dock().FindDescendant("Log")->Get<RectTransform>()->ScreenCorners();
        // Taking the least and greatest of all corners makes the test independent of the order in
        // which they are listed.
        Vec2 low = corners[0], high = corners[0];
        for (const Vec2 c : corners) {
            low = {std::min(low.x, c.x), std::min(low.y, c.y)};
            high = {std::max(high.x, c.x), std::max(high.y, c.y)};
        }
        for (const Vec2 at : {Vec2(low.x + 3, low.y + 3), Vec2(high.x - 3, low.y + 3), Vec2(low.x + 3, high.y - 3),
                              Vec2(high.x - 3, high.y - 3)}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " at " << at.x << ", " << at.y);
            // Each tap must start from the small log, or the check after it would pass without the
            // tap doing anything.
            ASSERT_FALSE(chat.IsBig());
            driver.Tap(at);
            EXPECT_TRUE(chat.IsBig());
            driver.Tap(Vec2(40, 40)); // a press outside shrinks it again
        }
        driver.Tap(*Dock().FindDescendant("Log"));
        driver.Tap(Vec2(40, 40));
    }
}

TEST_F(ChatDockTest, TheLargeLogFollowsNewLinesOnlyWhenWithinFourteenUnitsOfTheEnd)
{
    hud.AddChat("", "first", Color::White);
    driver.Frames(1);
    driver.Tap(driver.FindText("first"));
    ASSERT_TRUE(chat.IsBig());
    // Enough lines to overflow the log, since without room to scroll the offsets below would mean
    // nothing.
    for (int i = 0; i < 30; ++i)
        hud.AddChat("", "line " + std::to_string(i), Color::White);
    driver.Frames(1);
    RectTransform& lines = *Dock().FindDescendant("Lines")->Get<RectTransform>();
    const SceneObject& log = *Dock().FindDescendant("Log");
    const auto offset = [&] { return lines.AnchoredPosition().y; };
    // The wheel moves the log 28 units a notch.
    struct Case {
        float Notches;
        bool Follows;
    };
    // At 28 units a notch these are 0, 11.2, 16.8 and 28 units above the end, so the middle two
    // lie on either side of the fourteen-unit limit.
    for (const Case c : {Case{0, true}, Case{0.4f, true}, Case{0.6f, false}, Case{1, false}}) {
        // Twenty notches are 560 units, far more than the 28 and one added line that the previous
        // case can have left, so the scroll stops at the end.
        driver.Wheel(driver.CentreOf(log), {0, -20}); // back to the end
        driver.Frames(1);
        const float end = offset();
        ASSERT_GT(end, 100);
        driver.Wheel(driver.CentreOf(log), {0, c.Notches});
        driver.Frames(1);
        const float scrolled = offset();
        EXPECT_NEAR(end - scrolled, 28 * c.Notches, 0.5f) << c.Notches;
        hud.AddChat("", "more", Color::White);
        driver.Frames(1);
        // A followed line makes the content longer, so the end offset grows; otherwise the offset
        // must stay exactly where the wheel left it.
        if (c.Follows)
            EXPECT_GT(offset(), end) << c.Notches << " notches up: it follows to the new end";
        else
            EXPECT_FLOAT_EQ(offset(), scrolled) << c.Notches << " notches up: the reader's place is kept";
    }
}

TEST_F(ChatDockTest, TheToggleHidesTheDockAndRemembersIt)
{
    driver.Tap(driver.Find("ShowChat"));
    EXPECT_FALSE(chat.IsShown());
    EXPECT_EQ(driver.Find("ShowChat").FindDescendant("T")->Get<TextLabel>()->Text(), "Show Chat");
    EXPECT_EQ(Preferences::Shared().GetInt(ChatDock::ShownKey), 0);
    // Opening the chat from code also brings back a hidden dock and stores the shown state, just
    // as the toggle stores the hidden one.
    chat.OpenChat();
    EXPECT_TRUE(chat.IsShown());
    EXPECT_EQ(Preferences::Shared().GetInt(ChatDock::ShownKey), 1);
}

} // namespace
} // namespace qel

namespace qel {
namespace {

TEST_F(ChatDockTest, TypingTakesTheLargeLogBackToTheInputRow)
{
    RectTransform& dock = *Dock().Get<RectTransform>();
    // The small log's place is noted first, because it is what the dock must return to after the
    // large log has moved it.
    const Vec2 small = dock.AnchoredPosition();
    chat.SetChatBig(true);
    driver.Frames(1);
    EXPECT_TRUE(chat.IsBig());
    EXPECT_NE(dock.AnchoredPosition(), small);
    // Focusing the message field shrinks the log so that the field stays where the keyboard leaves room.
    Field("Msg").Focus();
    driver.Frames(1);
    EXPECT_FALSE(chat.IsBig());
    EXPECT_EQ(dock.AnchoredPosition(), small) << "without an on-screen keyboard the dock keeps its place";
    // No field is tapped here: the keys go to the field that holds the focus, which shows that
    // shrinking the log did not take it away.
    driver.Type("on my way");
    EXPECT_EQ(chat.ChatDraft(), "on my way");
    EXPECT_FALSE(chat.IsBig());
}

} // namespace
} // namespace qel
