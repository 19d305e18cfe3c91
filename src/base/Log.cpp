/*
 * Keeps one process-wide sink behind a mutex; writing and replacing it both take the lock.
 */
#include "base/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace qel::Log {
namespace {

struct State {
    // Recursive, so a sink may itself log on the same thread without deadlock.
    std::recursive_mutex Mutex;
    Sink Current = [](LogLevel, std::string_view line) { fmt::print(stderr, "{}\n", line); };
};

State& TheState()
{
    static State& state = *new State; // Never destroyed: other statics log on their way out.
    return state;
}

} // namespace

Sink SetSink(Sink sink)
{
    const std::scoped_lock lock(TheState().Mutex);
    return std::exchange(TheState().Current, std::move(sink));
}

void Write(LogLevel level, fmt::string_view format, fmt::format_args args)
{
    // Formatted before locking, so other threads wait only for the sink.
    const std::string line = fmt::vformat(format, args);
    const std::scoped_lock lock(TheState().Mutex);
    // An empty sink drops the line; calling it would throw.
    if (TheState().Current)
        TheState().Current(level, line);
}

} // namespace qel::Log
