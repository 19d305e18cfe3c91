/*
 * Checks the dialogue panel and the button that floats over an NPC, using a fixed camera so that
 * screen positions can be predicted. Showing a talk rebuilds its box, whose size and buttons are
 * read after a frame has run. The talk button is placed during the frame from the NPC's position,
 * so each move of the NPC is followed by driver.Frames before anything is checked.
 */
#include "view/hud/TalkPanel.h"
#include "view/hud/GameHud.h"
#include "view/hud/InfoFrames.h"
#include "view/hud/Prompts.h"

#include "engine/render/Camera.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct TalkPanelTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    TalkPanel& talk = hud.Talk();
    SceneObject& npc = SceneObject::Create("Npc");

    // The camera stands at the origin without rotation and looks along +z, which puts the NPC 60
    // in front of it and 10 below its line of sight.
    TalkPanelTest()
    {
        Camera::Main()->Object().SetPosition({0, 0, 0});
        Camera::Main()->Object().SetRotation(Quat(1, 0, 0, 0));
        npc.SetPosition({0, -10, 60});
    }

    // `ran` may be null for tests that never look at the choice. Otherwise each option keeps the
    // pointer, so the int must live as long as the options can be tapped.
    std::vector<TalkPanel::Option> Options(int n, int* ran = nullptr)
    {
        std::vector<TalkPanel::Option> options;
        for (int i = 0; i < n; ++i)
            options.push_back({fmt::format("Answer {}", i), [ran, i] {
                                   if (ran)
                                       *ran = i;
                               }});
        return options;
    }
    RectTransform& Box() const { return *driver.Find("Talk").FindDescendant("Box")->Get<RectTransform>(); }
    // Searched from the HUD's own object, as the tests also need the button while it is inactive.
    RectTransform& Button() const { return *hud.Object().FindDescendant("NpcInteract")->Get<RectTransform>(); }
};

TEST_F(TalkPanelTest, TheBoxStandsCentredGrowsWithItsOptionsAndScrollsFromSeven)
{
    talk.ShowTalk("Guard", "Halt!", Options(6));
    driver.Frames(1);
    EXPECT_EQ(Box().Size().y, 342);
    // Centred on the screen, which the panel's shade fills.
    const auto centre = [](const RectTransform& rt) {
        const auto corners = rt.ScreenCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre.
        return (corners[0] + corners[2]) / 2.f;
    };
    const Vec2 screen = centre(*driver.Find("Talk").Get<RectTransform>());
    EXPECT_LT(glm::distance(centre(Box()), screen), 0.5f) << centre(Box()).x << " " << screen.x;
    EXPECT_EQ(Box().Object().FindDescendant("Close")->Get<RectTransform>()->AnchoredPosition().y, -300);
    talk.ShowTalk("Guard", "Halt!", Options(7));
    driver.Frames(1);
    // The seventh option adds only 12 to the height, because the options now stand in a scrolling
    // OptView.
    EXPECT_EQ(Box().Size().y, 354);
    EXPECT_NE(Box().Object().FindDescendant("OptView"), nullptr);
    // A rebuild must leave exactly one Close button directly in the box, neither a leftover nor a
    // second one.
    int closes = 0;
    for (SceneObject* child : Box().Object().Children())
        closes += child->Name() == "Close";
    EXPECT_EQ(closes, 1);
    // Empty name, text and options are still a valid talk and give the smallest box.
    talk.ShowTalk("", "", {});
    driver.Frames(1);
    EXPECT_EQ(Box().Size().y, 174);
}

TEST_F(TalkPanelTest, AnOptionRunsAndLeavesThePanelOpenUntilClose)
{
    int ran = -1;
    talk.ShowTalk("Smith", "What will it be?", Options(3, &ran));
    driver.Tap(*Box().Object().FindDescendant("Option1"));
    EXPECT_EQ(ran, 1);
    // Running an option does not close the talk; only the Close button does so here.
    EXPECT_TRUE(talk.TalkOpen());
    driver.Tap(*Box().Object().FindDescendant("Close"));
    EXPECT_FALSE(talk.TalkOpen());

    // A confirm opened from the dialogue lies above it.
    talk.ShowTalk("Smith", "Sure?", Options(1));
    bool yes = false;
    hud.Ask().ShowConfirm("Buy?", "", [&](bool answer) { yes = answer; });
    driver.Tap(hud.ModalRoot().Object().FindDescendant("Yes")->Get<RectTransform>()->Object());
    EXPECT_TRUE(yes);
    EXPECT_TRUE(talk.TalkOpen());
}

