#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/ScrollView.h"

#include "testbed/driver/Driver.h"
#include "testbed/driver/Fingers.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// Screens of plain boxes, placed in canvas units from the bottom left; the window is twice the reference.
struct EventSystemTest : testing::Test {
    testbed::Driver driver;
    SceneObject& canvas = SceneObject::Create("Canvas");
    std::vector<std::string> heard;

    EventSystemTest() { canvas.Add<Canvas>(); }

    ImageWidget& Box(SceneObject& parent, std::string name, Rect at, bool raycast = true)
    {
        auto& image = parent.CreateChild(std::move(name)).Add<ImageWidget>();
        image.Layout().SetAnchors({0, 0}, {0, 0});
        image.Layout().SetPivot({0, 0});
        image.Layout().SetAnchoredPosition(at.Min());
        image.Layout().SetSizeDelta(at.Size());
        image.SetRaycastTarget(raycast);
        return image;
    }

    Button& ButtonAt(SceneObject& parent, std::string name, Rect at)
    {
        auto& button = Box(parent, name, at).Object().Add<Button>();
        button.Clicked.Connect([this, name] { heard.push_back(name); });
        return button;
    }

    static Vec2 Screen(Vec2 units) { return units * 2.f; }
};

TEST_F(EventSystemTest, AClickIsAPressAndReleaseOnOneHandler)
{
    ButtonAt(canvas, "a", {10, 10, 50, 20});
    Button& b = ButtonAt(canvas, "b", {100, 10, 50, 20});
    Box(b.Object(), "label", {100, 10, 50, 20}); // a child graphic passes the press up to its button

    driver.Tap(Screen({120, 20}));
    driver.Tap(Screen({20, 20}), 1);
    driver.Press(Screen({20, 20}));
    driver.Release(Screen({120, 20})); // released over another handler: no click
    EXPECT_THAT(heard, testing::ElementsAre("b", "a"));

    // The same within one frame: each release counts where it happened.
    heard.clear();
    for (Vec2 release : {Vec2(20, 20), Vec2(120, 20), Vec2(20, 20)}) {
        testbed::Fingers::Down(0, Screen({20, 20}));
        testbed::Fingers::Up(0, Screen(release));
    }
    driver.Frames();
    EXPECT_THAT(heard, testing::ElementsAre("a", "a"));
}

TEST_F(EventSystemTest, AShadeSwallowsTapsAndADisabledButtonToo)
{
    Button& under = ButtonAt(canvas, "under", {10, 10, 50, 20});
    Box(canvas, "shade", {0, 0, 959, 438}).SetColor(Color::Black.WithAlpha(0)); // invisible, still hit
    driver.Tap(Screen({20, 20}));
    EXPECT_THAT(heard, testing::IsEmpty());

    canvas.FindChild("shade")->SetActive(false);
    under.SetInteractable(false);
    driver.Tap(Screen({20, 20}));
    EXPECT_THAT(heard, testing::IsEmpty());
    EXPECT_TRUE(EventSystem::Hit(Screen({20, 20})));

    under.SetInteractable(true);
    auto& group = canvas.FindChild("shade")->Add<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    canvas.FindChild("shade")->SetActive(true);
    driver.Tap(Screen({20, 20}));
    EXPECT_THAT(heard, testing::ElementsAre("under")); // a group that lets taps through
}

TEST_F(EventSystemTest, AGroupThatTurnsInteractionOffSilencesTheButtonsBelowItWhereverTheyGo)
{
    Button& button = ButtonAt(canvas, "b", {10, 10, 50, 20});
    SceneObject& off = Box(canvas, "Off", {0, 0, 959, 438}, false).Object();
    off.Add<CanvasGroup>().SetInteractable(false);
    const auto tapped = [&] {
        heard.clear();
        driver.Tap(Screen({20, 20}));
        return !heard.empty();
    };
    EXPECT_TRUE(tapped());
    // A group made above it after it was first asked.
    auto& group = canvas.Add<CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_FALSE(tapped());
    group.SetInteractable(true);
    EXPECT_TRUE(tapped());
    // Moved below a group that was there all along, and back out of it once that group goes.
    button.Object().SetParent(&off);
    EXPECT_FALSE(tapped());
    off.Get<CanvasGroup>()->Destroy();
    EXPECT_TRUE(tapped());
}

