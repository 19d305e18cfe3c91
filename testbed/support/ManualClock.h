#pragma once

#include "base/Time.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace qel::testbed {

/// Takes over the three clocks, which start at 0 and move only when told to. Only the test's thread moves it;
/// any thread may read it (a stand-in server that answers on the test's time).
///
/// The last one made runs until it ends; while it runs, the stand-in servers keep its time too (`RunningNow`),
/// so that what they do on a timer happens when the test's time, not the wall clock's, has passed.
class ManualClock {
public:
    static constexpr float FrameSeconds = 1.f / 60;

    ManualClock()
    {
        Time::Restart([this] { return Now(); });
        const std::lock_guard lock(RunningMutex());
        Running() = this;
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ~ManualClock()
    {
        Time::Restart();
        const std::lock_guard lock(RunningMutex());
        if (Running() == this)
            Running() = nullptr;
    }

    /// Real time moves at once; the other two follow when the next frame begins. Whoever listens (`OnStep`) is
    /// told before this returns.
    void Advance(float seconds)
    {
        _now.store(Now() + seconds);
        if (const auto stepped = Listener().load())
            stepped();
    }
    /// Real time, in seconds since the start.
    double Now() const { return _now.load(); }

    /// For code that runs without an engine: lets time pass and begins a frame.
    void NextFrame(float seconds = FrameSeconds)
    {
        Advance(seconds);
        Time::BeginFrame();
    }

    /// The time of the clock that runs now; none while no test clock runs. Any thread may ask.
    static std::optional<double> RunningNow()
    {
        const std::lock_guard lock(RunningMutex());
        if (const ManualClock* clock = Running())
            return clock->Now();
        return std::nullopt;
    }

    /// `stepped` runs on the test's thread after every step of any clock: the stand-in servers run then what
    /// has come due.
    static void OnStep(void (*stepped)()) { Listener().store(stepped); }

private:
    static std::mutex& RunningMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static const ManualClock*& Running()
    {
        static const ManualClock* running = nullptr;
        return running;
    }
    static std::atomic<void (*)()>& Listener()
    {
        static std::atomic<void (*)()> listener = nullptr;
        return listener;
    }

    std::atomic<double> _now = 0;
};

} // namespace qel::testbed
