#pragma once

#include "engine/Engine.h"
#include "testbed/support/ManualClock.h"

#include <filesystem>
#include <memory>

namespace qel::testbed {

/// Plays a user at the client's window: finds widgets by name or by the text they show, and taps, drags,
/// pinches and types at their real places on the screen by feeding SDL the events that a finger or a mouse
/// would. It owns the engine and its clocks; each frame it runs moves the clocks by a sixtieth of a second.
class Driver {
public:
    struct Options {
        int Width = 959 * 2;
        int Height = 438 * 2;
    };

    Driver() : Driver(Options{}) {}
    explicit Driver(Options options);
    ~Driver();

    Engine& GetEngine() { return *_engine; }
    ManualClock& Clock() { return _clock; }
    Vec2 ScreenSize() const { return _engine->GetWindow().Size(); }
    void Resize(int width, int height);

    /// Runs frames, each `seconds` long.
    void Frames(int count = 1, float seconds = ManualClock::FrameSeconds);

    /// The first active object of that name, depth-first; throws std::runtime_error when there is none.
    SceneObject& Find(std::string_view name) const;
    /// The first active label whose text, without markup, contains `text`.
    SceneObject& FindText(std::string_view text) const;
    /// The centre of its box in window pixels, from the bottom left.
    Vec2 CentreOf(const SceneObject& widget) const;

    /// Down and up with a frame between, then a frame for the release.
    void Tap(const SceneObject& widget, int finger = 0) { Tap(CentreOf(widget), finger); }
    void Tap(Vec2 at, int finger = 0);
    /// Down at `from`, moves in `steps` frames to `to`, and lifts there unless `lift` is false.
    void Drag(Vec2 from, Vec2 to, int steps = 8, int finger = 0, bool lift = true);
    /// Two fingers about `centre` go from `fromGap` to `toGap` pixels apart, side by side.
    void Pinch(Vec2 centre, float fromGap, float toGap, int steps = 8);
    void Press(Vec2 at, int finger = 0);
    void MoveTo(Vec2 at, int finger = 0);
    void Release(Vec2 at, int finger = 0);

    /// The same with the mouse.
    void Click(Vec2 at);
    void Wheel(Vec2 at, Vec2 steps);

    /// Text as the platform's keyboard delivers it, then a frame.
    void Type(std::string_view text);
    /// An SDL key code, then a frame.
    void Key(int keyCode, bool shift = false);
    /// The window gains or loses the focus, as when a system page comes over the app and goes; the next
    /// frame sees it.
    void SetFocus(bool focused);

    /// Runs a frame and writes what it drew to a PNG file; throws std::runtime_error when that fails.
    void Screenshot(const std::filesystem::path& path);
    /// Runs a frame and gives what it drew, row 0 at the bottom.
    Image Capture();

private:
    ManualClock _clock;
    std::unique_ptr<Engine> _engine;
    std::vector<Vec2> _fingers;
};

} // namespace qel::testbed
