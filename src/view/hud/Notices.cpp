/*
 * Shows three kinds of message, each built out of widgets that are kept in handles. The banner and
 * the toast are made on first use, then refilled and shown again; each has a deadline in unscaled
 * time, which the per-frame steps compare with the clock to hide it. Confetti works differently: a
 * task builds a fresh layer, moves its bits frame by frame and destroys the layer at the end. The
 * toast and the burst meet in the stacking order, as the burst lifts the toast over its own layer.
 */
#include "view/hud/Notices.h"

#include "base/Random.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/hud/ModalStack.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {
namespace {

constexpr std::array<Color, 6> ConfettiPalette{{{1, 0.85f, 0.25f, 1},
                                                {1, 0.45f, 0.35f, 1},
                                                {0.45f, 0.85f, 1, 1},
                                                {0.55f, 1, 0.55f, 1},
                                                {1, 0.55f, 0.85f, 1},
                                                {1, 1, 1, 1}}};
/// Layout units a second squared, downwards.
constexpr float ConfettiGravity = 520;
/// The toast's and the burst's centre lie this far below the screen's centre.
constexpr float ToastDrop = 90, BurstDrop = 70;

// An empty handle counts as not shown, so a caller may dereference the handle once this has
// returned true.
bool ShownNow(const Handle<RectTransform>& rt)
{
    return rt && rt->Object().IsActiveSelf();
}

} // namespace

bool Notices::NoticeShown() const
{
    return ShownNow(_notice);
}

bool Notices::ToastShown() const
{
    return ShownNow(_toastPanel);
}

void Notices::ShowNotice(std::string_view text, std::optional<Color> color)
{
    if (text.empty() || !_safeRoot)
        return;
    // Built only while the handle is empty; later notices reuse the same banner, so a new one
    // replaces the old text instead of stacking under it.
    if (!_notice) {
        RectTransform& banner = UiKit::Rect("Notice", *_safeRoot);
        UiKit::Place(banner, HudLayout::TC, 249, 82, 460, 22);
        UiKit::Fill(
            UiKit::Image(banner, "Back",
                         UiKit::Gradient("noticeBack", Color::Black.WithAlpha(0.55f), Color::Black.WithAlpha(0.35f), 6),
                         Color::White)
                .Layout());
        TextLabel& label =
            HudLayout::Shadowed(UiKit::Label(banner, "Text", "", 10.5f, UiKit::Gold, TextAnchor::MiddleCenter, true));
        label.SetWrap(true);
        UiKit::Fill(label.Layout());
        _notice = banner;
        _noticeText = label;
    }
    // The colour must be set on every call: UpdateNotice leaves the label almost transparent when
    // a notice ends, and the next one would otherwise start faded.
    if (TextLabel* label = _noticeText.Get()) {
        label->SetText(RichText::Escape(text));
        label->SetColor(color.value_or(UiKit::Gold));
    }
    _noticeUntil = Time::Unscaled() + NoticeSeconds;
    _notice->Object().SetActive(true);
    _notice->Object().SetAsLastSibling();
}

void Notices::UpdateNotice()
{
    if (!NoticeShown())
        return;
    // The alpha is the time left over NoticeFade: 2 s left gives 2.5, clamped to full strength,
    // and 0.4 s left gives 0.5.
    const float left = _noticeUntil - Time::Unscaled();
    if (left <= 0) {
        _notice->Object().SetActive(false);
        return;
    }
    // Only the text fades; the backing keeps its strength until the banner goes.
    if (TextLabel* label = _noticeText.Get())
        label->SetColor(label->GetColor().WithAlpha(Clamp01(left / NoticeFade)));
}

