#pragma once

#include "base/Color.h"

#include <string>
#include <string_view>

/// The markup of labels: <color=#RRGGBB>, <size=N> and <b>, each with its closing tag.
namespace qel::RichText {

/// What Escape puts in place of a "<": a character of the private range that labels draw as "<" and never read
/// as the start of a tag.
inline constexpr char32_t EscapedLessCode = 0xE03C;
inline constexpr std::string_view EscapedLess = "\xEE\x80\xBC";

/// Disarms text that came from another player or a server: every "<" that would open or close one of our
/// tags, in any letter case, becomes EscapedLess, so that a label shows the text exactly as it was typed.
/// Escape first, then add tags of your own.
std::string Escape(std::string_view text);

std::string Colored(std::string_view text, Color color);
/// `rgb` is 0xRRGGBB.
std::string Colored(std::string_view text, uint32_t rgb);
std::string Sized(std::string_view text, int size);
std::string Bold(std::string_view text);

} // namespace qel::RichText
