/*
 * Counts lines by kind and reports totals at powers of ten, with the destructor telling any total
 * that was not just reported.
 */
#include "base/RepeatedLines.h"

namespace qel {

namespace {

/// A count is written when it reaches a power of ten.
bool IsToldCount(uint64_t count)
{
    if (count < 10)
        return false;
    // 1000 is reduced to 1 and counts as told, while 1200 stops at 12. The test above also keeps
    // zero from looping forever.
    while (count % 10 == 0)
        count /= 10;
    return count == 1;
}

} // namespace

RepeatedLines::~RepeatedLines()
{
    // A count of 1 is skipped because Count already had the caller write that line in full.
    for (const auto& [kind, count] : _counts)
        if (count > 1 && !IsToldCount(count))
            Tell(kind, count, "in all");
}

bool RepeatedLines::Count(int64_t kind)
{
    const uint64_t count = ++_counts[kind];
    if (IsToldCount(count))
        Tell(kind, count, "so far");
    return count == 1;
}

void RepeatedLines::Tell(int64_t kind, uint64_t count, std::string_view when) const
{
    if (kind == OneKind)
        Log::Write(_level, "{} {} {} {}", fmt::make_format_args(_tag, count, _what, when));
    else
        Log::Write(_level, "{} {} {} {} {}", fmt::make_format_args(_tag, count, _what, kind, when));
}

uint64_t RepeatedLines::Seen(int64_t kind) const
{
    const auto found = _counts.find(kind);
    return found == _counts.end() ? 0 : found->second;
}

} // namespace qel
