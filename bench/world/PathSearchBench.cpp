#include "bench/Budget.h"
#include "tests/world/WorldNav.h"
#include "world/NavQuery.h"

namespace qel {
namespace {

/// The costliest search the client makes: the target lies beyond a wall that seals it off, so the search spends
/// its whole budget of cells before it gives up.
void WorstPathSearch(benchmark::State& state)
{
    const NavMesh field =
        ReadNav({.Columns = 70, .Rows = 70, .Size = 10, .Open = [](int column, int) { return column != 60; }});
    // The thread's CPU: the search runs on the calling thread alone.
    const double ms = bench::MeanThreadMilliseconds(state, [&] {
        benchmark::DoNotOptimize(NavQuery::FindPath(field, {4, 0, 7}, {655, 0, 347}, NavQuery::StandardBudget));
    });
    bench::AtMost(state, "ms a search of 6000 cells", ms, 2);
}
BENCHMARK(WorstPathSearch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qel