TEST_F(EventSystemTest, ADragOnAButtonInAListScrollsTheListAndDoesNotClick)
{
    ImageWidget& view = Box(canvas, "view", {100, 100, 200, 100});
    view.Object().Add<RectMask>();
    RectTransform& content = Box(view.Object(), "content", {0, 0, 0, 0}, false).Layout();
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({});
    content.SetSizeDelta({0, 400});
    auto& scroll = view.Object().Add<ScrollView>();
    scroll.SetContent(&content);
    scroll.SetAxes(false, true);
    std::vector<Vec2> changes;
    scroll.Changed.Connect([&](Vec2 at) { changes.push_back(at); });
    ButtonAt(content.Object(), "row", {10, -40, 180, 30}); // its anchor is the content's lower left
    content.Object().FindChild("row")->Get<RectTransform>()->SetAnchors({0, 1}, {0, 1});

    const Vec2 row = driver.CentreOf(*content.Object().FindChild("row"));
    driver.Drag(row, row + Vec2(0, 60), 6, 0, false);
    EXPECT_NEAR(content.AnchoredPosition().y, 30, 0.5f); // 60 pixels at two pixels a unit
    driver.Release(row + Vec2(0, 60));
    EXPECT_THAT(heard, testing::IsEmpty());
    EXPECT_FALSE(changes.empty());
    EXPECT_GT(scroll.Velocity().y, 0); // a fling glides on...
    driver.Frames(30);
    EXPECT_GT(content.AnchoredPosition().y, 31);
    driver.Press(row); // ...until a finger stops it
    EXPECT_EQ(scroll.Velocity(), Vec2(0));
    driver.Release(row);

    driver.Drag(row, row + Vec2(0, 5000), 2); // clamped at the end of the content
    EXPECT_NEAR(content.AnchoredPosition().y, 300, 0.5f);
    driver.Wheel(Screen({150, 150}), {0, 3}); // the wheel towards the top
    EXPECT_NEAR(content.AnchoredPosition().y, 297, 0.5f);

    // The mask clips taps: the part of the row scrolled out of view is not hit.
    EXPECT_EQ(EventSystem::Hit(Screen({150, 250})), nullptr);
}

TEST_F(EventSystemTest, TwoFingersWorkAtOnceAndEachKnowsWhetherItIsOverAWidget)
{
    ButtonAt(canvas, "left", {10, 10, 50, 20});
    ButtonAt(canvas, "right", {800, 10, 50, 20});
    driver.Press(Screen({20, 20}), 0);
    driver.Press(Screen({500, 300}), 1);
    EXPECT_TRUE(EventSystem::IsPointerOverWidget(0));
    EXPECT_FALSE(EventSystem::IsPointerOverWidget(1));
    driver.MoveTo(Screen({810, 20}), 1);
    driver.Press(Screen({820, 20}), 2);
    driver.Release(Screen({820, 20}), 2);
    driver.Release(Screen({20, 20}), 0);
    EXPECT_THAT(heard, testing::ElementsAre("right", "left"));
}

