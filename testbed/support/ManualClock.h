#pragma once

#include "base/Time.h"

namespace qel::testbed {

/// Takes over the three clocks, which start at 0 and move only when told to.
class ManualClock {
public:
    static constexpr float FrameSeconds = 1.f / 60;

    ManualClock()
    {
        Time::Restart([this] { return _now; });
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock() { Time::Restart(); }

    /// Real time moves at once; the other two follow when the next frame begins.
    void Advance(float seconds) { _now += seconds; }

    /// For code that runs without an engine: lets time pass and begins a frame.
    void NextFrame(float seconds = FrameSeconds)
    {
        Advance(seconds);
        Time::BeginFrame();
    }

private:
    double _now = 0;
};

} // namespace qel::testbed
