#include "base/GameEncoding.h"

#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace qel::GameEncoding {
namespace {

// The bytes 0x80 to 0x9F. The five that the code page leaves undefined stand for themselves.
constexpr std::array<char32_t, 32> Map80 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<uint8_t> ByteOf(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<uint8_t>(character);
    if (const auto found = std::ranges::find(Map80, character); found != Map80.end())
        return static_cast<uint8_t>(0x80 + (found - Map80.begin()));
    return std::nullopt;
}

} // namespace

std::string Decode(ByteSpan bytes)
{
    // Most text of the data is plain ASCII, which stays as it is: it is copied whole up to the first byte that
    // is not.
    const auto plain = std::ranges::find_if(bytes, [](uint8_t byte) { return byte >= 0x80; });
    std::string text(bytes.begin(), plain);
    if (plain == bytes.end())
        return text;
    text.reserve(bytes.size() + (bytes.end() - plain) * 2);
    for (const uint8_t byte : std::span(plain, bytes.end())) {
        if (byte < 0x80)
            text += static_cast<char>(byte);
        else
            Utf8::Append(text, byte < 0xA0 ? Map80[byte - 0x80] : byte);
    }
    return text;
}

std::string DecodeToNul(ByteSpan bytes)
{
    if (bytes.empty())
        return {};
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    return Decode(
        bytes.first(nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes.data()) : bytes.size()));
}

Bytes Encode(std::string_view text)
{
    Bytes bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        const char32_t character = Utf8::Next(text);
        bytes.insert(bytes.end(), character > 0xFFFF ? 2 : 1, ByteOf(character).value_or('?'));
    }
    return bytes;
}

bool CanEncode(std::string_view text)
{
    while (!text.empty()) {
        if (!ByteOf(Utf8::Next(text)))
            return false;
    }
    return true;
}

} // namespace qel::GameEncoding
