/*
 * Swaps the log's sink for one that stores each line under a mutex, and searches copies of those
 * lines. The lock is therefore not held during a search, and lines logged meanwhile are not
 * counted.
 */
#include "testbed/support/LogCapture.h"

#include "base/Text.h"

#include <algorithm>
#include <cctype>

namespace qel::testbed {

// The sink may be called as soon as it is set; `_mutex` and `_lines` are declared before `_before`
// and so exist by then.
LogCapture::LogCapture()
    : _before(Log::SetSink([this](LogLevel, std::string_view line) {
          const std::scoped_lock lock(_mutex);
          _lines.emplace_back(line);
      }))
{
}

std::vector<std::string> LogCapture::Lines() const
{
    const std::scoped_lock lock(_mutex);
    return _lines;
}

int LogCapture::Count(std::string_view text) const
{
    return static_cast<int>(std::ranges::count_if(Lines(), [&](const auto& line) { return Contains(line, text); }));
}

bool LogCapture::HasWord(std::string_view text) const
{
    const auto alone = [&](std::string_view line) {
        const auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        // A rejected match is not the end: in "port 10000, 0000" the first 0000 follows a 1, and
        // the search goes on to the one standing alone.
        for (size_t at = line.find(text); at != std::string_view::npos; at = line.find(text, at + 1)) {
            const size_t end = at + text.size();
            if ((at == 0 || !inWord(line[at - 1])) && (end == line.size() || !inWord(line[end])))
                return true;
        }
        return false;
    };
    return std::ranges::any_of(Lines(), alone);
}

} // namespace qel::testbed
