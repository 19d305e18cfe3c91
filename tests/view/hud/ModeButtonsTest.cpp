/*
 * Exercises the HUD's mode buttons through simulated taps and direct setter calls, then reads
 * flags, ring colours, sprites and anchors back from the widget tree. The fixture builds the HUD
 * under a test driver and records its signals, so a check can tell a changed state from a notice
 * that was merely sent. The loot checks run a frame after moving the drop, because the button
 * takes its new place during the frame.
 */
#include "view/hud/ModeButtons.h"
#include "view/hud/GameHud.h"
#include "view/hud/Minimap.h"

#include "engine/render/Camera.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "view/kit/UiKit.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct ModeButtonsTest : testing::Test {
    // Has to stay ahead of hud: members are built in declaration order, so the driver is up before
    // GameHud::Create runs.
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    ModeButtons& modes = hud.Modes();
    int pkToggles = 0;
    std::vector<bool> runs;

    ModeButtonsTest()
    {
        hud.PkToggled.Connect([this] { ++pkToggles; });
        hud.RunToggled.Connect([this](bool run) { runs.push_back(run); });
        // With the camera at the origin and unturned, a drop at x 0 projects to the middle of the
        // screen, which the loot test counts on.
        Camera::Main()->Object().SetPosition({0, 0, 0});
        Camera::Main()->Object().SetRotation(Quat(1, 0, 0, 0));
    }

    SceneObject& Button(std::string_view name) const { return *hud.SafeRoot().Object().FindDescendant(name); }
    Color Ring(std::string_view name) const
    {
        return Button(name).FindDescendant("Ring")->Get<ImageWidget>()->GetColor();
    }
    RectTransform& Loot() const { return *hud.Object().FindDescendant("Loot")->Get<RectTransform>(); }
};

TEST_F(ModeButtonsTest, PkMayOnlyBeOnWhileAllowedAndEveryTapIsTold)
{
    // Read from the widget before anything changes, so the last check can prove that the ring
    // returns to this same colour.
    const Color barred = Ring("Pk");
    driver.Tap(Button("Pk"));
    EXPECT_FALSE(hud.PkOn);
    EXPECT_EQ(Ring("Pk"), barred);
    EXPECT_EQ(pkToggles, 1) << "the session explains the refusal";
    // The setter obeys the same permission as the tap and is ignored while PK is not allowed.
    modes.SetPkOn(true);
    EXPECT_FALSE(hud.PkOn);

    modes.SetPkAllowed(true);
    EXPECT_EQ(Ring("Pk"), UiKit::TextDim);
    driver.Tap(Button("Pk"));
    EXPECT_TRUE(hud.PkOn);
    EXPECT_EQ(Ring("Pk"), UiKit::Red);
    EXPECT_EQ(pkToggles, 2);

    // Withdrawing the permission switches PK off and signals it, taking the count from 2 to 3; the
    // repeat below finds it already off and stays silent.
    modes.SetPkAllowed(false);
    EXPECT_FALSE(hud.PkOn);
    EXPECT_EQ(pkToggles, 3) << "forbidding it while on tells once";
    modes.SetPkAllowed(false);
    EXPECT_EQ(pkToggles, 3);
    EXPECT_EQ(Ring("Pk"), barred);
}

TEST_F(ModeButtonsTest, RunFlipsAndStanceFollowsTheSession)
{
    // Without the PC run and walk pictures the arrow stays and only the ring turns.
    EXPECT_TRUE(Button("Run").FindDescendant("Icon"));
    // Running is on at the start, so the first tap reports false and the second true.
    driver.Tap(Button("Run"));
    EXPECT_EQ(Ring("Run"), UiKit::TextDim);
    driver.Tap(Button("Run"));
    EXPECT_EQ(Ring("Run"), UiKit::Blue);
    EXPECT_THAT(runs, testing::ElementsAre(false, true));
    EXPECT_TRUE(hud.RunOn);

    modes.SetStance(true);
    EXPECT_EQ(Ring("Stance"), UiKit::Red);
    EXPECT_EQ(Button("Stance").FindDescendant("Icon")->Get<ImageWidget>()->GetSprite(), UiIcons::Get(UiIcon::Sword));
    modes.SetStance(false);
    EXPECT_EQ(Ring("Stance"), UiKit::TextDim);
    EXPECT_EQ(Button("Stance").FindDescendant("Icon")->Get<ImageWidget>()->GetSprite(), UiIcons::Get(UiIcon::Shield));

    modes.SetRideAvailable(true);
    modes.SetRide(true);
    EXPECT_FLOAT_EQ(Button("Ride").FindDescendant("Glow")->Get<ImageWidget>()->GetColor().A, 0.4f);
}

TEST_F(ModeButtonsTest, TheModeButtonsDockBesideTheMinimapAndFollowIt)
{
    SceneObject& side = Button("MapSide");
    for (const char* name : {"Run", "Stance", "Pk", "Quick_bag", "Quick_party"})
        EXPECT_EQ(Button(name).Parent(), &side) << name;
    const RectTransform& run = *Button("Run").Get<RectTransform>();
    EXPECT_EQ(run.AnchoredPosition(), Vec2(-19, 19));
    EXPECT_EQ(run.SizeDelta(), Vec2(32));
    // Six units left of the minimap, centred on it.
    const auto map = hud.Mini().Root()->ScreenCorners();
    const auto box = side.Get<RectTransform>()->ScreenCorners();
    // Pixels per layout unit, taking the safe root's left edge as screen x 0. If 800 units span
    // 1600 pixels, a unit is 2 pixels and the gap of six units is 12.
    const float unit = hud.SafeRoot().ScreenCorners()[3].x / hud.SafeRoot().Size().x;
    EXPECT_NEAR(map[0].x - box[3].x, 6 * unit, 0.01f);
    EXPECT_NEAR((map[0].y + map[1].y) / 2, (box[0].y + box[1].y) / 2, 0.01f);
}

TEST_F(ModeButtonsTest, TheLootButtonFloatsOverTheDropInsideTheScreen)
{
    int loots = 0;
    hud.LootPressed.Connect([&] { ++loots; });
    SceneObject& drop = SceneObject::Create("Drop");
    drop.SetPosition({0, -4, 50});
    modes.SetLootTarget(&drop);
    driver.Frames(1);
    ASSERT_TRUE(Loot().Object().IsActiveSelf());
    const Vec2 size = hud.Object().Get<RectTransform>()->Size();
    EXPECT_NEAR(Loot().AnchoredPosition().x, size.x / 2 + 28, 0.01f);
    EXPECT_NEAR(Loot().AnchoredPosition().y, size.y / 2 + 22, 0.01f);
    driver.Tap(Loot().Object());
    EXPECT_EQ(loots, 1);

    drop.SetPosition({-400, 0, 50}); // far off the left edge
    driver.Frames(1);
    // The button is held at x 28 instead of following the drop off the screen.
    EXPECT_FLOAT_EQ(Loot().AnchoredPosition().x, 28);
    drop.SetPosition({0, 0, -50}); // behind the camera
    driver.Frames(1);
    EXPECT_FALSE(Loot().Object().IsActiveSelf());
    // The target survives being behind the camera, so the button returns without another
    // SetLootTarget call.
    drop.SetPosition({0, 0, 50});
    driver.Frames(1);
    EXPECT_TRUE(Loot().Object().IsActiveSelf());
    modes.SetLootTarget(nullptr);
    EXPECT_FALSE(Loot().Object().IsActiveSelf()) << "at once, not on the next frame";
}

} // namespace
} // namespace qel
