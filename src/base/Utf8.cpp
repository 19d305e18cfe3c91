/*
 * Decodes UTF-8 one character at a time with Next and encodes with Append; the other functions
 * loop over these two, so they treat bad input alike.
 */
#include "base/Utf8.h"

#include <array>
#include <bit>
#include <cstdint>

namespace qel::Utf8 {
namespace {

// By length in bytes, the first character that needs that many.
constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};

bool IsCharacter(char32_t value)
{
    return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

} // namespace

char32_t Next(std::string_view& text)
{
    const auto lead = static_cast<uint8_t>(text.front());
    // Only the lead byte is dropped until the sequence proves valid, so a failure costs one byte
    // and decoding resumes at the next.
    text.remove_prefix(1);
    if (lead < 0x80)
        return lead;

    const auto length = static_cast<size_t>(std::countl_one(lead));
    // One leading set bit marks a stray continuation byte, and five or more mark no valid lead.
    if (length < 2 || length > 4 || text.size() < length - 1)
        return Replacement;
    char32_t value = lead & (0x7F >> length);
    for (const char next : text.substr(0, length - 1)) {
        if ((next & 0xC0) != 0x80)
            return Replacement;
        value = value << 6 | (next & 0x3F);
    }
    // Rejects overlong forms, such as C0 80 for 0, as well as surrogates and values above
    // 0x10FFFF.
    if (value < Smallest[length] || !IsCharacter(value))
        return Replacement;
    text.remove_prefix(length - 1);
    return value;
}

void Append(std::string& text, char32_t character)
{
    if (!IsCharacter(character))
        character = Replacement;
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    const int length = character < Smallest[3] ? 2 : character < Smallest[4] ? 3 : 4;
    // The cast keeps the low byte: for U+00E9, 0xFF00 >> 2 leaves C0 and 0xE9 >> 6 adds 3, giving
    // C3; the loop then appends A9.
    text += static_cast<char>(0xFF00 >> length | character >> 6 * (length - 1));
    for (int shift = 6 * (length - 2); shift >= 0; shift -= 6)
        text += static_cast<char>(0x80 | (character >> shift & 0x3F));
}

size_t Length(std::string_view text)
{
    size_t length = 0;
    for (; !text.empty(); ++length)
        Next(text);
    return length;
}

std::string_view Left(std::string_view text, size_t count)
{
    std::string_view rest = text;
    for (; count > 0 && !rest.empty(); --count)
        Next(rest);
    return text.substr(0, text.size() - rest.size());
}

std::u32string Decode(std::string_view text)
{
    std::u32string characters;
    while (!text.empty())
        characters += Next(text);
    return characters;
}

std::string Encode(std::u32string_view characters)
{
    std::string text;
    for (const char32_t character : characters)
        Append(text, character);
    return text;
}

std::string Repair(std::string_view text)
{
    return Encode(Decode(text));
}

} // namespace qel::Utf8
