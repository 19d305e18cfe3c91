#pragma once

#include <vector>

namespace qel {

class Button;
class FrontEnd;
class RectTransform;
class TextLabel;

/// "Servers": the channel rows, CONTINUE and the error line.
struct ServersScreen {
    explicit ServersScreen(FrontEnd& frontEnd);

    RectTransform* Root = nullptr;
    RectTransform* List = nullptr;
    Button* ContinueButton = nullptr;
    TextLabel* ContinueText = nullptr;
    TextLabel* Error = nullptr;
    /// Made by the account flow, one a shown server.
    std::vector<RectTransform*> Rows;
};

} // namespace qel
