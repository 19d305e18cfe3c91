/*
 * Drives the auto potion window with simulated taps and drags, then checks the row texts, the
 * values given to the callbacks and whether the window is still shown. Each test opens the window
 * through the HUD, lets frames pass and aims at a point along a named track. Applied values
 * collect in one list per test, so a test can also check that nothing was applied.
 */
#include "view/hud/AutoPotionWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct AutoPotionTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    std::vector<std::array<float, 3>> applied;

    void Open(float hp, float mp, float sp)
    {
        hud.ShowAutoPotion(hp, mp, sp, [this](float a, float b, float c) { applied.push_back({a, b, c}); });
        driver.Frames(2);
    }
    std::string Shown(const char* row) const
    {
        return driver.Find(std::string("Value") + row).FindChild("Text")->Get<TextLabel>()->Text();
    }
    // A point of a row's track, `at` of the way along it, in window pixels.
    Vec2 Along(const char* row, float at) const
    {
        // Corners 0 and 2 are opposite, so x runs from one end to the other and y is the middle.
        // An `at` above 1 gives a point beyond the end, which the drags use.
        const auto corners = driver.Find(std::string("Track") + row).Get<RectTransform>()->ScreenCorners();
        return {corners[0].x + (corners[2].x - corners[0].x) * at, (corners[0].y + corners[2].y) / 2};
    }
};

TEST_F(AutoPotionTest, ValuesAreWholePercentsFromOneToAHundred)
{
    // 0 is raised to 1, 37.9 is cut to 37 rather than rounded to 38, and 250 is held at 100.
    Open(0, 37.9f, 250);
    EXPECT_EQ(Shown("HP"), "1 %");
    EXPECT_EQ(Shown("MP"), "37 %");
    EXPECT_EQ(Shown("SP"), "100 %");
}

TEST_F(AutoPotionTest, TheBarsFollowTheFingerAndApplyKeepsTheWindowOpen)
{
    Open(50, 50, 50);
    driver.Tap(Along("HP", 0));
    EXPECT_EQ(Shown("HP"), "1 %");
    driver.Tap(Along("SP", 0.999f));
    EXPECT_EQ(Shown("SP"), "99 %");
    // A drag past the end clamps there; the rows it leaves alone keep their values.
    driver.Drag(Along("MP", 0.5f), Along("MP", 1.3f));
    EXPECT_EQ(Shown("MP"), "100 %");
    EXPECT_EQ(Shown("HP"), "1 %");

    driver.Tap(driver.Find("Apply"));
    driver.Tap(driver.Find("Apply"));
    ASSERT_EQ(applied.size(), 2u);
    // The order is HP, MP, SP, whatever order the rows were touched in.
    EXPECT_EQ(applied[0], (std::array<float, 3>{1, 100, 99}));
    EXPECT_EQ(applied[1], applied[0]);
    EXPECT_TRUE(hud.AutoPotion().Shown());
    driver.Tap(driver.Find("X"));
    EXPECT_FALSE(hud.AutoPotion().Shown());

    // Unapplied edits give way to the caller's values at the next show.
    Open(20, 30, 40);
    EXPECT_EQ(Shown("HP"), "20 %");
    driver.Tap(driver.Find("Close"));
    EXPECT_FALSE(hud.AutoPotion().Shown());
}

TEST_F(AutoPotionTest, TheHuntRowShowsTheSwitchAndHandsOverTheWishWithTheRadius)
{
    std::vector<std::pair<bool, float>> wished;
    const auto hear = [&](bool on, float range) { wished.emplace_back(on, range); };
    Open(50, 30, 30);
    hud.AutoPotion().SetHunt(false, 80, hear);
    driver.Frames(1);
    EXPECT_EQ(Shown("Range"), "80");
    EXPECT_NO_THROW(driver.FindText("OFF"));

    driver.Tap(Along("Range", 0));
    EXPECT_EQ(Shown("Range"), "20") << "the least radius";
    driver.Drag(Along("Range", 0.5f), Along("Range", 1.4f));
    EXPECT_EQ(Shown("Range"), "200") << "the greatest";
    driver.Tap(driver.Find("HuntSwitch"));
    ASSERT_EQ(wished.size(), 1u);
    // The callback gets the opposite of the state on show, here off to on, with the radius last
    // dragged to.
    EXPECT_EQ(wished[0], std::make_pair(true, 200.f));
    EXPECT_FALSE(hud.AutoPotion().HuntOn()) << "only the caller turns it on";
    EXPECT_TRUE(applied.empty()) << "the hunt switch is no apply";

    hud.AutoPotion().SetHunt(true, 130, hear);
    driver.Frames(1);
    EXPECT_NO_THROW(driver.FindText("ON"));
    EXPECT_EQ(Shown("Range"), "130");
    driver.Tap(driver.Find("HuntSwitch"));
    // The row is on now, so the tap asks for off, and the 130 given by SetHunt has replaced the
    // dragged 200.
    EXPECT_EQ(wished.back(), std::make_pair(false, 130.f));
}

} // namespace
} // namespace qel
