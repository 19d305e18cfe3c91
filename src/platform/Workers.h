#pragma once

#include "base/Task.h"

#include <atomic>
#include <functional>
#include <memory>

/// A pool of threads for work that would stall a frame. A job must own what it touches.
namespace qel::Workers {

/// An exception that leaves the job is logged.
void Post(std::function<void()> job);

/// Runs `job` on a worker and waits, frame by frame, for its result or its exception.
/// Stopping the task does not stop a job that has begun; its result is then dropped.
template <class Job, class Result = std::invoke_result_t<Job>>
Task<Result> Run(Job job)
{
    struct Shared {
        Job Work;
        std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> Value;
        std::exception_ptr Error;
        std::atomic<bool> Done = false;

        explicit Shared(Job work) : Work(std::move(work)) {}
    };
    const auto shared = std::make_shared<Shared>(std::move(job));
    Post([weak = std::weak_ptr(shared)] {
        const auto state = weak.lock();
        if (!state)
            return;
        try {
            if constexpr (std::is_void_v<Result>)
                state->Work();
            else
                state->Value = state->Work();
        } catch (...) {
            state->Error = std::current_exception();
        }
        state->Done = true;
    });

    while (!shared->Done)
        co_await NextFrame();
    if (shared->Error)
        std::rethrow_exception(shared->Error);
    if constexpr (!std::is_void_v<Result>)
        // The worker fills it before it sets Done, unless it threw.
        co_return std::move(shared->Value).value(); // NOLINT(bugprone-unchecked-optional-access)
}

} // namespace qel::Workers
