#pragma once

#include "base/Handle.h"
#include "view/kit/UiKit.h"

#include <functional>
#include <optional>
#include <string>

namespace qel {

class GameHud;
class RectTransform;
class TextLabel;

/// The two non-modal panels that the session drives: the countdown box of a timed server action, with its bar
/// and Cancel, and the death panel with REVIVE. Both lie on the HUD's canvas, below every modal prompt. The
/// countdown runs on the unscaled clock.
class TimedPanels {
public:
    explicit TimedPanels(GameHud& hud) : _hud(hud) {}

    /// Starts or restarts the box for at least half a second; an earlier cancel action is dropped unheard.
    void ShowCountdown(std::string title, float seconds, std::function<void()> onCancel);
    void HideCountdown();
    bool CountdownOpen() const;
    /// Each frame: the bar and the seconds left; the box goes three seconds after its end.
    void TickCountdown();

    /// Shows or hides the death panel, above the HUD's other widgets.
    void ShowDeath(bool dead);
    /// None restores the default hint. Nothing before the first ShowDeath.
    void SetDeathHint(const std::string* text);

private:
    void BuildCountdown();

    GameHud& _hud;
    Handle<RectTransform> _countdown, _death;
    Handle<TextLabel> _title, _time;
    UiKit::Bar _bar;
    float _start = 0;
    float _end = 0;
    std::function<void()> _onCancel;
};

} // namespace qel
