#include "gamedata/SkillDigestText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace qel {

SkillDigestText& SkillDigestText::Put(std::string_view text)
{
    _bytes.insert(_bytes.end(), text.begin(), text.end());
    _bytes.push_back(',');
    return *this;
}

SkillDigestText& SkillDigestText::U16(int64_t value)
{
    return Put(std::to_string(static_cast<uint16_t>(value)));
}

SkillDigestText& SkillDigestText::U32(uint32_t value)
{
    return Put(std::to_string(value));
}

SkillDigestText& SkillDigestText::I(int32_t value)
{
    return Put(std::to_string(value));
}

SkillDigestText& SkillDigestText::B(uint8_t value)
{
    return Put(std::to_string(value));
}

SkillDigestText& SkillDigestText::F(float value)
{
    return Put(FormatG6(value));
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
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // to_chars in the general form with a precision is defined as printf's %g in the C locale.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(value),
                                      std::chars_format::general, 6);
    return std::string(text.data(), result.ptr);
}

} // namespace qel
