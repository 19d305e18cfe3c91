#pragma once

namespace qel {

class Button;
class FrontEnd;
class RectTransform;
class TextField;
class TextLabel;

/// "Delete": the confirmation card over the dimmed lobby, asking for the account's PIN code.
struct DeleteScreen {
    explicit DeleteScreen(FrontEnd& frontEnd);

    RectTransform* Root = nullptr;
    TextLabel* Name = nullptr;
    TextLabel* Sub = nullptr;
    TextLabel* Prompt = nullptr;
    TextField* Pin = nullptr;
    TextLabel* Error = nullptr;
    Button* DeleteButton = nullptr;
    TextLabel* DeleteButtonText = nullptr;
};

} // namespace qel
