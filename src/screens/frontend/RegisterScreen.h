#pragma once

namespace qel {

class Button;
class FrontEnd;
class RectTransform;
class TextField;
class TextLabel;

/// "Register": the nine fields of a new account, REGISTER and the error line.
struct RegisterScreen {
    explicit RegisterScreen(FrontEnd& frontEnd);

    RectTransform* Root = nullptr;
    TextField* User = nullptr;
    TextField* Pass = nullptr;
    TextField* Pass2 = nullptr;
    TextField* Pin = nullptr;
    TextField* Pin2 = nullptr;
    TextField* Mail = nullptr;
    TextField* Name = nullptr;
    TextField* Sa = nullptr;
    TextField* Sa2 = nullptr;
    Button* RegisterButton = nullptr;
    TextLabel* RegisterButtonText = nullptr;
    TextLabel* Error = nullptr;
};

} // namespace qel
