#pragma once

#include "base/Color.h"
#include "engine/scene/Component.h"

namespace qel {

struct UiGeometry;

/// Draws a copy of its object's graphic behind it, moved and tinted: a drop shadow, or with `Outline` four
/// copies round it.
class Shadow final : public Component {
public:
    explicit Shadow(SceneObject& object) : Component(object) {}

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    /// In units, y up.
    Vec2 Distance() const { return _distance; }
    void SetDistance(Vec2 distance);
    bool IsOutline() const { return _outline; }
    void SetOutline(bool outline);

    /// Puts the copies of the triangles from `first` on in front of them.
    void Apply(UiGeometry& geometry, size_t first) const;

private:
    Color _color{0, 0, 0, 0.5f};
    Vec2 _distance{1, -1};
    bool _outline = false;
};

} // namespace qel
