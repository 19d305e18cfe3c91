/*
 * Runs the registered benchmarks and prints each figure beside its budget. The functions AtMost,
 * AtLeast and Measured pass their figures through Report into a shared map of lines, which the
 * reporter prints and empties when results come in. A figure outside its budget marks its line
 * OVER and the run goes on.
 */
#include "base/Log.h"
#include "bench/Budget.h"
#include "testbed/support/Headless.h"
#include "testbed/support/TempFolder.h"

#include <cstdio>
#include <map>

namespace qel::bench {
namespace {

// A benchmark runs several times while its loop is calibrated; the last run's lines are the ones printed.
std::map<std::string, std::string> lines;

void Report(benchmark::State& state, std::string_view name, double figure, std::string_view budget, bool kept)
{
    state.counters[std::string(name)] = figure;
    // The name is the key, so a later figure of the same name replaces the earlier line, and the
    // lines print in order of name.
    lines[std::string(name)] = fmt::format("{:>12.4g}  {:<52} {}{}", figure, name, budget, kept ? "" : "  OVER");
}

class BudgetReporter : public benchmark::BenchmarkReporter {
public:
    // Prints no header about the machine; returning false here would keep the benchmarks from
    // running.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            fmt::print("{}  ({:.4g} {} a round) {}\n", run.benchmark_name(), run.GetAdjustedRealTime(),
                       benchmark::GetTimeUnitString(run.time_unit), run.error_message);
        }
        for (const auto& [name, line] : lines)
            fmt::print("{}\n", line);
        // Without this, the next benchmark's report would print these lines again.
        lines.clear();
    }
};

} // namespace

void AtMost(benchmark::State& state, std::string_view name, double figure, double budget)
{
    // A figure equal to the budget keeps it, while NaN fails the comparison and is marked OVER.
    Report(state, name, figure, fmt::format("at most {:g}", budget), figure <= budget);
}

void AtLeast(benchmark::State& state, std::string_view name, double figure, double budget)
{
    Report(state, name, figure, fmt::format("at least {:g}", budget), figure >= budget);
}

void Measured(benchmark::State& state, std::string_view name, double figure)
{
    Report(state, name, figure, "measured, no budget", true);
}

// The kernel's figure is a running total for the calling thread, so a span is the difference of
// two calls. Gives 0 where the file can't be opened or parsed.
double RunQueueMilliseconds()
{
    // The thread's time on a CPU, then its time waiting for one, in nanoseconds.
    std::FILE* const file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return 0;
    unsigned long long running = 0, waiting = 0;
    const bool read = std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
    std::fclose(file);
    return read ? static_cast<double>(waiting) / 1e6 : 0;
}

} // namespace qel::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const qel::testbed::TempFolder home;
    qel::testbed::RunHeadless(home.Path());
    qel::Log::SetSink([](qel::LogLevel level, std::string_view line) {
        if (level == qel::LogLevel::Error)
            fmt::print(stderr, "{}\n", line);
    });
    qel::bench::BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
