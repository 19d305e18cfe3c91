/*
 * Runs a button that unrolls a column of round menu items over a dimming shade. Init builds the
 * fan once and leaves it hidden; after that Open, Close and Choose only switch flags and input,
 * while TickAnimation does the moving, fading and final hiding. _openAnim is the shared progress,
 * 0 for shut and 1 for open, and _closing tells in which direction it runs.
 */
#include "view/hud/HoldMenuButton.h"

#include "base/Math.h"
#include "base/Time.h"
#include "engine/scene/Phase.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/Mask.h"
#include "engine/widgets/RectTransform.h"
#include "view/kit/PcMenuIcons.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

/// Animation steps longer than this are cut, so that a stalled frame does not skip the spring.
constexpr float MaxStep = 0.05f;
// A disc's scale at progress 0; TickAnimation adds up to 0.68, which makes 1 at full progress.
constexpr float RestScale = 0.32f;

float Clamp01f(float t)
{
    return std::clamp(t, 0.f, 1.f);
}

} // namespace

const Color HoldMenuButton::ColorIdle{0.2f, 0.2f, 0.21f, 0.98f};

HoldMenuButton::HoldMenuButton(SceneObject& object) : Component(object)
{
    EachFrame(Phase::LateWidgets, [this] { TickAnimation(); });
}

// Meant to be called once: _discs, _faces and _targets are appended to in step with _items, and
// one index serves all four.
void HoldMenuButton::Init(RectTransform& button, std::span<const Item> items, float columnX, float firstY, float stepY,
                          std::function<void(MenuTab)> pick, std::function<void(std::string_view)> act)
{
    _self = button;
    _items.assign(items.begin(), items.end());
    _pick = std::move(pick);
    _act = std::move(act);

    RectTransform& fan = UiKit::Rect("HoldFan", button);
    fan.SetSizeDelta({0, 0});
    Canvas& canvas = fan.Object().Add<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(FanOrder);
    // The shade is made before the discs, so they lie over it and take their own taps; a tap
    // beside them closes the fan.
    ImageWidget& shade = UiKit::Image(fan, "Shade", nullptr, Color::Black.WithAlpha(0), true);
    shade.Layout().SetSizeDelta({6000, 6000});
    UiKit::Clickable(shade.Layout(), [this] { Close(); });
    _shade = shade;

    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        RectTransform& disc = UiKit::Rect(fmt::format("Item{}", i), fan);
        disc.SetSizeDelta({32, 32});
        ImageWidget& face = UiKit::Image(disc, "Disc", UiKit::Circle(), ColorIdle, true);
        UiKit::Fill(face.Layout());
        // A picture is clipped to a circle by a mask that is not drawn itself; an item without one
        // falls back to its icon.
        if (SpritePtr picture = PcMenuIcons::Get(item.Label)) {
            ImageWidget& mask = UiKit::Image(disc, "Mask", UiKit::Circle(), Color::White);
            UiKit::Fill(mask.Layout(), 2);
            mask.Object().Add<ShapeMask>().SetShowsGraphic(false);
            UiKit::Fill(UiKit::Image(mask.Layout(), "PcIcon", std::move(picture), Color::White).Layout());
        } else {
            UiKit::Icon(disc, "Icon", item.Icon, Color::White, 16);
        }
        UiKit::Fill(UiKit::Image(disc, "Ring", UiKit::Ring(1.3f), UiKit::Hex("BDBDBD")).Layout());
        UiKit::Clickable(disc, [this, i] { Choose(static_cast<int>(i)); }).SetTargetGraphic(&face);
        _discs.emplace_back(disc);
        _faces.emplace_back(face);
        _targets.push_back({columnX, firstY + stepY * static_cast<float>(i)});
    }
    fan.Object().SetActive(false);
    _fan = fan;
}

// Stays true while the fan is closing, when _open is already false.
bool HoldMenuButton::FanShowing() const
{
    const RectTransform* fan = _fan.Get();
    return fan && fan->Object().IsActiveSelf();
}

// Opening waits for the release and needs _held still set, so a Close during the press cancels it.
void HoldMenuButton::OnRelease(const PointerEvent&)
{
    if (_held && !_open)
        Open();
    _held = false;
}

