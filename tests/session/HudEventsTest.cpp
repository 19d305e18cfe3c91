/*
 * Drives the HUD of a fight rig by taps and direct calls, then checks what arrives in the session
 * and what the screen shows in return. The fixture teaches the session one skill and binds the HUD
 * again, so the test bodies start with buttons that already reach their topics. Input travels from
 * a widget through the HUD into the session context, and the tests read the outcome from that
 * context, from the scene or from a small local menu. Frames are stepped between a press and many
 * of the checks, because fans, windows and slots need them to appear or go. A test that lends the
 * context its local menu takes the pointer back before the menu goes out of scope.
 */
#include "engine/scene/Scene.h"
#include "engine/widgets/ImageWidget.h"
#include "gamedata/GameData.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "session/AskPort.h"
#include "session/MenuPort.h"
#include "session/core/HudBinding.h"
#include "session/core/MovementSync.h"
#include "session/core/Stance.h"
#include "session/social/Quests.h"
#include "tests/session/CombatRig.h"
#include "view/hud/AutoPotionWindow.h"
#include "view/hud/GameHud.h"
#include "view/hud/MenuButtons.h"
#include "view/kit/UiKit.h"
#include "world/CharacterLocomotion.h"

#include <gmock/gmock.h>
#include <optional>

namespace qel {
namespace {

using testing_session::CombatRig;

/// The full-screen menu as far as the session sees it: which tab it was last asked for.
struct AskedMenu : MenuPort {
    // The asked tab is the whole record: IsOpen and CurrentTab are both derived from it, so
    // resetting it makes the menu count as closed, while Close leaves it for the test to read.
    void Open(MenuTab tab) override { Asked = tab; }
    void Close() override {}
    bool IsOpen() const override { return Asked.has_value(); }
    MenuTab CurrentTab() const override { return Asked.value_or(MenuTab::Inventory); }
    void Refresh() override {}
    // Empty means that no tab was asked for, which CurrentTab alone can't tell from a request for
    // Inventory, its fallback.
    std::optional<MenuTab> Asked;
};

// The shift binds tighter than the or: main 2 fills the low half and sub 1 the high half, giving
// 0x00010002, the same skill as FindSkill(2, 1).
constexpr uint32_t Ember = 2 | 1 << 16;

/// The HUD bound to the session as the first bind does, so that its buttons reach the topics.
class HudEventsTest : public CombatRig {
protected:
    // Hud is set to null so that BindHud meets a context without a HUD although the rig has one
    // already. The skill goes in before the bind, and one frame passes before a test body looks at
    // any widget.
    HudEventsTest()
    {
        InstallSkills({{.Main = 2, .Sub = 1, .Name = "Ember"}});
        Context().Hud = nullptr;
        Context().Get<HudBinding>().BindHud();
        driver.Frames(1);
    }

