/*
 * Keeps started tasks in a shared list, steps each at most once per frame and drops the finished
 * ones after the pass, while handles reach them only through weak pointers.
 */
#include "base/TaskRunner.h"

#include "base/Log.h"

#include <algorithm>

namespace qel {
namespace {

void StepOnce(detail::StartedTask& task)
{
    task.LastFrame = Time::Frame();
    Guarded("task", [&] { task.Work.Step(); });
    // Stop empties Work, so the coroutine and its locals go now rather than when the list is next
    // swept.
    if (task.Work.IsDone())
        task.Work.Stop();
}

bool IsDone(const std::shared_ptr<detail::StartedTask>& task)
{
    return task->Work.IsDone();
}

} // namespace

bool TaskHandle::IsRunning() const
{
    const auto task = _task.lock();
    return task && !task->Work.IsDone();
}

void TaskHandle::Stop()
{
    if (const auto task = _task.lock())
        task->Work.Stop();
}

TaskHandle TaskRunner::Start(Task<> task)
{
    if (!_tasks)
        _tasks = std::make_shared<Tasks>();
    const auto started = std::make_shared<detail::StartedTask>();
    started->Work = std::move(task);
    _tasks->push_back(started);
    StepOnce(*started);
    return TaskHandle(started);
}

void TaskRunner::Step()
{
    const std::shared_ptr<Tasks> tasks = _tasks;
    if (!tasks)
        return;
    // By index, with the size read afresh, because a task may start others here and push_back can
    // invalidate iterators.
    for (size_t i = 0; i < tasks->size(); ++i) {
        if (const auto task = (*tasks)[i]; task->LastFrame != Time::Frame())
            StepOnce(*task);
    }
    std::erase_if(*tasks, IsDone);
}

void TaskRunner::StopAll()
{
    if (const std::shared_ptr<Tasks> tasks = std::exchange(_tasks, nullptr)) {
        for (const auto& task : *tasks)
            task->Work.Stop();
    }
}

bool TaskRunner::IsIdle() const
{
    return !_tasks || std::ranges::all_of(*_tasks, IsDone);
}

} // namespace qel
