/*
 * Fills printf-like placeholders without calling printf. The main loop copies ordinary characters,
 * has each "%" read as a placeholder, and passes the next argument on to be converted and padded.
 * Arguments are converted by what they hold, not by what the letter claims, so a mismatch falls
 * back to the argument's plain text instead of failing.
 */
#include "gamedata/TextFormat.h"

#include "base/Math.h"
#include "base/Text.h"
#include "base/Utf8.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace qel {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string PlainText(const FormatArg& arg)
{
    if (const auto* text = std::get_if<std::string>(&arg))
        return *text;
    if (const auto* whole = std::get_if<int64_t>(&arg))
        return std::to_string(*whole);
    return fmt::format("{}", std::get<double>(arg));
}

std::optional<double> AsDouble(const FormatArg& arg)
{
    if (const auto* whole = std::get_if<int64_t>(&arg))
        return static_cast<double>(*whole);
    if (const auto* real = std::get_if<double>(&arg))
        return *real;
    return ParseNumber<double>(std::get<std::string>(arg));
}

std::optional<int64_t> AsInteger(const FormatArg& arg)
{
    if (const auto* whole = std::get_if<int64_t>(&arg))
        return *whole;
    // The limit lies just below 2^63, about 9.22e18, so the rounded value fits the result type.
    if (const auto* real = std::get_if<double>(&arg)) {
        // Rounded as a checked conversion of a real to a whole number would; beyond the range it is not a number.
        if (!std::isfinite(*real) || std::abs(*real) >= 9.2e18)
            return std::nullopt;
        return RoundToInt<int64_t>(*real);
    }
    return ParseNumber<int64_t>(std::get<std::string>(arg));
}

// The digits are counted without the sign: -42 with 5 digits becomes "-00042". The magnitude is
// taken in unsigned arithmetic because the smallest int64_t has no positive counterpart.
std::string ZeroPadded(int64_t value, int digits)
{
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string text = std::to_string(magnitude);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

// Expects digits only; none give 0. Stopping as soon as the cap is passed keeps a very long run of
// digits from overflowing the int.
int CappedNumber(std::string_view digits, int cap)
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > cap)
            return cap;
    }
    return value;
}

// Width is a view into the format, so a placeholder must not outlive it. Length counts from the
// "%" to the letter.
struct Placeholder {
    std::string_view Width;
    std::optional<int> Precision;
    char Conversion = 0;
    size_t Length = 0;
};

/// The placeholder at `at` (which holds a "%"), or nothing when the text there is not one.
std::optional<Placeholder> ReadPlaceholder(std::string_view format, size_t at)
{
    // For "%-5.2f" this yields Width "-5", Precision 2, Conversion 'f' and Length 6.
    size_t i = at + 1;
    const size_t widthStart = i;
    if (i < format.size() && format[i] == '-')
        ++i;
    while (i < format.size() && IsDigit(format[i]))
        ++i;
    Placeholder found;
    found.Width = format.substr(widthStart, i - widthStart);
    if (i < format.size() && format[i] == '.') {
        size_t j = i + 1;
        while (j < format.size() && IsDigit(format[j]))
            ++j;
        // A dot without digits is not stepped over, so the letter test below meets the dot and
        // "%.f" is no placeholder.
        if (j > i + 1) {
            found.Precision = CappedNumber(format.substr(i + 1, j - i - 1), TextFormat::MaxPrecision);
            i = j;
        }
    }
    if (i >= format.size() || !Contains("sdufi%", std::string_view(&format[i], 1)))
        return std::nullopt;
    found.Conversion = format[i];
    found.Length = i + 1 - at;
    return found;
}

std::string Fill(const Placeholder& placeholder, const FormatArg& arg)
{
    const std::string_view width = placeholder.Width;
    // A lone "0" is no zero padding, as no digit count follows it.
    const bool zeroPadded = width.size() > 1 && width[0] == '0';
    std::string text;
    if (placeholder.Conversion == 'f') {
        if (const auto value = AsDouble(arg))
            text = fmt::format("{:.{}f}", *value, placeholder.Precision.value_or(6));
        else
            text = PlainText(arg);
    } else if (placeholder.Conversion != 's' && zeroPadded) {
        const int digits = CappedNumber(width.substr(1), TextFormat::MaxWidth);
        if (const auto value = AsInteger(arg))
            text = ZeroPadded(*value, digits);
        else
            text = PlainText(arg);
    } else {
        // No number is asked for here, so "%d" with the real 2.5 gives "2.5".
        text = PlainText(arg);
    }

    const bool left = width.starts_with('-');
    const std::string_view digits = left ? width.substr(1) : width;
    // A width that starts with '0' gets no spaces: for whole numbers the zeros are already in
    // place, and for 's' and 'f' it has no effect.
    if (width.starts_with('0') || digits.empty())
        return text;
    const auto pad = static_cast<size_t>(CappedNumber(digits, TextFormat::MaxWidth));
    // Counted in characters, not bytes, so that accented letters, which take several bytes in
    // UTF-8, still line up.
    const size_t length = Utf8::Length(text);
    if (length >= pad)
        return text;
    return left ? text + std::string(pad - length, ' ') : std::string(pad - length, ' ') + text;
}

} // namespace

std::string CFormat(std::string_view format, std::span<const FormatArg> args)
{
    if (format.empty() || args.empty())
        return std::string(format);
    std::string result;
    result.reserve(format.size() + 16);
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            result += format[i++];
            continue;
        }
        const auto placeholder = ReadPlaceholder(format, i);
        // Only the "%" is copied and reading goes on behind it, so "50% off" stays as written.
        if (!placeholder) {
            result += format[i++];
            continue;
        }
        // Takes no argument: "%s: %d%%" with "HP" and 50 gives "HP: 50%".
        if (placeholder->Conversion == '%')
            result += '%';
        else if (next < args.size())
            result += Fill(*placeholder, args[next++]);
        // Also done when the arguments have run out, which is how such a placeholder vanishes from
        // the result.
        i += placeholder->Length;
    }
    return result;
}

} // namespace qel
