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

/// Touches, the mouse and the keyboard, sampled once a frame. Events that arrive between frames wait for the
/// next one, so a state holds for a whole frame; a press and a release within one frame show as two frames.
/// A touch is never delivered again as a mouse press. Main thread only; the engine owns the one instance.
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

    /// Text typed in this frame, UTF-8.
    const std::string& TypedText() const { return _typed; }
    const std::vector<KeyPress>& KeyPresses() const { return _keys; }

    /// Opens the platform's text input, with its on-screen keyboard where it has one.
    void OpenKeyboard();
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
        enum Kind { Down, Move, Up } What = Down;
        int Id = 0;
        /// Pixels from the bottom left, or fractions of the window from its top left for fingers.
        Vec2 At{};
        bool Fraction = false;
    };

    int FingerId(int64_t device, int64_t native, bool pressing);
    bool Apply(const Pending& event, Vec2 windowSize);
    Pointer* FindMutable(int id);

    std::vector<Finger> _fingers;
    std::vector<Pending> _pending;
    std::vector<Pointer> _pointers;
    Vec2 _mouse{};
    Vec2 _wheel{}, _pendingWheel{};
    std::string _typed, _pendingTyped;
    std::vector<KeyPress> _keys, _pendingKeys;
    bool _keyboardOpen = false;
    float _keyboardHeight = 0;
};

} // namespace qel
