/*
 * Turns pointer input into yaw, pitch and zoom in the input phase, then late in the frame eases
 * the camera object toward the spot those values give around the target. Input changes only the
 * angles and the zoom; the object itself is moved by the follow step or by a snap, and both aim it
 * from the place it has just reached. The first frame after a target is set glides from wherever
 * the camera stood unless a snap comes first.
 */
#include "world/ThirdPersonFollowCamera.h"

#include "base/Time.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/EventSystem.h"

#include <vector>

namespace qel {

ThirdPersonFollowCamera::ThirdPersonFollowCamera(SceneObject& object) : Component(object)
{
    EachFrame(Phase::Input, [this] { ReadInput(); });
    // After every mover of the frame, so that the camera sees where the character ended up.
    EachFrame(Phase::LateCamera, [this] { Follow(); });
}

Quat ThirdPersonFollowCamera::OrbitRotation() const
{
    return AngleAxis(Yaw, Axis::Up) * AngleAxis(Pitch, Axis::Right);
}

Vec3 ThirdPersonFollowCamera::DesiredPosition() const
{
    const SceneObject* target = Target.Get();
    const Vec3 base = target ? target->Position() : Vec3{};
    const float d = Radius * Zoom;
    const float p = Pitch * DegToRad, y = Yaw * DegToRad;
    // With the default radius 40, zoom 1, pitch 42 and yaw 0 the offset is about (0, 26.8, -29.7).
    return base + Vec3{-d * std::cos(p) * std::sin(y), d * std::sin(p), -d * std::cos(p) * std::cos(y)};
}

Vec3 ThirdPersonFollowCamera::LookPoint() const
{
    const SceneObject* target = Target.Get();
    return (target ? target->Position() : Vec3{}) + Vec3{0, LookHeightOffset, 0};
}

void ThirdPersonFollowCamera::ZoomIn()
{
    SetZoom(Zoom / ButtonZoomFactor);
}

void ThirdPersonFollowCamera::ZoomOut()
{
    SetZoom(Zoom * ButtonZoomFactor);
}

void ThirdPersonFollowCamera::SetZoom(float zoom)
{
    Zoom = Clamp(zoom, MinZoom, MaxZoom);
}

void ThirdPersonFollowCamera::Orbit(float dx, float dy)
{
    Vec2 screen{1, 1};
    if (Engine::Exists())
        screen = Engine::Current().GetWindow().Size();
    // At least one pixel, so that a window of size zero cannot cause a division by zero.
    const float w = std::max(screen.x, 1.f), h = std::max(screen.y, 1.f);
    const float yaw = YawDegreesPerScreenWidth * dx / w;
    // Dragging 100 pixels across a window 1000 wide turns the default 270 degrees per width into
    // 27.
    Yaw += InvertYaw ? -yaw : yaw;
    const float pitch = PitchDegreesPerScreenHeight * dy / h;
    Pitch = Clamp(Pitch + (InvertPitch ? -pitch : pitch), MinPitch, MaxPitch);
}

void ThirdPersonFollowCamera::SnapToTarget()
{
    if (!Target)
        return;
    Object().SetPosition(DesiredPosition());
    Object().SetRotation(LookRotation(LookPoint() - Object().Position(), Axis::Up));
}

bool ThirdPersonFollowCamera::IsOverUi(int pointerId)
{
    return EventSystem::Current() && EventSystem::IsPointerOverWidget(pointerId);
}

void ThirdPersonFollowCamera::ReadInput()
{
    if (!Input::Exists())
        return;
    // A touch lifted in this frame still counts, so that its finger is let go of.
    for (const Pointer& pointer : Input::Current().Pointers()) {
        // One touch in the list hands the whole frame to the touch code, and the mouse's drag
        // state stays as it was.
        if (pointer.Id != Pointer::MouseId) {
            ReadTouches();
            return;
        }
    }
    ReadMouse();
}

void ThirdPersonFollowCamera::ReadTouches()
{
    const Pointer* free[3] = {};
    int freeCount = 0;
    for (const Pointer& touch : Input::Current().Pointers()) {
        if (touch.Id == Pointer::MouseId)
            continue;
        // Tested only when the finger goes down: one that later slides onto the interface keeps
        // turning the view.
        if (touch.Phase == PointerPhase::Began && IsOverUi(touch.Id))
            _uiFingers.insert(touch.Id);
        if (!touch.IsDown()) {
            _uiFingers.erase(touch.Id);
            continue;
        }
        if (!_uiFingers.contains(touch.Id)) {
            if (freeCount < 3)
                free[freeCount] = &touch;
            // Counts past the array's three places, so that three or more fingers neither zoom nor
            // turn.
            ++freeCount;
        }
    }

    if (freeCount == 2) {
        const float cur = glm::distance(free[0]->Position, free[1]->Position);
        // Last frame's gap comes from the deltas, so no finger positions are kept between frames.
        // A gap growing from 100 to 200 pixels halves Zoom.
        const float prev = glm::distance(free[0]->Position - free[0]->Delta, free[1]->Position - free[1]->Delta);
        // Spreading the fingers brings the camera closer.
        if (cur >= 1 && prev >= 1)
            SetZoom(Zoom * prev / cur);
    } else if (freeCount == 1 && (free[0]->Delta.x != 0 || free[0]->Delta.y != 0)) {
        Orbit(free[0]->Delta.x, free[0]->Delta.y);
    }
}

void ThirdPersonFollowCamera::ReadMouse()
{
    const Pointer* mouse = Input::Current().Find(Pointer::MouseId);
    if (!mouse)
        return;
    if (mouse->Phase == PointerPhase::Began) {
        _mouseDragging = !IsOverUi(Pointer::MouseId);
        // Set on the press, so the first drag step is measured from there and the view does not
        // jump.
        _lastMouse = mouse->Position;
    } else if (!mouse->IsDown()) {
        _mouseDragging = false;
    } else if (_mouseDragging) {
        const Vec2 delta = mouse->Position - _lastMouse;
        _lastMouse = mouse->Position;
        Orbit(delta.x, delta.y);
    }
}

void ThirdPersonFollowCamera::Follow()
{
    if (!Target)
        return;
    // The exponential makes the glide independent of frame rate: two short frames cover as much as
    // one of their combined length. At rate 10 a frame of 1/60 second closes about 15% of the gap.
    const float k = Clamp01(1 - std::exp(-FollowLerpSpeed * Time::Delta()));
    SceneObject& camera = Object();
    camera.SetPosition(LerpUnclamped(camera.Position(), DesiredPosition(), k));
    camera.SetRotation(LookRotation(LookPoint() - camera.Position(), Axis::Up));
}

} // namespace qel
