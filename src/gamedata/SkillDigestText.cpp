#include "gamedata/SkillDigestText.h"

#include "base/Math.h"

#include <array>
#include <charconv>
#include <cmath>

namespace qel {
namespace {

/// Room for any number this text writes: "%g" of a double needs at most 13 characters, a 32-bit integer 11.
using NumberText = std::array<char, 32>;

/// "%g" with 6 significant digits into `out`, as FormatG6 says; where the text ends.
char* WriteG6(float value, NumberText& out)
{
    const auto copy = [&](std::string_view text) { return std::copy(text.begin(), text.end(), out.data()); };
    if (std::isnan(value))
        return copy("nan");
    if (std::isinf(value))
        return copy(value > 0 ? "inf" : "-inf");
    // A whole number below a million, as most of a record's numbers are, prints as its digits alone: "%g" keeps
    // six significant digits and drops the point and its trailing zeros.
    if (std::abs(value) < 1e6f && value == std::trunc(value)) {
        if (value == 0)
            return copy(std::signbit(value) ? "-0" : "0");
        return std::to_chars(out.data(), out.data() + out.size(), ToInt<int32_t>(value)).ptr;
    }
    // to_chars in the general form with a precision is defined as printf's %g in the C locale.
    return std::to_chars(out.data(), out.data() + out.size(), static_cast<double>(value), std::chars_format::general, 6)
        .ptr;
}

template <class Integer>
char* WriteInteger(Integer value, NumberText& out)
{
    return std::to_chars(out.data(), out.data() + out.size(), value).ptr;
}

} // namespace

SkillDigestText& SkillDigestText::Put(const char* begin, const char* end)
{
    // One character at a time: a number is a few of them, and the room was reserved.
    for (const char* c = begin; c != end; ++c)
        _bytes.push_back(static_cast<uint8_t>(*c));
    _bytes.push_back(',');
    return *this;
}

SkillDigestText& SkillDigestText::U16(int64_t value)
{
    NumberText text;
    return Put(text.data(), WriteInteger(static_cast<uint16_t>(value), text));
}

SkillDigestText& SkillDigestText::U32(uint32_t value)
{
    NumberText text;
    return Put(text.data(), WriteInteger(value, text));
}

SkillDigestText& SkillDigestText::I(int32_t value)
{
    NumberText text;
    return Put(text.data(), WriteInteger(value, text));
}

SkillDigestText& SkillDigestText::B(uint8_t value)
{
    NumberText text;
    return Put(text.data(), WriteInteger(value, text));
}

SkillDigestText& SkillDigestText::F(float value)
{
    NumberText text;
    return Put(text.data(), WriteG6(value, text));
}

SkillDigestText& SkillDigestText::Str(ByteSpan bytes)
{
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
    _bytes.push_back(',');
    return *this;
}

SkillDigestText& SkillDigestText::Append(const SkillDigestText& other)
{
    _bytes.insert(_bytes.end(), other._bytes.begin(), other._bytes.end());
    return *this;
}

std::string SkillDigestText::FormatG6(float value)
{
    NumberText text;
    return {text.data(), WriteG6(value, text)};
}

} // namespace qel
