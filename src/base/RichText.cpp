/*
 * Builds label markup and neutralizes tags in foreign text; the wrapping functions insert their
 * text as it is, so Escape has to run before them.
 */
#include "base/RichText.h"

#include "base/Text.h"

#include <fmt/format.h>

namespace qel::RichText {
namespace {

/// `rest` is what follows a "<".
bool BeginsTag(std::string_view rest)
{
    if (rest.starts_with('/'))
        rest.remove_prefix(1);
    // "color" and "size" match as mere prefixes, whatever follows. A lone "b" counts only at the
    // end of the text.
    return StartsWithIgnoreCase(rest, "color") || StartsWithIgnoreCase(rest, "size") ||
           StartsWithIgnoreCase(rest, "b>") || EqualsIgnoreCase(rest, "b"); // Our own text may supply the ">".
}

} // namespace

std::string Escape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<' && BeginsTag(text.substr(i + 1)))
            escaped += EscapedLess;
        else
            escaped += text[i];
    }
    return escaped;
}

std::string Colored(std::string_view text, Color color)
{
    return Colored(text, color.ToRgb());
}

std::string Colored(std::string_view text, uint32_t rgb)
{
    // Pads to six digits, so 0xFF becomes "#0000FF".
    return fmt::format("<color=#{:06X}>{}</color>", rgb, text);
}

std::string Sized(std::string_view text, int size)
{
    return fmt::format("<size={}>{}</size>", size, text);
}

std::string Bold(std::string_view text)
{
    return fmt::format("<b>{}</b>", text);
}

} // namespace qel::RichText
