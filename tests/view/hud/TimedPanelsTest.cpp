/*
 * Checks the countdown and the death panel, both reached through the HUD's TimedPanels. Time moves
 * only through driver.Frames, whose second argument is the length of a frame in seconds, so every
 * moment in the countdown is exact. The death panel test also checks which widgets can still be
 * tapped while it is open.
 */
#include "view/hud/TimedPanels.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/hud/Prompts.h"

#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct TimedPanelsTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    TimedPanels& timed = hud.Timed();

    std::string TimeLeft() const { return driver.Find("Countdown").FindDescendant("Time")->Get<TextLabel>()->Text(); }
};

TEST_F(TimedPanelsTest, TheCountdownCountsDownAndGoesThreeSecondsAfterItsEnd)
{
    timed.ShowCountdown("Transmitting", 10, {});
    EXPECT_EQ(TimeLeft(), "10 s");
    driver.Frames(1, 0.5f);
    // The time left is rounded up: 9.5 s still reads 10, and 8.9 s after the next step reads 9.
    EXPECT_EQ(TimeLeft(), "10 s");
    driver.Frames(1, 0.6f);
    EXPECT_EQ(TimeLeft(), "9 s");
    // Now 10.1 s have passed. The next steps reach 12.9 and 13.1 s, either side of the close at 13
    // s.
    driver.Frames(9, 1);
    EXPECT_EQ(TimeLeft(), "0 s");
    EXPECT_TRUE(timed.CountdownOpen());
    driver.Frames(1, 2.8f); // 2.9 s past its end it still shows the full bar
    EXPECT_TRUE(timed.CountdownOpen());
    driver.Frames(1, 0.2f);
    EXPECT_FALSE(timed.CountdownOpen());

    // A length of 0.2 s is raised to half a second: at 0.45 s there is still 0.05 s left, which
    // rounds up to 1.
    timed.ShowCountdown("Quick", 0.2f, {});
    EXPECT_EQ(TimeLeft(), "1 s");
    driver.Frames(1, 0.45f);
    EXPECT_EQ(TimeLeft(), "1 s"); // it runs for half a second
    driver.Frames(1, 0.1f);
    EXPECT_EQ(TimeLeft(), "0 s");
    timed.HideCountdown();
    driver.Frames(1);
    EXPECT_FALSE(timed.CountdownOpen());
}

TEST_F(TimedPanelsTest, CancelRunsTheLatestActionOnce)
{
    int first = 0, second = 0;
    timed.ShowCountdown("One", 10, [&] { ++first; });
    timed.ShowCountdown("Two", 10, [&] { ++second; });
    driver.Frames(1);
    driver.Tap(driver.Find("Countdown").FindDescendant("Cancel")->Get<RectTransform>()->Object());
    // The replaced action is dropped, not run as a cancel.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(timed.CountdownOpen());
}

TEST_F(TimedPanelsTest, TheDeathPanelBlocksTheHudButNotAConfirm)
{
    const std::string hint = "Wait for a healer";
    timed.SetDeathHint(&hint); // before the panel exists: nothing
    int revived = 0, confirmed = 0;
    hud.RevivePressed.Connect([&] { ++revived; });
    timed.ShowDeath(true);
    EXPECT_EQ(driver.Find("Death").FindDescendant("Hint")->Get<TextLabel>()->Text(), "Return to the revival point");
    timed.SetDeathHint(&hint);
    EXPECT_EQ(driver.Find("Death").FindDescendant("Hint")->Get<TextLabel>()->Text(), hint);
    // The hint is passed by pointer so that null can bring back the default text.
    timed.SetDeathHint(nullptr);
    EXPECT_EQ(driver.Find("Death").FindDescendant("Hint")->Get<TextLabel>()->Text(), "Return to the revival point");

    int portrait = 0;
    hud.PortraitPressed.Connect([&] { ++portrait; });
    driver.Tap(driver.Find("Portrait"));
    // The death panel swallows the tap on the portrait, while the chat button below still works.
    EXPECT_EQ(portrait, 0);
    driver.Tap(driver.Find("ShowChat"));
    EXPECT_TRUE(hud.Chat().IsShown());
    driver.Tap(driver.Find("Revive"));
    driver.Tap(driver.Find("Revive"));
    // Reviving does not close the panel or disable its button, so both taps count. It stays until
    // ShowDeath(false).
    EXPECT_EQ(revived, 2);
    EXPECT_TRUE(driver.Find("Death").IsActiveSelf());

    hud.Ask().ShowConfirm("Leave?", "", [&](bool yes) { confirmed += yes; });
    driver.Tap(hud.ModalRoot().Object().FindDescendant("Yes")->Get<RectTransform>()->Object());
    EXPECT_EQ(confirmed, 1);
    timed.ShowDeath(false);
    EXPECT_FALSE(hud.Object().FindDescendant("Death")->IsActiveSelf());
}

} // namespace
} // namespace qel
