/*
 * Edits three percentages for HP, MP and SP and, in a row below, a hunt radius with an on/off
 * switch. The panel is built on the first Show and reused. A drag writes the new value into the
 * window's own state and then redraws its row from that state, so bar and text agree. The
 * percentages leave through the Apply callback and the radius through the hunt switch callback;
 * closing calls neither. SetHunt may come before Show, as the hunt row reads the stored state when
 * it is built.
 */
#include "view/hud/AutoPotionWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/hud/ModalStack.h"
#include "view/hud/ThresholdSlider.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

#include <cmath>

namespace qel {

namespace {

// Whole percent from 1 to 100, cut down and not rounded: 57.9 gives 57, 0.4 gives 1 and 130 gives
// 100. NaN would pass through the clamp, so Show replaces it first.
float Threshold(float value)
{
    return std::clamp(std::floor(value), 1.f, 100.f);
}

constexpr std::array<const char*, 3> Resources = {"HP", "MP", "SP"};

constexpr Color HuntOnColor = Color::FromRgb(0xFFD24A);

float HuntRadius(float value)
{
    // std::clamp would hand NaN back unchanged, since comparisons with it are false.
    if (std::isnan(value))
        return AutoPotionWindow::HuntRangeMin;
    // Snaps to the nearest step first and clamps last, so the result stays within the limits even
    // when rounding steps past one.
    const float stepped = std::round(value / AutoPotionWindow::HuntRangeStep) * AutoPotionWindow::HuntRangeStep;
    return std::clamp(stepped, AutoPotionWindow::HuntRangeMin, AutoPotionWindow::HuntRangeMax);
}

/// A track with a bar and a knob riding on its fill, which a finger drags; gives the fill.
ImageWidget& SliderTrack(RectTransform& track, std::function<void(float)> set)
{
    // A clear image over the whole track takes the finger, so the grip area is as tall as the
    // track and not just the 14-unit bar.
    UiKit::Fill(UiKit::Image(track, "Touch", nullptr, Color::Clear, true).Layout());
    const UiKit::Bar bar =
        UiKit::MakeBar(track, "Bar", {.Fill = UiKit::Gold, .Back = {0.05f, 0.16f, 0.12f, 0.9f}, .Radius = 2});
    bar.Root->SetAnchors({0, 0.5f}, {1, 0.5f});
    bar.Root->SetPivot({0.5f, 0.5f});
    bar.Root->SetAnchoredPosition({});
    bar.Root->SetSizeDelta({0, 14});
    ImageWidget& knob = UiKit::Image(bar.Fill->Layout(), "Knob", UiKit::Circle(), Color::White);
    // Anchored to the right edge of the fill: when a refresh moves the fill's right anchor, the
    // knob follows without code of its own.
    knob.Layout().SetAnchors({1, 0.5f}, {1, 0.5f});
    knob.Layout().SetPivot({0.5f, 0.5f});
    knob.Layout().SetAnchoredPosition({});
    knob.Layout().SetSizeDelta({12, 16});
    track.Object().Add<ThresholdSlider>().Init(*bar.Root, std::move(set));
    return *bar.Fill;
}

} // namespace

bool AutoPotionWindow::Shown() const
{
    return _panel && _panel->Object().IsActiveSelf();
}

// Edits not sent with Apply are dropped, since the next Show overwrites the three values.
void AutoPotionWindow::Hide()
{
    if (RectTransform* panel = _panel.Get())
        ModalStack::Close(*panel);
}

void AutoPotionWindow::Show(float hp, float mp, float sp, Apply apply)
{
    if (!_panel)
        BuildAutoPotion();
    // NaN clamps to the floor of the range rather than leaking through.
    _value = {Threshold(std::isnan(hp) ? 1 : hp), Threshold(std::isnan(mp) ? 1 : mp),
              Threshold(std::isnan(sp) ? 1 : sp)};
    _apply = std::move(apply);
    // The rows are redrawn before the panel opens, because a reused panel still carries the values
    // of the last time.
    for (int row = 0; row < 3; ++row)
        RefreshAutoPotionRow(row);
    _modals.Open(*_panel);
}

void AutoPotionWindow::BuildAutoPotion()
{
    RectTransform& panel = _modals.MakePanel("AutoPotion", {.ShadeAlpha = 0.35f});
    _panel = panel;
    RectTransform& box = ModalStack::Box(panel, 340, 236, 10, true);
    if (SceneObject* fill = box.Object().FindChild("Fill"))
        fill->Get<ImageWidget>()->SetSprite(UiKit::Rounded(4));
    if (SceneObject* line = box.Object().FindChild("Line"))
        line->Get<ImageWidget>()->SetSprite(UiKit::RoundedStroke(4));

    TextLabel& title = UiKit::Label(box, "Title", "Auto Potion", 13, UiKit::TextMain, TextAnchor::MiddleLeft, true);
    UiKit::Place(title.Layout(), HudLayout::TL, 14, 12, 200, 20);
    Button& x = UiKit::CloseButton(box, "X", 20);
    UiKit::Place(*x.Object().Get<RectTransform>(), HudLayout::TL, 310, 10, 20, 20);
    x.Clicked.Connect([this] { Hide(); });

    RectTransform& settings = UiKit::Panel(box, "Settings", 3, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(settings, HudLayout::TL, 10, 38, 320, 98);
    for (int i = 0; i < 3; ++i) {
        // Rows start at 8, 38 and 68. The tracks are 30 tall and begin 4 higher, so they meet
        // without overlapping and are centred on their 22-tall labels.
        const float g = 8 + 30 * static_cast<float>(i);
        const std::string name = Resources[static_cast<size_t>(i)];
        TextLabel& label = UiKit::Label(settings, name, name, 12, UiKit::TextMain, TextAnchor::MiddleCenter, true);
        UiKit::Place(label.Layout(), HudLayout::TL, 4, g, 34, 22);

        RectTransform& track = UiKit::Rect("Track" + name, settings);
        UiKit::Place(track, HudLayout::TL, 42, g - 4, 188, 30);
        _fill[static_cast<size_t>(i)] = SliderTrack(track, [this, i](float fraction) {
            // A fraction of 0.578 is stored as 57, and the refresh then puts the knob at 57 and
            // not exactly under the finger.
            _value[static_cast<size_t>(i)] = Threshold(100 * fraction);
            RefreshAutoPotionRow(i);
        });

        RectTransform& value = UiKit::Panel(settings, "Value" + name, 3, UiKit::PanelFill, UiKit::GoldLineFaint);
        UiKit::Place(value, HudLayout::TL, 238, g, 68, 22);
        TextLabel& text = UiKit::Label(value, "Text", "", 11, UiKit::TextMain, TextAnchor::MiddleCenter);
        UiKit::Fill(text.Layout());
        _text[static_cast<size_t>(i)] = text;
    }

    BuildHuntRow(box);

    Button& apply = UiKit::GoldButton(box, "Apply", "Apply", 11);
    UiKit::Place(*apply.Object().Get<RectTransform>(), HudLayout::TL, 146, 196, 88, 28);
    // Sends the three current values; the handler does not itself close the window.
    apply.Clicked.Connect([this] {
        if (_apply)
            _apply(_value[0], _value[1], _value[2]);
    });
    Button& close = UiKit::MetalButton(box, "Close", "Close", 11);
    UiKit::Place(*close.Object().Get<RectTransform>(), HudLayout::TL, 242, 196, 88, 28);
    close.Clicked.Connect([this] { Hide(); });
}

void AutoPotionWindow::RefreshAutoPotionRow(int row)
{
    ImageWidget* fill = _fill[static_cast<size_t>(row)].Get();
    if (!fill)
        return;
    const float value = _value[static_cast<size_t>(row)];
    // The fill's width is set by its right anchor as a share of the bar: 57 gives 0.57.
    fill->Layout().SetAnchorMax({Clamp01(value / 100), 1});
    if (TextLabel* text = _text[static_cast<size_t>(row)].Get())
        text->SetText(fmt::format("{:.0f} %", value));
}

} // namespace qel

namespace qel {

void AutoPotionWindow::BuildHuntRow(RectTransform& box)
{
    RectTransform& hunt = UiKit::Panel(box, "Hunt", 3, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(hunt, HudLayout::TL, 10, 144, 320, 40);
    TextLabel& label = UiKit::Label(hunt, "HuntLabel", "Hunt", 12, UiKit::TextMain, TextAnchor::MiddleCenter, true);
    UiKit::Place(label.Layout(), HudLayout::TL, 4, 9, 34, 22);

    RectTransform& track = UiKit::Rect("TrackRange", hunt);
    UiKit::Place(track, HudLayout::TL, 42, 5, 128, 30);
    _huntFill = SliderTrack(track, [this](float fraction) {
        // A drag only keeps the snapped radius here and redraws; the callback gets it with the
        // next tap of the switch.
        _huntRange = HuntRadius(HuntRangeMin + fraction * (HuntRangeMax - HuntRangeMin));
        RefreshHuntRow();
    });

    RectTransform& value = UiKit::Panel(hunt, "ValueRange", 3, UiKit::PanelFill, UiKit::GoldLineFaint);
    UiKit::Place(value, HudLayout::TL, 176, 9, 54, 22);
    TextLabel& text = UiKit::Label(value, "Text", "", 11, UiKit::TextMain, TextAnchor::MiddleCenter);
    UiKit::Fill(text.Layout());
    _huntRangeText = text;

    TextLabel* caption = nullptr;
    Button& toggle = UiKit::GoldButton(hunt, "HuntSwitch", "OFF", 11, &caption);
    UiKit::Place(*toggle.Object().Get<RectTransform>(), HudLayout::TL, 238, 7, 76, 26);
    _huntSwitchText = *caption;
    toggle.Clicked.Connect([this] {
        // Asks for the opposite state without changing _huntOn; the caption turns when SetHunt
        // brings the new state.
        if (_huntSwitch)
            _huntSwitch(!_huntOn, _huntRange);
    });
    RefreshHuntRow();
}

void AutoPotionWindow::SetHunt(bool on, float range, HuntSwitch toggle)
{
    _huntOn = on;
    _huntRange = HuntRadius(range);
    _huntSwitch = std::move(toggle);
    RefreshHuntRow();
}

void AutoPotionWindow::RefreshHuntRow()
{
    // Reverses the drag's mapping: a radius halfway between the limits gives 0.5. The limits must
    // differ, as their distance is the divisor.
    if (ImageWidget* fill = _huntFill.Get())
        fill->Layout().SetAnchorMax({Clamp01((_huntRange - HuntRangeMin) / (HuntRangeMax - HuntRangeMin)), 1});
    if (TextLabel* text = _huntRangeText.Get())
        text->SetText(fmt::format("{:.0f}", _huntRange));
    if (TextLabel* text = _huntSwitchText.Get()) {
        text->SetText(_huntOn ? "ON" : "OFF");
        // The switch reads ON in a warm yellow while the hunt runs, so that it stands out from OFF.
        text->SetColor(_huntOn ? HuntOnColor : UiKit::TextMain);
    }
}

} // namespace qel
