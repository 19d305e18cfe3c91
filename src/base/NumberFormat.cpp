/*
 * Turns numbers into display text by working on their decimal digits as a string. Fixed does the
 * rounding for both float and double, differing only in how many significant digits it accepts.
 * The short, grouped and large-amount forms are built on its result, so they share its rounding
 * and its treatment of signs.
 */
#include "base/NumberFormat.h"

#include "base/Text.h"

#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

constexpr int FloatDigits = 7;
constexpr int DoubleDigits = 15;

void Increment(std::string& digits)
{
    // A 9 becomes 0 and carries to the left; when the carry leaves the front, the text grows, as
    // from "99" to "100".
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(0, "1");
}

/// Rounds the decimal digits that the type can vouch for, so that 0.15f counts as a half although it is stored
/// a little off.
std::string Fixed(double value, int significant, int decimals)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";

    const std::string scientific = fmt::format("{:.{}e}", std::abs(value), significant - 1);
    const size_t mark = scientific.find('e');
    const int exponent = ParseNumber<int>(std::string_view(scientific).substr(mark + 1)).value_or(0);
    std::string digits = std::string(std::max(-exponent, 0), '0') + scientific[0] + scientific.substr(2, mark - 2);

    // Keeps one digit beyond the wanted places to decide the rounding. 0.15f with one place has
    // the digits "01500000", cut to "015"; the 5 rounds "01" up to "02", and the point makes it
    // "0.2".
    digits.resize(std::max(exponent, 0) + 1 + decimals + 1, '0');
    const bool up = digits.back() >= '5';
    digits.pop_back();
    if (up)
        Increment(digits);

    const bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    if (decimals > 0)
        digits.insert(digits.size() - decimals, ".");
    return negative ? "-" + digits : digits;
}

std::string WithoutTrailingZeros(const std::string& fixed)
{
    // Without a point the zeros belong to the whole number, and trimming would turn "100" into
    // "1".
    return Contains(fixed, ".") ? std::string(TrimEnd(TrimEnd(fixed, "0"), ".")) : fixed;
}

} // namespace

std::string GroupDigits(std::string digits)
{
    const size_t first = digits.find_first_of("0123456789");
    if (first == std::string::npos)
        return digits;
    // Works from the right, so earlier insertions never shift the positions still to come.
    // Starting at the first digit keeps a comma from following the minus sign.
    for (size_t end = digits.size(); end > first + 3; end -= 3)
        digits.insert(end - 3, ",");
    return digits;
}

std::string FormatFixed(double value, int decimals)
{
    return Fixed(value, DoubleDigits, decimals);
}

std::string FormatFixed(float value, int decimals)
{
    return Fixed(value, FloatDigits, decimals);
}

std::string FormatShort(double value, int decimals)
{
    return WithoutTrailingZeros(FormatFixed(value, decimals));
}

std::string FormatShort(float value, int decimals)
{
    return WithoutTrailingZeros(FormatFixed(value, decimals));
}

std::string FormatLargeAmount(int64_t amount)
{
    struct Step {
        int64_t From;
        double Unit;
        int Decimals;
        std::string_view Suffix;
    };
    static constexpr Step Steps[] = {
        {1'000'000'000'000, 1e12, 2, "T"},
        {1'000'000'000, 1e9, 2, "B"},
        {100'000'000, 1e6, 1, "M"},
    };
    if (amount < 0)
        return "0";
    // The steps run from largest to smallest, so the first match is the right unit: 123,456,789
    // becomes "123.5M".
    for (const Step& step : Steps)
        if (amount >= step.From)
            return FormatShort(static_cast<double>(amount) / step.Unit, step.Decimals) + std::string(step.Suffix);
    return FormatGrouped(amount);
}

} // namespace qel
