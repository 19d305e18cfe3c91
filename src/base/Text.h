#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small operations on UTF-8 text. None depends on the locale. Letter case covers the letters of code page 1252.
namespace qel {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// Negative, zero or positive, as the upper-case forms compare.
int CompareIgnoreCase(std::string_view a, std::string_view b);
size_t HashIgnoreCase(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view start);
bool EndsWithIgnoreCase(std::string_view text, std::string_view end);
/// The byte offset of the first match at or after `from`, or npos.
size_t FindIgnoreCase(std::string_view text, std::string_view part, size_t from = 0);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool Contains(std::string_view text, std::string_view part);

constexpr std::string_view WhiteSpace = " \t\r\n\v\f";
std::string_view Trim(std::string_view text, std::string_view characters = WhiteSpace);
std::string_view TrimStart(std::string_view text, std::string_view characters = WhiteSpace);
std::string_view TrimEnd(std::string_view text, std::string_view characters = WhiteSpace);
bool IsBlank(std::string_view text);

/// Cuts at each of the `separators`. The pieces are views into `text`.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators);
/// The same without the empty pieces.
std::vector<std::string_view> SplitWords(std::string_view text, std::string_view separators = WhiteSpace);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
/// The text with every control character (below 0x20, and 0x7F) as '?': for names from outside that go into a
/// log line or an object's name, where a line break would forge a line.
std::string WithoutControls(std::string_view text);

/// File names as the PC data writes them, with either slash: "a\b.dds" has the name "b.dds", the stem "b"
/// and the extension ".dds".
std::string_view FileName(std::string_view path);
std::string_view FileStem(std::string_view path);
std::string_view FileExtension(std::string_view path);
std::string WithExtension(std::string_view path, std::string_view extension);

/// A decimal number that fills the text, apart from surrounding white space and a plus sign, and fits the type.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

} // namespace qel
