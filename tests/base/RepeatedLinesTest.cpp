/*
 * Checks that a stream of similar log lines is thinned to the first line of each kind, a count at
 * 10, 100 and so on, and a total when the counter is destroyed. A sink that stores lines stands in
 * for the real one, so the expectations cover wording and order together.
 */
#include "base/RepeatedLines.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace qel {
namespace {

using testing::ElementsAre;

// Redirects the log for as long as it lives and puts the previous sink back afterwards. The sink
// captures `this`, so the object must stay where it was built.
struct Lines {
    Lines()
    {
        Old = Log::SetSink([this](LogLevel, std::string_view line) { Written.emplace_back(line); });
    }
    ~Lines() { Log::SetSink(std::move(Old)); }

    std::vector<std::string> Written;
    Log::Sink Old;
};

TEST(RepeatedLines, EachKindGetsItsFirstLineAndCountsAtPowersOfTenAndTheRestAtTheEnd)
{
    // Declared outside the inner block so that the sink is still in place when the two counters
    // write their totals from their destructors.
    Lines log;
    {
        RepeatedLines lines(LogLevel::Info, "[LIVE]", "lines about message");
        RepeatedLines failures(LogLevel::Warning, "[EFF]", "failed skill effects");
        for (int i = 0; i < 123; ++i) {
            lines.Write(3166, "[LIVE] first of 3166 ({})", i);
            failures.Write(RepeatedLines::OneKind, "[EFF] {}", i);
        }
        // A kind seen once has had its line already, so 17 gets no total below.
        lines.Write(17, "[LIVE] first of 17");
        EXPECT_EQ(lines.Seen(3166), 123u);
        EXPECT_EQ(lines.Seen(4), 0u);
        EXPECT_THAT(log.Written,
                    ElementsAre("[LIVE] first of 3166 (0)", "[EFF] 0", "[LIVE] 10 lines about message 3166 so far",
                                "[EFF] 10 failed skill effects so far", "[LIVE] 100 lines about message 3166 so far",
                                "[EFF] 100 failed skill effects so far", "[LIVE] first of 17"));
        log.Written.clear();
    }
    // Locals die in reverse order, which puts the total of `failures` before that of `lines`.
    EXPECT_THAT(log.Written,
                ElementsAre("[EFF] 123 failed skill effects in all", "[LIVE] 123 lines about message 3166 in all"));
}

} // namespace
} // namespace qel
