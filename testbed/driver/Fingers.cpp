/*
 * Builds SDL events by hand and appends them to SDL's queue, so the client reads them by the same
 * route as real input. Finger, button and motion events convert their position from a bottom-left
 * origin to SDL's top-left one, using the window's size at the moment of the call. Nothing here
 * remembers which fingers or buttons are down, so callers must pair each press with its release.
 */
#include "testbed/driver/Fingers.h"

#include <SDL.h>
#include <cstring>
#include <stdexcept>

namespace qel::testbed::Fingers {
namespace {

constexpr SDL_TouchID Screen = 1;

// Asks SDL for the window whose GL context is current, so the engine's window must exist before
// any positioned event is pushed; otherwise it throws.
Vec2 WindowSize()
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window)
        throw std::logic_error("fingers need a window");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

// SDL wants touch positions as fractions with y running down: in a 1000 by 500 window, (250, 100)
// becomes x 0.25 and y 0.8.
void PushFinger(Uint32 type, int finger, Vec2 at)
{
    const Vec2 size = WindowSize();
    SDL_Event event{};
    event.tfinger = {.type = type,
                     .timestamp = SDL_GetTicks(),
                     .touchId = Screen,
                     .fingerId = 100 + finger, // Platforms number fingers as they like.
                     .x = at.x / size.x,
                     .y = 1 - at.y / size.y,
                     .pressure = 1};
    SDL_PushEvent(&event);
}

// Mouse positions stay in whole window units and only y is flipped: in a window 500 high, (250,
// 100) becomes (250, 400). Fractions are cut off.
void PushButton(Uint32 type, Vec2 at)
{
    const Vec2 size = WindowSize();
    SDL_Event event{};
    event.button = {.type = type,
                    .which = 0,
                    .button = SDL_BUTTON_LEFT,
                    .state = static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED),
                    .clicks = 1,
                    .x = static_cast<int>(at.x),
                    .y = static_cast<int>(size.y - at.y)};
    SDL_PushEvent(&event);
}

} // namespace

void Down(int finger, Vec2 at)
{
    PushFinger(SDL_FINGERDOWN, finger, at);
}

void Move(int finger, Vec2 at)
{
    PushFinger(SDL_FINGERMOTION, finger, at);
}

void Up(int finger, Vec2 at)
{
    PushFinger(SDL_FINGERUP, finger, at);
}

void MouseDown(Vec2 at)
{
    PushButton(SDL_MOUSEBUTTONDOWN, at);
}

void MouseUp(Vec2 at)
{
    PushButton(SDL_MOUSEBUTTONUP, at);
}

void MouseMove(Vec2 at)
{
    SDL_Event event{};
    event.motion = {
        .type = SDL_MOUSEMOTION, .which = 0, .x = static_cast<int>(at.x), .y = static_cast<int>(WindowSize().y - at.y)};
    SDL_PushEvent(&event);
}

void Wheel(Vec2 steps)
{
    SDL_Event event{};
    // The whole and the precise amounts are both filled in: half a step up gives y 0 and preciseY
    // 0.5.
    event.wheel = {.type = SDL_MOUSEWHEEL,
                   .which = 0,
                   .x = static_cast<Sint32>(steps.x),
                   .y = static_cast<Sint32>(steps.y),
                   .direction = SDL_MOUSEWHEEL_NORMAL,
                   .preciseX = steps.x,
                   .preciseY = steps.y};
    SDL_PushEvent(&event);
}

void Type(std::string_view text)
{
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    // Copies at most 31 bytes into SDL's 32-byte field, keeping the last one for the terminator;
    // longer text needs several calls.
    std::memcpy(event.text.text, text.data(), std::min(text.size(), sizeof event.text.text - 1));
    SDL_PushEvent(&event);
}

void Key(int keyCode, bool shift, bool control)
{
    // Sends the press alone, without a key-up, and names the key by its key code, not by a
    // scancode.
    SDL_Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = keyCode;
    event.key.keysym.mod = static_cast<Uint16>((shift ? KMOD_LSHIFT : 0) | (control ? KMOD_LCTRL : 0));
    SDL_PushEvent(&event);
}

} // namespace qel::testbed::Fingers
