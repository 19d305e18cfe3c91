/*
 * Samples one source of seconds at each frame start and derives from it the capped game time and
 * the uncapped frame time, while Real reads the source directly.
 */
#include "base/Time.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace qel::Time {
namespace {

double SystemSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sums are doubles, so that a long session does not drift.
struct Clocks {
    std::function<double()> Source = SystemSeconds;
    // Source must be declared before Origin, whose initialiser calls it; that way Restart measures
    // from the new source's current reading.
    double Origin = Source();
    double Game = 0;
    double Unscaled = 0;
    float Delta = 0;
    float UnscaledDelta = 0;
    bool WasPaused = false;
};

Clocks clocks;
uint64_t frame = 0;

} // namespace

float Game()
{
    return static_cast<float>(clocks.Game);
}

float Delta()
{
    return clocks.Delta;
}

float Unscaled()
{
    return static_cast<float>(clocks.Unscaled);
}

float UnscaledDelta()
{
    return clocks.UnscaledDelta;
}

float Real()
{
    return static_cast<float>(clocks.Source() - clocks.Origin);
}

uint64_t Frame()
{
    return frame;
}

void BeginFrame()
{
    const double now = clocks.Source() - clocks.Origin;
    const double step = now - clocks.Unscaled;
    // A 2 second stall adds 1/3 to Game and 2 to Unscaled; the first frame after SkipPause adds 0
    // to Game.
    const double gameStep = std::exchange(clocks.WasPaused, false) ? 0 : std::min<double>(step, MaxDelta);
    clocks.Unscaled = now;
    clocks.UnscaledDelta = static_cast<float>(step);
    clocks.Game += gameStep;
    clocks.Delta = static_cast<float>(gameStep);
    ++frame;
}

void SkipPause()
{
    clocks.WasPaused = true;
}

void Restart(std::function<double()> source)
{
    clocks = source ? Clocks{.Source = std::move(source)} : Clocks{};
}

} // namespace qel::Time
