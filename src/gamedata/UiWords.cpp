#include "gamedata/UiWords.h"

#include "base/Text.h"
#include "base/Utf8.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace qel {
namespace {

constexpr std::array<std::pair<std::string_view, char32_t>, 18> NamedEntities = {{
    {"amp", '&'},
    {"lt", '<'},
    {"gt", '>'},
    {"quot", '"'},
    {"apos", '\''},
    {"nbsp", 0xA0},
    {"copy", 0xA9},
    {"reg", 0xAE},
    {"trade", 0x2122},
    {"hellip", 0x2026},
    {"ndash", 0x2013},
    {"mdash", 0x2014},
    {"lsquo", 0x2018},
    {"rsquo", 0x2019},
    {"ldquo", 0x201C},
    {"rdquo", 0x201D},
    {"middot", 0xB7},
    {"euro", 0x20AC},
}};

/// The character an entity's name (what stands between '&' and ';') stands for; none for a name not known or a
/// number that is no character.
std::optional<char32_t> EntityCharacter(std::string_view name)
{
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && value > 0 &&
            value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
            return value;
        return std::nullopt;
    }
    for (const auto& [entity, value] : NamedEntities)
        if (entity == name)
            return value;
    return std::nullopt;
}

bool IsNameEnd(char c)
{
    return c == '>' || c == '/' || Contains(WhiteSpace, std::string_view(&c, 1));
}

/// The quoted value of the attribute `name` inside an opening tag's attribute text, or nothing.
std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view name)
{
    for (size_t at = attributes.find(name); at != std::string_view::npos; at = attributes.find(name, at + 1)) {
        const bool wordStart =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(attributes[at - 1])) || attributes[at - 1] == '_');
        std::string_view rest = attributes.substr(at + name.size());
        const bool wordEnd = rest.empty() || !(std::isalnum(static_cast<unsigned char>(rest[0])) || rest[0] == '_');
        if (!wordStart || !wordEnd)
            continue;
        rest = TrimStart(rest);
        if (!rest.starts_with('='))
            continue;
        rest = TrimStart(rest.substr(1));
        if (rest.empty() || (rest[0] != '"' && rest[0] != '\''))
            continue;
        const size_t close = rest.find(rest[0], 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return rest.substr(1, close - 1);
    }
    return std::nullopt;
}

/// Calls `element(attributes, content)` for each element of `tag` in `text`, in order.
template <class Element>
void ForEachElement(std::string_view text, std::string_view tag, Element&& element)
{
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    size_t at = 0;
    while ((at = text.find(open, at)) != std::string_view::npos) {
        const size_t nameEnd = at + open.size();
        if (nameEnd >= text.size() || !IsNameEnd(text[nameEnd])) {
            at = nameEnd;
            continue;
        }
        const size_t tagEnd = text.find('>', nameEnd);
        if (tagEnd == std::string_view::npos)
            return;
        const size_t end = text.find(close, tagEnd + 1);
        if (end == std::string_view::npos)
            return;
        element(text.substr(nameEnd, tagEnd - nameEnd), text.substr(tagEnd + 1, end - tagEnd - 1));
        at = end + close.size();
    }
}

} // namespace

UiWords UiWords::Index(std::string_view text, std::string_view tag)
{
    UiWords words;
    ForEachElement(text, tag, [&](std::string_view attributes, std::string_view content) {
        const auto id = Attribute(attributes, "Id");
        if (!id || words._values.contains(std::string(*id)))
            return;
        std::vector<std::string> values;
        ForEachElement(content, "VALUE",
                       [&](std::string_view, std::string_view value) { values.push_back(DecodeEntities(value)); });
        words._values.emplace(std::string(*id), std::move(values));
    });
    return words;
}

const std::vector<std::string>& UiWords::Values(std::string_view id) const
{
    static const std::vector<std::string> none;
    const auto found = _values.find(std::string(id));
    return found == _values.end() ? none : found->second;
}

std::string UiWords::DecodeEntities(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            result += text[i++];
            continue;
        }
        const std::optional<char32_t> character = EntityCharacter(text.substr(i + 1, semicolon - i - 1));
        if (!character) {
            result += text[i++];
            continue;
        }
        Utf8::Append(result, *character);
        i = semicolon + 1;
    }
    return result;
}

} // namespace qel
