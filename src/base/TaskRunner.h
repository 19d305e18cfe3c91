#pragma once

#include "base/Task.h"

#include <memory>
#include <vector>

namespace qel {

namespace detail {
struct StartedTask {
    Task<> Work;
    uint64_t LastFrame = 0;
};
} // namespace detail

/// Refers to a started task. It stays safe to use after the task has ended.
class TaskHandle {
public:
    TaskHandle() = default;

    bool IsRunning() const;
    void Stop();

private:
    friend class TaskRunner;
    explicit TaskHandle(std::weak_ptr<detail::StartedTask> task) : _task(std::move(task)) {}

    std::weak_ptr<detail::StartedTask> _task;
};

/// Owns running tasks; they die with it. An exception that leaves a task is logged.
class TaskRunner {
public:
    TaskRunner() = default;
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;
    ~TaskRunner() { StopAll(); }

    /// Runs the task to its first wait, so it may be over before this returns.
    TaskHandle Start(Task<> task);

    /// Steps each task that has not yet run in this frame.
    void Step();
    void StopAll();
    bool IsIdle() const;

private:
    using Tasks = std::vector<std::shared_ptr<detail::StartedTask>>;

    // Shared with a running Step, because a task may destroy its own runner.
    std::shared_ptr<Tasks> _tasks;
};

} // namespace qel
