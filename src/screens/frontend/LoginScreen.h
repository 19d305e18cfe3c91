#pragma once

#include <string>

namespace qel {

class Button;
class FrontEnd;
class ImageWidget;
class RectTransform;
class TextField;
class TextLabel;
class Toggle;

/// "Login": user name, password, "Remember me", ENTER, the error line, the link to registration and the
/// login server's status line.
struct LoginScreen {
    explicit LoginScreen(FrontEnd& frontEnd);

    RectTransform* Root = nullptr;
    TextField* User = nullptr;
    TextField* Pass = nullptr;
    Toggle* Remember = nullptr;
    Button* LoginButton = nullptr;
    TextLabel* LoginButtonText = nullptr;
    TextLabel* Error = nullptr;
    TextLabel* Status = nullptr;
    ImageWidget* StatusDot = nullptr;

    /// The button back to its normal state.
    void SetButton(bool enabled, std::string_view label);
};

} // namespace qel
