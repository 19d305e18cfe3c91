/*
 * Checks the HUD as a whole: its single instance, the fixed order of its late steps, the ping and
 * frame-rate line, and the modal canvas above it. The fixture creates the HUD under a test driver;
 * the tests change it through its public fields and methods and then step frames, because late
 * steps bring its widgets up to date. Destroying an object is likewise followed by a frame before
 * the effects are checked. The modal canvas is an object apart from the HUD and may outlive it, so
 * its panels have to be taken down when the HUD ends.
 */
#include "view/hud/GameHud.h"

#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "testbed/driver/Driver.h"
#include "view/hud/Prompts.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct GameHudTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();

    TextLabel& Fps() const { return *driver.Find("Fps").Get<TextLabel>(); }
};

TEST_F(GameHudTest, CreatingTwiceGivesTheSameHudBuiltOnce)
{
    EXPECT_EQ(&GameHud::Create(), &hud);
    EXPECT_EQ(GameHud::Instance(), &hud);
    EXPECT_EQ(Scene::Current().FindAll<GameHud>().size(), 1u);
    EXPECT_EQ(Scene::Current().FindAll<EventSystem>().size(), 1u);
    EXPECT_EQ(hud.Object().Get<Canvas>()->SortingOrder(), GameHud::CanvasOrder);
    int fpsLabels = 0;
    // A single GameHud could still have built its widgets twice, so the frame-rate labels are
    // counted by name as well.
    for (TextLabel* label : Scene::Current().FindAll<TextLabel>())
        fpsLabels += label->Object().Name() == "Fps";
    EXPECT_EQ(fpsLabels, 1);
}

TEST_F(GameHudTest, DestroyingTheHudClearsTheInstance)
{
    hud.Object().Destroy();
    driver.Frames(1);
    EXPECT_EQ(GameHud::Instance(), nullptr);
    GameHud& again = GameHud::Create();
    EXPECT_EQ(GameHud::Instance(), &again);
}

TEST_F(GameHudTest, PingLineFollowsTheRoundTrip)
{
    struct Case {
        int Ping;
        std::string Tag;
        std::string Start;
        Color Colour;
    };
    // A ping of -1 means that none is known and shows as dashes. The values sit at the edges of
    // the colours: 99 is still green, 100 is yellow and 200 is red. The tag appears only when it
    // is set.
    const Case cases[] = {
        {-1, "", "-- ms  ", UiKit::GoldDim},      {0, "", "0 ms  ", UiKit::Green},
        {99, "", "99 ms  ", UiKit::Green},        {100, "", "100 ms  ", UiKit::Yellow},
        {200, "TCP", "200 ms TCP  ", UiKit::Red}, {57, "WS", "57 ms WS  ", UiKit::Green},
    };
    for (const Case& c : cases) {
        hud.PingMs = c.Ping;
        hud.NetTag = c.Tag;
        driver.Frames(30); // half a second
        EXPECT_THAT(Fps().Text(), testing::StartsWith(c.Start)) << c.Ping;
        EXPECT_EQ(Fps().GetColor(), c.Colour) << c.Ping;
    }
}

TEST_F(GameHudTest, FrameRateCountsTheFramesOfHalfASecond)
{
    // These frames close one counting period, so the next one starts from zero. 1/256 is a power
    // of two and adds up without rounding: 128 steps make 0.5 s, and 128 / 0.5 = 256.
    driver.Frames(30);
    driver.Frames(128, 1.f / 256); // exactly half a second
    EXPECT_EQ(Fps().Text(), "-- ms  256 FPS");
    driver.Frames(1, 0.7f); // 1.43 a second rounds to 1
    EXPECT_EQ(Fps().Text(), "-- ms  1 FPS");
}

TEST_F(GameHudTest, LateStepsRunInTheirOrderAfterTheFrame)
{
    // The hooks are added with the last step first, so the expected string shows that the step
    // decides the order, and that hooks within one step keep the order in which they were added.
    std::string order;
    hud.OnLate(GameHud::LateStep::DrawLots, "L", [&] { order += "L"; });
    hud.OnLate(GameHud::LateStep::MinimapSize, "M", [&] { order += "M"; });
    hud.OnLate(GameHud::LateStep::NamePlates, "P", [&] { order += "P"; });
    hud.OnLate(GameHud::LateStep::NamePlates, "p", [&] { order += "p"; });
    driver.Frames(1);
    EXPECT_EQ(order, "MPpL");
}

TEST_F(GameHudTest, TheHudHooksEachWidgetIntoItsOwnLateStep)
{
    // The world-anchored widgets are placed after the safe area and the minimap settle, and the animations
    // over them come last: minimap, weather, the talk and loot buttons, the question text, the countdown,
    // the own plate's badge and portrait, the safe area, notice, chat, frame rate, plates, popups, toasts,
    // bubbles and the draw-lots wheel.
    EXPECT_THAT(hud.LateStepNames(),
                testing::ElementsAre("TickMinimapSize", "TickWeatherFx", "TickNpcInteract", "TickLootButton",
                                     "TickQText", "TickCountdown", "UpdateOwnSchoolBadge", "RetryPortrait",
                                     "UpdateSafeArea", "UpdateNotice", "UpdateChatKeyboard", "UpdateFrameRate",
                                     "PlaceOwnNameplate", "UpdatePlates", "UpdatePopups", "TickToast",
                                     "UpdateHeadChats", "UpdateDrawLotsSpin"));
}

