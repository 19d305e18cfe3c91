#pragma once

#include "engine/Window.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/WidgetRenderer.h"

namespace qel {

/// The window, the scene, and the loop that turns them into frames. There is one at a time.
class Engine : public Tracked {
public:
    explicit Engine(const WindowOptions& options = {});
    ~Engine();

    /// Throws std::logic_error when there is none.
    static Engine& Current();
    static bool Exists();

    Window& GetWindow() { return _window; }
    Scene& GetScene() { return _scene; }
    Input& GetInput() { return _input; }
    RenderSystem& GetRenderer() { return _render; }
    WidgetRenderer& GetWidgetRenderer() { return _widgets; }

    /// One frame: events, clocks, the scene's phases, drawing, destruction.
    void Step();
    /// Steps until the app is asked to quit, at most at the target frame rate. While the app is in the
    /// background it only waits for events.
    void Run();

    /// Ends Run after this frame.
    void Quit() { _quitting = true; }
    bool IsQuitting() const { return _quitting; }
    bool IsPaused() const { return _paused; }
    bool HasFocus() const { return _focused; }
    /// CPU milliseconds of this thread that the last frame spent drawing and presenting; the rest of a step is
    /// the frame's logic.
    double LastDrawMilliseconds() const { return _drawMilliseconds; }

private:
    void OnEvent(const SDL_Event& event);
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void Draw();
    /// Every scene has a main camera to begin with: 60° high, near plane 0.3.
    void SupplyMainCamera();

    Window _window;
    Input _input;
    RenderSystem _render;
    WidgetRenderer _widgets{_render};
    /// None when the host brought its own.
    std::unique_ptr<AudioSystem> _audio;
    Scene _scene;
    bool _quitting = false;
    bool _paused = false;
    bool _focused = true;
    double _drawMilliseconds = 0;
};

} // namespace qel
