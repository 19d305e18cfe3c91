#pragma once

#include "base/Handle.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class RectTransform;
class TextField;
class TextLabel;

/// The server's human check: a number that the player types back before a deadline. It lies on a canvas of its
/// own above the HUD, the stick and the full-screen menu, and below the modal prompts, with a shade that blocks
/// everything under it until it is answered.
class SecurityCheck {
public:
    /// Above the menu (30) and below the modal root (100).
    static constexpr int CanvasOrder = 90;

    explicit SecurityCheck(SceneObject& hudObject) : _hudObject(hudObject) {}

    /// `endsAt` is in game seconds. The answer goes to `ok` exactly as typed, unless it is blank.
    void ShowCaptcha(uint32_t code, float endsAt, std::function<void(const std::string&)> ok);
    void HideCaptcha();
    /// Rewrites the seconds left, never below 0.
    void UpdateCaptchaTimer();
    bool IsShown() const;

private:
    void Build();

    Handle<SceneObject> _hudObject;
    Handle<RectTransform> _panel;
    Handle<TextLabel> _code, _timer;
    Handle<TextField> _field;
    std::function<void(const std::string&)> _ok;
    float _deadline = 0;
};

} // namespace qel
