#pragma once

#include "base/Geometry.h"
#include "base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"

namespace qel {

class RectTransform;

/// Moves its content inside a viewport by drags and the mouse wheel, clamped to the content's edges, and
/// glides on after a fling until the speed dies away or StopMovement.
class ScrollView final : public Component, public DragHandler, public WheelHandler {
public:
    /// The share of speed kept after a second of gliding.
    static constexpr float DefaultDeceleration = 0.135f;

    explicit ScrollView(SceneObject& object);

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content);
    /// The viewport is its own box unless set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);

    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetAxes(bool horizontal, bool vertical);

    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    float Deceleration() const { return _deceleration; }
    void SetDeceleration(float rate) { _deceleration = Clamp01(rate); }
    /// Units a wheel step moves; 1 by default.
    float WheelSensitivity() const { return _wheelSensitivity; }
    void SetWheelSensitivity(float units) { _wheelSensitivity = units; }

    /// Content units a second.
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    /// 0 to 1 on each axis: x from the left edge, y from the bottom edge (1 shows the top).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);

    /// Raised with the normalized position whenever the content moves.
    Signal<Vec2> Changed;

    void OnPotentialDrag(const PointerEvent&) override { StopMovement(); }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override { _dragging = false; }
    void OnWheel(Vec2 steps) override;
    bool AnswersPointer() const override { return IsLive() && _content; }

private:
    /// Content and viewport in the viewport's units.
    struct Span {
        Rect View, Content;
    };
    std::optional<Span> Measure() const;
    /// What the content must move by to stand within the viewport.
    Vec2 ClampOffset(Vec2 move) const;
    void MoveContent(Vec2 move);
    void Glide();

    Handle<RectTransform> _content, _viewport;
    Vec2 _velocity{};
    Vec2 _lastPosition{};
    Vec2 _pointerStart{}, _contentStart{};
    float _deceleration = DefaultDeceleration;
    float _wheelSensitivity = 1;
    bool _horizontal = true, _vertical = true;
    bool _inertia = true;
    bool _dragging = false;
};

} // namespace qel
