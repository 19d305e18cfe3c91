#pragma once

#include "base/Geometry.h"
#include "engine/input/MoveInput.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"

namespace qel {

class RectTransform;

/// The movement stick in the lower left of the world view, on its own overlay canvas. A finger held on its
/// disc and dragged gives a direction of length at most 1; the finger beyond the rim keeps full deflection.
/// One stick at a time is the current one.
class VirtualJoystick : public Component, public PressHandler, public DragHandler, public MoveInput {
public:
    // In units of the reference layout.
    static constexpr float PadX = 168;
    static constexpr float PadYFromTop = 328;
    static constexpr float DiscSize = 118;
    static constexpr float KnobSize = 44;
    /// The knob's reach when the stick is built by AutoWire.
    static constexpr float WiredRadius = 40.12f;

    explicit VirtualJoystick(SceneObject& object);

    /// The stick enabled last, until it is disabled.
    static VirtualJoystick* Instance();
    static void SetInstance(VirtualJoystick* stick);

    /// The knob's offset over the radius: x right, y up.
    Vec2 Direction() const { return _direction; }
    /// Sets the output without moving the knob.
    void SetDirection(Vec2 direction) { _direction = direction; }
    Vec2 MoveDirection() const override { return _direction; }

    /// The disc and the knob, and the knob's reach in layout units (40 unless set).
    void Wire(RectTransform* background, RectTransform* handle, float radius);
    float Radius() const { return _radius; }

    /// AutoWire when no "JoystickCanvas" exists.
    static void EnsureExists();
    /// The first canvas, active or not, on an object named "JoystickCanvas".
    static SceneObject* FindJoystickCanvas();
    /// Builds the stick, unless an active one exists.
    static void AutoWire();
    /// After the app comes back: shows the stick again, centred and current, building it if it went.
    static void RestoreAfterResume();

    /// Knob back to the centre, direction zero.
    void ResetStick();
    /// Keeps the disc inside the screen's safe area, from the window.
    void ApplySafePad();
    /// The same for a given screen size and safe area, in pixels from the lower left.
    void ApplySafePad(Vec2 screen, Rect safeArea);

    void OnPress(const PointerEvent& event) override { Follow(event.Position); }
    void OnRelease(const PointerEvent&) override { ResetStick(); }
    void OnDrag(const PointerEvent& event) override { Follow(event.Position); }
    void OnEndDrag(const PointerEvent&) override { ResetStick(); }
    bool AnswersPointer() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(Vec2 screen);

    Handle<RectTransform> _background, _handle;
    Vec2 _direction{};
    float _radius = 40;
};

} // namespace qel
