#pragma once

#include "base/Time.h"

#include <atomic>

namespace qel::testbed {

/// Takes over the three clocks, which start at 0 and move only when told to. Only the test's thread moves it;
/// any thread may read it (a stand-in server that answers on the test's time).
class ManualClock {
public:
    static constexpr float FrameSeconds = 1.f / 60;

    ManualClock()
    {
        Time::Restart([this] { return Now(); });
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock() { Time::Restart(); }

    /// Real time moves at once; the other two follow when the next frame begins.
    void Advance(float seconds) { _now.store(Now() + seconds); }
    /// Real time, in seconds since the start.
    double Now() const { return _now.load(); }

    /// For code that runs without an engine: lets time pass and begins a frame.
    void NextFrame(float seconds = FrameSeconds)
    {
        Advance(seconds);
        Time::BeginFrame();
    }

private:
    std::atomic<double> _now = 0;
};

} // namespace qel::testbed
