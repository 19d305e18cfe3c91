#pragma once

#include "base/Log.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

/// Log lines that a peer can make as often as it likes, counted by kind (a message type, say). The first line of a
/// kind is written in full, with its reason; later ones only raise the kind's count, which is written when it
/// reaches 10, 100, 1000 and so on ("[LIVE] 100 refusals of message 3166 so far"), and whatever was not yet told
/// when the counter goes ("[LIVE] 1234 refusals of message 3166 in all"). A peer that repeats itself fills no log.
class RepeatedLines {
public:
    /// The kind of a counter that counts lines of one sort only, whatever they are about; its count lines name no
    /// kind ("[EFF] 100 failed skill effects so far").
    static constexpr int64_t OneKind = std::numeric_limits<int64_t>::min();

    /// `tag` opens the count lines, `what` names the counted lines before the kind ("refusals of message"), and
    /// `level` is theirs and the first lines'.
    RepeatedLines(LogLevel level, std::string tag, std::string what)
        : _level(level), _tag(std::move(tag)), _what(std::move(what))
    {
    }
    RepeatedLines(const RepeatedLines&) = delete;
    RepeatedLines& operator=(const RepeatedLines&) = delete;
    ~RepeatedLines();

    /// Counts a line of `kind`; gives true for the first, which the caller then writes in full.
    bool Count(int64_t kind);
    /// Counts a line of `kind` and writes it only when it is the first.
    template <class... Args>
    void Write(int64_t kind, fmt::format_string<Args...> format, Args&&... args)
    {
        if (Count(kind))
            Log::Write(_level, format, fmt::make_format_args(args...));
    }

    /// How many lines of `kind` were counted so far.
    uint64_t Seen(int64_t kind) const;

private:
    void Tell(int64_t kind, uint64_t count, std::string_view when) const;

    LogLevel _level;
    std::string _tag;
    std::string _what;
    std::unordered_map<int64_t, uint64_t> _counts;
};

} // namespace qel
