#include "character/CharacterLines.h"

#include "base/RepeatedLines.h"
#include "data/AssetPaths.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace qel::CharacterLines {
namespace {

struct Told {
    uint64_t Generation = 0;
    std::unordered_set<std::string> Lines;
    /// One counter a level, so that a repeated warning is counted as a warning.
    std::array<std::unique_ptr<RepeatedLines>, 3> Repeats;
};

std::unique_ptr<RepeatedLines> Counter(LogLevel level)
{
    return std::make_unique<RepeatedLines>(level, "[CHAR]", "repeated character lines");
}

} // namespace

void Write(LogLevel level, std::string line)
{
    static std::mutex guard;
    // Kept for the whole run and never destroyed, so that no count is written after the log has gone.
    static Told* const told = new Told;
    bool first = false;
    {
        const std::lock_guard lock(guard);
        // What was missing may be there now: every line may be told again, and the old counts are written.
        if (const uint64_t generation = AssetPaths::Generation(); told->Generation != generation) {
            told->Lines.clear();
            for (auto& counter : told->Repeats)
                counter.reset();
            told->Generation = generation;
        }
        first = told->Lines.size() < MaxTold && told->Lines.insert(line).second;
        if (!first) {
            auto& counter = told->Repeats[static_cast<size_t>(level)];
            if (!counter)
                counter = Counter(level);
            counter->Count(RepeatedLines::OneKind);
        }
    }
    if (first)
        Log::Write(level, "{}", fmt::make_format_args(line));
}

} // namespace qel::CharacterLines
