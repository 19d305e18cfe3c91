#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

/// The canonical text of a skill record whose MD5 every skill request carries: the record's fields in a fixed
/// order, each as ASCII text followed by a comma.
class SkillDigestText {
public:
    SkillDigestText() { _bytes.reserve(2048); }

    /// The low 16 bits, unsigned: -1 is written as 65535.
    SkillDigestText& U16(int64_t value);
    SkillDigestText& U32(uint32_t value);
    SkillDigestText& I(int32_t value);
    SkillDigestText& B(uint8_t value);
    SkillDigestText& F(float value);
    /// The raw code page 1252 bytes of a file string.
    SkillDigestText& Str(ByteSpan bytes);
    SkillDigestText& Append(const SkillDigestText& other);

    const Bytes& ToArray() const { return _bytes; }

    /// C's "%g" with 6 significant digits of the value widened to double, whatever the locale.
    static std::string FormatG6(float value);

private:
    SkillDigestText& Put(const char* begin, const char* end);

    Bytes _bytes;
};

} // namespace qel
