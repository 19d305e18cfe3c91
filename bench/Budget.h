#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string_view>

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

/// Runs the benchmark's loop over `work` and gives the mean thread CPU milliseconds of one round.
template <class Work>
double MeanThreadMilliseconds(benchmark::State& state, Work&& work)
{
    const double start = ThreadMilliseconds();
    for (auto round : state)
        work();
    return (ThreadMilliseconds() - start) / static_cast<double>(state.iterations());
}

} // namespace qel::bench
