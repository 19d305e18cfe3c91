/*
 * Works the HUD's controls with simulated touches and checks which events come out. `Heard`
 * connects to the HUD's signals and turns each into a short text; a test taps a widget, then takes
 * the texts gathered since the last look, so a missing, doubled or wrong event shows up at that
 * very tap. Menus move over several frames, and the tests let those pass before they touch what
 * has just opened. Each test runs on two screen shapes.
 */
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/MenuButtons.h"
#include "view/hud/Minimap.h"
#include "view/hud/ModeButtons.h"
#include "view/hud/Prompts.h"

#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "testbed/support/TempFolder.h"
#include "view/kit/VirtualJoystick.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

/// Every tap the HUD reports, as "event:argument".
struct Heard {
    std::vector<std::string> Events;

    // The handlers keep `this`, so a connected object must stay where it is and not be copied or
    // moved while the HUD can still raise events.
    explicit Heard(GameHud& hud)
    {
        hud.AttackPressed.Connect([this] { Events.push_back("attack"); });
        hud.SkillSlotPressed.Connect([this](int i) { Events.push_back(fmt::format("skill:{}", i)); });
        hud.ItemSlotPressed.Connect([this](int i) { Events.push_back(fmt::format("item:{}", i)); });
        hud.SkillTrayCyclePressed.Connect([this] { Events.push_back("tray"); });
        hud.RidePressed.Connect([this] { Events.push_back("ride"); });
        hud.LootPressed.Connect([this] { Events.push_back("loot"); });
        hud.RunToggled.Connect([this](bool run) { Events.push_back(fmt::format("run:{}", run)); });
        hud.StancePressed.Connect([this] { Events.push_back("stance"); });
        hud.PkToggled.Connect([this] { Events.push_back("pk"); });
        hud.WindowRequested.Connect(
            [this](MenuTab tab) { Events.push_back(fmt::format("window:{}", static_cast<int>(tab))); });
        hud.MenuPressed.Connect([this](const std::string& id) { Events.push_back("menu:" + id); });
        hud.QBoxPressed.Connect([this] { Events.push_back("qbox"); });
    }

    /// What came since the last call.
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
};

/// The HUD widget of that name: a child of the safe root first, since the fans' items are "Item" + i too.
SceneObject& Widget(GameHud& hud, std::string_view name)
{
    // The first direct child of that name wins; the whole tree is searched only if there is none.
    // "Item0" therefore means the item slot, never an entry of a fan.
    SceneObject* found = nullptr;
    for (SceneObject* child : hud.SafeRoot().Object().Children())
        found = !found && child->Name() == name ? child : found;
    if (!found)
        found = hud.SafeRoot().Object().FindDescendant(name);
    if (!found)
        throw std::runtime_error("no widget " + std::string(name));
    return *found;
}

struct ActionControlsTest : testing::TestWithParam<std::pair<int, int>> {
    // Declared first so that it is in place before the driver and the HUD are built.
    testbed::FreshDevice device;
    testbed::Driver driver{{.Width = GetParam().first, .Height = GetParam().second}};
    GameHud& hud = GameHud::Create();
    Heard heard{hud};
};

TEST_P(ActionControlsTest, EachButtonRaisesItsEventOnceWhileTheStickIsHeld)
{
    VirtualJoystick::EnsureExists();
    // The table below taps Ride and Quick_party, so both buttons are switched on first.
    hud.Modes().SetRideAvailable(true);
    hud.Menus().SetPartyButton(true);
    driver.Frames(2);
    const Vec2 stick = driver.CentreOf(driver.Find("JoystickBG"));
    // Touch 1 holds the stick until the release at the end, while the buttons are tapped beside
    // it.
    driver.Press(stick, 1);
    driver.MoveTo(stick + Vec2(0, 120), 1);
    const Vec2 held = VirtualJoystick::Instance()->Direction();
    // Without a real deflection here the comparison at the end would also pass for a stick that
    // never moved.
    ASSERT_GT(held.y, 0.3f);

    // Run reports the state it changes to, and running is on at first, so its first tap gives
    // "run:false". A window is reported by the number of its tab.
    const std::pair<std::string_view, std::string_view> taps[] = {
        {"Attack", "attack"},  {"Skill0", "skill:0"},     {"Skill1", "skill:1"},       {"Skill2", "skill:2"},
        {"Skill3", "skill:3"}, {"Skill4", "skill:4"},     {"Item0", "item:0"},         {"Item1", "item:1"},
        {"Item2", "item:2"},   {"Item3", "item:3"},       {"Item4", "item:4"},         {"Item5", "item:5"},
        {"SkillTray", "tray"}, {"Ride", "ride"},          {"Run", "run:false"},        {"Stance", "stance"},
        {"Pk", "pk"},          {"Quick_bag", "window:2"}, {"Quick_party", "window:5"}, {"Quick_qbox", "qbox"},
    };
    for (const auto& [name, event] : taps) {
        driver.Tap(Widget(hud, name));
        EXPECT_THAT(heard.Take(), testing::ElementsAre(std::string(event))) << name;
    }
    // The other half of the ring, then back.
    driver.Tap(Widget(hud, "SkillHalf"));
    // Turning the ring is the HUD's own affair and raises no event.
    EXPECT_TRUE(heard.Take().empty());
    // Slots 5 to 9 take the places of 0 to 4, yet each must report its own index and not its
    // place.
    for (int i = 5; i < 10; ++i) {
        driver.Tap(Widget(hud, fmt::format("Skill{}", i)));
        EXPECT_THAT(heard.Take(), testing::ElementsAre(fmt::format("skill:{}", i)));
    }
    EXPECT_EQ(VirtualJoystick::Instance()->Direction(), held) << "the stick stays held throughout";
    driver.Release(stick + Vec2(0, 120), 1);
}