TEST_F(TalkPanelTest, TheTalkButtonFollowsTheNpcInsideTheScreen)
{
    int pressed = 0;
    hud.NpcInteractPressed.Connect([&] { ++pressed; });
    talk.SetNpcInteract("Guard", &npc, 20);
    EXPECT_FALSE(Button().Object().IsActiveSelf()); // from the next frame
    driver.Frames(1);
    ASSERT_TRUE(Button().Object().IsActiveSelf());
    driver.Tap(Button().Object());
    EXPECT_EQ(pressed, 1);

    npc.SetPosition({-500, 500, 60}); // far up and to the left
    driver.Frames(1);
    const Vec2 size = hud.Object().Get<RectTransform>()->Size();
    // The NPC is far off the screen, so the button is held at the edge: 26 from the left and 52
    // below the top, in layout units. The HUD's size is read because it depends on the screen.
    EXPECT_EQ(Button().AnchoredPosition(), Vec2(26, size.y - 52));
    // Behind the camera there is no sensible screen position, so the button hides instead of
    // sticking to an edge.
    npc.SetPosition({0, 0, -60});
    driver.Frames(1);
    EXPECT_FALSE(Button().Object().IsActiveSelf());
    // Brought back into view first, so that the empty name alone is what hides the button.
    npc.SetPosition({0, -10, 60});
    talk.SetNpcInteract("", &npc, 20);
    driver.Frames(1);
    EXPECT_FALSE(Button().Object().IsActiveSelf());
}

TEST_F(TalkPanelTest, TheTalkButtonStandsBelowTheTopFramesItWouldLieUnder)
{
    hud.Info().SetEvent("School Wars registration");
    hud.Info().SetTarget("Lamp Keeper Ilse", 1, 1, false);
    int talked = 0, pressed = 0;
    hud.NpcInteractPressed.Connect([&] { ++talked; });
    hud.TargetPressed.Connect([&] { ++pressed; });
    // The NPC's head stands where its button, 26 units above it, would lie under the target frame.
    const RectTransform& target = *hud.SafeRoot().Object().FindChild("Target")->Get<RectTransform>();
    const auto frame = target.ScreenCorners();
    const float pixelsPerUnit = driver.ScreenSize().y / hud.Object().Get<RectTransform>()->Size().y;
    // The head is put 10 units below the frame's lower edge. A button 26 units above it would
    // reach 16 units into the frame, so it has to move down. Units are turned into pixels because
    // corners are given in pixels.
    const Vec2 head{(frame[0].x + frame[2].x) / 2, frame[0].y - 10 * pixelsPerUnit};
    // Goes backwards from the pixel to the world: a point 60 along the ray through it projects
    // onto that same pixel.
    npc.SetPosition(Camera::Main()->ScreenPointToRay(head).PointAt(60));
    talk.SetNpcInteract("Lamp Keeper Ilse", &npc, 0);
    driver.Frames(2);
    ASSERT_TRUE(Button().Object().IsActiveSelf());
    const auto button = Button().ScreenCorners();
    for (const char* name : {"Target", "Event"}) {
        const auto box = hud.SafeRoot().Object().FindChild(name)->Get<RectTransform>()->ScreenCorners();
        // Passes if the button is below the frame or wholly to its left or right; half a pixel is
        // allowed for rounding.
        EXPECT_TRUE(button[2].y <= box[0].y + 0.5f || button[2].x <= box[0].x || button[0].x >= box[2].x) << name;
    }
    EXPECT_NEAR(button[2].y, frame[0].y, 0.5f) << "just below the frame";
    driver.Tap(Button().Object());
    EXPECT_EQ(talked, 1);
    // The tap must reach the talk button alone and not the target frame beside it.
    EXPECT_EQ(pressed, 0);
}

} // namespace
} // namespace qel
