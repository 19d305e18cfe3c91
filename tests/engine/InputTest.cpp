#include "engine/Engine.h"

#include "testbed/driver/Fingers.h"
#include "testbed/support/ManualClock.h"

#include <SDL.h>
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

TEST_F(InputTest, FingersKeepTheirIdsAndATapWithinOneFrameTakesTwo)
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

TEST_F(InputTest, TypingReachesOnlyAnOpenKeyboardAndKeepsItsPlaceAmongTheTaps)
{
    using Kind = InputEvent::Kind;
    const auto kinds = [&] {
        std::vector<Kind> seen;
        for (const InputEvent& event : input.Events())
            seen.push_back(event.What);
        return seen;
    };
    testbed::Fingers::Type("lost");
    Frame();
    EXPECT_THAT(kinds(), IsEmpty());
    input.OpenKeyboard();
    testbed::Fingers::Type("hé");
    testbed::Fingers::Key(SDLK_BACKSPACE);
    Down(0, {10, 90});
    testbed::Fingers::Key(SDLK_LEFT, true);
    Up(0, {10, 90}); // must wait for the next frame, and what came after it waits too
    testbed::Fingers::Type("x");
    Frame();
    EXPECT_THAT(kinds(), ElementsAre(Kind::Text, Kind::Key, Kind::PointerDown, Kind::Key));
    EXPECT_EQ(input.Events()[0].Text, "hé");
    EXPECT_EQ(input.Events()[1].Press.Which, Key::Backspace);
    EXPECT_EQ(input.Events()[3].Press.Which, Key::Left);
    EXPECT_TRUE(input.Events()[3].Press.Shift);
    input.CloseKeyboard(); // What was typed while it was open still comes, in its place.
    Frame();
    EXPECT_THAT(kinds(), ElementsAre(Kind::PointerUp, Kind::Text));
    EXPECT_EQ(input.Events()[1].Text, "x");
    EXPECT_FALSE(input.IsKeyboardVisible()); // No on-screen keyboard on this platform.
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
