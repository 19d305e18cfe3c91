#pragma once

#include "base/Math.h"

#include <string_view>

namespace qel::testbed {

/// Puts input into SDL's queue as the platform would: fingers in fractions of the window from its top left,
/// the mouse in window points from the top left. Positions here are pixels from the bottom left, as the client
/// reads them. The next frame picks the events up.
namespace Fingers {

void Down(int finger, Vec2 at);
void Move(int finger, Vec2 at);
void Up(int finger, Vec2 at);

void MouseDown(Vec2 at);
void MouseMove(Vec2 at);
void MouseUp(Vec2 at);
void Wheel(Vec2 steps);

void Type(std::string_view text);
/// An SDL key code, with shift or control held when asked.
void Key(int keyCode, bool shift = false, bool control = false);

} // namespace Fingers
} // namespace qel::testbed
