/*
 * Shows a number on a shaded panel and passes what the player types to a callback. The widgets are
 * built on the first ShowCaptcha and then reused, with code, callback and deadline replaced on
 * each call. The typed answer is not compared with the code here; that is left to the callback.
 * The countdown changes only when UpdateCaptchaTimer is called.
 */
#include "view/hud/SecurityCheck.h"

#include "base/Math.h"
#include "base/Text.h"
#include "base/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "view/hud/HudLayout.h"
#include "view/kit/UiKit.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {

// Does nothing when the HUD object is gone, leaving _panel empty, which ShowCaptcha checks after
// the call.
void SecurityCheck::Build()
{
    SceneObject* hud = _hudObject.Get();
    if (!hud)
        return;
    SceneObject& object = hud->CreateChild("Captcha");
    Canvas& canvas = object.Add<Canvas>();
    // Gives the panel its own sorting order, so what it covers depends on CanvasOrder and not on
    // its place under the HUD.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(CanvasOrder);
    RectTransform& panel = UiKit::Fill(*object.Get<RectTransform>());
    ImageWidget& shade = UiKit::Image(panel, "Shade", nullptr, Color::Black.WithAlpha(0.55f), true);
    UiKit::Fill(shade.Layout());
    // No handler is connected to the shade or the box, so a tap beside the button does not close
    // the check.
    UiKit::Clickable(shade.Layout()).SetTargetGraphic(nullptr);

    RectTransform& box = UiKit::Panel(panel, "Box", 10);
    UiKit::PlaceCenter(box, {0.5f, 0.5f}, UiKit::Reference.x / 2, UiKit::Reference.y / 2 - 30, 300, 170);
    UiKit::Clickable(box).SetTargetGraphic(nullptr);
    const auto place = [&](TextLabel& label, float x, float y, float w, float h) -> TextLabel& {
        UiKit::Place(label.Layout(), HudLayout::TL, x, y, w, h);
        return label;
    };
    place(UiKit::Label(box, "Title", "SECURITY CHECK", 14, UiKit::Gold, TextAnchor::MiddleCenter, true), 0, 10, 300,
          20);
    _timer = place(UiKit::Label(box, "Timer", "", 9, UiKit::Red, TextAnchor::MiddleRight), 200, 10, 90, 20);
    place(UiKit::Label(box, "Hint", "Type the number below to keep playing.", 9, UiKit::TextDim,
                       TextAnchor::MiddleCenter),
          0, 30, 300, 14);
    _code = place(UiKit::Label(box, "Code", "", 26, UiKit::TextMain, TextAnchor::MiddleCenter, true), 0, 46, 300, 34);
    TextField& field = UiKit::Input(box, "Field", "Code", false);
    field.SetContent(ContentType::IntegerNumber);
    UiKit::Place(*field.Object().Get<RectTransform>(), HudLayout::TL, 40, 86, 220, 30);
    _field = field;
    Button& ok = UiKit::GoldButton(box, "Ok", "CONFIRM", 11);
    UiKit::Place(*ok.Object().Get<RectTransform>(), HudLayout::TL, 106, 126, 88, 28);
    // A blank answer leaves the panel open. Otherwise the text is read first, the panel hides, and
    // the callback gets the answer untrimmed.
    ok.Clicked.Connect([this] {
        const std::string answer = _field ? _field->Text() : std::string();
        if (Trim(answer).empty())
            return;
        HideCaptcha();
        if (_ok)
            _ok(answer);
    });
    _panel = panel;
}

// endsAt is a moment on the Time::Game clock, not a duration. A call while a check is open
// replaces it, and the earlier callback is not called.
void SecurityCheck::ShowCaptcha(uint32_t code, float endsAt, std::function<void(const std::string&)> ok)
{
    if (!_panel)
        Build();
    if (!_panel)
        return;
    _code->SetText(UiKit::Spaced(std::to_string(code), 1));
    _field->SetText("");
    _ok = std::move(ok);
    _deadline = endsAt;
    _panel->Object().SetActive(true);
    _panel->Object().SetAsLastSibling();
    _field->Focus();
    // Must follow the activation, because the timer update returns early while the panel is
    // hidden; the right time then shows at once.
    UpdateCaptchaTimer();
}

void SecurityCheck::HideCaptcha()
{
    if (RectTransform* panel = _panel.Get())
        panel->Object().SetActive(false);
}

bool SecurityCheck::IsShown() const
{
    const RectTransform* panel = _panel.Get();
    return panel && panel->Object().IsActiveSelf();
}

void SecurityCheck::UpdateCaptchaTimer()
{
    if (!IsShown())
        return;
    // Rounds up, so 12.3 seconds left reads "13s" and "0s" appears only once the deadline is
    // reached. Past it the text stays at "0s"; nothing is closed or called from here.
    const int64_t left = std::max<int64_t>(0, CeilToInt<int64_t>(static_cast<double>(_deadline) - Time::Game()));
    _timer->SetText(fmt::format("{}s", left));
}

} // namespace qel
