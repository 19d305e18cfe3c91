#pragma once

#include "engine/scene/Component.h"
#include "view/kit/UiKit.h"

namespace qel {

class Button;
class FrontEnd;
class RectTransform;
class TextLabel;

/// Turns its widget clockwise at DegreesPerSecond, whatever the game's time scale.
class SpinLogo : public Component {
public:
    static constexpr float DegreesPerSecond = 140;

    explicit SpinLogo(SceneObject& object);

private:
    void OnEnable() override;
};

/// "Loading": over the slide backdrop, the spinning logo, a tip, the progress bar with its line and subtitle,
/// and the data pack's RETRY.
struct LoadingScreen {
    /// The loading tips, one of which shows while a character enters the world.
    static const std::array<std::string_view, 4> Tips;

    explicit LoadingScreen(FrontEnd& frontEnd);

    RectTransform* Root = nullptr;
    TextLabel* Tip = nullptr;
    UiKit::Bar Bar;
    TextLabel* Pct = nullptr;
    TextLabel* Sub = nullptr;
    Button* PackRetry = nullptr;
    /// Set by RETRY; the data-pack check reads and clears it.
    bool PackRetryClicked = false;
};

} // namespace qel