TEST_F(GameHudTest, TheRootSpansTheScreenAfterAResize)
{
    // One shape is narrower than 16:9 and one is wider. The frame after the resize lets the safe
    // area follow the new size.
    for (Vec2 size : {Vec2(1600, 1200), Vec2(2520, 1080)}) {
        driver.Resize(int(size.x), int(size.y));
        driver.Frames(1);
        const auto corners = hud.SafeRoot().ScreenCorners();
        EXPECT_EQ(corners[0], Vec2(0, 0));
        EXPECT_EQ(corners[2], size);
    }
}

TEST_F(GameHudTest, AnEventWithoutSubscribersDoesNothing)
{
    EXPECT_FALSE(hud.WarMarkChanged.HasSubscribers());
    EXPECT_NO_THROW(hud.WarMarkChanged(2));
    int heard = -1;
    hud.WarMarkChanged.Connect([&](int mark) { heard = mark; });
    hud.WarMarkChanged(3);
    EXPECT_EQ(heard, 3);
}

TEST_F(GameHudTest, ModalRootLiesAboveTheHudAndComesBackAfterAReload)
{
    RectTransform& root = hud.ModalRoot();
    EXPECT_EQ(root.Object().Name(), "ModalCanvas");
    EXPECT_EQ(root.Object().Get<Canvas>()->SortingOrder(), 100);
    EXPECT_GT(root.Object().Get<Canvas>()->SortingOrder(), hud.Object().Get<Canvas>()->SortingOrder());
    EXPECT_EQ(&hud.ModalRoot(), &root);
    // ModalRoot must notice that the canvas it handed out is gone and make a new one, or later
    // windows would have no parent.
    root.Object().Destroy();
    driver.Frames(1);
    EXPECT_NE(hud.ModalRoot().Object().Get<Canvas>(), nullptr);
}

TEST_F(GameHudTest, TheHudsEndTakesEveryPanelItOpenedWithIt)
{
    // One of each kind of window on the modal canvas, all open at once, as a session may leave them.
    Prompts& ask = hud.Ask();
    int answered = 0;
    ask.ShowConfirm("Disconnected", "Return?", [&](bool) { ++answered; });
    ask.ShowInput("Name", "", false, [&](const std::string&) { ++answered; });
    ask.ShowActions("Vess", {{"Trade", [&] { ++answered; }}});
    ask.ShowRules("Rules", "", {{.Label = "Loot", .Options = {"Free", "Order"}}}, "OK",
                  [&](const std::vector<int>&) { ++answered; });
    auto item = std::make_shared<InvItem>();
    item->Id = 3;
    hud.ShowItemInfo(item, {.ActionLabel = "Use", .OnAction = [&] { ++answered; }});
    hud.ShowItemPicker("Pick one", "", {{.Title = "Card"}});
    hud.ShowInspect(InspectInfo{.Name = "Vess"}, {}, {});
    hud.ShowAutoPotion(50, 30, 0, [&](float, float, float) { ++answered; });
    hud.ShowStatUpgrade(3, {}, [&](const StatUpgradeWindow::Amounts&) { ++answered; });
    hud.ShowToast("Level up", "Level 40", 4, true);
    driver.Frames(1);
    SceneObject& canvas = hud.ModalRoot().Object();
    ASSERT_GE(canvas.Children().size(), 11u) << "ten windows and the confetti";
    // The button's place is taken now, because once the HUD is gone there is no button left to
    // ask. The tap further down goes to this spot.
    const Vec2 yes = driver.CentreOf(*canvas.FindDescendant("Confirm")->FindDescendant("Yes"));

    // After the next frame the fixture's hud refers to a destroyed object, so the rest of the test
    // uses only the canvas and the next HUD.
    hud.Object().Destroy();
    driver.Frames(1);
    EXPECT_EQ(Scene::Current().Find("ModalCanvas"), &canvas) << "the canvas itself may stay";
    for (const SceneObject* left : canvas.Children())
        ADD_FAILURE() << left->Name() << " stayed after its HUD";
    driver.Tap(yes);
    driver.Frames(1);
    EXPECT_EQ(answered, 0);

    // The next HUD opens its own panels on the same canvas.
    GameHud& next = GameHud::Create();
    next.Ask().ShowConfirm("Again", "", {});
    EXPECT_EQ(&next.ModalRoot().Object(), &canvas);
    EXPECT_TRUE(canvas.FindChild("Confirm")->IsActive());
}

TEST_F(GameHudTest, TheLastPanelShownTakesTheTapsAndItsShadeClosesIt)
{
    int firstShade = 0, secondShade = 0;
    ModalStack& modals = hud.Modals();
    RectTransform& first = modals.MakePanel("First", {.ShadeAlpha = 0.45f, .OnShade = [&] { ++firstShade; }});
    RectTransform& second = modals.MakePanel("Second", {.OnShade = [&] { ++secondShade; }});
    // Only the first panel gets a box, so the search for "Box" below has one match. The second
    // panel is all shade and, opened last, lies on top: the tap at (20, 20) reaches it, closes it
    // and leaves the first panel alone.
    ModalStack::Box(first, 200, 100, 40, true);
    modals.Open(first);
    modals.Open(second);
    driver.Tap(Vec2(20, 20));
    EXPECT_EQ(secondShade, 1);
    EXPECT_EQ(firstShade, 0);
    EXPECT_FALSE(second.Object().IsActiveSelf());
    // A tap on the box never reaches its shade.
    driver.Tap(driver.Find("Box"));
    EXPECT_EQ(firstShade, 0);
    // With the second panel closed, the same spot now belongs to the first one's shade.
    driver.Tap(Vec2(20, 20));
    EXPECT_EQ(firstShade, 1);
}

} // namespace
} // namespace qel
