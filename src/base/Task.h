#pragma once

#include "base/Time.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace qel {

template <class Result = void>
class Task;

namespace detail {

/// What every task's coroutine keeps. A task and the children that it awaits form a chain, and the chain's
/// state lives in its root.
struct TaskState {
    TaskState* Root = this;
    std::coroutine_handle<> Parent;
    std::exception_ptr Error;

    /// The innermost coroutine, which the next step resumes.
    std::coroutine_handle<> Innermost;
    /// While set, steps pass until this clock shows WakeAt.
    float (*Clock)() = nullptr;
    float WakeAt = 0;
    bool Running = false;
    /// Stopped from inside: the running step frees it.
    bool Abandoned = false;

    struct ReturnToParent : std::suspend_always {
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
        {
            const std::coroutine_handle<> parent = self.promise().Parent;
            return parent ? parent : std::noop_coroutine();
        }
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToParent final_suspend() noexcept { return {}; }
    void unhandled_exception() { Error = std::current_exception(); }
};

template <class Result>
struct TaskResult : TaskState {
    std::optional<Result> Value;
    void return_value(Result value) { Value = std::move(value); }
};

template <>
struct TaskResult<void> : TaskState {
    void return_void() {}
};

/// Gives whether the task goes on. Throws what the task threw.
bool StepTask(std::coroutine_handle<> task, TaskState& state);
void StopTask(std::coroutine_handle<> task, TaskState& state);

struct Wait : std::suspend_always {
    float (*Clock)() = nullptr;
    float Seconds = 0;

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> self) const
    {
        TaskState& root = *self.promise().Root;
        root.Innermost = self;
        root.Clock = Clock;
        root.WakeAt = Clock ? Clock() + Seconds : 0;
    }
};

} // namespace detail

/// Work that spans frames, written as a coroutine.
///
/// A task does nothing until it is stepped, awaited by another task (which loses no frame, and receives its
/// result or exception) or given to a TaskRunner. Destroying it stops it and runs its locals' destructors.
///
/// A task outlives the call that made it: take arguments by value, and never write one as a capturing lambda.
template <class Result>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskResult<Result> {
        Task get_return_object()
        {
            const auto coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
            this->Innermost = coroutine;
            return Task(coroutine);
        }
    };

    Task() = default;
    Task(Task&& other) noexcept : _coroutine(std::exchange(other._coroutine, {})) {}
    Task& operator=(Task other) noexcept
    {
        std::swap(_coroutine, other._coroutine);
        return *this;
    }
    ~Task() { Stop(); }

    bool IsDone() const { return !_coroutine || (!_coroutine.promise().Running && _coroutine.done()); }

    /// Runs to the next wait, unless a timed wait is still on. Gives whether there is more to do, and throws
    /// what the task threw.
    bool Step() { return _coroutine && detail::StepTask(_coroutine, _coroutine.promise()); }

    /// Steps without pause, skipping timed waits. Not for a task that polls the game clock.
    Result RunToEnd()
    {
        do
            _coroutine.promise().Clock = nullptr;
        while (Step());
        return TakeResult();
    }

    /// From inside the task itself, this takes effect at its next wait.
    void Stop()
    {
        if (const auto coroutine = std::exchange(_coroutine, {}))
            detail::StopTask(coroutine, coroutine.promise());
    }

    /// What a finished task returned. Throws what it threw.
    Result TakeResult()
    {
        if (_coroutine.promise().Error)
            std::rethrow_exception(_coroutine.promise().Error);
        if constexpr (!std::is_void_v<Result>) {
            std::optional<Result>& value = _coroutine.promise().Value;
            // A task taken before it returned.
            if (!value)
                throw std::bad_optional_access();
            return std::move(*value);
        }
    }

    bool await_ready() const { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent)
    {
        _coroutine.promise().Parent = parent;
        _coroutine.promise().Root = parent.promise().Root;
        return _coroutine;
    }
    Result await_resume() { return TakeResult(); }

private:
    explicit Task(std::coroutine_handle<promise_type> coroutine) : _coroutine(coroutine) {}

    std::coroutine_handle<promise_type> _coroutine;
};

[[nodiscard]] inline detail::Wait NextFrame()
{
    return {};
}

/// By game time, and for at least one frame.
[[nodiscard]] inline detail::Wait WaitSeconds(float seconds)
{
    return {.Clock = Time::Game, .Seconds = seconds};
}

[[nodiscard]] inline detail::Wait WaitRealSeconds(float seconds)
{
    return {.Clock = Time::Real, .Seconds = seconds};
}

/// Asks at once and then every frame.
Task<> WaitUntil(std::function<bool()> condition);
/// The same for at most `realSeconds`. Gives whether the condition came true.
Task<bool> WaitUntil(std::function<bool()> condition, float realSeconds);

} // namespace qel
