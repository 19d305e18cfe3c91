#pragma once

#include "base/Geometry.h"
#include "base/Signal.h"
#include "engine/render/GlDevice.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace qel {

struct WindowOptions {
    std::string Title = "QEL";
    int Width = 1438;
    int Height = 657;
    /// Opens over the whole usable area of the first display instead, as the app does; the size above then only
    /// counts where the display cannot say.
    bool FillScreen = false;
};

/// The app's one resizable window, with a current OpenGL ES 3.0 context.
class Window {
public:
    /// Throws std::runtime_error, with a line for the user, when there is no display or no such context.
    explicit Window(const WindowOptions& options);

    /// In pixels.
    Vec2 Size() const;
    /// What no notch or rounded corner covers, in pixels from the bottom left.
    Rect SafeArea() const { return Rect::Between({0, 0}, Size()); }
    void Resize(int width, int height);

    /// Raises EventReceived for everything that has happened since the last call.
    void PollEvents();
    /// Shows what has been drawn.
    void Present();

    SDL_Window* Native() const { return _window.get(); }

    Signal<const SDL_Event&> EventReceived;

private:
    struct VideoSystem {
        VideoSystem();
        ~VideoSystem();
    };

    VideoSystem _video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::unique_ptr<void, void (*)(void*)> _context;
    std::unique_ptr<GlDevice> _device;
};

} // namespace qel