TEST_P(ActionControlsTest, TheFanOpensAndItsShadeClosesIt)
{
    HoldMenuButton& menu = *hud.Menus().Menu(false);
    driver.Tap(Widget(hud, "Menu_hold"));
    EXPECT_TRUE(menu.IsOpen());
    // Twenty frames let the opening movement finish, so the progress has reached exactly 1.
    driver.Frames(20);
    EXPECT_FLOAT_EQ(menu.OpenProgress(), 1);

    // A tap on the button's own place lands on the shade.
    driver.Tap(Widget(hud, "Menu_hold"));
    // The menu counts as closed at once, but the fan object stays active until its closing
    // movement is over, hence the wait before the last check.
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_TRUE(heard.Take().empty());
    driver.Frames(20);
    EXPECT_FALSE(Widget(hud, "Menu_hold").FindDescendant("HoldFan")->IsActiveSelf());

    // An item closes the fan and says which tab.
    driver.Tap(Widget(hud, "Menu_hold"));
    driver.Frames(20);
    // Searched from the menu itself, because `Widget` could return something else that bears an
    // item name.
    driver.Tap(*Widget(hud, "Menu_hold").FindDescendant("Item6"));
    EXPECT_THAT(heard.Take(), testing::ElementsAre("window:23"));
    EXPECT_TRUE(menu.IsClosing());

    // MORE: "News" is an action; "Quest" is the HUD's own tracker switch and raises nothing.
    driver.Frames(20);
    driver.Tap(Widget(hud, "Menu_more"));
    driver.Frames(20);
    driver.Tap(*Widget(hud, "Menu_more").FindDescendant("Item0"));
    EXPECT_THAT(heard.Take(), testing::ElementsAre("menu:news"));
    driver.Frames(20);
    driver.Tap(Widget(hud, "Menu_more"));
    driver.Frames(20);
    driver.Tap(*Widget(hud, "Menu_more").FindDescendant("Item3"));
    EXPECT_TRUE(heard.Take().empty());
    EXPECT_TRUE(hud.Info().QuestTrackerShown());
    // "Lots", the way to the draw-lots wheel.
    driver.Frames(20);
    driver.Tap(Widget(hud, "Menu_more"));
    driver.Frames(20);
    driver.Tap(*Widget(hud, "Menu_more").FindDescendant("Item4"));
    EXPECT_THAT(heard.Take(), testing::ElementsAre("menu:lots"));
}

TEST_P(ActionControlsTest, ALongActionListScrollsWithoutFiring)
{
    // -1 stands for no action, since the actions store their own index from 0 to 13.
    int fired = -1;
    std::vector<Prompts::Action> actions;
    for (int i = 0; i < 14; ++i)
        actions.push_back({fmt::format("Action {}", i), [&fired, i] { fired = i; }});
    hud.Ask().ShowActions("Vess", std::move(actions));
    driver.Frames(1);
    SceneObject& panel = *hud.ModalRoot().Object().FindDescendant("Actions");
    RectTransform& list = *panel.FindDescendant("List")->Get<RectTransform>();
    // Kept as a fixed point on the screen: the second drag starts here too, although row A4 has
    // scrolled away from it by then.
    const Vec2 from = driver.CentreOf(*panel.FindDescendant("A4"));
    // A drag over the rows scrolls the list and fires nothing.
    driver.Drag(from, from + Vec2(0, 150));
    EXPECT_EQ(fired, -1);
    EXPECT_GT(list.AnchoredPosition().y, 0);
    driver.Frames(30);
    // The last row is now on the screen and answers a tap.
    SceneObject& last = *panel.FindDescendant("A13");
    const Vec2 at = driver.CentreOf(last);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, driver.ScreenSize().y);
    driver.Drag(from, from + Vec2(0, 400));
    driver.Frames(30);
    // The second drag may have moved the row again, so the tap looks up its place anew instead of
    // using `at`.
    driver.Tap(*panel.FindDescendant("A13"));
    EXPECT_EQ(fired, 13);
}

// The shapes are 4:3 (1600 by 1200) and the much wider 7:3 (2520 by 1080), so a button covered by
// another on either one fails its tap.
INSTANTIATE_TEST_SUITE_P(Aspects, ActionControlsTest, testing::Values(std::pair(1600, 1200), std::pair(2520, 1080)));

} // namespace
} // namespace qel
