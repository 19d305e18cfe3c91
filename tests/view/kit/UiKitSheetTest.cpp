/*
 * Builds one screen holding the kit's widgets and icons, then checks it at three aspect ratios.
 * BuildSheet lays everything out in units of a 959 by 438 design screen, and the test lets frames
 * run before it measures the result. Four corner boxes show whether anchoring holds when the real
 * screen has another shape, and the draw call count shows whether the widgets still batch
 * together. A screenshot is written last, to a folder of the caller's choice or a temporary one.
 */
#include "view/kit/UiKit.h"
#include "view/kit/VirtualJoystick.h"

#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Toggle.h"

#include "testbed/driver/Driver.h"
#include "testbed/support/TempFolder.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace qel {
namespace {

/// Every kit widget and icon on one screen, for the eye: set QEL_SHOTS to a folder to keep the pictures.
void BuildSheet(RectTransform& root)
{
    UiKit::Image(root, "Backdrop", UiKit::Backdrop(UiKit::Hex("1E3A32"), UiKit::Hex("050807")), Color::White);
    UiKit::Fill(*root.Object().FindChild("Backdrop")->Get<RectTransform>());

    RectTransform& window = UiKit::Panel(root, "Window", 8, UiKit::TanFill);
    UiKit::Place(window, {0, 1}, 20, 20, 420, 250);
    UiKit::TopBar(window);
    TextLabel& title = UiKit::Label(window, "Title", UiKit::Spaced("CHARACTER", 1), 14, UiKit::TextMain,
                                    TextAnchor::MiddleLeft, true, UiKit::Serif());
    UiKit::Place(title.Layout(), {0, 1}, 14, 12, 300, 20);
    // With a right anchor, x is still counted from the left of a 959 unit wide design, even inside
    // this 420 unit window. 929 plus the width of 22 leaves 8 units to the right edge, which
    // matches the 8 from the top.
    UiKit::Place(*UiKit::CloseButton(window, "Close").Object().Get<RectTransform>(), {1, 1}, 959 - 30, 8, 22, 22);
    UiKit::Place(*UiKit::GoldButton(window, "Gold", "Gold", 10).Object().Get<RectTransform>(), {0, 1}, 14, 44, 90, 26);
    UiKit::Place(*UiKit::MetalButton(window, "Metal", "Metal", 10).Object().Get<RectTransform>(), {0, 1}, 110, 44, 90,
                 26);
    UiKit::Place(*UiKit::DangerButton(window, "Danger", "Delete", 10).Object().Get<RectTransform>(), {0, 1}, 206, 44,
                 90, 26);
    Button& off = UiKit::GoldButton(window, "Off", "Disabled", 10);
    off.SetInteractable(false);
    UiKit::Place(*off.Object().Get<RectTransform>(), {0, 1}, 302, 44, 100, 26);
    UiKit::Place(*UiKit::Input(window, "User", "Account", false).Object().Get<RectTransform>(), {0, 1}, 14, 80, 190,
                 28);
    TextField& password = UiKit::Input(window, "Pass", "Password", true);
    password.SetText("hunter2");
    UiKit::Place(*password.Object().Get<RectTransform>(), {0, 1}, 212, 80, 190, 28);
    UiKit::Place(*UiKit::Checkbox(window, "Remember", "Remember me", true).Object().Get<RectTransform>(), {0, 1}, 14,
                 118, 150, 16);
    UiKit::Place(*UiKit::Checkbox(window, "Sound", "Sound", false).Object().Get<RectTransform>(), {0, 1}, 180, 118, 150,
                 16);
    const UiKit::Bar hp = UiKit::MakeBar(window, "Hp", {.Fill = UiKit::Hp, .Back = UiKit::HpBack, .LabelSize = 8});
    UiKit::Place(*hp.Root, {0, 1}, 14, 144, 190, 12);
    // The fill fraction and the text are passed separately and nothing ties them together, so the
    // caller keeps them in step: 720 of 1000 is 0.72.
    hp.Set(0.72f, "720 / 1000");
    const UiKit::Bar mp = UiKit::MakeBar(window, "Mp", {.Fill = UiKit::Mp, .Back = UiKit::MpBack, .LabelSize = 8});
    UiKit::Place(*mp.Root, {0, 1}, 212, 144, 190, 12);
    mp.Set(0.35f, "35%");
    // Mixes real tags with a bare < in HP<50%, which opens no tag and should appear as text, and
    // with symbols beyond ASCII that the font has to supply.
    UiKit::Place(UiKit::Label(window, "Rich",
                              "<b>Bold</b> <color=#F1C232>gold</color> <size=14>big</size> HP<50% ✓ ★ → ❮❯ €", 10,
                              UiKit::TextMain)
                     .Layout(),
                 {0, 1}, 14, 164, 400, 16);
    UiKit::Place(UiKit::Label(window, "Tiny", "Size six stays crisp: 0123456789 The quick brown fox", 6, UiKit::TextDim)
                     .Layout(),
                 {0, 1}, 14, 184, 400, 10);
    UiKit::DetailText(window, 14, 198, 390, 44,
                      "A detail block wraps its words across the box and scrolls when it is longer than the box. "
                      "<color=#5CCB6E>Green</color> words and <b>bold</b> ones share a line.",
                      9);

    RectTransform& icons = UiKit::Panel(root, "Icons", 4);
    UiKit::Place(icons, {1, 1}, 959 - 20 - 330, 20, 330, 120);
    for (int i = 0; i < UiIcons::Count; ++i) {
        RectTransform& cell = UiKit::Panel(icons, fmt::format("Cell{}", i), 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        // Ten cells to a row, using integer division for the row. Icon 23 is in column 3 of row 2,
        // so it sits at 6 + 96 = 102 across and 6 + 72 = 78 down. Three rows end at 108 within the
        // panel's 120; a fourth would run past it, so more than 30 icons need a taller panel.
        UiKit::Place(cell, {0, 1}, 6 + (i % 10) * 32.f, 6 + (i / 10) * 36.f, 30, 30);
        UiKit::Icon(cell, "Icon", static_cast<UiIcon>(i), i % 3 == 0 ? UiKit::Gold : UiKit::TextMain, 24);
    }
    ImageWidget& disc =
        UiKit::Image(root, "Orb", UiKit::RadialDisc("orb", UiKit::Hex("5AA9F0"), UiKit::Hex("0A1A30")), Color::White);
    UiKit::Place(disc.Layout(), {1, 1}, 959 - 100, 150, 80, 80);
    // Shares the orb's rectangle, so the dark, 60 percent opaque circle lies over it with 30
    // percent of its area filled, starting at the top.
    ImageWidget& cooldown = UiKit::Image(root, "Cooldown", UiKit::Circle(), {0, 0, 0, 0.6f});
    cooldown.SetType(ImageType::Filled);
    cooldown.SetFillOrigin(FillOrigin::Top);
    cooldown.SetFillAmount(0.3f);
    UiKit::Place(cooldown.Layout(), {1, 1}, 959 - 100, 150, 80, 80);

    // One box for each corner: each must keep 10 units from its two edges on every screen.
    const std::pair<const char*, Vec2> corners[] = {{"TL", {0, 1}}, {"TR", {1, 1}}, {"BL", {0, 0}}, {"BR", {1, 0}}};
    for (const auto& [name, anchor] : corners) {
        RectTransform& box = UiKit::Panel(root, name, 4, UiKit::ChipFill);
        // Far edges are written as design size minus margin minus box size. For BR this gives x =
        // 959 - 10 - 30 = 919 and y = 438 - 10 - 20 = 408, leaving 10 units on both sides.
        UiKit::Place(box, anchor, anchor.x == 0 ? 10 : 959 - 10 - 30, anchor.y == 1 ? 10 : 438 - 10 - 20, 30, 20);
    }
    VirtualJoystick::EnsureExists();
}

struct Screen {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and of the picture's file name. It must be unique among the screens, or the
    // pictures would overwrite each other.
    const char* Name;
    int Width, Height;
};

class UiKitSheet : public testing::TestWithParam<Screen> {};

TEST_P(UiKitSheet, EveryWidgetAndIconAtThisAspect)
{
    const Screen screen = GetParam();
    testbed::Driver driver{{.Width = screen.Width, .Height = screen.Height}};
    Canvas& canvas = SceneObject::Create("Sheet").Add<Canvas>();
    BuildSheet(*canvas.Object().Get<RectTransform>());
    // Layout and the canvas scale have to settle before corners are measured.
    driver.Frames(2);

    const float scale = canvas.ScaleFactor();
    const Vec2 size = driver.ScreenSize();
    for (const char* name : {"TL", "TR", "BL", "BR"}) {
        const auto corners = driver.Find(name).Get<RectTransform>()->ScreenCorners();
        // Corner 0 is the lower left and corner 2 the upper right, with y up.
        const Vec2 min = corners[0], max = corners[2];
        // The second letter of the name picks the side and the first picks top or bottom. BR is
        // therefore measured from the screen's right edge and from y = 0.
        const float fromEdgeX = std::string_view(name).ends_with('L') ? min.x : size.x - max.x;
        const float fromEdgeY = name[0] == 'B' ? min.y : size.y - max.y;
        EXPECT_NEAR(fromEdgeX, 10 * scale, 0.01f) << name;
        EXPECT_NEAR(fromEdgeY, 10 * scale, 0.01f) << name;
    }
    // The limit covers the whole sheet, text and icons included. A widget that needs a texture or
    // state of its own can break a batch and push the count over four.
    EXPECT_LE(driver.GetEngine().GetWidgetRenderer().LastDrawCalls(), 4);
    driver.Frames(8); // Lets the buttons' tint fades end before the picture is taken.

    const char* kept = std::getenv("QEL_SHOTS");
    // Created even when QEL_SHOTS is set, and kept in scope to the end of the test so that the
    // file still exists when it is checked.
    const testbed::TempFolder temp;
    const std::filesystem::path folder = kept ? std::filesystem::path(kept) : temp.Path();
    driver.Screenshot(folder / fmt::format("kit-sheet-{}.png", screen.Name));
    EXPECT_TRUE(std::filesystem::exists(folder / fmt::format("kit-sheet-{}.png", screen.Name)));
}

INSTANTIATE_TEST_SUITE_P(Aspects, UiKitSheet,
                         testing::Values(Screen{"4x3", 1024, 768}, Screen{"16x9", 1920, 1080},
                                         Screen{"21x9", 2520, 1080}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace qel
