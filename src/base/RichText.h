#pragma once

#include "base/Color.h"

#include <string>
#include <string_view>

/// The markup of labels: <color=#RRGGBB>, <size=N> and <b>, each with its closing tag.
namespace qel::RichText {

/// Disarms text that came from another player or a server: every "<" that would open or close one of our
/// tags, in any letter case, becomes "‹". Escape first, then add tags of your own.
std::string Escape(std::string_view text);

std::string Colored(std::string_view text, Color color);
/// `rgb` is 0xRRGGBB.
std::string Colored(std::string_view text, uint32_t rgb);
std::string Sized(std::string_view text, int size);
std::string Bold(std::string_view text);

} // namespace qel::RichText
