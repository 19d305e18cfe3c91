#include "engine/Window.h"

#include "engine/render/QualitySettings.h"

#include <GLES3/gl3.h>
#include <SDL.h>

namespace qel {
namespace {

[[noreturn]] void Fail(std::string_view what)
{
    throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
}

/// Without a display SDL falls back on a driver that shows nothing, which is only right when asked for.
bool FellBackToNoDisplay()
{
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

SDL_Window* OpenWindow(const WindowOptions& options)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = options.Width, height = options.Height;
    if (SDL_Rect usable;
        options.FillScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        x = usable.x, y = usable.y, width = usable.w, height = usable.h;
    }
    SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), x, y, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        Fail("cannot open a window");
    return window;
}

} // namespace

Window::VideoSystem::VideoSystem()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        Fail("no display");
    if (FellBackToNoDisplay()) {
        SDL_Quit();
        throw std::runtime_error("no display: start the client from a graphical session");
    }
}

Window::VideoSystem::~VideoSystem()
{
    SDL_Quit();
}

Window::Window(const WindowOptions& options)
    : _window(OpenWindow(options), SDL_DestroyWindow), _context(SDL_GL_CreateContext(Native()), SDL_GL_DeleteContext)
{
    if (!_context)
        Fail("OpenGL ES 3.0 is not available");
    _device = std::make_unique<GlDevice>();
    QualitySettings::ApplyToSystem();
}

Vec2 Window::Size() const
{
    glm::ivec2 size{};
    SDL_GL_GetDrawableSize(Native(), &size.x, &size.y);
    return size;
}

void Window::Resize(int width, int height)
{
    SDL_SetWindowSize(Native(), width, height);
}

void Window::PollEvents()
{
    for (SDL_Event event; SDL_PollEvent(&event);)
        EventReceived(event);
}

void Window::Present()
{
    // A swap flushes a real window's commands, but not the offscreen one's: without this, a software driver
    // keeps binning every frame's draws and grows by gigabytes over a long run.
    glFlush();
    SDL_GL_SwapWindow(Native());
}

} // namespace qel
