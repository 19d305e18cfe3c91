#pragma once

#include "base/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace qel::testbed {

/// Takes the log's lines for as long as it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture() { Log::SetSink(std::move(_before)); }

    std::vector<std::string> Lines() const;
    /// How many lines contain `text`.
    int Count(std::string_view text) const;
    bool Has(std::string_view text) const { return Count(text) > 0; }
    /// Whether a line holds `text` with no letter or digit just before or after it: a PIN's digits inside a
    /// logged port or size do not count.
    bool HasWord(std::string_view text) const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    Log::Sink _before;
};

} // namespace qel::testbed
