#pragma once

#include "base/Math.h"
#include "engine/input/Input.h"

#include <string_view>

namespace qel {

/// What a handler hears about a pointer. Positions and deltas are window pixels from the bottom left.
struct PointerEvent {
    int PointerId = 0;
    Vec2 Position{};
    Vec2 Delta{};
    Vec2 PressPosition{};
};

/// What a pointer did where no widget takes it: over the world behind the interface. A pointer that went down
/// over no graphic that takes taps is followed until it is lifted: its press, each of its moves, once a frame
/// after that frame's events that it is still down (Held, at its last place), and its release; Cancel when it
/// is followed no longer without a release.
struct WorldPointerEvent {
    enum class Kind { Press, Move, Held, Release, Cancel };

    Kind What = Kind::Press;
    PointerEvent Pointer;
};

/// Takes presses, releases and clicks. A component that implements it catches every press below it that no
/// nearer handler takes; while it does not answer, the press is swallowed.
class PressHandler {
public:
    virtual void OnPress(const PointerEvent&) {}
    /// Also when a drag takes the pointer away.
    virtual void OnRelease(const PointerEvent&) {}
    /// Pressed and released on this handler, without a drag between.
    virtual void OnClick(const PointerEvent&) {}
    /// While false, presses on it are swallowed.
    virtual bool AnswersPointer() const { return true; }

protected:
    ~PressHandler() = default;
};

/// Takes drags that begin below it, and keeps them when the pointer leaves it.
class DragHandler {
public:
    /// A press below it that may turn into a drag.
    virtual void OnPotentialDrag(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual bool AnswersPointer() const { return true; }

protected:
    ~DragHandler() = default;
};

/// Takes the mouse wheel over it; +y is away from the user.
class WheelHandler {
public:
    virtual void OnWheel(Vec2 steps) = 0;

protected:
    ~WheelHandler() = default;
};

/// Something that keeps the keyboard until a press lands elsewhere. While it does, it hears what is typed
/// and the keys, in the order they came between the frame's presses and releases.
class FocusHandler {
public:
    virtual void OnFocusLost() = 0;
    /// UTF-8, as the platform's keyboard delivered it.
    virtual void OnText(std::string_view) {}
    virtual void OnKey(const KeyPress&) {}

protected:
    ~FocusHandler() = default;
};

} // namespace qel