void Notices::ShowToast(std::string_view title, std::string_view body, float seconds, bool celebrate)
{
    if (!_toastPanel) {
        RectTransform& box = _modals.Adopt(
            UiKit::Panel(_modals.Root(), "Toast", 12, Color{0.08f, 0.07f, 0.05f, 0.96f}, UiKit::GoldLine));
        // Here y counts downwards, so ToastDrop is added to lower the box; the confetti's
        // positions count upwards, so there BurstDrop is subtracted.
        UiKit::PlaceCenter(box, {0.5f, 0.5f}, UiKit::Reference.x / 2, UiKit::Reference.y / 2 + ToastDrop, 340, 72);
        TextLabel& head = UiKit::Label(box, "Title", "", 13, UiKit::Gold, TextAnchor::MiddleCenter, true);
        UiKit::Place(head.Layout(), HudLayout::TL, 12, 8, 316, 22);
        TextLabel& text = UiKit::Label(box, "Body", "", 10, UiKit::TextMain, TextAnchor::MiddleCenter);
        UiKit::Place(text.Layout(), HudLayout::TL, 12, 32, 316, 28);
        _toastPanel = box;
        _toastTitle = head;
        _toastBody = text;
    }
    if (TextLabel* head = _toastTitle.Get())
        head->SetText(RichText::Escape(title));
    if (TextLabel* text = _toastBody.Get())
        text->SetText(RichText::Escape(body));
    // The deadline counts from the latest call, so a second toast also cuts short or extends the
    // time of the one on screen.
    _toastUntil = Time::Unscaled() + seconds;
    _toastPanel->Object().SetActive(true);
    // Raising takes two steps: the toast above its siblings in the modal root, then that root
    // above its own siblings.
    _toastPanel->Object().SetAsLastSibling();
    _modals.Root().Object().SetAsLastSibling();
    if (celebrate)
        PlayConfettiBurst();
}

void Notices::TickToast()
{
    if (ToastShown() && Time::Unscaled() >= _toastUntil)
        _toastPanel->Object().SetActive(false);
}

// The running task is stopped first because both would write to the same bits and the same layer
// handle.
void Notices::PlayConfettiBurst()
{
    // The old layer stays until the new burst clears it.
    _confettiCo.Stop();
    _confettiCo = _owner.StartTask(ConfettiBurst());
}

Task<> Notices::ConfettiBurst()
{
    if (RectTransform* old = _confettiRoot.Get())
        old->Object().Destroy();
    RectTransform& layer = _modals.Adopt(UiKit::Fill(UiKit::Rect("Confetti", _modals.Root())));
    layer.Object().SetAsLastSibling();
    _confettiRoot = layer;
    // The new layer was just put last, so the toast is raised again to keep its text above the
    // bits.
    if (RectTransform* toast = _toastPanel.Get())
        toast->Object().SetAsLastSibling();

    Random& random = Random::Shared();
    // The palette is walked in turn: 36 bits over 6 colours give six of each.
    for (int i = 0; i < ConfettiBits; ++i) {
        const float w = random.Range(4.f, 9.f);
        const float h = random.Range(3.f, 8.f);
        ImageWidget& image = UiKit::Image(layer, fmt::format("C{}", i), UiKit::Rounded(1),
                                          ConfettiPalette[static_cast<size_t>(i) % ConfettiPalette.size()]);
        RectTransform& rt = image.Layout();
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetSizeDelta({w, h});
        const float x = random.Range(-18.f, 18.f);
        const float y = -BurstDrop + random.Range(-8.f, 8.f);
        rt.SetAnchoredPosition({x, y});
        const float angle = random.Range(0.f, 2 * Pi);
        const float speed = random.Range(140.f, 320.f);
        // y is up: the spray leans upwards.
        const Vec2 velocity{std::cos(angle) * speed, std::sin(angle) * speed + random.Range(40.f, 120.f)};
        const float spin = random.Range(-420.f, 420.f);
        // The longest life, 1.45 s, is below ConfettiSeconds, so every bit has faded out before
        // the layer is destroyed.
        _bits[static_cast<size_t>(i)] = {image, velocity, spin, random.Range(0.9f, 1.45f)};
    }

    float t = 0;
    for (bool first = true;; first = false) {
        // Checked anew after each wait, since the layer may have been destroyed between two
        // frames.
        if (!_confettiRoot)
            co_return;
        if (!first && t >= ConfettiSeconds) {
            _confettiRoot->Object().Destroy();
            co_return;
        }
        const float dt = Time::UnscaledDelta();
        t += dt;
        for (Bit& bit : _bits) {
            ImageWidget* image = bit.Image.Get();
            if (!image)
                continue;
            // Speed changes before position. A bit rising at 200 units a second turns after about
            // 200 / 520 = 0.38 s.
            bit.Velocity.y -= ConfettiGravity * dt;
            RectTransform& rt = image->Layout();
            rt.SetAnchoredPosition(rt.AnchoredPosition() + bit.Velocity * dt);
            rt.SetRotation(rt.Rotation() + bit.Spin * dt);
            // The fade is linear over the bit's own life: with a life of 1 s, alpha is 0.5 at t =
            // 0.5 and stays at 0 from 1 s on.
            image->SetColor(image->GetColor().WithAlpha(Clamp01(1 - t / bit.Life)));
        }
        co_await NextFrame();
    }
}

} // namespace qel
