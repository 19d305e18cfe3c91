#pragma once

#include "base/Handle.h"
#include "base/Math.h"
#include "engine/scene/Component.h"

#include <unordered_set>

namespace qel {

/// The main camera's way of following the player's character: it orbits the character at a distance, turns
/// with one finger or the left mouse button, zooms with two fingers or with buttons, ignores touches that began
/// on the interface, and glides after the character once everything else has moved in the frame.
///
/// Angles are degrees, distances world units, deltas screen pixels with y up. Main thread only.
class ThirdPersonFollowCamera : public Component {
public:
    explicit ThirdPersonFollowCamera(SceneObject& object);

    /// The followed character; without one the camera stays where it is, though input still turns and zooms.
    Handle<SceneObject> Target;
    /// Base distance from the target.
    float Radius = 40;
    /// Elevation above the target's horizon.
    float Pitch = 42;
    /// Heading of the orbit; never wrapped.
    float Yaw = 0;
    /// The camera looks at the target's position raised by this much.
    float LookHeightOffset = 9;
    /// Smoothing rate of the follow, per second.
    float FollowLerpSpeed = 10;
    float MinPitch = 15;
    float MaxPitch = 80;
    /// Yaw change for a drag across the whole screen width.
    float YawDegreesPerScreenWidth = 270;
    /// Pitch change for a drag across the whole screen height.
    float PitchDegreesPerScreenHeight = 120;
    bool InvertYaw = false;
    /// Reverses vertical dragging; the settings copy their camera-pitch option here.
    bool InvertPitch = false;
    /// Distance multiplier, kept within MinZoom..MaxZoom.
    float Zoom = 1;
    float MinZoom = 0.4f;
    float MaxZoom = 2.5f;
    /// One zoom-button step.
    float ButtonZoomFactor = 1.2f;

    /// Pitch about x, then yaw about the vertical: what takes (0, 0, -distance) to the camera's offset.
    Quat OrbitRotation() const;
    /// Where the camera wants to stand: at yaw 0 behind the target on its -z side, raised by the pitch.
    Vec3 DesiredPosition() const;
    /// The target's position raised by LookHeightOffset.
    Vec3 LookPoint() const;

    /// One button step closer.
    void ZoomIn();
    /// One button step farther.
    void ZoomOut();
    void SetZoom(float zoom);
    /// Turns the view by a drag of so many pixels: right raises Yaw, up raises Pitch (looking down more).
    void Orbit(float dx, float dy);
    /// Places the camera at DesiredPosition at once, looking at LookPoint; nothing without a target.
    void SnapToTarget();

    /// Whether that pointer (-1 the mouse) lies over an interface element; false without an event system.
    static bool IsOverUi(int pointerId);

private:
    void ReadInput();
    void ReadTouches();
    void ReadMouse();
    void Follow();

    /// Fingers that went down over the interface; they never turn the view until lifted.
    std::unordered_set<int> _uiFingers;
    Vec2 _lastMouse{};
    bool _mouseDragging = false;
};

} // namespace qel
