#pragma once

#include "engine/widgets/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

/// One button of a list of actions.
struct PromptAction {
    std::string Label;
    std::function<void()> Run;
};

/// One row of a list of choices: an icon, a name and a line under it.
struct PromptChoice {
    SpritePtr Icon;
    std::string Name;
    std::string Sub;
    std::function<void()> Run;
};

/// One line of a rules form: options that a tap steps through.
struct PromptRule {
    std::string Label;
    std::vector<std::string> Options;
    /// The option chosen at first.
    int Value = 0;
    bool ReadOnly = false;
};

} // namespace qel
