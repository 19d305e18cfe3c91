#pragma once

#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class TextLabel;

/// The panel near the top that offers the destinations of the gate the player stands in, one button each.
/// It blocks nothing; the session shows it on entering the gate and hides it on leaving.
class GatePrompt {
public:
    struct Exit {
        std::string Name;
        std::function<void()> Go;
    };

    explicit GatePrompt(RectTransform& root) : _root(root) {}

    /// Shows the text and a button per exit; seven or more scroll. Empty text or no exits hide it.
    void ShowGatePrompt(std::string_view text, std::vector<Exit> exits);

private:
    Handle<RectTransform> _root;
    Handle<RectTransform> _panel;
    Handle<TextLabel> _text;
    std::vector<Handle<RectTransform>> _built;
};

} // namespace qel
