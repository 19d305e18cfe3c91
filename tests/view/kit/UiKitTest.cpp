/*
 * Builds widgets through UiKit under one canvas and reads them back: anchors and sizes, children
 * looked up by name, colours and texts. Where behaviour matters, a simulated driver taps, drags,
 * types and resizes the window, and the tests then look at click counters, field text and scroll
 * positions. Googletest makes a new fixture for each test, so driver, canvas and widgets don't
 * carry over. Child names such as Fill, Line, Shine, Text and Box are looked up as literals here,
 * so renaming one in UiKit breaks these tests.
 */
#include "view/kit/UiKit.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Toggle.h"

#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>
#include <tuple>

namespace qel {
namespace {

struct UiKitTest : testing::Test {
    // Declared ahead of root because members are built in order, and the canvas below is created
    // while the driver already exists.
    testbed::Driver driver{{.Width = 959 * 2, .Height = 438 * 2}};
    RectTransform& root = *SceneObject::Create("Canvas").Add<Canvas>().Object().Get<RectTransform>();
};

TEST_F(UiKitTest, PlaceKeepsTheDistanceFromItsAnchor)
{
    // The distances run from the top left with y downwards, while anchored positions have y
    // upwards, so 20 down becomes -20.
    RectTransform& box = UiKit::Place(UiKit::Rect("Box", root), {0, 1}, 10, 20, 100, 30);
    EXPECT_EQ(box.Pivot(), Vec2(0, 1));
    EXPECT_EQ(box.SizeDelta(), Vec2(100, 30));
    EXPECT_EQ(box.AnchoredPosition(), Vec2(10, -20));
    // The pivot stays at the box's top left whatever the anchor. On a 959 by 438 layout the left
    // edge at 859 is 100 short of the right side, and the top at 408 is 30 above the bottom, which
    // gives (-100, 30).
    RectTransform& corner = UiKit::Place(UiKit::Rect("Corner", root), {1, 0}, 859, 408, 100, 30);
    EXPECT_EQ(corner.AnchoredPosition(), Vec2(-100, 30));
    // On a wider screen the corner box stays 0 units from the right edge and the bottom.
    driver.Resize(2100, 876);
    // Corner 3 is the bottom right one, in pixels with y counted from the bottom of the window.
    EXPECT_NEAR(corner.ScreenCorners()[3].x, 2100, 0.01f);
    EXPECT_NEAR(corner.ScreenCorners()[3].y, 0, 0.01f);
    // The point (479.5, 219) is the middle of 959 by 438, so the box's centre lies on its anchor.
    // The position is that of its top left corner: half of 20 to the left and half of 10 up.
    RectTransform& centred = UiKit::PlaceCenter(UiKit::Rect("Centre", root), {0.5f, 0.5f}, 479.5f, 219, 20, 10);
    EXPECT_EQ(centred.AnchoredPosition(), Vec2(-10, 5));
    // Fill covers the parent's box, less the inset on every side.
    RectTransform& filled = UiKit::Fill(UiKit::Rect("Filled", box), 3);
    // An inset of 3 comes off both sides of an axis, hence 6 in width and 6 in height.
    EXPECT_EQ(filled.LocalRect().Size(), box.LocalRect().Size() - Vec2(6, 6));
    // The box is 100 units wide, so its width in pixels over 100 is the scale, and 3 units are
    // compared in pixels without assuming what the resize did to that scale.
    EXPECT_NEAR(filled.ScreenCorners()[0].x - box.ScreenCorners()[0].x,
                3 * (box.ScreenCorners()[2].x - box.ScreenCorners()[0].x) / 100, 0.01f);
}

TEST_F(UiKitTest, LabelsPanelsSpacingAndBars)
{
    struct Rounding {
        float Size;
        int Font;
    };
    // Halves go to the even neighbour: 9.5 gives 10 and 10.5 gives 10 too, while 11.5 gives 12.
    // Rounding halves up would turn 10.5 into 11 and fail the second row.
    for (const auto [size, font] : {Rounding{9.5f, 10}, {10.5f, 10}, {11.5f, 12}})
        EXPECT_EQ(UiKit::Label(root, "L", "x", size, Color::White).FontSize(), font) << size;
    TextLabel& label = UiKit::Label(root, "L", "x", 9, Color::White);
    // A label must not catch pointer events, or a caption would take the tap meant for the button
    // beneath it.
    EXPECT_FALSE(label.RaycastTarget());
    EXPECT_TRUE(label.Settings().RichText);
    EXPECT_FALSE(label.Settings().Wrap);

    // A panel given 8 carries the Rounded(4) sprite on its Fill child. The tan fill brings a Shine
    // child with it, which a panel with the default fill doesn't have.
    RectTransform& tan = UiKit::Panel(root, "Tan", 8, UiKit::TanFill);
    EXPECT_EQ(tan.Object().FindChild("Fill")->Get<ImageWidget>()->GetSprite(), UiKit::Rounded(4));
    EXPECT_NE(tan.Object().FindChild("Shine"), nullptr);
    EXPECT_EQ(UiKit::Panel(root, "Plain").Object().FindChild("Shine"), nullptr);
    EXPECT_EQ(UiKit::Panel(root, "Plain").Object().FindChild("Line")->Get<ImageWidget>()->GetColor(), UiKit::GoldLine);

    // The spaces are hair spaces, two between the letters and none after the last one.
    EXPECT_EQ(UiKit::Spaced("ab", 2), "a\u200A\u200Ab");
    // The letter é takes two bytes in UTF-8, so spacing has to go by characters: a gap put between
    // bytes would break the letter.
    EXPECT_EQ(UiKit::Spaced("é"), "é");
    EXPECT_EQ(UiKit::Spaced(""), "");

    const UiKit::Bar bar = UiKit::MakeBar(root, "Hp", {.Fill = UiKit::Hp, .Back = UiKit::HpBack, .LabelSize = 9});
    // The fill's share is its right anchor, held between 0 and 1: 1.7 ends at 1 and -0.2 at 0. The
    // caption is passed separately and shown as given, even where the share was cut.
    bar.Set(1.7f, "170%");
    EXPECT_EQ(bar.Fill->Layout().AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(bar.Label->Text(), "170%");
    bar.Set(-0.2f);
    EXPECT_EQ(bar.Fill->Layout().AnchorMax(), Vec2(0, 1));
    // Without a LabelSize the bar gets no caption, so Label is null and Set has to cope with a
    // text it can't show. The shine on the fill is there all the same.
    const UiKit::Bar quiet = UiKit::MakeBar(root, "Mp", {.Fill = UiKit::Mp, .Back = UiKit::MpBack});
    EXPECT_EQ(quiet.Label, nullptr);
    quiet.Set(0.5f, "ignored");
    EXPECT_EQ(quiet.Root->Object().FindChild("Text"), nullptr);
    EXPECT_NE(quiet.Root->Object().FindChild("Fill/Shine"), nullptr);
}

TEST_F(UiKitTest, ButtonsClickAndGoldAndMetalAreTheSame)
{
    TextLabel* label = nullptr;
    // The last argument hands back the caption's label, so a caller can change the text later
    // without looking the child up.
    Button& gold = UiKit::GoldButton(root, "Gold", "OK", 10, &label);
    Button& metal = UiKit::MetalButton(root, "Metal", "OK", 10);
    UiKit::Place(gold.Object().Get<RectTransform>() ? *gold.Object().Get<RectTransform>() : root, {0, 1}, 10, 10, 80,
                 24);
    UiKit::Place(*metal.Object().Get<RectTransform>(), {0, 1}, 100, 10, 80, 24);
    EXPECT_EQ(label->Text(), "OK");
    // Both makers must share one fill sprite, so that the two kinds of button look alike.
    EXPECT_EQ(gold.Object().FindChild("Fill")->Get<ImageWidget>()->GetSprite(),
              metal.Object().FindChild("Fill")->Get<ImageWidget>()->GetSprite());
    EXPECT_EQ(metal.Object().FindChild("Line")->Get<ImageWidget>()->GetColor(), UiKit::Gold);

    int clicks = 0;
    gold.Clicked.Connect([&] { ++clicks; });
    // Both buttons read OK but clicks counts for the gold one alone, so the search has to give the
    // gold button, which was made first.
    driver.Tap(driver.FindText("OK"));
    EXPECT_EQ(clicks, 1);
    gold.SetInteractable(false);
    // This one is found by object name; the tap reaches a disabled button and must leave the count
    // at 1.
    driver.Tap(driver.Find("Gold"));
    EXPECT_EQ(clicks, 1);
    // A disabled button reads as one: grey caption and rim, no shine; enabled again it is as it was.
    const auto look = [&](const Button& button) {
        const SceneObject& o = button.Object();
        return std::tuple{o.FindChild("Text")->Get<TextLabel>()->GetColor(),
                          o.FindChild("Line")->Get<ImageWidget>()->GetColor(), o.FindChild("Shine")->IsActiveSelf()};
    };
    Button& danger = UiKit::DangerButton(root, "Danger", "DELETE", 10);
    // A frame has to pass before the looks are read, here and after each SetInteractable change
    // below.
    driver.Frames();
    const auto live = look(metal), liveDanger = look(danger);
    EXPECT_EQ(std::get<0>(live), Color::White);
    EXPECT_EQ(std::get<1>(live), UiKit::Gold);
    metal.SetInteractable(false);
    danger.SetInteractable(false);
    driver.Frames();
    // Gold has been disabled since the click check above. White has a red part of 1, so a caption
    // below 0.7 has visibly dimmed.
    for (const auto& [caption, rim, shine] : {look(gold), look(metal), look(danger)}) {
        EXPECT_LT(caption.R, 0.7f);
        EXPECT_LT(rim.G, 0.4f);
        EXPECT_FALSE(shine);
    }
    metal.SetInteractable(true);
    danger.SetInteractable(true);
    driver.Frames();
    // The whole tuple must match the one taken before, so colours are restored to what that button
    // had, the danger button's own included.
    EXPECT_EQ(look(metal), live);
    EXPECT_EQ(look(danger), liveDanger);

    RectTransform& plain = UiKit::Place(UiKit::Rect("Plain", root), {0, 1}, 10, 100, 50, 50);
    // Adds 10 where the gold button adds 1, so the total of 11 shows that this handler ran once
    // and the gold one didn't run again.
    UiKit::Clickable(plain, [&] { clicks += 10; });
    // Clickable leaves a fully transparent image on the bare rect: it shows nothing, yet the tap
    // below still finds the rect.
    EXPECT_EQ(plain.Object().Get<ImageWidget>()->GetColor(), Color::Clear);
    driver.Tap(plain.Object());
    EXPECT_EQ(clicks, 11);

    Button& close = UiKit::CloseButton(root, "Close", 22);
    UiKit::Place(*close.Object().Get<RectTransform>(), {1, 1}, 930, 5, 22, 22);
    // The handler destroys the very button that is sending the signal, so the click must survive
    // its sender going away. The reference close is not to be used after the tap.
    close.Clicked.Connect([&] { close.Object().Destroy(); });
    driver.Tap(close.Object());
    // Find throws when no object has the name, which is how the test sees that the button is gone.
    EXPECT_THROW(driver.Find("Close"), std::runtime_error);
}

TEST_F(UiKitTest, APasswordInputMasksTypedTextAndACheckboxToggles)
{
    TextField& field = UiKit::Input(root, "Password", "Password", true);
    UiKit::Place(*field.Object().Get<RectTransform>(), {0, 1}, 10, 10, 200, 28);
    // The placeholder is the label that reads Password while the field is empty.
    EXPECT_TRUE(driver.FindText("Password").Get<TextLabel>()->IsEnabled());
    // The tap gives the field the focus, without which the typed text would have nowhere to go.
    driver.Tap(field.Object());
    driver.Type("s3cret");
    EXPECT_EQ(field.Text(), "s3cret");
    // The field keeps the real text and the label shows one bullet a character: six for s3cret.
    EXPECT_EQ(field.Object().FindChild("Text")->Get<TextLabel>()->Text(), "••••••");
    EXPECT_FALSE(field.Object().FindChild("Placeholder")->Get<TextLabel>()->IsEnabled());

    Toggle& box = UiKit::Checkbox(root, "Remember", "Remember me", true);
    UiKit::Place(*box.Object().Get<RectTransform>(), {0, 1}, 10, 60, 150, 16);
    std::vector<bool> states;
    // The box starts ticked and the listener joins afterwards, so the first tap reports false and
    // the second true.
    box.Changed.Connect([&](bool on) { states.push_back(on); });
    driver.Tap(*box.Object().FindChild("Box"));
    driver.Tap(*box.Object().FindChild("Box"));
    EXPECT_THAT(states, testing::ElementsAre(false, true));
    EXPECT_FALSE(field.IsFocused()); // the tap elsewhere took the keyboard away
}

TEST_F(UiKitTest, AScrollListDragsItsButtonsWithoutClickingThemAndShortTextDoesNotScroll)
{
    RectTransform* content = nullptr;
    RectTransform& view = UiKit::MakeScroll(root, 100, 50, 200, 100, &content);
    EXPECT_EQ(view.Object().Name(), "Scroll");
    EXPECT_EQ(content->Object().Name(), "List");
    // The list is 400 high in a view of 100, which leaves 300 to scroll. Ten rows at steps of 40
    // fill it exactly.
    content->SetSizeDelta({0, 400});
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        Button& row = UiKit::GoldButton(*content, fmt::format("Row{}", i), fmt::format("Row {}", i), 10);
        UiKit::Place(*row.Object().Get<RectTransform>(), {0, 1}, 0, i * 40.f, 200, 36);
        row.Clicked.Connect([&] { ++clicks; });
    }
    const Vec2 start = driver.CentreOf(driver.Find("Row1"));
    // At two pixels a unit the 120 pixels are 60 units of travel. The check below asks for more
    // than 50, which leaves room for a drag that starts late.
    driver.Drag(start, start + Vec2(0, 120), 6);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->AnchoredPosition().y, 50);
    // Gives any motion left from the drag time to end before the position is set by hand.
    driver.Frames(60);
    // A vertical position of 1 is the top of the list. Row1 lies at 40 to 76 there, inside the
    // view, so the tap can reach it.
    view.Object().Get<ScrollView>()->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    driver.Tap(driver.Find("Row1"));
    EXPECT_EQ(clicks, 1);

    TextLabel& desc = UiKit::DetailText(root, 400, 50, 200, 100, "One short line.", 10);
    // The label's parent is the moving list. A short text must not make it lower than the view's
    // 100, and with equal heights a drag has nothing to move.
    RectTransform& list = *desc.Object().Parent()->Get<RectTransform>();
    EXPECT_EQ(list.Size().y, 100);
    const Vec2 inside = driver.CentreOf(desc.Object());
    driver.Drag(inside, inside + Vec2(0, 80), 4);
    EXPECT_EQ(list.AnchoredPosition().y, 0);
    std::string words;
    for (int i = 0; i < 200; ++i)
        words += "word ";
    TextLabel& longer = UiKit::DetailText(root, 650, 50, 200, 100, words, 10);
    // The label adds 8 to the height its text needs, and the list adds 14, so the list ends up 6
    // taller than the label.
    EXPECT_NEAR(longer.Layout().Size().y, longer.PreferredHeight() + 8, 0.01f);
    EXPECT_NEAR(longer.Object().Parent()->Get<RectTransform>()->Size().y, longer.PreferredHeight() + 14, 0.01f);
}

} // namespace
} // namespace qel
