#pragma once

#include "base/Geometry.h"
#include "engine/scene/SceneObject.h"

#include <glm/mat3x3.hpp>

namespace qel {

class Canvas;

/// The layout box of a widget, in its parent's units, y up. Anchors are fractions of the parent's box; the
/// pivot is a fraction of this box. The anchored position is the pivot's offset from the point that the
/// anchors give, and the size delta what the box has beyond the span of its anchors. Every value reads true
/// straight after any change in the hierarchy. Rotation (degrees, counter-clockwise) and scale turn about the
/// pivot. A widget's scene placement is not used.
class RectTransform final : public Component {
public:
    explicit RectTransform(SceneObject& object) : Component(object) {}

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _position; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    float Rotation() const { return _rotation; }
    Vec2 Scale() const { return _scale; }

    void SetAnchorMin(Vec2 anchor) { Set(_anchorMin, anchor); }
    void SetAnchorMax(Vec2 anchor) { Set(_anchorMax, anchor); }
    void SetAnchors(Vec2 min, Vec2 max)
    {
        Set(_anchorMin, min);
        Set(_anchorMax, max);
    }
    void SetPivot(Vec2 pivot) { Set(_pivot, pivot); }
    void SetAnchoredPosition(Vec2 position) { Set(_position, position); }
    void SetSizeDelta(Vec2 size) { Set(_sizeDelta, size); }
    void SetRotation(float degrees);
    void SetScale(Vec2 scale) { Set(_scale, scale); }

    /// The lower-left and upper-right corners' distances from their anchors.
    Vec2 OffsetMin() const { return _position - _sizeDelta * _pivot; }
    Vec2 OffsetMax() const { return _position + _sizeDelta * (Vec2(1) - _pivot); }
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);
    /// Sets the size along both axes whatever the anchors.
    void SetSize(Vec2 size);

    /// In its own units, with the pivot at the origin.
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }

    /// From its own units to window pixels, y up.
    glm::mat3 ToScreen() const;
    /// The same, with the LocalRect that it is worked out beside.
    glm::mat3 ToScreen(Rect& localRect) const;
    /// None when the box is flattened to nothing.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The four corners in window pixels: lower left, upper left, upper right, lower right.
    std::array<Vec2, 4> ScreenCorners() const;

    /// The parent's box, or none at a canvas root.
    RectTransform* ParentRect() const;

    /// Rises with every change of layout that no one canvas holds, so that drawing knows to build all again.
    static uint64_t LayoutStamp();
    static void TouchLayout();

private:
    friend class Canvas;

    void Set(Vec2& field, Vec2 value)
    {
        if (field != value) {
            field = value;
            TouchOwnLayout();
        }
    }
    /// Only its canvas is built again.
    void TouchOwnLayout();
    /// The size and the pivot's place in the parent's units.
    void Resolve(Vec2& size, Vec2& pivotInParent) const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _position{};
    Vec2 _sizeDelta{100, 100};
    float _rotation = 0;
    Vec2 _scale{1};
    /// The nearest canvas at or above it, as Canvas::Nearest last found it, and what held then.
    mutable Canvas* _canvas = nullptr;
    mutable uint64_t _canvasGeneration = 0, _canvasReparents = 0;
};

} // namespace qel
