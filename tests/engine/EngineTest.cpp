/*
 * Drives a real engine through SDL's own event queue: each test queues events, then steps or runs
 * the engine and looks at the signals, clocks or window size that result. Time comes from a manual
 * clock where it matters.
 */
#include "engine/Engine.h"

#include "testbed/support/ManualClock.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

// The type field is shared by all members of the SDL event union, so this also serves for quit and
// app events, which have no use for the window event.
void Push(SDL_EventType type, SDL_WindowEventID windowEvent = SDL_WINDOWEVENT_NONE)
{
    SDL_Event event{.window = {.type = type, .event = static_cast<Uint8>(windowEvent)}};
    SDL_PushEvent(&event);
}

TEST(Engine, PauseStopsGameTimeAndIsNotFocus)
{
    testbed::ManualClock clock;
    Engine engine({.Width = 64, .Height = 32});
    engine.Step();
    std::vector<std::string> events;
    engine.GetScene().PauseChanged.Connect([&](bool paused) { events.emplace_back(paused ? "pause" : "resume"); });
    engine.GetScene().FocusChanged.Connect([&](bool focused) { events.emplace_back(focused ? "focus" : "blur"); });

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    clock.Advance(0.25f);
    engine.Step();
    Push(SDL_APP_WILLENTERBACKGROUND);
    engine.Step();
    // These 100 seconds pass while paused, so they reach only the unscaled clock: 0.25 against
    // 100.25.
    clock.Advance(100);
    Push(SDL_APP_DIDENTERFOREGROUND);
    engine.Step();

    EXPECT_THAT(events, testing::ElementsAre("blur", "pause", "resume"));
    EXPECT_FLOAT_EQ(Time::Game(), 0.25f);
    EXPECT_FLOAT_EQ(Time::Unscaled(), 100.25f);
}

TEST(Engine, TheAppsWindowFillsTheDisplay)
{
    testbed::ManualClock clock;
    Engine engine({.Width = 64, .Height = 32, .FillScreen = true});
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_EQ(engine.GetWindow().Size(), Vec2(usable.w, usable.h));
    EXPECT_NE(engine.GetWindow().Size(), Vec2(64, 32));
}

TEST(Engine, RunsUntilTheWindowIsClosed)
{
    Engine engine({.Width = 64, .Height = 32});
    engine.GetWindow().Resize(80, 60);
    // Queued before Run, which would otherwise not return.
    Push(SDL_QUIT);
    engine.Run();
    EXPECT_EQ(engine.GetWindow().Size(), Vec2(80, 60));
}

} // namespace
} // namespace qel
