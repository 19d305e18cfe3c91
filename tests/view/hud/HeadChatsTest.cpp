/*
 * Checks the speech bubbles over speakers' heads and how the player's own name plate gives way to
 * them. Bubbles are kept by speaker name, so a second line under the same name replaces the first.
 * Frames do the rest: a bubble ages with them and is removed when its time is up or its speaker
 * leaves the view. The tests hold the camera still and move the speaker in front of it and behind
 * it.
 */
#include "view/hud/HeadChats.h"
#include "view/hud/GameHud.h"

#include "engine/render/Camera.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

/// The main camera at the origin looks along +z; a speaker stands 60 units ahead.
struct HeadChatsTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    HeadChats& bubbles = hud.Bubbles();
    SceneObject& speaker = SceneObject::Create("Speaker");

    HeadChatsTest()
    {
        Camera::Main()->Object().SetPosition({0, 0, 0});
        Camera::Main()->Object().SetRotation(Quat(1, 0, 0, 0));
        speaker.SetPosition({0, -10, 60});
    }

    RectTransform* Bubble(std::string_view name) const
    {
        SceneObject* found = hud.Object().FindDescendant(fmt::format("Chat_{}", name));
        return found ? found->Get<RectTransform>() : nullptr;
    }
};

TEST_F(HeadChatsTest, ALaterLineReplacesTheFirstAndRestartsTheTime)
{
    bubbles.ShowHeadChat(&speaker, 20, "Lira", Color::Clear, "hello");
    driver.Frames(5, 1); // five seconds
    // The bubble still shows seven seconds after this line, twelve after the first, and is gone at
    // nine. The time therefore runs from the latest line.
    bubbles.ShowHeadChat(&speaker, 20, "Lira", Color::Clear, "again");
    EXPECT_EQ(bubbles.Count(), 1u);
    EXPECT_EQ(Bubble("Lira")->Object().FindDescendant("Text")->Get<TextLabel>()->Text(), "again");
    EXPECT_EQ(Bubble("Lira")->Object().FindDescendant("Name")->Get<TextLabel>()->GetColor(), Color::White);
    driver.Frames(7, 1); // seven more
    EXPECT_TRUE(bubbles.HeadChatShowing("Lira"));
    driver.Frames(2, 1);
    EXPECT_FALSE(bubbles.HeadChatShowing("Lira"));
    EXPECT_EQ(bubbles.Count(), 0u); // gone, not kept hidden
    driver.Frames(1);
    EXPECT_EQ(Bubble("Lira"), nullptr);
}

TEST_F(HeadChatsTest, ABubbleOutOfSightGoesForGood)
{
    bubbles.ShowHeadChat(&speaker, 20, "Doran", UiKit::Blue, "wait");
    driver.Frames(1);
    EXPECT_TRUE(bubbles.HeadChatShowing("Doran"));
    speaker.SetPosition({0, 0, -60}); // behind the camera
    // One frame out of view is enough to remove the bubble; the speaker's return does not bring it
    // back.
    driver.Frames(1);
    speaker.SetPosition({0, -10, 60});
    driver.Frames(1);
    EXPECT_FALSE(bubbles.HeadChatShowing("Doran"));
    EXPECT_EQ(bubbles.Count(), 0u);
}

TEST_F(HeadChatsTest, WidthFollowsTheLongerLineWithinBounds)
{
    // The width is held between 38 and 230: single letters get the least and 200 letters the most,
    // while the height stays 30.
    bubbles.ShowHeadChat(&speaker, 20, "A", Color::White, "b");
    EXPECT_EQ(Bubble("A")->Size(), Vec2(38, 30));
    bubbles.ShowHeadChat(&speaker, 20, "Vess", Color::White, std::string(200, 'w'));
    EXPECT_EQ(Bubble("Vess")->Size(), Vec2(230, 30));
    // Neither a missing speaker nor an empty name makes a bubble, so the count stays at the two
    // above.
    bubbles.ShowHeadChat(nullptr, 20, "Nobody", Color::White, "x");
    bubbles.ShowHeadChat(&speaker, 20, "", Color::White, "x");
    EXPECT_EQ(bubbles.Count(), 2u);
    // The < in a name is swapped for U+E03C, so a tag typed into a name loses its opening bracket.
    // The bubble is then found under the swapped form.
    bubbles.ShowHeadChat(&speaker, 20, "<size=40>Big", Color::White, "x");
    EXPECT_TRUE(bubbles.HeadChatShowing("\uE03Csize=40>Big"));
}

TEST_F(HeadChatsTest, TheOwnNameplateHidesBehindTheCameraAndUnderItsBubble)
{
    RectTransform& plate = UiKit::Rect("OwnPlate", hud.SafeRoot());
    plate.SetAnchors({0, 0}, {0, 0});
    hud.OwnPlate.Root = plate;
    hud.OwnPlate.Name = UiKit::Label(plate, "Name", "Lira", 8, Color::White);
    hud.OwnPlate.Target = speaker;
    driver.Frames(1);
    EXPECT_TRUE(plate.Object().IsActiveSelf());
    const Vec2 centre = driver.CentreOf(hud.Object());
    EXPECT_NEAR(driver.CentreOf(plate.Object()).x, centre.x, 1); // straight ahead
    speaker.SetPosition({0, -10, -60});
    driver.Frames(1);
    EXPECT_FALSE(plate.Object().IsActiveSelf());
    // The speaker comes back into view first, so that only the bubble can be what hides the plate
    // now.
    speaker.SetPosition({0, -10, 60});
    bubbles.ShowHeadChat(&speaker, 20, "Lira", Color::White, "hi");
    driver.Frames(1);
    EXPECT_FALSE(plate.Object().IsActiveSelf());
}

} // namespace
} // namespace qel
