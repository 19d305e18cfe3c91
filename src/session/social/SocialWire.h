#pragma once

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <algorithm>
#include <string>
#include <string_view>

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

/// `text` (UTF-8) as ASCII, one "?" for each character outside it, in a NUL-ended field of `width` bytes.
inline void AsciiField(ByteWriter& w, std::string_view text, size_t width)
{
    std::string ascii;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            ascii += c;
        else if (byte >= 0xC0)
            ascii += '?';
    }
    w.CStr(ascii, width);
}

} // namespace qel
