/*
 * Calls the action bar's setters directly and reads the result back from the scene objects the HUD
 * built, found by name. The fixture creates a fresh HUD for each test, so a slot starts empty and
 * the skill ring shows its first half. Most checks need no frame to pass, because a setter changes
 * its widgets at once; only the half toggle is worked by a tap through the driver.
 */
#include "view/hud/ActionBar.h"
#include "view/hud/GameHud.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/SkillInfo.h"
#include "testbed/driver/Driver.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

struct ActionBarTest : testing::Test {
    testbed::Driver driver;
    // Members are built in this order: the driver must exist before the HUD, and `bar` is taken
    // from the finished HUD.
    GameHud& hud = GameHud::Create();
    ActionBar& bar = hud.Actions();

    // Looks at direct children of the safe root only, hidden ones included, so that `SlotShown`
    // can ask about a slot of the half not on show. A missing name throws and fails the test with
    // that name instead of returning null.
    SceneObject& Child(std::string_view name) const
    {
        for (SceneObject* child : hud.SafeRoot().Object().Children())
            if (child->Name() == name)
                return *child;
        throw std::runtime_error("no " + std::string(name));
    }
    ImageWidget& Icon(std::string_view slot) const { return *Child(slot).FindDescendant("Icon")->Get<ImageWidget>(); }
    std::string Count(int item) const
    {
        return Child(fmt::format("Item{}", item)).FindDescendant("Count")->Get<TextLabel>()->Text();
    }
    bool SlotShown(int skill) const { return Child(fmt::format("Skill{}", skill)).IsActiveSelf(); }
};

TEST_F(ActionBarTest, SlotsTakeIconsAndCountsAndIgnoreOtherIndexes)
{
    // Skill slots run from 0 to 9 and item slots from 0 to 5, so these indexes lie just outside.
    // The loops below look at every slot, which would also catch an index that was clamped or
    // wrapped onto a real one.
    bar.SetSkillSlot(10, UiIcon::Star, Color::White, true);
    bar.SetSkillSlot(-1, UiIcon::Star, Color::White, true);
    bar.SetItemSlot(-1, UiIcon::Ring, Color::White, 5);
    bar.SetItemSlot(6, UiIcon::Ring, Color::White, 5);
    bar.SetSkillCooldown(10, 1, 5);
    bar.SetItemCooldown(-1, 1, 5);
    for (int i = 0; i < ActionBar::SkillSlots; ++i) {
        EXPECT_FALSE(Icon(fmt::format("Skill{}", i)).IsEnabled()) << i;
        EXPECT_FALSE(Child(fmt::format("Skill{}", i)).FindDescendant("Cool")) << i;
        EXPECT_FALSE(Child(fmt::format("Skill{}", i)).FindDescendant("Auto")->IsActiveSelf()) << i;
    }
    for (int i = 0; i < ActionBar::ItemSlots; ++i) {
        EXPECT_FALSE(Icon(fmt::format("Item{}", i)).IsEnabled()) << i;
        EXPECT_EQ(Count(i), "") << i;
    }

    bar.SetSkillSlot(3, UiIcon::Star, UiKit::Gold, true);
    EXPECT_TRUE(Icon("Skill3").IsEnabled());
    EXPECT_EQ(Icon("Skill3").GetColor(), UiKit::Gold);
    EXPECT_EQ(Icon("Skill3").Layout().SizeDelta(), Vec2(15));
    EXPECT_TRUE(Child("Skill3").FindDescendant("Auto")->IsActiveSelf());
    // No icon empties the slot: the picture is switched off and the automatic mark goes with it.
    bar.SetSkillSlot(3, std::nullopt, Color::White, false);
    EXPECT_FALSE(Icon("Skill3").IsEnabled());
    EXPECT_FALSE(Child("Skill3").FindDescendant("Auto")->IsActiveSelf());

    // A count is written only from 2 up; a single item shows its icon without a number.
    bar.SetItemSlot(0, UiIcon::Ring, Color::White, 1);
    EXPECT_EQ(Count(0), "");
    bar.SetItemSlot(0, UiIcon::Ring, Color::White, 2);
    EXPECT_EQ(Count(0), "2");
    // An item's own sprite is drawn at 26 and keeps its proportions, while the drawn icon of the
    // skill slot above is 15.
    bar.SetItemSlotSprite(1, UiIcons::Get(UiIcon::Flask), 40);
    EXPECT_TRUE(Icon("Item1").PreserveAspect());
    EXPECT_EQ(Icon("Item1").Layout().SizeDelta(), Vec2(26));
    EXPECT_EQ(Count(1), "40");
    bar.SetItemSlotSprite(1, nullptr, 0);
    EXPECT_FALSE(Icon("Item1").IsEnabled());
    EXPECT_EQ(Count(1), "");
}

