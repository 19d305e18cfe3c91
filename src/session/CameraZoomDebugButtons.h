#pragma once

#include "base/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace qel {

class RectTransform;
class ThirdPersonFollowCamera;

/// The "−" and "+" buttons in the top-right corner, below the menu buttons, that zoom the follow camera, in debug
/// builds only. This marker sits on their overlay canvas, just below the HUD's: what the HUD opens over them, the
/// map window, draws and takes taps above them.
class CameraZoomDebugButtons : public Component {
public:
    static constexpr int CanvasOrder = 9;
    static constexpr float ButtonSize = 26;
    /// The centres of "−" and "+", layout units from the top left, anchored at the top-right corner.
    static constexpr float ButtonX[2] = {896, 928}, ButtonY = 165;

    explicit CameraZoomDebugButtons(SceneObject& object) : Component(object) {}

    /// The overlay with both buttons for `camera`; none in a release build or without a camera.
    static CameraZoomDebugButtons* Create(ThirdPersonFollowCamera* camera);
    /// A round button "Zoom " + label centred at (x, y) of the layout, from the top-right corner.
    static RectTransform& MakeButton(RectTransform& parent, const std::string& label, float x, float y,
                                     std::function<void()> onClick);
};

} // namespace qel
