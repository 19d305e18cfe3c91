/*
 * Taps through the stat upgrade window and checks the draft it keeps, the question it asks before
 * spending and the amounts it finally reports. Open shows the window with fixed stats and a number
 * of free points; P and M buttons then change the draft, and Apply leads to a confirm whose yes
 * fills `raised`.
 */
#include "view/hud/StatUpgradeWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Driver.h"
#include "view/hud/GameHud.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct StatUpgradeTest : testing::Test {
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    std::vector<StatUpgradeWindow::Amounts> raised;

    // `raised` is not cleared here, so its size counts the applied drafts of the whole test.
    void Open(int free)
    {
        hud.ShowStatUpgrade(free, {10, 20, 30, 40, 0, 60},
                            [this](const StatUpgradeWindow::Amounts& a) { raised.push_back(a); });
        driver.Frames(2);
    }
    std::string Text(const std::string& name) const
    {
        return driver.Find("StatUpgrade").FindDescendant(name)->Get<TextLabel>()->Text();
    }
    void Tap(const std::string& name) { driver.Tap(*driver.Find("StatUpgrade").FindDescendant(name)); }
};

TEST_F(StatUpgradeTest, TheDraftStaysWithinTheFreePoints)
{
    Open(3);
    // Only three points are free, so the fourth tap changes nothing: 10 + 3 = 13.
    for (int i = 0; i < 4; ++i)
        Tap("P0");
    EXPECT_EQ(Text("Remain"), "Left  <color=#E8C26A>0</color> / 3");
    EXPECT_EQ(Text("Add0"), "+3 → 13");
    Tap("P4");
    EXPECT_EQ(Text("Add4"), "0");
    Tap("M0");
    // Stat 4 has nothing drafted, and taking away from it must not give a point back.
    Tap("M4");
    EXPECT_EQ(Text("Add0"), "+2 → 12");
    Tap("Reset");
    EXPECT_EQ(Text("Add0"), "0");
    EXPECT_EQ(Text("Remain"), "Left  <color=#E8C26A>3</color> / 3");
}

TEST_F(StatUpgradeTest, ApplyAsksFirstAndSendsTheDraftAsItWas)
{
    Open(5);
    Tap("Apply"); // nothing drafted: no question
    EXPECT_THROW(driver.FindText("Spend"), std::runtime_error);
    Tap("P4"); // STM
    Tap("P4");
    Tap("P0"); // POW
    Tap("Apply");
    EXPECT_NO_THROW(driver.FindText("Spend 3 points: POW +1, STM +2?"));
    Tap("P1"); // later edits do not change what was asked
    driver.Tap(driver.FindText("YES"));
    ASSERT_EQ(raised.size(), 1u);
    // Button numbers are not slots of Amounts: the two taps on P4 land in slot 5, not in slot 4.
    EXPECT_EQ(raised[0], (StatUpgradeWindow::Amounts{1, 0, 0, 0, 0, 2}));
    EXPECT_TRUE(hud.StatUpgrade().Shown());

    // Opening again starts from nothing; one point is spoken of in the singular.
    Open(5);
    EXPECT_EQ(hud.StatUpgrade().StatDraftSpent(), 0);
    Tap("P2");
    Tap("Apply");
    EXPECT_NO_THROW(driver.FindText("Spend 1 point: INT +1?"));
    driver.Tap(driver.FindText("NO"));
    EXPECT_EQ(raised.size(), 1u);
    Tap("Cancel");
    EXPECT_FALSE(hud.StatUpgrade().Shown());
    // Without free points the window does not open.
    Open(0);
    EXPECT_FALSE(hud.StatUpgrade().Shown());
}

} // namespace
} // namespace qel