TEST_F(ActionBarTest, TheCooldownSweepIsMadeOnceAndReadsItsSeconds)
{
    bar.SetSkillSlot(0, UiIcon::Star, Color::White, false);
    bar.SetSkillCooldown(0, 0, 0);
    EXPECT_FALSE(Child("Skill0").FindDescendant("Cool")) << "nothing is made for no cool-down";

    bar.SetSkillCooldown(0, 1.4f, 12.1f);
    SceneObject* cool = Child("Skill0").FindDescendant("Cool");
    ASSERT_TRUE(cool);
    EXPECT_EQ(cool->Parent()->Name(), "Mask") << "clipped by the round slot";
    EXPECT_FLOAT_EQ(cool->Get<ImageWidget>()->FillAmount(), 1);
    // From 10 seconds up the label is rounded up to whole seconds, so 12.1 reads 13; below 10 it
    // has one decimal, so 4 reads 4.0.
    const std::pair<float, std::string_view> labels[] = {
        {12.1f, "13"}, {10.f, "10"}, {9.5f, "9.5"}, {4, "4.0"}, {0.5f, "0.5"}};
    TextLabel& text = *Child("Skill0").FindDescendant("CoolText")->Get<TextLabel>();
    for (const auto& [seconds, shown] : labels) {
        bar.SetSkillCooldown(0, 0.5f, seconds);
        EXPECT_EQ(text.Text(), shown) << seconds;
    }
    EXPECT_FLOAT_EQ(cool->Get<ImageWidget>()->FillAmount(), 0.5f);
    // A finished cool-down hides the sweep and its label but does not destroy them, so `cool` and
    // `text` stay valid for the checks that follow.
    bar.SetSkillCooldown(0, 0, 0);
    EXPECT_FALSE(cool->IsActiveSelf());
    EXPECT_FALSE(text.Object().IsActiveSelf());
    bar.SetSkillCooldown(0, 0.2f, 1);
    EXPECT_TRUE(cool->IsActiveSelf());
    EXPECT_EQ(cool, Child("Skill0").FindDescendant("Cool")) << "the sweep is reused";

    bar.SetItemSlot(2, UiIcon::Ring, Color::White, 0);
    // 2.25 has an exact float value and is a true tie; formatting that rounds ties to even would
    // give 2.2.
    bar.SetItemCooldown(2, 0.3f, 2.25f);
    EXPECT_EQ(Child("Item2").FindDescendant("CoolText")->Get<TextLabel>()->Text(), "2.3") << "halves away from zero";
}

TEST_F(ActionBarTest, TheHalfToggleSwapsTheRingAndTurnsItsChevron)
{
    // All ten slots exist from the start and the toggle only changes which five are active.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SlotShown(i), i < 5) << i;
    driver.Tap(Child("SkillHalf"));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(SlotShown(i), i >= 5) << i;
    EXPECT_FLOAT_EQ(Child("SkillHalf").FindDescendant("Arrow")->Get<RectTransform>()->Rotation(), 180);
    driver.Tap(Child("SkillHalf"));
    EXPECT_TRUE(SlotShown(0));
    EXPECT_FALSE(SlotShown(5));
    EXPECT_FLOAT_EQ(Child("SkillHalf").FindDescendant("Arrow")->Get<RectTransform>()->Rotation(), 0);
    // Slots i and i + 5 share their place on the arc.
    EXPECT_EQ(Child("Skill2").Get<RectTransform>()->AnchoredPosition(),
              Child("Skill7").Get<RectTransform>()->AnchoredPosition());
}

TEST_F(ActionBarTest, TrayPagesAreClampedAndPetSkillsShowWhenGiven)
{
    TextLabel& page = *Child("SkillTray").FindDescendant("F")->Get<TextLabel>();
    EXPECT_EQ(page.Text(), "F1");
    // Tabs count from 0 and captions from 1: -3 is clamped to tab 0 and reads F1, 7 is clamped to
    // tab 3 and reads F4.
    const std::pair<int, std::string_view> pages[] = {{-3, "F1"}, {1, "F2"}, {3, "F4"}, {7, "F4"}};
    for (const auto& [tab, shown] : pages) {
        bar.SetSkillTrayTab(tab);
        EXPECT_EQ(page.Text(), shown) << tab;
    }

    bar.SetActivePetSkills(nullptr, nullptr);
    SceneObject& row = Child("PetSkills");
    EXPECT_FALSE(row.IsActiveSelf());
    // One skill is enough to show the row, but the place of the missing second one stays hidden.
    const SkillInfo skill{};
    bar.SetActivePetSkills(&skill, nullptr);
    EXPECT_TRUE(row.IsActiveSelf());
    EXPECT_TRUE(row.FindDescendant("PetSk0")->IsActiveSelf());
    EXPECT_FALSE(row.FindDescendant("PetSk1")->IsActiveSelf());
    // A skill without a picture is a plain gold square.
    const ImageWidget& icon = *row.FindDescendant("PetSk0")->FindDescendant("Icon")->Get<ImageWidget>();
    EXPECT_EQ(icon.GetSprite(), nullptr);
    EXPECT_EQ(icon.GetColor(), UiKit::Gold);
}

} // namespace
} // namespace qel
