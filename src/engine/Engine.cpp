/*
 * Runs the app's main loop and ties window events to the input, the scene and the saved
 * preferences. Run calls Step until a quit is asked for; Step polls the window first, and the
 * events come back through OnEvent, which may pause the engine before the rest of the frame is
 * reached. An active frame then updates clocks, input, scene and audio before it draws. A
 * file-wide pointer, set by the constructor and cleared by the destructor, lets other code find
 * the engine.
 */
#include "engine/Engine.h"

#include "engine/render/QualitySettings.h"
#include "platform/Preferences.h"

#include <SDL.h>
#include <chrono>
#include <ctime>
#include <thread>

namespace qel {
namespace {

Engine* current = nullptr;

} // namespace

Engine::Engine(const WindowOptions& options) : _window(options)
{
    if (!AudioSystem::Current())
        _audio = std::make_unique<AudioSystem>();
    current = this;
    _window.EventReceived.Connect(this, &Engine::OnEvent);
    _scene.Reloaded.Connect(this, &Engine::SupplyMainCamera);
    _render.SetScreenSize(_window.Size());
    // The connection above only covers later reloads, so the first scene gets its camera here.
    SupplyMainCamera();
}

void Engine::SupplyMainCamera()
{
    if (Camera::Main())
        return;
    Camera& camera = SceneObject::Create("Main Camera").Add<Camera>();
    camera.IsMain = true;
    camera.FieldOfView = 60;
    camera.Near = 0.3f;
}

Engine::~Engine()
{
    // Done first, while `current` is still set and all members are alive.
    _scene.Clear(); // Components may need the engine on their way out.
    Preferences::Shared().Save();
    current = nullptr;
}

Engine& Engine::Current()
{
    if (!current)
        throw std::logic_error("there is no engine");
    return *current;
}

bool Engine::Exists()
{
    return current != nullptr;
}

namespace {

double ThreadCpuMilliseconds()
{
    // This clock advances only while the thread is running, so time spent blocked, as in waiting
    // for the display, is left out. A reading of 2 s and 500,000 ns gives 2000.5.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

void Engine::Step()
{
    _window.PollEvents();
    // Tested after polling, because the events just handled may have changed it. The step that
    // receives the return to the foreground goes on to a full frame.
    if (_paused)
        return;
    Time::BeginFrame();
    _input.BeginFrame(_window.Size());
    _render.SetScreenSize(_window.Size());
    _scene.Update();
    if (AudioSystem* audio = AudioSystem::Current())
        audio->Update();
    Draw();
    _scene.EndFrame();
}

void Engine::Run()
{
    using Clock = std::chrono::steady_clock;
    while (!_quitting) {
        // With a null argument SDL leaves the event in the queue, so PollEvents in the next Step
        // still receives it.
        if (_paused)
            SDL_WaitEvent(nullptr);
        const Clock::time_point start = Clock::now();
        Step();
        // A rate of 0 or less means no limit. At 60 a frame is given 16,666 µs from its start; a
        // slower frame does not sleep, and the lost time is not made up.
        if (const int rate = QualitySettings::TargetFrameRate(); rate > 0 && !_paused)
            std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / rate));
    }
}

void Engine::Draw()
{
    const double start = ThreadCpuMilliseconds();
    _render.RenderFrame(_window.Size());
    _window.Present();
    _drawMilliseconds = ThreadCpuMilliseconds() - start;
}

void Engine::OnEvent(const SDL_Event& event)
{
    // The input sees every event, including those handled below.
    _input.Handle(event);
    if (event.type == SDL_QUIT)
        Quit();
    else if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERFOREGROUND)
        SetPaused(event.type == SDL_APP_WILLENTERBACKGROUND);
    else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        SetFocused(true);
    else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        SetFocused(false);
}

void Engine::SetPaused(bool paused)
{
    // A repeated event changes nothing, so the scene hears only of real changes.
    if (std::exchange(_paused, paused) == paused)
        return;
    // The clock is adjusted before the scene is told that the app is back.
    if (!paused)
        Time::SkipPause();
    _scene.PauseChanged(paused);
    Preferences::Shared().Save(); // The system may end a paused app without a word.
}

void Engine::SetFocused(bool focused)
{
    if (std::exchange(_focused, focused) != focused)
        _scene.FocusChanged(focused);
}

} // namespace qel
