/*
 * Shows a countdown box with a cancel action and a panel for a dead player, each built on first
 * use and afterwards only switched on and off. ShowCountdown stores the start, the end and the
 * action; TickCountdown must then run each frame to move the bar and finally hide the box. The
 * countdown reports nothing when it runs out: its callback is only for the Cancel button. The
 * death panel has no clock and follows ShowDeath alone.
 */
#include "view/hud/TimedPanels.h"

#include "base/Math.h"
#include "base/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/GameHud.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr std::string_view DefaultHint = "Return to the revival point";
/// How long an expired countdown stays up, in seconds.
constexpr float Linger = 3;

// Rounds up, so 2.1 reads "3 s" and "0 s" appears only once no time is left.
std::string Seconds(float seconds)
{
    return fmt::format("{} s", CeilToInt<int64_t>(seconds));
}

} // namespace

void TimedPanels::BuildCountdown()
{
    RectTransform& box =
        UiKit::Panel(_hud.SafeRoot(), "Countdown", 8, Color{0.08f, 0.07f, 0.05f, 0.94f}, UiKit::GoldLine);
    UiKit::Place(box, GameHud::TC, 365, 84, 230, 78);
    TextLabel& title = UiKit::Label(box, "Title", "", 11, UiKit::Gold, TextAnchor::MiddleLeft, true);
    UiKit::Place(title.Layout(), GameHud::TL, 12, 6, 150, 18);
    TextLabel& time = UiKit::Label(box, "Time", "", 11, UiKit::TextMain, TextAnchor::MiddleRight, true);
    UiKit::Place(time.Layout(), GameHud::TL, 158, 6, 60, 18);
    _bar =
        UiKit::MakeBar(box, "Bar", {.Fill = UiKit::Hex("E3B93C"), .Back = {0.18f, 0.14f, 0.06f, 0.95f}, .Radius = 3});
    UiKit::Place(*_bar.Root, GameHud::TL, 12, 28, 206, 10);
    Button& cancel = UiKit::MetalButton(box, "Cancel", "Cancel", 10);
    UiKit::Place(*cancel.Object().Get<RectTransform>(), GameHud::TL, 75, 44, 80, 26);
    cancel.Clicked.Connect([this] {
        // The action is moved out first because HideCountdown clears it. It runs last, so that an
        // action which starts a new countdown does not have that box hidden again.
        auto run = std::exchange(_onCancel, {});
        HideCountdown();
        if (run)
            run();
    });
    box.Object().SetActive(false);
    _countdown = box;
    _title = title;
    _time = time;
}

void TimedPanels::ShowCountdown(std::string title, float seconds, std::function<void()> onCancel)
{
    if (!_countdown)
        BuildCountdown();
    _title->SetText(std::move(title));
    _start = Time::Unscaled();
    // The minimum length keeps a zero or negative time from ending the countdown before it starts.
    _end = _start + std::max(seconds, 0.5f);
    _onCancel = std::move(onCancel);
    _bar.Set(0);
    _time->SetText(Seconds(seconds));
    _countdown->Object().SetActive(true);
    _countdown->Object().SetAsLastSibling();
}

void TimedPanels::HideCountdown()
{
    // Drops the action without running it, whether the box is hidden by the caller or by the
    // expiry in TickCountdown.
    _onCancel = {};
    if (RectTransform* box = _countdown.Get())
        box->Object().SetActive(false);
}

bool TimedPanels::CountdownOpen() const
{
    const RectTransform* box = _countdown.Get();
    return box && box->Object().IsActiveSelf();
}

void TimedPanels::TickCountdown()
{
    if (!CountdownOpen())
        return;
    const float now = Time::Unscaled();
    // Held at 0 during the linger, so the box then shows a full bar and "0 s".
    const float left = std::max(_end - now, 0.f);
    // The bar fills as time passes: with 4 of 10 seconds left it stands at 0.6.
    _bar.Set(1 - left / std::max(_end - _start, 0.01f));
    if (TextLabel* time = _time.Get())
        time->SetText(Seconds(left));
    // Cancel still works during the linger, since the action is kept until the box is hidden.
    if (now > _end + Linger)
        HideCountdown();
}

void TimedPanels::ShowDeath(bool dead)
{
    // The first call builds the panel even when it is told to hide it, and from then on
    // SetDeathHint has a label to write to.
    if (!_death) {
        RectTransform& hudRoot = *_hud.Object().Get<RectTransform>();
        RectTransform& panel = UiKit::Fill(UiKit::Rect("Death", hudRoot));
        ImageWidget& shade = UiKit::Image(panel, "Shade", nullptr, {0.08f, 0, 0, 0.55f}, true);
        UiKit::Fill(shade.Layout());
        // Swallows every touch: nothing under a dead player's shade may be used.
        UiKit::Clickable(shade.Layout()).SetTargetGraphic(nullptr);
        RectTransform& box = UiKit::Panel(panel, "Box", 10);
        UiKit::PlaceCenter(box, {0.5f, 0.5f}, UiKit::Reference.x / 2, UiKit::Reference.y / 2, 240, 110);
        UiKit::Clickable(box).SetTargetGraphic(nullptr);
        UiKit::Place(
            UiKit::Label(box, "Title", "You have fallen", 18, UiKit::TextMain, TextAnchor::MiddleCenter, true).Layout(),
            GameHud::TL, 0, 14, 240, 26);
        UiKit::Place(
            UiKit::Label(box, "Hint", std::string(DefaultHint), 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(),
            GameHud::TL, 0, 40, 240, 16);
        Button& revive = UiKit::GoldButton(box, "Revive", "REVIVE", 12);
        UiKit::Place(*revive.Object().Get<RectTransform>(), GameHud::TL, 60, 66, 120, 30);
        revive.Clicked.Connect([&hud = _hud] { hud.RevivePressed(); });
        _death = panel;
    }
    _death->Object().SetActive(dead);
    // Raised on each call, because widgets added since the last one would otherwise lie above it.
    _death->Object().SetAsLastSibling();
}

void TimedPanels::SetDeathHint(const std::string* text)
{
    RectTransform* panel = _death.Get();
    if (!panel)
        return;
    // Finds the label by the names "Box" and "Hint" given in ShowDeath, so they must change
    // together. The text stays through later deaths until it is set again or reset with null.
    if (SceneObject* hint = panel->Object().FindDescendant("Box")->FindDescendant("Hint"))
        hint->Get<TextLabel>()->SetText(text ? *text : std::string(DefaultHint));
}

} // namespace qel
