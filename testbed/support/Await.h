#pragma once

#include "base/Task.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qel::testbed {

/// Asks, once a frame, until other threads or sockets have made `condition` true. False after `seconds` of
/// wall time, which only a failing test should ever wait out.
inline bool Eventually(const std::function<bool()>& condition, double seconds = 60)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        Time::BeginFrame();
    }
    return true;
}

/// Steps a task to its end and gives its result.
template <class Result>
Result Await(Task<Result> task)
{
    if (!Eventually([&] { return !task.Step(); }))
        throw std::runtime_error("the task never ended");
    return task.TakeResult();
}

} // namespace qel::testbed
