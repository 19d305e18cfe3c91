/*
 * Compares, searches, cuts and rewrites UTF-8 text byte by byte. Case changes go through
 * ChangedByte, which finds the character around a byte and maps it with Upper or Lower;
 * comparison, hashing and search share UpperByte, so they agree on what counts as equal. Trimming,
 * splitting and the file name functions return views into the caller's text, which must outlive
 * them, while the functions that change text return new strings.
 */
#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qel {
namespace {

// Both cases of every letter of the code page have the same length in UTF-8, so case changes keep offsets.
struct CasePair {
    char32_t Lower;
    char32_t Upper;
};
constexpr std::array<CasePair, 4> OddPairs = {{{0x161, 0x160}, {0x153, 0x152}, {0x17E, 0x17D}, {0xFF, 0x178}}};
constexpr char32_t CaseDistance = 0x20;

bool IsRegularUpper(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

char32_t Upper(char32_t c)
{
    // For c below 0x20 the subtraction wraps to a huge value, which is no upper-case letter. 0xF7
    // would give 0xD7, which IsRegularUpper excludes, so the division sign stays as it is.
    if (IsRegularUpper(c - CaseDistance))
        return c - CaseDistance;
    const auto pair = std::ranges::find(OddPairs, c, &CasePair::Lower);
    return pair == OddPairs.end() ? c : pair->Upper;
}

char32_t Lower(char32_t c)
{
    if (IsRegularUpper(c))
        return c + CaseDistance;
    const auto pair = std::ranges::find(OddPairs, c, &CasePair::Upper);
    return pair == OddPairs.end() ? c : pair->Lower;
}

/// The byte at `index` once the character that it belongs to has gone through `change`.
uint8_t ChangedByte(std::string_view text, size_t index, char32_t (*change)(char32_t))
{
    const auto byte = static_cast<uint8_t>(text[index]);
    if (byte < 0x80)
        return static_cast<uint8_t>(change(byte));
    // A continuation byte is taken as the second of a pair. In a longer character the byte before
    // it is no two-byte lead, so the next test leaves it alone.
    const size_t lead = byte >= 0xC0 || index == 0 ? index : index - 1;
    if ((text[lead] & 0xE0) != 0xC0 || lead + 1 == text.size() || (text[lead + 1] & 0xC0) != 0x80)
        return byte;
    // For U+00E9, bytes C3 A9: 3 << 6 | 0x29 is 0xE9, Upper gives 0xC9, and the bytes become C3
    // 89.
    const char32_t changed = change((text[lead] & 0x1F) << 6 | (text[lead + 1] & 0x3F));
    return static_cast<uint8_t>(index == lead ? 0xC0 | changed >> 6 : 0x80 | (changed & 0x3F));
}

uint8_t UpperByte(std::string_view text, size_t index)
{
    const auto byte = static_cast<uint8_t>(text[index]);
    if (byte < 0x80)
        return byte >= 'a' && byte <= 'z' ? byte - CaseDistance : byte;
    return ChangedByte(text, index, Upper);
}

std::string Changed(std::string_view text, char32_t (*change)(char32_t))
{
    std::string result(text);
    for (size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(ChangedByte(text, i, change));
    return result;
}

} // namespace

std::string ToLower(std::string_view text)
{
    return Changed(text, Lower);
}

std::string ToUpper(std::string_view text)
{
    return Changed(text, Upper);
}

int CompareIgnoreCase(std::string_view a, std::string_view b)
{
    const size_t shared = std::min(a.size(), b.size());
    for (size_t i = 0; i < shared; ++i) {
        if (const int difference = UpperByte(a, i) - UpperByte(b, i))
            return difference;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

size_t HashIgnoreCase(std::string_view text)
{
    uint64_t hash = 0xCBF29CE484222325; // FNV-1a
    // Hashing the upper-case bytes gives texts that EqualsIgnoreCase matches the same hash. The
    // product wraps modulo 2^64.
    for (size_t i = 0; i < text.size(); ++i)
        hash = (hash ^ UpperByte(text, i)) * 0x100000001B3;
    return hash;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareIgnoreCase(a, b) == 0;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view start)
{
    return EqualsIgnoreCase(text.substr(0, start.size()), start);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && EqualsIgnoreCase(text.substr(text.size() - end.size()), end);
}

size_t FindIgnoreCase(std::string_view text, std::string_view part, size_t from)
{
    // An empty part matches at `from` itself, up to and including the end of the text. Testing
    // `at` first keeps the subtraction from wrapping.
    for (size_t at = from; at <= text.size() && text.size() - at >= part.size(); ++at) {
        if (StartsWithIgnoreCase(text.substr(at), part))
            return at;
    }
    return std::string_view::npos;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part)
{
    return FindIgnoreCase(text, part) != std::string_view::npos;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string_view Trim(std::string_view text, std::string_view characters)
{
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string_view TrimStart(std::string_view text, std::string_view characters)
{
    // Text made up only of the characters gives npos, which min turns into an empty rest.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view characters)
{
    // npos + 1 wraps to 0, so text with nothing to keep comes out empty.
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

bool IsBlank(std::string_view text)
{
    return TrimStart(text).empty();
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> pieces;
    // There is one piece more than there are separators: "a,,b" cut at commas gives "a", "" and
    // "b", and empty text gives one empty piece.
    while (true) {
        const size_t end = text.find_first_of(separators);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> SplitWords(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> words = Split(text, separators);
    std::erase(words, std::string_view());
    return words;
}

std::string WithoutControls(std::string_view text)
{
    std::string plain(text);
    for (char& c : plain)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return plain;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // An empty `from` would match without shortening the text and loop for ever, so it replaces
    // nothing. Inserted text is not searched again.
    for (size_t at = 0; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string_view FileName(std::string_view path)
{
    return path.substr(path.find_last_of("/\\") + 1);
}

std::string_view FileStem(std::string_view path)
{
    const std::string_view name = FileName(path);
    // Without a dot, rfind gives npos and the whole name is the stem; "a.b.dds" gives "a.b".
    return name.substr(0, name.rfind('.'));
}

std::string_view FileExtension(std::string_view path)
{
    return FileName(path).substr(FileStem(path).size());
}

std::string WithExtension(std::string_view path, std::string_view extension)
{
    // Only the extension is cut, so the folder stays: "a/b.dds" with ".png" gives "a/b.png".
    path.remove_suffix(FileExtension(path).size());
    return std::string(path).append(extension);
}

} // namespace qel
