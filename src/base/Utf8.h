#pragma once

#include <string>
#include <string_view>

/// Text by characters rather than bytes. Each invalid byte counts as one replacement character.
namespace qel::Utf8 {

constexpr char32_t Replacement = 0xFFFD;

/// Takes the first character off a text that is not empty.
char32_t Next(std::string_view& text);
void Append(std::string& text, char32_t character);

size_t Length(std::string_view text);
/// The first `count` characters, or all when there are fewer.
std::string_view Left(std::string_view text, size_t count);

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

/// The text with every invalid byte replaced.
std::string Repair(std::string_view text);

} // namespace qel::Utf8
