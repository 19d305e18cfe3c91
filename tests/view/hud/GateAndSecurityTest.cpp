/*
 * Checks two HUD windows that stop the player for an answer: the panel listing a gate's exits, and
 * the check that asks for a code to be typed. The gate test shows lists of different lengths and
 * reads the panel's height. The check is answered, left to run out, and laid over a menu and the
 * joystick. Both windows are used again by a new show call, which must replace what the last one
 * displayed.
 */
#include "view/hud/GameHud.h"
#include "view/hud/GatePrompt.h"
#include "view/hud/Prompts.h"
#include "view/hud/SecurityCheck.h"

#include "base/Time.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "view/kit/UiKit.h"
#include "view/kit/VirtualJoystick.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct GateAndSecurityTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();

    // Each exit stores its index in taken when it is chosen. The callbacks keep the pointer, so
    // the int must live as long as they can be called; with null the choice is ignored.
    std::vector<GatePrompt::Exit> Exits(int n, int* taken = nullptr)
    {
        std::vector<GatePrompt::Exit> exits;
        for (int i = 0; i < n; ++i)
            exits.push_back({fmt::format("Town {}", i), [taken, i] {
                                 if (taken)
                                     *taken = i;
                             }});
        return exits;
    }
    RectTransform& Gate() const { return *hud.SafeRoot().Object().FindDescendant("Gate")->Get<RectTransform>(); }
};

TEST_F(GateAndSecurityTest, GatePanelGrowsWithItsExitsAndScrollsFromSeven)
{
    int taken = -1;
    hud.Gate().ShowGatePrompt("Where to?", Exits(1, &taken));
    EXPECT_EQ(Gate().Size().y, 84);
    EXPECT_EQ(driver.Find("Move0").GetInChildren<TextLabel>()->Text(), "MOVE");
    EXPECT_EQ(driver.Find("Move0").Get<RectTransform>()->Size(), Vec2(100, 26));
    driver.Tap(driver.Find("Move0"));
    EXPECT_EQ(taken, 0);
    EXPECT_TRUE(Gate().Object().IsActiveSelf());

    // Each exit adds 32 units to a base of 52: two give 116 and six give 244. A seventh would need
    // 276, but from seven on the rows go into a scrolling view and the panel is 272 high.
    const std::pair<int, float> heights[] = {{2, 116}, {6, 244}, {7, 272}};
    for (const auto& [n, height] : heights) {
        hud.Gate().ShowGatePrompt("Where to?", Exits(n));
        driver.Frames(1);
        EXPECT_EQ(Gate().Size().y, height) << n;
        EXPECT_EQ(Gate().Object().FindDescendant("GateView") != nullptr, n >= 7) << n;
    }
    hud.Gate().ShowGatePrompt("Where to?", {});
    EXPECT_FALSE(Gate().Object().IsActiveSelf());
}

TEST_F(GateAndSecurityTest, TheCheckShowsItsCodeAndTakesOnlyAnAnswer)
{
    std::vector<std::string> answers;
    // The second argument is a point in game time, not a length, hence the sum; the timer shows
    // what is left until then.
    hud.Security().ShowCaptcha(4096, Time::Game() + 12, [&](const std::string& a) { answers.push_back(a); });
    SceneObject& captcha = driver.Find("Captcha");
    EXPECT_EQ(captcha.FindDescendant("Code")->Get<TextLabel>()->Text(), "4\u200A0\u200A9\u200A6");
    EXPECT_EQ(captcha.FindDescendant("Timer")->Get<TextLabel>()->Text(), "12s");
    SceneObject& ok = *captcha.FindDescendant("Ok");
    // Blanks alone are no answer, so OK neither calls back nor closes the check, and they do not
    // turn up in the answer given later.
    driver.Type("  ");
    driver.Tap(ok);
    EXPECT_TRUE(answers.empty());
    driver.Tap(*captcha.FindDescendant("Field"));
    driver.Type("4096");
    driver.Tap(ok);
    EXPECT_THAT(answers, testing::ElementsAre("4096"));
    EXPECT_FALSE(hud.Security().IsShown());

    hud.Security().ShowCaptcha(77, Time::Game() + 1, {});
    EXPECT_EQ(captcha.FindDescendant("Field")->GetInChildren<TextLabel>()->Text(), "");
    driver.Frames(10, 0.25f); // game time steps are capped: no single long frame
    hud.TickStatus();
    // Past its end the timer holds at 0 instead of going negative, and the check stays up.
    EXPECT_EQ(captcha.FindDescendant("Timer")->Get<TextLabel>()->Text(), "0s");
    EXPECT_TRUE(hud.Security().IsShown());
}

TEST_F(GateAndSecurityTest, TheCheckCoversTheMenuAndTheStickButNotAModalPrompt)
{
    VirtualJoystick::EnsureExists();
    SceneObject& menu = SceneObject::Create("Menu");
    // The menu gets a canvas of its own at order 30, which the check must still cover. The confirm
    // prompt is on the modal canvas, at order 100, so its Yes button can still be tapped.
    menu.Add<Canvas>().SetSortingOrder(30);
    int menuTaps = 0;
    UiKit::Clickable(UiKit::Fill(*menu.Get<RectTransform>()), [&] { ++menuTaps; });
    driver.Frames(1);

    hud.Security().ShowCaptcha(1234, Time::Game() + 30, {});
    driver.Tap(Vec2(20, 20));
    EXPECT_EQ(menuTaps, 0);
    const Vec2 stick = driver.CentreOf(driver.Find("JoystickBG"));
    driver.Press(stick + Vec2(30, 0));
    EXPECT_EQ(VirtualJoystick::Instance()->Direction(), Vec2(0));
    driver.Release(stick + Vec2(30, 0));

    bool yes = false;
    hud.Ask().ShowConfirm("Quit?", "", [&](bool answer) { yes = answer; });
    driver.Tap(hud.ModalRoot().Object().FindDescendant("Yes")->Get<RectTransform>()->Object());
    EXPECT_TRUE(yes);
}

} // namespace
} // namespace qel
