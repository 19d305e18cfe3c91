#pragma once

#include "engine/scene/Component.h"

namespace qel {

/// Clips everything below it to its rectangle, for drawing and for taps. Without a mask nothing clips:
/// children draw and take taps outside their parent.
class RectMask final : public Component {
public:
    explicit RectMask(SceneObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Clips everything below it to the shape of the graphic on its own object, by that graphic's alpha; taps are
/// clipped by its rectangle.
class ShapeMask final : public Component {
public:
    explicit ShapeMask(SceneObject& object);

    /// Whether the shape itself is drawn; true by default.
    bool ShowsGraphic() const { return _showGraphic; }
    void SetShowsGraphic(bool show);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _showGraphic = true;
};

} // namespace qel
