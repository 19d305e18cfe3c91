#pragma once

#include "base/Math.h"
#include "engine/input/Pointer.h"

#include <string>
#include <vector>

union SDL_Event;

namespace qel {

/// Keys that text fields act on.
enum class Key { Backspace, Delete, Left, Right, Home, End, Return, Escape, SelectAll };

struct KeyPress {
    Key Which = Key::Return;
    /// Shift extends a selection.
    bool Shift = false;
};

/// One thing that happened to a pointer or the keyboard. A frame's events are all that arrived since the last
/// frame, in the order in which they happened, so that text typed before a tap on another field stays in the
/// first one and a press and its release within one frame make one tap.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Text, Key };

    Kind What = Kind::Text;
    /// For the pointer kinds.
    int PointerId = 0;
    /// Where the pointer was at that moment, in pixels from the bottom left.
    Vec2 Position{};
    /// How far it moved since this pointer's previous event.
    Vec2 Delta{};
    /// Where this pointer went down.
    Vec2 PressPosition{};
    /// UTF-8, for Text.
    std::string Text;
    /// For Key.
    KeyPress Press;
};

/// Touches, the mouse and the keyboard, taken once a frame, in two views. The events (Events) are everything
/// that arrived since the last frame, in order, each with the position of its moment: widgets and the world behind them
/// read those, so a tap completes in the frame its release arrives, however slow the frames are. The state (Pointers)
/// holds for a whole frame: a pointer seen down in one frame is seen lifted in a later one, so a press and its release
/// within one frame show as two frames, and a new press waits for the frame after a lift. Its queue keeps no
/// more than one whole tap of a pointer behind a newer press of it: older ones have reached the widgets and
/// are dropped from the state, which so never lags far behind the fingers. A touch is never delivered again as
/// a mouse press. Main thread only; the engine owns the one instance.
class Input {
public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    /// Throws std::logic_error when there is none.
    static Input& Current();
    static bool Exists();

    /// Keeps an event for the next frame.
    void Handle(const SDL_Event& event);
    /// Applies what has arrived since the last frame. `windowSize` turns a finger's fractions into pixels.
    void BeginFrame(Vec2 windowSize);

    /// Every pointer that is down or was lifted in this frame, fingers in the order they went down.
    const std::vector<Pointer>& Pointers() const { return _pointers; }
    const Pointer* Find(int id) const;

    /// Also while no button is held, in pixels from the bottom left.
    Vec2 MousePosition() const { return _mouse; }
    /// Wheel steps of this frame; +y away from the user.
    Vec2 Wheel() const { return _wheel; }

    /// What happened to the pointers and the keyboard since the last frame, in the order it happened. Text and
    /// keys come whether or not a field has the keyboard, so that a letter typed right after the tap that
    /// focuses a field reaches it; the event system drops what reaches no focus.
    const std::vector<InputEvent>& Events() const { return _events; }

    /// Opens the platform's text input, with its on-screen keyboard where it has one.
    void OpenKeyboard();
    /// Hides the on-screen keyboard where there is one. Without one, the platform's text input stays on, so
    /// that what is typed the moment a field takes the focus is not lost.
    void CloseKeyboard();
    bool IsKeyboardOpen() const { return _keyboardOpen; }
    /// Whether an on-screen keyboard covers part of the screen.
    bool IsKeyboardVisible() const;
    /// In pixels, as the platform reports it through SetKeyboardHeight; 0 while none is visible.
    float KeyboardHeight() const { return IsKeyboardVisible() ? _keyboardHeight : 0; }
    /// SDL tells whether the keyboard is up but not how tall it is: the platform bridge reports that here.
    void SetKeyboardHeight(float pixels) { _keyboardHeight = std::max(pixels, 0.f); }

private:
    struct Finger {
        int64_t Device = 0;
        int64_t Native = 0;
        int Id = 0;
    };
    struct Pending {
        enum Kind { Down, Move, Up, Text, Key } What = Down;
        int Id = 0;
        /// Pixels from the bottom left, or fractions of the window from its top left for fingers.
        Vec2 At{};
        bool Fraction = false;
        std::string Typed;
        KeyPress Press;
    };

    /// A pointer as the events see it: down since, and last at.
    struct Tracked {
        int Id = 0;
        Vec2 Pressed{}, Last{};
    };

    int FingerId(int64_t device, int64_t native, bool pressing);
    Vec2 Pixels(const Pending& event, Vec2 windowSize) const;
    void Stream(const Pending& event, Vec2 windowSize);
    bool Apply(const Pending& event, Vec2 windowSize);
    void DropTapsBehind();
    Pointer* FindMutable(int id);

    std::vector<Finger> _fingers;
    /// Since the last frame, for the events.
    std::vector<Pending> _arrived;
    /// Pointer events the state has yet to show.
    std::vector<Pending> _pending;
    std::vector<Tracked> _tracked;
    std::vector<Pointer> _pointers;
    std::vector<InputEvent> _events;
    Vec2 _mouse{};
    Vec2 _wheel{}, _pendingWheel{};
    bool _keyboardOpen = false;
    float _keyboardHeight = 0;
};

} // namespace qel
