#pragma once

#include "base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"

#include <vector>

namespace qel {

class Graphic;
class Input;

/// Turns the input's events into widget events, once a frame in the input phase. The press goes to the nearest
/// handler above the topmost graphic hit; a drag to the nearest drag handler, which then keeps the pointer and
/// cancels the click. Every pointer is followed on its own, so several fingers work at once. Presses, releases,
/// typed text and keys are handled in the order they happened, however many one frame holds, so a press and
/// its release within one frame click: text and keys go to the focus as it stands at that moment. What the
/// pointers do over no widget goes on to the world, in the same order.
class EventSystem : public Component {
public:
    /// How far a pointer moves before a press becomes a drag, in pixels at 160 dots an inch.
    static constexpr float DragThreshold = 10;

    explicit EventSystem(SceneObject& object);

    /// The live one, or none.
    static EventSystem* Current();
    /// The live one, made on an object "EventSystem" at the top of the scene when there is none.
    static EventSystem& EnsureExists();

    /// The topmost graphic that takes taps at a point of the window, pixels from the bottom left.
    static Graphic* Hit(Vec2 screen);
    /// All graphics that take taps at that point, topmost first.
    static std::vector<Graphic*> HitAll(Vec2 screen);
    /// Whether a pointer that is down lies over a widget that takes taps; true already on its first frame.
    static bool IsPointerOverWidget(int pointerId);

    /// Screen density as dots an inch over 160; at least 1. Read from the display unless set.
    float Density() const { return _density; }
    void SetDensity(float density) { _density = std::max(density, 1.f); }
    float DragThresholdPixels() const { return DragThreshold * _density; }

    /// The pointers over no widget, heard from whichever event system is live, in order among the widgets'
    /// events: so a tap on the world and a tap on a button within one frame act in the order they were made.
    static Signal<const WorldPointerEvent&>& World();

    /// Gives the keyboard to `handler`, telling the one that had it.
    void SetFocus(Component* handler);
    Component* Focus() const { return _focus.Get(); }

    /// Steps a frame's pointers and keyboard at once; the frame does this itself in the input phase.
    void Process(const Input& input);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Follow {
        int Id = 0;
        Handle<Component> Press;
        Handle<Component> Drag;
        bool Dragging = false;
        bool Clickable = false;
    };

    void Begin(const PointerEvent& event);
    void Type(const InputEvent& event);
    void Move(Follow& follow, const PointerEvent& event);
    void End(Follow& follow, const PointerEvent& event);
    void ToWorld(WorldPointerEvent::Kind what, const PointerEvent& event);

    std::vector<Follow> _follows;
    /// Pointers that went down over no widget, in the order they did, at their last place.
    std::vector<PointerEvent> _world;
    Handle<Component> _focus;
    float _density = 1;
};

} // namespace qel