TEST_F(EventSystemTest, TheWorldHearsWhatNoWidgetTakesInOrderAmongTheClicks)
{
    namespace Fingers = testbed::Fingers;
    struct Ear : Tracked {
    } ear;
    EventSystem::World().Connect(ear, [&](const WorldPointerEvent& event) {
        static constexpr const char* kinds[] = {"press", "move", "held", "release", "cancel"};
        heard.push_back(std::string(kinds[static_cast<int>(event.What)]) + " " +
                        std::to_string(event.Pointer.PointerId));
    });
    Button& close = ButtonAt(canvas, "close", {10, 10, 50, 20});
    ImageWidget& window = Box(canvas, "window", {100, 10, 200, 100}); // takes taps, handles none
    close.Clicked.Connect([&] { window.Object().SetActive(false); });
    const Vec2 behind = Screen({150, 50});

    // One frame: a tap on the window is swallowed; the close button's tap; a tap where the window was is the
    // world's; a finger that stays down is held (it is pointer 0 again, as no other is down then).
    Fingers::Down(1, behind);
    Fingers::Up(1, behind);
    Fingers::Down(0, Screen({20, 20}));
    Fingers::Up(0, Screen({20, 20}));
    Fingers::Down(0, behind);
    Fingers::Move(0, behind + Vec2(3, 0));
    Fingers::Up(0, behind + Vec2(3, 0));
    Fingers::Down(2, Screen({500, 300}));
    driver.Frames();
    EXPECT_THAT(heard, testing::ElementsAre("close", "press 0", "move 0", "release 0", "press 0", "held 0"));

    heard.clear();
    driver.MoveTo(Screen({500, 310}), 2);
    // An event system that stops lets go of the pointers it followed.
    EventSystem& system = *EventSystem::Current();
    system.SetEnabled(false);
    EXPECT_THAT(heard, testing::ElementsAre("move 0", "held 0", "cancel 0"));
    system.SetEnabled(true);
    driver.Release(Screen({500, 310}), 2);
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsOwnWidget)
{
    Button& button = ButtonAt(canvas, "once", {10, 10, 50, 20});
    button.Clicked.Connect([&button] { button.Object().Destroy(); });
    driver.Tap(Screen({20, 20}));
    driver.Tap(Screen({20, 20}));
    EXPECT_THAT(heard, testing::ElementsAre("once"));
    EXPECT_EQ(EventSystem::Hit(Screen({20, 20})), nullptr);
}

TEST_F(EventSystemTest, CanvasesStackByTheirOrderAndADisabledOneIsNotHit)
{
    SceneObject& front = SceneObject::Create("Front");
    Canvas& frontCanvas = front.Add<Canvas>();
    frontCanvas.SetSortingOrder(5);
    ButtonAt(front, "front", {10, 10, 50, 20});
    ButtonAt(canvas, "back", {10, 10, 50, 20}); // made later, but on the lower canvas
    SceneObject& nested = canvas.CreateChild("Nested");
    nested.Add<Canvas>().SetOverrideSorting(true);
    nested.Get<Canvas>()->SetSortingOrder(9);
    nested.Get<RectTransform>()->SetAnchors({0, 0}, {1, 1}); // a nested canvas is laid out like any box
    nested.Get<RectTransform>()->SetSizeDelta({});
    ButtonAt(nested, "nested", {100, 10, 50, 20});
    ButtonAt(canvas, "beside", {100, 10, 50, 20}); // later in its canvas, yet below the nested one

    EXPECT_EQ(EventSystem::HitAll(Screen({20, 20})).size(), 2u);
    driver.Tap(Screen({20, 20}));
    driver.Tap(Screen({120, 20}));
    frontCanvas.SetEnabled(false); // its components run on, but it is neither drawn nor hit
    driver.Tap(Screen({20, 20}));
    EXPECT_THAT(heard, testing::ElementsAre("front", "nested", "back"));
}

TEST_F(EventSystemTest, TheDragThresholdScalesWithDensity)
{
    EventSystem::Current()->SetDensity(3);
    ButtonAt(canvas, "b", {10, 10, 200, 100});
    auto& scroll = canvas.FindChild("b")->Add<ScrollView>();
    scroll.SetContent(canvas.FindChild("b")->Get<RectTransform>());
    driver.Drag(Screen({20, 20}), Screen({20, 20}) + Vec2(20, 0), 2); // 20 pixels: under 30
    EXPECT_THAT(heard, testing::ElementsAre("b"));
}

} // namespace
} // namespace qel
