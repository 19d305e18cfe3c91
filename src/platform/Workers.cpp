/*
 * Runs posted jobs on a few shared threads, in the order they were queued. Post creates the pool
 * on first use; each thread loops in Serve, taking jobs from Next until that returns an empty
 * function.
 */
#include "platform/Workers.h"

#include "base/Log.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qel::Workers {
namespace {

/// Finishes the queued jobs before the process ends.
class Pool {
public:
    Pool()
    {
        // An unknown core count is reported as 0 and gives 2 threads; 16 cores give 4.
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        for (unsigned i = 0; i < count; ++i)
            _threads.emplace_back([this](const std::stop_token& stop) { Serve(stop); });
    }

    void Add(std::function<void()> job)
    {
        const std::scoped_lock lock(_mutex);
        _jobs.push_back(std::move(job));
        _wake.notify_one();
    }

private:
    void Serve(const std::stop_token& stop)
    {
        while (const std::function<void()> job = Next(stop))
            Guarded("worker", job);
    }

    std::function<void()> Next(const std::stop_token& stop)
    {
        std::unique_lock lock(_mutex);
        // Gives false only when a stop is requested and the queue is empty, so jobs still waiting
        // are served first.
        if (!_wake.wait(lock, stop, [this] { return !_jobs.empty(); }))
            return {};
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        return job;
    }

    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<std::function<void()>> _jobs;
    // Declared last, hence destroyed first: the threads are joined while the queue and mutex still
    // exist.
    std::vector<std::jthread> _threads;
};

} // namespace

void Post(std::function<void()> job)
{
    static Pool pool;
    // An empty job would end the worker that took it, since Serve reads it as the signal to stop.
    if (job)
        pool.Add(std::move(job));
}

} // namespace qel::Workers
