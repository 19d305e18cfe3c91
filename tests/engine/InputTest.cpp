#include "engine/Engine.h"

#include "testbed/driver/Fingers.h"
#include "testbed/support/ManualClock.h"

#include <SDL.h>
#include <cmath>
#include <gmock/gmock.h>

namespace qel {
namespace {

using testbed::Fingers::Down;
using testbed::Fingers::Move;
using testbed::Fingers::Up;

struct InputTest : testing::Test {
    testbed::ManualClock clock;
    Engine engine{{.Width = 200, .Height = 100}};
    Input& input = engine.GetInput();

    std::vector<std::pair<int, PointerPhase>> Frame()
    {
        engine.Step();
        std::vector<std::pair<int, PointerPhase>> seen;
        for (const Pointer& pointer : input.Pointers())
            seen.emplace_back(pointer.Id, pointer.Phase);
        return seen;
    }
};

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TEST_F(InputTest, FingersKeepTheirIdsAndTheStateShowsATapWithinOneFrameAsTwo)
{
    Down(0, {10, 90});
    Down(1, {150, 20});
    Up(0, {10, 90}); // Down and up before a frame: seen down first, lifted in the next frame.
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Began), Pair(1, PointerPhase::Began)));
    const Pointer* second = input.Find(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->Position.x, 150, 0.5f); // y up, in pixels
    EXPECT_NEAR(second->Position.y, 20, 0.5f);

    Move(1, {160, 30});
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Ended), Pair(1, PointerPhase::Moved)));
    EXPECT_NEAR(input.Find(1)->Delta.x, 10, 0.5f);
    EXPECT_NEAR(input.Find(1)->PressPosition.y, 20, 0.5f);

    Down(2, {50, 50}); // Takes the smallest free id.
    EXPECT_THAT(Frame(), ElementsAre(Pair(1, PointerPhase::Stationary), Pair(0, PointerPhase::Began)));
    Up(1, {160, 30});
    Up(2, {50, 50});
    EXPECT_THAT(Frame(), ElementsAre(Pair(1, PointerPhase::Ended), Pair(0, PointerPhase::Ended)));
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(InputTest, TheMouseIsPointerMinusOneWithAWheelAndTouchesAreNotMiceToo)
{
    testbed::Fingers::MouseMove({40, 60});
    testbed::Fingers::Wheel({0, 2});
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(input.MousePosition(), Vec2(40, 60));
    EXPECT_EQ(input.Wheel(), Vec2(0, 2));

    testbed::Fingers::MouseDown({40, 60});
    Down(0, {100, 50});
    EXPECT_THAT(Frame(), ElementsAre(Pair(-1, PointerPhase::Began), Pair(0, PointerPhase::Began)));
    EXPECT_EQ(input.Wheel(), Vec2(0, 0));
    testbed::Fingers::MouseUp({45, 60});
    EXPECT_THAT(Frame(), ElementsAre(Pair(-1, PointerPhase::Ended), Pair(0, PointerPhase::Stationary)));

    // A touch screen's system also reports each touch as a mouse of its own: that touch is the finger alone.
    SDL_Event made{};
    made.button = {
        .type = SDL_MOUSEBUTTONDOWN, .which = SDL_TOUCH_MOUSEID, .button = SDL_BUTTON_LEFT, .x = 100, .y = 50};
    SDL_PushEvent(&made);
    made.motion = {.type = SDL_MOUSEMOTION, .which = SDL_TOUCH_MOUSEID, .x = 120, .y = 50};
    SDL_PushEvent(&made);
    made.wheel = {.type = SDL_MOUSEWHEEL, .which = SDL_TOUCH_MOUSEID, .y = 1, .preciseY = 1};
    SDL_PushEvent(&made);
    Move(0, {120, 50});
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Moved)));
    EXPECT_EQ(input.MousePosition(), Vec2(45, 60));
    EXPECT_EQ(input.Wheel(), Vec2(0, 0));
    made.button = {.type = SDL_MOUSEBUTTONUP, .which = SDL_TOUCH_MOUSEID, .button = SDL_BUTTON_LEFT, .x = 120, .y = 50};
    SDL_PushEvent(&made);
    Up(0, {120, 50});
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Ended)));
}

