/*
 * Checks the HUD's fan menus and quick buttons: how a fan eases open and shut over time, where its
 * items end up, who gets a tap when widgets overlap, and when the question box and party button
 * change. Tests on timing pass an explicit frame length to the driver and read OpenProgress, while
 * the others tap widgets found by name under the HUD's safe root. Requests that leave the HUD are
 * observed through its signals.
 */
#include "view/hud/MenuButtons.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/kit/UiKit.h"

#include "engine/render/Camera.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "testbed/driver/Driver.h"
#include "testbed/support/TempFolder.h"
#include "view/hud/TalkPanel.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

// Members are built in the order written: the device first, then the driver, then the HUD, from
// which the references below are taken. Menu(false) is the menu whose widget is "Menu_hold";
// Menu(true) is the one behind "Menu_more".
struct MenuButtonsTest : testing::Test {
    testbed::FreshDevice device;
    testbed::Driver driver;
    GameHud& hud = GameHud::Create();
    MenuButtons& menus = hud.Menus();
    HoldMenuButton& menu = *menus.Menu(false);

    SceneObject& Widget(std::string_view name) const { return *hud.SafeRoot().Object().FindDescendant(name); }
    // An item's offset from its menu button in layout units. It is zero until the item's turn in
    // the stagger comes, which is how the tests tell a waiting item from a moving one.
    Vec2 Disc(int item) const
    {
        return Widget("Menu_hold")
            .FindDescendant(fmt::format("Item{}", item))
            ->Get<RectTransform>()
            ->AnchoredPosition();
    }
};

