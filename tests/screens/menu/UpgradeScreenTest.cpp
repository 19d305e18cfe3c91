#include "screens/menu/UpgradeScreen.h"
#include "LiveMenuRig.h"
#include "base/NumberFormat.h"
#include "engine/widgets/ImageWidget.h"
#include "gamedata/GameRules.h"
#include "session/items/Refining.h"
#include "session/items/WornSync.h"
#include "view/hud/ChatDock.h"
#include "view/hud/GameHud.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <thread>

namespace qel {
namespace {

using testbed::ItemDesk;

constexpr uint32_t Stone = 0x0001001C;
constexpr uint32_t Guard = 0x0001001D;

class UpgradeScreenTest : public test::LiveMenuRig {
protected:
    UpgradeScreenTest()
    {
        Own({0, 0}, {Blade, 1});
        Own({1, 0}, {Stone, 5});
        Own({2, 0}, {Guard, 3});
        Own({3, 0}, {Potion, 4});
        // Reached as a player does: the bag button, then the Upgrade chip of the Inventory row.
        Tap("Quick_bag");
        Tap("SubUpgrade");
    }
    UpgradeScreen& Screen() const { return *static_cast<UpgradeScreen*>(menu->ScreenOf(GameMenu::Tab::Upgrade)); }
    std::string Shown(std::string_view name) const { return InMenu(name).Get<TextLabel>()->Text(); }
    /// The caption, whether the button is active (a gold button) or not (a grey panel).
    std::string ButtonText() const
    {
        SceneObject& button = InMenu("DoUpgrade");
        SceneObject* label = button.FindChild("Label");
        return (label ? label : button.FindChild("Text"))->Get<TextLabel>()->Text();
    }
    /// Taps a slot and the first card its picker offers.
    void Choose(std::string_view slot)
    {
        driver.Tap(InMenu(slot));
        Frames();
        Tap("Card0");
    }
    bool Busy() { return Context().Get<Refining>().IsGrindBusy(); }
    void WaitIdle()
    {
        for (int i = 0; i < 600 && Busy(); ++i) {
            test::LetServersAnswer();
            Frames();
        }
        Frames(5);
    }
};

TEST_F(UpgradeScreenTest, ChosenGearAndStoneRefineWhileTheMenuRefusesToLeaveOrClose)
{
    ASSERT_EQ(menu->ShownTab(), GameMenu::Tab::Upgrade);
    EXPECT_EQ(Shown("Meta"), "Choose gear to see grade / stone cost.");
    // The gear picker offers gear only: the blade, not the stone, necklace or potion.
    driver.Tap(InMenu("Gear"));
    Frames();
    EXPECT_TRUE(Exists("Card0"));
    EXPECT_FALSE(Exists("Card1"));
    Tap("Card0");
    EXPECT_EQ(Screen().Gear(), At(0, 0));
    // Gear without a stone: none at hand, one needed, and nothing to press.
    EXPECT_EQ(Shown("Meta"), "Now +0 → +1 · Needs <color=#E8C26A>1</color> refine(s) · Have <color=#E07070>0</color> · "
                             "Success 100% (live server)");
    EXPECT_EQ(ButtonText(), "Need 1x");
    Choose("Stone");
    EXPECT_EQ(Screen().Stone(), At(1, 0));
    EXPECT_EQ(Shown("Meta"), "Now +0 → +1 · Needs <color=#E8C26A>1</color> refine(s) · Have <color=#9BBB7A>5</color> · "
                             "Success 100% (live server)");
    EXPECT_EQ(InMenu("Stone").FindChild("Qty")->FindChild("T")->Get<TextLabel>()->Text(), "x5");
    Choose("Prot");
    EXPECT_EQ(Screen().Protect(), At(2, 0));
    ASSERT_EQ(ButtonText(), "Upgrade");
    Shot("menu-upgrade-ready.png");

    desk.Delay(0.3f);
    desk.RefineOutcome(ItemDesk::Refine::Success);
    driver.Tap(InMenu("DoUpgrade"));
    Frames();
    EXPECT_TRUE(Exists("Yes"));
    Tap("Yes");
    ASSERT_TRUE(Busy());
    EXPECT_EQ(ButtonText(), "Upgrading…");
    // Neither the close button, the backdrop's close nor another chip leaves the screen, and the slots stay shut.
    Tap("Close");
    EXPECT_TRUE(menu->IsOpen());
    Tap("SubInventory");
    EXPECT_EQ(menu->ShownTab(), GameMenu::Tab::Upgrade);
    menu->Close();
    EXPECT_TRUE(menu->IsOpen());
    // The slot says so itself, one line more than the refusals to leave said.
    const size_t lines = hud->Chat().HistorySize();
    driver.Tap(InMenu("Gear"));
    Frames();
    EXPECT_FALSE(hud->Picker().Shown());
    EXPECT_EQ(hud->Chat().HistorySize(), lines + 1);
    EXPECT_TRUE(Says("Upgrade in progress — wait for it to finish."));
    Shot("menu-upgrade-busy.png");

    WaitIdle();
    ASSERT_FALSE(Busy());
    EXPECT_TRUE(Says("Upgrade successful! — Upgraded to +1."));
    // The stones came back as a new entry, and the slot holds it.
    ASSERT_TRUE(Screen().Stone());
    EXPECT_EQ(Screen().Stone(), At(1, 0));
    EXPECT_EQ(Screen().Stone()->Count, 4);
    EXPECT_EQ(Screen().Gear(), At(0, 0));
    EXPECT_EQ(Screen().Gear()->Grade(), 1);
    EXPECT_TRUE(Shown("Meta").starts_with("Now +1 → +2")) << Shown("Meta");
    Shot("menu-upgrade-done.png");
    Tap("Close");
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(UpgradeScreenTest, TheServersAnswerToATryShowsOnTheOpenScreen)
{
    Choose("Gear");
    Choose("Stone");
    desk.Delay(0.3f);
    desk.RefineOutcome(ItemDesk::Refine::Success);
    driver.Tap(InMenu("DoUpgrade"));
    Frames();
    Tap("Yes");
    ASSERT_EQ(ButtonText(), "Upgrading…");
    // Nothing but the server's answer and the bag's changes reach the screen.
    WaitIdle();
    EXPECT_EQ(ButtonText(), "Upgrade");
    EXPECT_TRUE(Shown("Meta").starts_with("Now +1 → +2")) << Shown("Meta");
    EXPECT_EQ(InMenu("Stone").FindChild("Qty")->FindChild("T")->Get<TextLabel>()->Text(), "x4");
}

TEST_F(UpgradeScreenTest, TheSessionsNotificationsFollowTheSlots)
{
    Choose("Gear");
    Choose("Stone");
    Choose("Prot");
    // A protected failure leaves the necklace's charges in its count and in its record.
    menu->NotifyProtectCharge(2);
    const auto& guard = Screen().Protect();
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->Count, 2);
    ASSERT_GE(guard->Raw.size(), 34u);
    EXPECT_EQ(guard->Raw[32] | guard->Raw[33] << 8, 2);
    // Rebinds take only their own kind of item.
    const auto stone = At(1, 0);
    menu->RebindUpgradeStone(At(2, 0));
    EXPECT_EQ(Screen().Stone(), stone);
    menu->RebindUpgradeProtect(At(1, 0));
    EXPECT_EQ(Screen().Protect(), guard);
    menu->NotifyGrindGearDestroyed();
    EXPECT_FALSE(Screen().Gear());
    EXPECT_EQ(Shown("Meta"), "Choose gear to see grade / stone cost.");
    menu->OpenRandomize(At(3, 0));
    EXPECT_TRUE(Says("Option Randomizer is not available."));
}

TEST_F(UpgradeScreenTest, ADestroyedGearEmptiesItsSlotAndAPickGoneFromTheBagIsForgotten)
{
    Choose("Gear");
    Choose("Stone");
    desk.RefineOutcome(ItemDesk::Refine::Destroyed);
    driver.Tap(InMenu("DoUpgrade"));
    Frames();
    Tap("Yes");
    WaitIdle();
    EXPECT_TRUE(Says("The item was destroyed."));
    EXPECT_FALSE(Screen().Gear());
    EXPECT_EQ(Shown("Meta"), "Choose gear to see grade / stone cost.");
    // The stone stack leaves the bag: the next build drops it.
    Feed(testbed::wire::Message(NetConstants::GctrlInvenDelete, [](ByteWriter& w) { w.U16(1).U16(0); }));
    menu->Show(GameMenu::Tab::Upgrade);
    EXPECT_FALSE(Screen().Stone());
    EXPECT_EQ(InMenu("Stone").FindChild("N")->Get<TextLabel>()->Text(), "—");
}

TEST_F(UpgradeScreenTest, APickerMarksTheStackAlreadyChosenAndNotAnotherOfItsRow)
{
    Own({4, 0}, {Stone, 2});
    Frames();
    // The picker frames a marked card in gold, the others faintly.
    const auto marked = [&](std::string_view card) {
        const Color line = driver.Find(card).FindChild("Line")->Get<ImageWidget>()->GetColor();
        return glm::distance(glm::vec4(line.R, line.G, line.B, line.A),
                             glm::vec4(UiKit::Gold.R, UiKit::Gold.G, UiKit::Gold.B, UiKit::Gold.A)) < 1e-4f;
    };
    driver.Tap(InMenu("Stone"));
    Frames();
    EXPECT_FALSE(marked("Card0"));
    EXPECT_FALSE(marked("Card1"));
    Tap("Card1");
    ASSERT_EQ(Screen().Stone(), At(4, 0));
    driver.Tap(InMenu("Stone"));
    Frames();
    EXPECT_FALSE(marked("Card0")) << "the stack at (1, 0)";
    EXPECT_TRUE(marked("Card1")) << "the chosen one at (4, 0)";
}

TEST_F(UpgradeScreenTest, AnEquippedNecklaceGuardsUnlessABagOneIsChosen)
{
    desk.Wear(UpgradeScreen::NecklaceSlot, {Guard, 1});
    Context().Get<WornSync>().SetWorn(UpgradeScreen::NecklaceSlot, Guard, 0, 0, ItemDesk::Record({Guard, 1}));
    menu->Show(GameMenu::Tab::Upgrade);
    EXPECT_EQ(InMenu("Prot").FindChild("Cap")->Get<TextLabel>()->Text(), "Anti-destroy (equipped)");
    EXPECT_TRUE(InMenu("Prot").FindChild("Eq"));
    Choose("Gear");
    Choose("Stone");
    driver.Tap(InMenu("DoUpgrade"));
    Frames();
    EXPECT_NO_THROW(driver.FindText("Upgrade Harbor Blade from +0 → +1?\nSuccess 100% · Costs 1 refine(s).\n"
                                    "Anti-destroy: equipped Protection Necklace."));
    Tap("No");
    EXPECT_FALSE(Busy());
    // A bag necklace overrides the worn one for the try.
    Choose("Prot");
    EXPECT_EQ(InMenu("Prot").FindChild("Cap")->Get<TextLabel>()->Text(), "Anti-destroy");
    EXPECT_FALSE(InMenu("Prot").FindChild("Eq"));
}

TEST_F(UpgradeScreenTest, TheGearsGradeSetsRateCostAndWhetherTheStoneStillServes)
{
    const GameRules& rules = GameRules::Current();
    struct Case {
        uint8_t Grade;
        /// The fine stone serves up to +7; a gear it cannot raise drops it, and its picker has nothing to offer.
        bool StoneServes;
        std::string Meta;
        std::string Button;
    };
    // Up to +3 every try succeeds whatever the rate table says.
    const Case cases[] = {
        {3, true,
         "Now +3 → +4 · Needs <color=#E8C26A>1</color> refine(s) · Have <color=#9BBB7A>5</color> · Success 100% "
         "(live server)",
         "Upgrade"},
        {4, true,
         fmt::format("Now +4 → +5 · Needs <color=#E8C26A>1</color> refine(s) · Have <color=#9BBB7A>5</color> · "
                     "Success {}% (live server)",
                     FormatShort(rules.GradeSuccessRate(4), 2)),
         "Upgrade"},
        {8, false,
         fmt::format("Now +8 → +9 · Needs <color=#E8C26A>{0}</color> refine(s) · Have <color=#E07070>0</color> · "
                     "Success {1}% (live server)",
                     rules.StonesNeededForGrade(8), FormatShort(rules.GradeSuccessRate(8), 2)),
         fmt::format("Need {}x", rules.StonesNeededForGrade(8))},
        {static_cast<uint8_t>(rules.GradeMax), false, fmt::format("Already at +{0} (max +{0}).", rules.GradeMax),
         "Maxed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Grade);
        // The plain blade first, which every stone serves.
        Choose("Gear");
        Choose("Stone");
        // The same blade, refined to the case's grade, in its own cell.
        Bytes entry = ItemDesk::Entry({4, 0}, {Blade, 1});
        entry[45] = entry[46] = c.Grade;
        Feed(testbed::wire::Message(NetConstants::GctrlInvenDelete, [](ByteWriter& w) { w.U16(4).U16(0); }));
        Feed(testbed::wire::Message(NetConstants::GctrlInvenInsert, [&](ByteWriter& w) { w.Raw(entry); }));
        Frames();
        // The gear picker shows the grade on the card.
        driver.Tap(InMenu("Gear"));
        Frames();
        EXPECT_NO_THROW(driver.FindText(fmt::format("+{}", c.Grade)));
        Tap("Card1");
        EXPECT_EQ(Screen().Gear(), At(4, 0));
        EXPECT_EQ(Screen().Stone() != nullptr, c.StoneServes);
        if (!c.StoneServes) {
            driver.Tap(InMenu("Stone"));
            Frames();
            EXPECT_TRUE(Says("No matching items in your bag."));
            EXPECT_FALSE(hud->Picker().Shown());
        }
        EXPECT_EQ(Shown("Meta"), c.Meta);
        EXPECT_EQ(ButtonText(), c.Button);
    }
}

} // namespace
} // namespace qel