TEST_F(InputTest, EverythingThatArrivedComesAsEventsInOrderInTheNextFrame)
{
    using Kind = InputEvent::Kind;
    const auto kinds = [&] {
        std::vector<Kind> seen;
        for (const InputEvent& event : input.Events())
            seen.push_back(event.What);
        return seen;
    };
    // Typing comes while no field has the keyboard too: the field that a tap focuses takes what follows it.
    testbed::Fingers::Type("hé");
    testbed::Fingers::Key(SDLK_BACKSPACE);
    Down(0, {10, 90});
    testbed::Fingers::Key(SDLK_LEFT, true);
    Move(0, {14, 90});
    Up(0, {20, 90});
    testbed::Fingers::Type("x");
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Began)));
    EXPECT_THAT(kinds(), ElementsAre(Kind::Text, Kind::Key, Kind::PointerDown, Kind::Key, Kind::PointerMove,
                                     Kind::PointerUp, Kind::Text));
    const auto& events = input.Events();
    EXPECT_EQ(events[0].Text, "hé");
    EXPECT_EQ(events[1].Press.Which, Key::Backspace);
    EXPECT_EQ(events[3].Press.Which, Key::Left);
    EXPECT_TRUE(events[3].Press.Shift);
    EXPECT_EQ(events[6].Text, "x");
    // Each pointer event with its own moment's place, its step since the last one and where it went down.
    EXPECT_NEAR(events[4].Position.x, 14, 0.5f);
    EXPECT_NEAR(events[5].Position.x, 20, 0.5f);
    EXPECT_NEAR(events[5].Delta.x, 6, 0.5f);
    EXPECT_NEAR(events[5].PressPosition.x, 10, 0.5f);
    EXPECT_NEAR(events[5].Position.y, 90, 0.5f);
    // The state shows the release a frame later; the events have told it already.
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Ended)));
    EXPECT_NEAR(input.Find(0)->Position.x, 20, 0.5f);
    EXPECT_THAT(kinds(), IsEmpty());
}

TEST_F(InputTest, TapsFasterThanTheFramesAllReachTheEventsAndTheStateShowsTheLatest)
{
    for (float x : {10.f, 20.f, 30.f}) {
        Down(0, {x, 50});
        Up(0, {x, 50});
    }
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Began)));
    std::vector<std::pair<InputEvent::Kind, int>> seen;
    for (const InputEvent& event : input.Events())
        seen.emplace_back(event.What, static_cast<int>(std::lround(event.Position.x)));
    using Kind = InputEvent::Kind;
    EXPECT_THAT(seen, ElementsAre(Pair(Kind::PointerDown, 10), Pair(Kind::PointerUp, 10), Pair(Kind::PointerDown, 20),
                                  Pair(Kind::PointerUp, 20), Pair(Kind::PointerDown, 30), Pair(Kind::PointerUp, 30)));
    // The state keeps its rule, a press seen before its release, for the last tap alone: it does not fall behind.
    EXPECT_NEAR(input.Find(0)->Position.x, 30, 0.5f);
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Ended)));
    EXPECT_THAT(Frame(), IsEmpty());

    // A finger held down through another's taps keeps its place in the state.
    Down(0, {100, 50});
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Began)));
    Down(1, {10, 50});
    Up(1, {10, 50});
    Move(0, {110, 50});
    Down(1, {20, 50});
    EXPECT_THAT(Frame(), ElementsAre(Pair(0, PointerPhase::Moved), Pair(1, PointerPhase::Began)));
    EXPECT_NEAR(input.Find(1)->Position.x, 20, 0.5f);
    EXPECT_EQ(input.Events().size(), 4u);
}

TEST_F(InputTest, WithoutAnOnScreenKeyboardTheTextInputStaysOn)
{
    ASSERT_FALSE(input.IsKeyboardVisible()); // No on-screen keyboard on this platform.
    input.OpenKeyboard();
    EXPECT_TRUE(input.IsKeyboardOpen());
    input.CloseKeyboard();
    EXPECT_FALSE(input.IsKeyboardOpen());
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    input.SetKeyboardHeight(300);
    EXPECT_EQ(input.KeyboardHeight(), 0);
}

TEST_F(InputTest, APinchMovesTwoPointersApart)
{
    testbed::Fingers::Down(0, {90, 50});
    testbed::Fingers::Down(1, {110, 50});
    Frame();
    testbed::Fingers::Move(0, {60, 50});
    testbed::Fingers::Move(1, {140, 50});
    Frame();
    ASSERT_EQ(input.Pointers().size(), 2u);
    EXPECT_NEAR(glm::distance(input.Pointers()[0].Position, input.Pointers()[1].Position), 80, 1);
    EXPECT_NEAR(input.Pointers()[0].Delta.x, -30, 1);
}

} // namespace
} // namespace qel