TEST_F(MenuButtonsTest, TheEasingsAndTheFansStagger)
{
    EXPECT_FLOAT_EQ(HoldMenuButton::EaseOutBack(0), 0);
    EXPECT_FLOAT_EQ(HoldMenuButton::EaseOutBack(1), 1);
    // The opening curve runs past its end before settling: at 0.63 it is already about 6% beyond
    // 1. Inputs outside 0 to 1 are held to that range, so -2 gives 0 and, for the closing curve, 3
    // gives 1.
    EXPECT_NEAR(HoldMenuButton::EaseOutBack(0.63f), 1.057f, 0.001f);
    EXPECT_FLOAT_EQ(HoldMenuButton::EaseOutBack(-2), 0);
    EXPECT_FLOAT_EQ(HoldMenuButton::EaseInQuad(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(HoldMenuButton::EaseInQuad(3), 1);

    // Seven items: the last one waits until the opening is 0.22 along.
    menu.Open();
    // 0.032 s is 0.2 of an opening that lasts 0.16 s, just short of the last item's start at 0.22.
    // The 0.008 s that follow bring it to 0.25, and the item has left the centre.
    driver.Frames(1, 0.032f);
    EXPECT_FLOAT_EQ(menu.OpenProgress(), 0.2f);
    EXPECT_EQ(Disc(6), Vec2(0));
    EXPECT_NE(Disc(0), Vec2(0));
    driver.Frames(1, 0.008f);
    EXPECT_NE(Disc(6), Vec2(0));
    driver.Frames(20);
    // Both menus hang in one column under MENU, 76 units below it, 34 apart.
    EXPECT_NEAR(Disc(0).x, 0, 1e-4f);
    EXPECT_NEAR(Disc(0).y, -76, 1e-4f);
    EXPECT_NEAR(Disc(6).y, -76 - 6 * 34, 1e-4f);
}

TEST_F(MenuButtonsTest, AnOpenMenuGrowsWithItsFanAndItsLastItemStaysOnScreenAndTappable)
{
    std::optional<MenuTab> asked;
    hud.WindowRequested.Connect([&](MenuTab tab) { asked = tab; });
    driver.Tap(Widget("Menu_hold"));
    driver.Frames(40);
    SceneObject& button = Widget("Menu_hold");
    EXPECT_NEAR(button.Get<RectTransform>()->Scale().x, 1.08f, 1e-3f);
    EXPECT_EQ(button.FindDescendant("HoldFan")->Get<RectTransform>()->Scale(), Vec2(1)) << "the fan scales too";
    const SceneObject& last = *button.FindDescendant("Item6");
    // Half the height of an item, 16 units, grown by the open menu's 1.08 and turned into pixels.
    // The next check lets the item's lower edge hang at most 4 units below the screen's bottom,
    // which is y 0.
    const float halfHeight = 16 * 1.08f * driver.ScreenSize().y / UiKit::Reference.y;
    EXPECT_GT(driver.CentreOf(last).y - halfHeight, -4.f * driver.ScreenSize().y / UiKit::Reference.y);
    driver.Tap(last);
    EXPECT_EQ(asked, MenuTab::Settings);
}

TEST_F(MenuButtonsTest, TheNpcTalkButtonOverMoreLeavesTheTapToMore)
{
    Camera& eye = SceneObject::Create("Eye").Add<Camera>();
    eye.IsMain = true;
    driver.Frames();
    // An NPC stands where its talk button, 26 units above its head, covers MORE.
    const float pixelsPerUnit = driver.ScreenSize().y / UiKit::Reference.y;
    const Vec2 more = driver.CentreOf(Widget("Menu_more"));
    SceneObject& npc = SceneObject::Create("Npc");
    npc.SetPosition(eye.ScreenPointToRay(more - Vec2(0, 48 * pixelsPerUnit)).PointAt(60));
    hud.Talk().SetNpcInteract("Keeper", &npc, 0);
    driver.Frames(2);
    SceneObject& talk = driver.Find("NpcInteract");
    // The tap below shows who wins only if the two buttons really overlap, so the test stops here
    // when the NPC's position did not bring its button over MORE.
    ASSERT_LT(glm::length(driver.CentreOf(talk) - more), 4 * pixelsPerUnit) << "the button lies over MORE";
    int talked = 0;
    hud.NpcInteractPressed.Connect([&] { ++talked; });
    driver.Tap(more);
    driver.Frames(5);
    EXPECT_TRUE(menus.Menu(true)->IsOpen());
    EXPECT_EQ(talked, 0);
}

TEST_F(MenuButtonsTest, ALongFrameMovesTheFanAsIfItTookAFiftiethOfASecond)
{
    menu.Open();
    driver.Frames(1, 0.2f);
    // A frame of 0.2 s advances the fan by only 0.05 s, so the progress is 0.05 / 0.16, or about
    // 0.31, where the full frame would have finished the opening. The closing is held to the same
    // step, counted down from 1.
    EXPECT_FLOAT_EQ(menu.OpenProgress(), 0.05f / HoldMenuButton::OpenDuration);
    driver.Frames(20);
    menu.Close();
    driver.Frames(1, 0.2f);
    EXPECT_FLOAT_EQ(menu.OpenProgress(), 1 - 0.05f / HoldMenuButton::CloseDuration);
    // A tap during the closing reopens from where it is.
    driver.Tap(Widget("Menu_hold"));
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_GT(menu.OpenProgress(), 0.3f) << "not from the start";
}

TEST_F(MenuButtonsTest, TheQuestionBoxDrawsOnlyChangesThatShow)
{
    SceneObject& box = Widget("Quick_qbox");
    // Without the PC pictures: the letter over a plain square.
    EXPECT_TRUE(box.FindDescendant("Letter")->IsActiveSelf());
    EXPECT_EQ(box.Get<ImageWidget>()->GetSprite(), nullptr);
    EXPECT_EQ(box.Get<ImageWidget>()->GetColor(), (Color{0.43f, 0.4f, 0.28f, 0.97f}));
    EXPECT_FALSE(Widget("Quick_qbox_gauge").IsActiveSelf());

    // A fraction above 1 is held at 1, and setting an effect brings up the gauge that was hidden
    // before.
    menus.SetQBoxEffect(3, 1.5f);
    EXPECT_FLOAT_EQ(menus.QBoxFraction(), 1);
    EXPECT_TRUE(Widget("Quick_qbox_gauge").IsActiveSelf());
    menus.SetQBoxEffect(3, 0.5f);
    menus.SetQBoxEffect(3, 0.497f);
    EXPECT_FLOAT_EQ(menus.QBoxFraction(), 0.5f) << "a change below 0.004 is not drawn";
    // The fill's height is its top anchor, so the skipped change to 0.497 must leave it at 0.5 as
    // well. The later 0.49 differs by 0.01 and is taken.
    EXPECT_FLOAT_EQ(Widget("Quick_qbox_gauge").FindDescendant("Fill")->Get<RectTransform>()->AnchorMax().y, 0.5f);
    menus.SetQBoxEffect(3, 0.49f);
    EXPECT_FLOAT_EQ(menus.QBoxFraction(), 0.49f);

    // The locked state holds even though no lock is drawn for want of its picture.
    menus.SetQBoxLocked(true);
    EXPECT_TRUE(menus.QBoxLocked());
    EXPECT_FALSE(box.FindDescendant("Lock")->IsActiveSelf()) << "no lock picture on the sheets";
}

TEST_F(MenuButtonsTest, TheLargeChatHidesThePartyButtonWhileUp)
{
    SceneObject& party = Widget("Quick_party");
    EXPECT_FALSE(party.IsActiveSelf());
    menus.SetPartyButton(true);
    EXPECT_TRUE(party.IsActiveSelf());
    hud.Chat().SetChatBig(true);
    EXPECT_FALSE(party.IsActiveSelf());
    hud.Chat().SetChatBig(false);
    EXPECT_TRUE(party.IsActiveSelf());
    // Closing the large chat must bring back what was last asked for with SetPartyButton, not
    // simply show the button.
    menus.SetPartyButton(false);
    hud.Chat().SetChatBig(true);
    hud.Chat().SetChatBig(false);
    EXPECT_FALSE(party.IsActiveSelf()) << "out of a party it stays hidden";
}

} // namespace
} // namespace qel
