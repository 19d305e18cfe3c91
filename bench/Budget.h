#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <vector>

namespace qel::bench {

/// Reports a figure beside its budget; the name gives the unit ("ms a frame"). A miss is marked OVER.
void AtMost(benchmark::State& state, std::string_view name, double figure, double budget);
void AtLeast(benchmark::State& state, std::string_view name, double figure, double budget);
/// A figure shown for what it tells, with no budget of its own.
void Measured(benchmark::State& state, std::string_view name, double figure);

/// How often the calling thread has called operator new.
uint64_t AllocationCount();
/// What the program's operator new holds at the moment, on every thread: the client's own heap, without what
/// C libraries such as the GL driver take with malloc.
double LiveHeapMegabytes();

template <class Work>
double Milliseconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Runs the benchmark's loop over `work` and gives the mean milliseconds of one round.
template <class Work>
double MeanMilliseconds(benchmark::State& state, Work&& work)
{
    const double total = Milliseconds([&] {
        for (auto round : state)
            work();
    });
    return total / static_cast<double>(state.iterations());
}

/// CPU time of the calling thread. The software GL driver draws on threads of its own, which a phone's GPU
/// would take over, so for drawing this says more than wall time.
inline double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Milliseconds that the calling thread has spent ready to run but waiting for a CPU that other work held: what
/// a busy machine adds to a wall time. Always 0 where the kernel does not keep the figure.
double RunQueueMilliseconds();

/// Wall milliseconds of `work` less the time its thread waited for a CPU: its own computing and whatever it
/// blocked on (the disk, a lock), as on a machine with nothing else to do.
template <class Work>
double UnqueuedMilliseconds(Work&& work)
{
    const double queued = RunQueueMilliseconds();
    const double wall = Milliseconds(work);
    return wall - (RunQueueMilliseconds() - queued);
}

/// Runs the benchmark's loop over `work` and gives the mean thread CPU milliseconds of one round.
template <class Work>
double MeanThreadMilliseconds(benchmark::State& state, Work&& work)
{
    const double start = ThreadMilliseconds();
    for (auto round : state)
        work();
    return (ThreadMilliseconds() - start) / static_cast<double>(state.iterations());
}

/// Thread CPU milliseconds that `work` takes.
template <class Work>
double ThreadMillisecondsOf(Work&& work)
{
    const double start = ThreadMilliseconds();
    work();
    return ThreadMilliseconds() - start;
}

/// Our work and a peer's on the same input, in the same rounds.
struct Paired {
    /// Median thread CPU milliseconds of a round.
    double Ours = 0;
    double Theirs = 0;
    /// Median of the rounds' ours / theirs.
    double Ratio = 0;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

/// Runs the benchmark's loop, each round doing `ours` and `theirs` once, in turns first, and timing each by the
/// thread's CPU: other processes on a busy machine neither add to it nor, mostly, move the ratio of a round.
/// The medians pass over the rounds that a neighbour's burst disturbed most.
template <class Ours, class Theirs>
Paired MeasurePaired(benchmark::State& state, Ours&& ours, Theirs&& theirs)
{
    std::vector<double> oursMs, theirsMs, ratios;
    for (auto round : state) {
        double a = 0, b = 0;
        if (oursMs.size() % 2 == 0) {
            a = ThreadMillisecondsOf(ours);
            b = ThreadMillisecondsOf(theirs);
        } else {
            b = ThreadMillisecondsOf(theirs);
            a = ThreadMillisecondsOf(ours);
        }
        oursMs.push_back(a);
        theirsMs.push_back(b);
        ratios.push_back(b > 0 ? a / b : 0);
    }
    return {Median(oursMs), Median(theirsMs), Median(std::move(ratios))};
}

} // namespace qel::bench
