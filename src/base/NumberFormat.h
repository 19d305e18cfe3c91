#pragma once

#include <concepts>
#include <cstdint>
#include <string>

// Numbers as the player reads them. Halves round away from zero, and a value that rounds to zero has no sign.
namespace qel {

/// Puts commas into a text of digits with an optional minus sign.
std::string GroupDigits(std::string digits);

/// Exactly `decimals` places (the formats "0", "0.0", "F2"): 2.25 with one place is "2.3".
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(float value, int decimals);

/// Up to `decimals` places, without trailing zeros (the formats "0.#", "0.##"): "2.5", "3".
std::string FormatShort(double value, int decimals);
std::string FormatShort(float value, int decimals);

/// A whole number in groups of three (the format "N0"): "1,234,567".
template <class Number>
std::string FormatGrouped(Number value)
{
    if constexpr (std::integral<Number>)
        return GroupDigits(std::to_string(value));
    else
        return GroupDigits(FormatFixed(value, 0));
}

/// A large amount shortened: "99,999,999" in full; from 100 million on "100M", "1.25B", "2T"; below 0, "0".
std::string FormatLargeAmount(int64_t amount);

} // namespace qel
