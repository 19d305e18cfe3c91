#pragma once

#include <cstdint>
#include <functional>

/// The three clocks, in seconds since start-up. Main thread only.
namespace qel::Time {

/// The longest step of game time; after a stall the game goes on where it was.
constexpr float MaxDelta = 1.f / 3;

/// Constant within a frame; stands still while the app is in the background.
float Game();
float Delta();

/// Constant within a frame; neither capped nor stopped.
float Unscaled();
float UnscaledDelta();

/// Runs on within a frame.
float Real();

/// How many frames have begun.
uint64_t Frame();

/// Samples the clocks for a new frame. The frame loop calls this.
void BeginFrame();
/// The app is back from the background: the time until the next frame does not count as game time.
void SkipPause();

/// Starts all clocks again at 0, on a source of steadily rising seconds; none means the system's.
void Restart(std::function<double()> source = {});

} // namespace qel::Time
