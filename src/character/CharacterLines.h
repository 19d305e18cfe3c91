#pragma once

#include "base/Log.h"

#include <cstddef>
#include <string>
#include <utility>

namespace qel {

/// The lines about the bodies built and the files they read, which a server can make as often as it likes by
/// bringing one player or monster after another into view. A line is written the first time it comes while the
/// data stays the same; the same line again only raises a count, written at 10, 100, 1000 and so on ("[CHAR] 100
/// repeated character lines so far"). A change of the data folders lets every line be told once more.
namespace CharacterLines {

/// Lines remembered as told, per change of the data: more than a data pack's bodies and pieces. A new line past
/// that is counted as a repeat.
constexpr size_t MaxTold = 4096;

/// Writes `line` at `level` unless it was told already; then it is counted.
void Write(LogLevel level, std::string line);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace CharacterLines
} // namespace qel