    // The found object is dereferenced at once, so the name must exist below the safe root; a
    // hidden widget is still found, as the party button shows.
    SceneObject& Widget(std::string_view name) const { return *hud.SafeRoot().Object().FindDescendant(name); }
    /// Whether skill slot `slot` shows an icon.
    bool SlotShown(int slot) const
    {
        // An empty slot keeps its Icon object, so the test asks whether the image component is
        // enabled. The slot number counts within the page on view, not over all pages.
        const SceneObject* icon = hud.Object().FindDescendant(fmt::format("Skill{}", slot))->FindDescendant("Icon");
        return icon->Get<ImageWidget>()->IsEnabled();
    }
};

// The moth stands 300 away along x, so the attack has to begin with a chase and the avatar's x
// tells whether it is still walking.
TEST_F(HudEventsTest, ClearingTheTargetEndsTheAttack)
{
    CrowActor& moth = AddCrow(42, {300, 0, 0});
    Combat().Melee.SelectTarget(&moth);
    Combat().Melee.BeginAttack(moth);
    driver.Frames(2);
    // Asserted rather than expected: without a chase under way, the checks after the clearing
    // would pass without proving anything.
    ASSERT_TRUE(State().Chasing);
    hud.TargetCleared();
    EXPECT_FALSE(Context().Target());
    EXPECT_FALSE(State().Attacking);
    EXPECT_FALSE(State().Chasing);
    const float stopped = avatar.Position().x;
    driver.Frames(20);
    EXPECT_FLOAT_EQ(avatar.Position().x, stopped) << "the chase does not go on without a target";
}

// The same slot number, 3, is read on each page, so a tray that ignored its page would show the
// same icon state throughout.
TEST_F(HudEventsTest, EachTrayPageShowsItsOwnQuickSkills)
{
    PlayerState& state = Context().State;
    state.Skills.push_back({.Info = GameData::FindSkill(2, 1), .Level = 0});
    state.HasQuickSlots = true;
    state.SkillQuick.fill(PlayerState::EmptySlot);
    // Quick skills lie in one array, page after page: index SlotsPerTab + 3 is slot 3 of the
    // second page, whose tab number is 1.
    state.SkillQuick[SkillBar::SlotsPerTab + 3] = Ember;
    Combat().Quick.RefreshSkillBar();
    driver.Frames(1);
    EXPECT_FALSE(SlotShown(3));
    hud.SkillTrayCyclePressed();
    driver.Frames(1);
    EXPECT_EQ(Context().Get<Stance>().SkillTrayTab(), 1);
    EXPECT_TRUE(SlotShown(3)) << "the second page's skill";
    Shot("hud-tray-page-2");
    // One press led from tab 0 to tab 1; three more make four in all and end on tab 0 again, so
    // the page number wraps.
    for (int turn = 0; turn < 3; ++turn)
        hud.SkillTrayCyclePressed();
    driver.Frames(1);
    EXPECT_EQ(Context().Get<Stance>().SkillTrayTab(), 0);
    EXPECT_FALSE(SlotShown(3));
    // Every bind, as after the avatar is rebuilt, draws the slots anew.
    state.SkillQuick[3] = Ember;
    // Writing into the state draws nothing by itself. The slot stays blank until the bind below,
    // which proves that the bind did the drawing.
    EXPECT_FALSE(SlotShown(3));
    Context().Get<HudBinding>().BindHud();
    driver.Frames(1);
    EXPECT_TRUE(SlotShown(3));
}

// The same press is made twice, before and after a picture exists, so the picture alone decides
// whether the window opens.
TEST_F(HudEventsTest, TheNewsItemOpensTheNewsOverTheHud)
{
    hud.MenuPressed("news");
    EXPECT_EQ(Scene::Current().Find("News"), nullptr) << "no pictures, no window";
    Files::Write(Root() / "Textures" / "newsguide1.png", ImageCodec::EncodePng(Image(7, 5, Color32{9, 80, 60, 255})));
    // The reset follows the write, so that paths looked up from here on can take in the new
    // picture.
    AssetPaths::Reset();
    hud.MenuPressed("news");
    driver.Frames(1);
    const SceneObject* news = Scene::Current().Find("News");
    ASSERT_NE(news, nullptr);
    // As a child of the HUD object the window is destroyed together with the HUD.
    EXPECT_EQ(news->Parent(), &hud.Object());
    EXPECT_TRUE(Shows(UiKit::Spaced("NEWS AND GUIDES", 1)));
    Shot("hud-news");
}

// Presses each button as a player would and compares the tab that arrives. The later part covers
// items that lead to a notice, a toggle or a HUD window instead of a menu tab.
TEST_F(HudEventsTest, TheFansAndQuickButtonsOpenTheirWindows)
{
    AskedMenu menu;
    Context().Menu = &menu;
    EXPECT_FALSE(Widget("Quick_party").IsActiveSelf()) << "out of a party";
    // The party button is inactive until this call, and the last row of the table taps it.
    hud.Menus().SetPartyButton(true);
    struct Press {
        const char* fan;
        const char* item;
        MenuTab tab;
    };
    // A null fan marks a button that lies directly on the HUD; otherwise the item is looked up
    // inside its fan, since item names such as Item2 occur in more than one.
    const Press presses[] = {
        {"Menu_hold", "Item0", MenuTab::Skills},   {"Menu_hold", "Item2", MenuTab::Quests},
        {"Menu_hold", "Item6", MenuTab::Settings}, {nullptr, "Quick_bag", MenuTab::Inventory},
        {nullptr, "Quick_party", MenuTab::Social},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.item);
        // Cleared for each row, so that a press which reaches nothing can't pass on the tab left
        // by the row before.
        menu.Asked.reset();
        if (press.fan) {
            driver.Tap(Widget(press.fan));
            // The fan gets twenty frames to open before its item is tapped.
            driver.Frames(20);
        }
        driver.Tap(press.fan ? *Widget(press.fan).FindDescendant(press.item) : Widget(press.item));
        EXPECT_EQ(menu.Asked, press.tab);
        driver.Frames(20);
    }

    menu.Asked.reset();
    driver.Tap(Widget("Menu_more"));
    driver.Frames(20);
    Shot("hud-more-fan");
    driver.Tap(*Widget("Menu_more").FindDescendant("Item2"));
    EXPECT_TRUE(Shows("Mail is at the post office NPC. The PC client never finished those packets."));
    EXPECT_FALSE(menu.Asked) << "mail opens no window";
    driver.Frames(20);

