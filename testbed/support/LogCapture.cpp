#include "testbed/support/LogCapture.h"

#include "base/Text.h"

#include <algorithm>

namespace qel::testbed {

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

} // namespace qel::testbed
