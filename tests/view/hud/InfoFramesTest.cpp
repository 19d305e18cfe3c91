/*
 * Drives the HUD's information frames (target, party, quest, event, bonus time, war marks) through
 * their setters and reads the result back from the scene. The fixture sets up a device, a driver
 * and a HUD for each test and finds widgets by name below the HUD's safe root. Signals are checked
 * with counters that the tests connect, and messages to the player by reading the newest chat line
 * after a frame.
 */
#include "view/hud/InfoFrames.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/TextLayout.h"
#include "platform/Preferences.h"
#include "testbed/driver/Driver.h"
#include "testbed/support/TempFolder.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// Members are built in the order they are declared, and info is taken from hud, so it has to stay
// below it. The driver is mutable because LastLine is const and still has to run a frame.
struct InfoFramesTest : testing::Test {
    testbed::FreshDevice device;
    mutable testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    InfoFrames& info = hud.Info();

    // Also reaches widgets that are switched off, which the tests need to check that a frame is
    // hidden. The name must exist, since the result is dereferenced at once.
    SceneObject& Under(std::string_view name) const { return *hud.SafeRoot().Object().FindDescendant(name); }
    std::string TextOf(std::string_view parent, std::string_view label) const
    {
        return Under(parent).FindDescendant(label)->Get<TextLabel>()->Text();
    }
    /// The newest chat line, as laid out at the end of a frame.
    std::string LastLine() const
    {
        driver.Frames(1);
        std::string last;
        // Chat lines share the name "Line", so the last one found counts as the newest. Without
        // any line the result is an empty string.
        for (TextLabel* line : Scene::Current().FindAll<TextLabel>())
            if (line->Object().Name() == "Line")
                last = line->Text();
        return last;
    }
};

TEST_F(InfoFramesTest, TargetFrameTapsAndClearsApart)
{
    int pressed = 0, cleared = 0;
    hud.TargetPressed.Connect([&] { ++pressed; });
    hud.TargetCleared.Connect([&] { ++cleared; });
    // Level 0 means no level is shown, so the label is the bare name.
    info.SetTarget("Wraith", 0, 0.5f, true);
    EXPECT_EQ(TextOf("Target", "Name"), "Wraith");
    info.SetTarget("<size=30>Wraith", 12, 0.5f, false);
    // The "<" typed in the name is swapped for a private character, so the name cannot open a size
    // tag. The tags around the level are the frame's own and stay.
    EXPECT_EQ(TextOf("Target", "Name"), "\uE03Csize=30>Wraith <color=#9C9484><size=9>Lv.12</size></color>");
    driver.Frames(1);
    // Clear lies on the target frame, so its tap must raise the cleared signal and not the pressed
    // one as well.
    driver.Tap(driver.Find("Clear"));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(pressed, 0);
    driver.Tap(driver.Find("Target").FindDescendant("IconBox")->Get<RectTransform>()->Object());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(cleared, 1);
    // An empty name is what hides the frame; the level and the full bar passed with it do not
    // matter.
    info.SetTarget("", 5, 1, false);
    EXPECT_FALSE(Under("Target").IsActiveSelf());
}

TEST_F(InfoFramesTest, PartyRowsAreRebuiltEachTime)
{
    const InfoFrames::Member five[] = {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}, {"E", 0.5f}};
    info.SetParty(five);
    EXPECT_TRUE(Under("Party").IsActiveSelf());
    // Rows are numbered from 0, so Member4 is the fifth and last.
    EXPECT_EQ(Under("Member4").Get<RectTransform>()->AnchoredPosition().y, -134);
    info.SetParty({});
    driver.Frames(1);
    EXPECT_FALSE(Under("Party").IsActiveSelf());
    // The rows have to be gone, not just hidden along with their parent.
    EXPECT_EQ(Under("Party").FindDescendant("Member0"), nullptr);
}

