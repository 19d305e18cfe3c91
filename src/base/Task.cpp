/*
 * Steps and stops the coroutine chains that Task wraps, using the state kept in the root's
 * promise, and builds the two polling waits on NextFrame.
 */
#include "base/Task.h"

namespace qel {

bool detail::StepTask(std::coroutine_handle<> task, TaskState& state)
{
    if (state.Running)
        return true;
    if (task.done())
        return false;
    if (state.Clock && state.Clock() < state.WakeAt)
        return true;

    state.Running = true;
    state.Innermost.resume();
    state.Running = false;

    // Copied out first, because the state lives in the coroutine frame that destroy frees.
    const std::exception_ptr error = state.Error;
    const bool goesOn = !state.Abandoned && !task.done();
    if (state.Abandoned)
        task.destroy();
    if (error)
        std::rethrow_exception(error);
    return goesOn;
}

void detail::StopTask(std::coroutine_handle<> task, TaskState& state)
{
    // Destroying a coroutine while it executes is undefined, so StepTask frees it once resume has
    // returned.
    if (state.Running)
        state.Abandoned = true;
    else
        task.destroy();
}

Task<> WaitUntil(std::function<bool()> condition)
{
    while (!condition())
        co_await NextFrame();
}

Task<bool> WaitUntil(std::function<bool()> condition, float realSeconds)
{
    const float deadline = Time::Real() + realSeconds;
    while (!condition()) {
        if (Time::Real() >= deadline)
            co_return false;
        co_await NextFrame();
    }
    co_return true;
}

} // namespace qel
