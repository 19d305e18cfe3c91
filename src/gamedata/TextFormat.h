#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace qel {

/// One value to fill into a server-message text: a text or a number.
using FormatArg = std::variant<std::string, int64_t, double>;

/// Printf-style filling of the texts that the data files give for server messages.
///
/// Placeholders are "%", an optional width ("-" and digits), an optional "." and precision, and one of the
/// letters s, d, u, i, f or "%". They take the arguments in order; once those run out they become empty, and
/// surplus arguments are ignored. Without arguments the text comes back as it is, "%%" included.
/// A text that is not a number where %f or a zero-padded %05d wants one is used as it stands, since these
/// formats come from data files. Widths are capped at `MaxWidth` and precisions at `MaxPrecision`. Nothing
/// depends on the locale, and the format never reaches printf.
std::string CFormat(std::string_view format, std::span<const FormatArg> args);

namespace TextFormat {
constexpr int MaxWidth = 256;
constexpr int MaxPrecision = 20;
} // namespace TextFormat

} // namespace qel
