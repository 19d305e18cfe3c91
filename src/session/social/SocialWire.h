#pragma once

#include "base/ByteReader.h"

#include <algorithm>
#include <string>

namespace qel {

/// A fixed text field of `width` bytes at `at` that the message may cut short: what is there, up to its first
/// NUL, as code page 1252; empty when the message ends before it.
inline std::string TextUpTo(ByteReader& r, int64_t at, int64_t width)
{
    if (r.Size() <= at)
        return {};
    r.Seek(at);
    return r.CStr(std::min(width, r.Size() - at));
}

} // namespace qel
