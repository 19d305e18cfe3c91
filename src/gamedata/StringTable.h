#pragma once

#include "base/Bytes.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

/// A key-value text table of the PC data: lines of a key, a TAB and a text, "//" starting a comment anywhere.
/// Keys are case-sensitive; the first line of a key wins.
class StringTable {
public:
    /// Reads deciphered bytes (code page 1252). Lines without a TAB after their first character are ignored.
    static StringTable Parse(ByteSpan plain);

    /// The text of a key, or nothing.
    const std::string* Find(std::string_view key) const;
    /// The text of a key; the key itself when the table lacks it; "" for an empty key.
    std::string Lookup(std::string_view key) const;
    size_t Size() const { return _texts.size(); }

private:
    std::unordered_map<std::string, std::string> _texts;
};

} // namespace qel
