#pragma once

#include "base/Color.h"
#include "base/Handle.h"
#include "base/TaskRunner.h"
#include "engine/widgets/RectTransform.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class Component;
class ImageWidget;
class ModalStack;
class TextLabel;

/// Three short messages over the world: the notice banner at the top centre (5 s, its text fading out over the
/// last 0.8 s), the toast box below the screen's centre on the modal canvas (as long as the caller says), and a
/// burst of confetti out of the toast's area for a celebration. Texts are shown as they are: markup in them is
/// disarmed. Times are unscaled seconds. Main thread only.
class Notices {
public:
    static constexpr float NoticeSeconds = 5, NoticeFade = 0.8f;
    static constexpr int ConfettiBits = 36;
    static constexpr float ConfettiSeconds = 1.6f;

    /// `owner` runs the confetti task; the banner goes under `safeRoot`, the toast and confetti under the modal
    /// root.
    Notices(Component& owner, RectTransform& safeRoot, ModalStack& modals)
        : _owner(owner), _safeRoot(safeRoot), _modals(modals)
    {
    }

    /// The banner with `text` in `color` (gold by default) for 5 s, replacing the one on screen; nothing for an
    /// empty text.
    void ShowNotice(std::string_view text, std::optional<Color> color = std::nullopt);
    /// The toast for `seconds`; with `celebrate` a confetti burst too.
    void ShowToast(std::string_view title, std::string_view body, float seconds, bool celebrate);
    /// (Re)starts the confetti burst.
    void PlayConfettiBurst();

    /// Per-frame steps of the late driver.
    void UpdateNotice();
    void TickToast();

    bool NoticeShown() const;
    bool ToastShown() const;
    bool ConfettiRunning() const { return _confettiCo.IsRunning(); }

private:
    struct Bit {
        Handle<ImageWidget> Image;
        Vec2 Velocity{};
        float Spin = 0;
        float Life = 1;
    };

    Task<> ConfettiBurst();

    Component& _owner;
    Handle<RectTransform> _safeRoot;
    ModalStack& _modals;
    Handle<RectTransform> _notice;
    Handle<TextLabel> _noticeText;
    float _noticeUntil = 0;
    Handle<RectTransform> _toastPanel;
    Handle<TextLabel> _toastTitle, _toastBody;
    float _toastUntil = 0;
    TaskHandle _confettiCo;
    Handle<RectTransform> _confettiRoot;
    std::array<Bit, ConfettiBits> _bits;
};

} // namespace qel
