#pragma once

#include <exception>
#include <fmt/format.h>
#include <functional>
#include <string_view>

namespace qel {

enum class LogLevel { Info, Warning, Error };

/// The log. Every line opens with the tag of its area: `Log::Warning("[MAP] no sky: {}", name)`.
/// Any thread may write. Never log a password or a PIN.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view line)>;

/// Opens the line about an exception that nobody was prepared for.
constexpr std::string_view FaultTag = "[FAULT] ";

/// Sends lines somewhere else than standard error, and gives back the sink that had them.
Sink SetSink(Sink sink);

void Write(LogLevel level, fmt::string_view format, fmt::format_args args);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Info, format, fmt::make_format_args(args...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Warning, format, fmt::make_format_args(args...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args)
{
    Write(LogLevel::Error, format, fmt::make_format_args(args...));
}

} // namespace Log

/// Runs a callback so that an exception in it is logged and ends only that callback.
template <class Callback>
void Guarded(std::string_view what, Callback&& callback)
{
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Error("{}{}: {}", Log::FaultTag, what, error.what());
    }
}

} // namespace qel