void HoldMenuButton::Open()
{
    _open = true;
    _closing = false;
    RectTransform* fan = _fan.Get();
    if (!fan)
        return;
    if (!fan->Object().IsActiveSelf()) {
        // From closed the discs start small at the button; a reopening while closing goes on from where it is.
        _openAnim = 0;
        for (size_t i = 0; i < _discs.size(); ++i) {
            if (RectTransform* disc = _discs[i].Get()) {
                disc->SetAnchoredPosition({0, 0});
                disc->SetScale(Vec2(RestScale));
            }
            if (ImageWidget* face = _faces[i].Get())
                face->SetColor(ColorIdle);
        }
    }
    // Close turned the shade's taps off, so each opening has to turn them on again.
    if (ImageWidget* shade = _shade.Get())
        shade->SetRaycastTarget(true);
    fan->Object().SetActive(true);
}

// The fan stays active here so that TickAnimation can play the closing and then hide it. The shade
// stops taking taps at once, which leaves the controls beneath it usable during the fade.
void HoldMenuButton::Close()
{
    _held = false;
    _open = false;
    if (ImageWidget* shade = _shade.Get())
        shade->SetRaycastTarget(false);
    if (FanShowing())
        _closing = true;
}

void HoldMenuButton::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(_items.size()))
        return;
    // Works on a copy and closes first, so the callbacks run with the menu already closing and do
    // not depend on _items. An item with an action never reaches _pick, even when _act is empty.
    const Item item = _items[index];
    Close();
    if (!item.Action.empty()) {
        if (_act)
            _act(item.Action);
    } else if (_pick) {
        _pick(item.Tab);
    }
}

// Starts at 0, passes 1 to peak near 1.057 at t = 0.63, then settles back to 1: the discs' spring.
float HoldMenuButton::EaseOutBack(float t)
{
    const float u = Clamp01f(t) - 1;
    return 1 + 2.25f * u * u * u + 1.25f * u * u;
}

float HoldMenuButton::EaseInQuad(float t)
{
    t = Clamp01f(t);
    return t * t;
}

void HoldMenuButton::TickAnimation()
{
    const float dt = std::min(Time::UnscaledDelta(), MaxStep);
    if (RectTransform* self = _self.Get()) {
        const float target = _open ? 1.08f : _held ? 0.94f : 1.f;
        if (std::abs(_selfScale - target) > 0.0005f) {
            // Covers a share of the remaining distance that depends on the time passed, not on the
            // frame count: about 26% in 1/60 s, 59% in the longest step of 0.05 s. It cannot
            // overshoot.
            _selfScale += (target - _selfScale) * Clamp01f(1 - std::exp(-18 * dt));
            // The fan is the button's child and grows with it; MENU's last item still ends within the canvas.
            self->SetScale(Vec2(_selfScale));
        }
    }
    RectTransform* fan = _fan.Get();
    if (!fan || !fan->Object().IsActiveSelf())
        return;
    float eased;
    if (_closing) {
        // Counts down from wherever the opening had got to, so a half-open fan closes in half of
        // CloseDuration.
        _openAnim = std::max(0.f, _openAnim - dt / CloseDuration);
        if (_openAnim <= 0.001f) {
            _openAnim = 0;
            _closing = false;
            fan->Object().SetActive(false);
            return;
        }
        eased = EaseInQuad(_openAnim);
    } else {
        _openAnim = std::min(1.f, _openAnim + dt / OpenDuration);
        const float a = Clamp01f(_openAnim);
        eased = 3 * a * a - 2 * a * a * a;
    }
    if (ImageWidget* shade = _shade.Get())
        shade->SetColor(Color::Black.WithAlpha(ShadeMaxAlpha * eased));
    const size_t n = _discs.size();
    for (size_t i = 0; i < n; ++i) {
        RectTransform* disc = _discs[i].Get();
        if (!disc)
            continue;
        float progress;
        if (_closing) {
            progress = EaseInQuad(_openAnim);
        } else {
            // Later items start later, so that the column unrolls from the top.
            const float start = n > 1 ? 0.22f * static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
            // With five discs the last one starts at 0.22: at _openAnim 0.61 it is halfway, (0.61
            // - 0.22) / 0.78 = 0.5, while all five finish together at 1.
            progress = EaseOutBack(Clamp01f((_openAnim - start) / (1 - start)));
        }
        // The position follows progress beyond 1 and so overshoots its target; the scale is
        // clamped and never exceeds 1.
        disc->SetAnchoredPosition(_targets[i] * progress);
        disc->SetScale(Vec2(Clamp01f(progress) * 0.68f + RestScale));
    }
}

} // namespace qel