    // Read before the tap, so the check holds from either starting state: if the boxes were
    // unlocked, the tap must lock them and the locked text must show.
    const bool open = Context().Get<Quests>().QBoxEnabled();
    driver.Tap(Widget("Quick_qbox"));
    EXPECT_NE(Context().Get<Quests>().QBoxEnabled(), open);
    driver.Frames(1);
    EXPECT_TRUE(Shows(open ? "Q boxes locked: you won't pick up or use them." : "Q boxes unlocked."));

    driver.Tap(Widget("Menu_more"));
    driver.Frames(20);
    driver.Tap(*Widget("Menu_more").FindDescendant("Item1"));
    EXPECT_TRUE(hud.AutoPotion().Shown()) << "Auto opens the auto-potion window";
    Context().Menu = nullptr;
}

// Two windows are open when the session ends, one of the HUD and one prompt with a callback, and
// neither may outlive it.
TEST_F(HudEventsTest, TheSessionsEndTakesTheHudsOpenWindowsWithIt)
{
    int answered = 0;
    hud.MenuPressed("auto");
    driver.Frames(1);
    ASSERT_TRUE(hud.AutoPotion().Shown());
    Context().Ask().ShowConfirm("Disconnected", "Return to the login screen?", [&](bool) { ++answered; });
    driver.Frames(1);
    // The button's place is taken while the prompt still exists, because the tap after the end
    // needs the spot and there is no button left to find.
    const Vec2 yes = driver.CentreOf(*driver.Find("Confirm").FindDescendant("Yes"));
    Shot("hud-windows-open-before-the-end");

    // As the front end drops the session on its way back to the login screen.
    live->Object().Destroy();
    driver.Frames(1);
    ASSERT_EQ(GameHud::Instance(), nullptr) << "the session made the HUD, and ends it";
    EXPECT_EQ(Scene::Current().Find("Confirm"), nullptr);
    EXPECT_EQ(Scene::Current().Find("AutoPotion"), nullptr);
    Shot("hud-windows-gone-after-the-end");
    // Taps the empty spot where Yes was. A prompt that had lingered would run its callback and
    // raise the count to 1.
    driver.Tap(yes);
    driver.Frames(1);
    EXPECT_EQ(answered, 0);
}

// Three HUD parts are followed into the session in turn: the portrait to a menu tab, the run
// button to animation and speed, and the target frame to the player menu.
TEST_F(HudEventsTest, ThePortraitTheRunButtonAndTheTargetFrameReachTheSession)
{
    AskedMenu menu;
    Context().Menu = &menu;
    driver.Tap(Widget("Portrait"));
    EXPECT_EQ(menu.Asked, MenuTab::Character);
    Context().Menu = nullptr;

    // The own character as the client builds it: the animated body is the avatar, with its legs.
    CharacterAnimator& anim = Animate();
    SceneObject& body = anim.Object();
    CharacterLocomotion& legs = body.Add<CharacterLocomotion>();
    // The run button acts on the context's avatar, so the animated body takes that place before
    // the button is tapped.
    Context().Actors.Avatar = body;
    // Starting from running makes the first tap the change to walking and the second the change
    // back; flag and speed must follow together both times.
    anim.Running = true;
    driver.Tap(Widget("Run"));
    EXPECT_FALSE(hud.RunOn);
    EXPECT_FALSE(anim.Running);
    EXPECT_FLOAT_EQ(legs.MoveSpeed, MovementSync::WalkSpeed());
    driver.Tap(Widget("Run"));
    EXPECT_TRUE(anim.Running);
    EXPECT_FLOAT_EQ(legs.MoveSpeed, MovementSync::RunSpeed());

    // The target frame opens another player's menu, and nothing for a monster.
    CrowActor& moth = AddCrow(42, {30, 0, 0});
    Combat().Melee.SelectTarget(&moth);
    driver.Frames(1);
    ASSERT_TRUE(Widget("Target").IsActive());
    driver.Tap(Widget("Target"));
    EXPECT_EQ(Scene::Current().Find("Actions"), nullptr);
    // Same spot as the moth but a player by kind, so the kind is what makes the frame open the
    // menu.
    CrowActor& keeper = AddCrow(43, {30, 0, 0}, CrowKind::Pc, 8102);
    Combat().Melee.SelectTarget(&keeper);
    driver.Frames(1);
    driver.Tap(Widget("Target"));
    SceneObject* actions = Scene::Current().Find("Actions");
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->IsActive());
    EXPECT_TRUE(Shows("Party invite"));
}

} // namespace
} // namespace qel