TEST_F(InfoFramesTest, QuestCardFollowsTheTrackerAndFitsItsTitle)
{
    info.SetQuest("Short", "Kill 3", 0);
    EXPECT_FALSE(Under("Quest").IsActiveSelf()); // the tracker starts off
    // The quest set while the tracker was off is kept, so switching it on shows the card without a
    // second SetQuest.
    info.ToggleQuestTracker();
    EXPECT_TRUE(Under("Quest").IsActiveSelf());
    EXPECT_EQ(Preferences::Shared().GetInt(InfoFrames::TrackerKey), 1);
    EXPECT_THAT(LastLine(), testing::HasSubstr("Quest tracker shown."));

    const std::string longTitle = "The Very Long Journey Through The Shadows Of Iron Vale";
    info.SetQuest(longTitle, "", 3);
    const TextLabel& title = *Under("Quest").FindDescendant("Title")->Get<TextLabel>();
    EXPECT_THAT(title.Text(), testing::EndsWith("..."));
    // The text is measured in a box 10000 wide, so it cannot wrap and the width is that of one
    // line. With a badge the title has 112 units.
    EXPECT_LE(TextLayout::Make(title.Text(), title.Settings(), {10000, 100}, 1).PreferredWidth, 112);
    EXPECT_GT(title.Text().size(), 10u);
    info.SetQuest(longTitle, "", 0); // without a badge the title has 126 units
    EXPECT_LE(TextLayout::Make(title.Text(), title.Settings(), {10000, 100}, 1).PreferredWidth, 126);
    // Wider than 112 shows that the title was cut anew from the full text and uses the room the
    // badge left.
    EXPECT_GT(TextLayout::Make(title.Text(), title.Settings(), {10000, 100}, 1).PreferredWidth, 112);
    // The three full stops are the least that is returned, even where they are wider than the
    // limit. A text that fits comes back unchanged, as does any text when there is no label to
    // measure with.
    EXPECT_EQ(InfoFrames::TruncateWithEllipsis(&title, "W", 1), "...");
    EXPECT_EQ(InfoFrames::TruncateWithEllipsis(&title, "Short", 112), "Short");
    EXPECT_EQ(InfoFrames::TruncateWithEllipsis(nullptr, longTitle, 112), longTitle);
    // A cut that ends in a space loses it before the full stops: with room for "Aaaa ..." but not for
    // "Aaaa B...", the prefix "Aaaa " is the longest that fits, and it is shown as "Aaaa...".
    const float roomForTheSpace = TextLayout::Make("Aaaa ...", title.Settings(), {10000, 100}, 1).PreferredWidth;
    ASSERT_LT(roomForTheSpace, TextLayout::Make("Aaaa B...", title.Settings(), {10000, 100}, 1).PreferredWidth);
    EXPECT_EQ(InfoFrames::TruncateWithEllipsis(&title, "Aaaa Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", roomForTheSpace),
              "Aaaa...");

    driver.Frames(1);
    driver.Tap(Under("Quest").FindDescendant("Close")->Get<RectTransform>()->Object());
    EXPECT_FALSE(Under("Quest").IsActiveSelf());
    EXPECT_FALSE(info.QuestTrackerShown());
    // Close left the tracker off, so this turns it on; with the quest emptied, the next two calls
    // turn it off and on again, and the last one gives the message.
    info.ToggleQuestTracker();
    info.SetQuest("", "", 0);
    info.ToggleQuestTracker();
    info.ToggleQuestTracker();
    EXPECT_THAT(LastLine(), testing::HasSubstr("Quest tracker on. It appears once you have an active quest."));
}

TEST_F(InfoFramesTest, BannersAndBonusGauge)
{
    info.SetEvent("School War");
    EXPECT_TRUE(Under("Event").IsActiveSelf());
    info.SetEvent("");
    EXPECT_FALSE(Under("Event").IsActiveSelf());
    info.SetBonusTime(true, true, 1.7f);
    EXPECT_EQ(TextOf("BonusTime", "Text"), "Bonus Time Gauge");
    const auto gauge = [this] {
        return Under("BonusTime").FindChild("Bar")->FindDescendant("Fill")->Get<RectTransform>()->AnchorMax().x;
    };
    // The fill is read as a share of the bar's width, so 1.7 has to be held at 1 or it would run
    // out of the bar.
    EXPECT_FLOAT_EQ(gauge(), 1) << "an overfull charge shows a full gauge";
    info.SetBonusTime(true, false, 0.2f);
    EXPECT_EQ(TextOf("BonusTime", "Text"), "Bonus Time!");
    EXPECT_FLOAT_EQ(gauge(), 0.2f);
}

TEST_F(InfoFramesTest, WarMarksRingTheChosenOne)
{
    int heard = -1;
    hud.WarMarkChanged.Connect([&](int mark) { heard = mark; });
    // One call has to do both: send the mark to the listeners and move the coloured ring to it.
    info.SelectWarMark(2);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Under("Mark2").FindDescendant("Ring")->Get<ImageWidget>()->GetColor(), UiKit::TextMain);
    EXPECT_EQ(Under("Mark0").FindDescendant("Ring")->Get<ImageWidget>()->GetColor(), Color::Clear);
}

} // namespace
} // namespace qel
