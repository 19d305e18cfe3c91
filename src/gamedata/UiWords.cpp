/*
 * Collects lists of words from XML-like text, keyed by the Id of the element that holds them.
 * Indexing scans for the wanted tag, reads its Id attribute, then runs the same scan over the
 * element's content for its VALUE children and decodes the character references in each. The scan
 * is a plain forward search, not an XML parser: it keeps no tree and compares names by case. Views
 * into the source text are passed around while scanning, but what is stored are strings of its
 * own, so the text may go away afterwards.
 */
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

/// The named character references of HTML 4 (with "apos"): the Latin-1 letters and signs from U+00A0 in order,
/// then the others.
constexpr std::array<std::string_view, 96> Latin1Entities = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// The size must equal the number of entries: more would not compile, and fewer would leave blank
// names at the end that "&;" would match. Case matters in the names, as "dagger" and "Dagger" are
// different characters.
constexpr std::array<std::pair<std::string_view, char32_t>, 157> OtherEntities = {{
    {"quot", 0x22},     {"amp", 0x26},       {"apos", 0x27},      {"lt", 0x3C},       {"gt", 0x3E},
    {"OElig", 0x152},   {"oelig", 0x153},    {"Scaron", 0x160},   {"scaron", 0x161},  {"Yuml", 0x178},
    {"fnof", 0x192},    {"circ", 0x2C6},     {"tilde", 0x2DC},    {"Alpha", 0x391},   {"Beta", 0x392},
    {"Gamma", 0x393},   {"Delta", 0x394},    {"Epsilon", 0x395},  {"Zeta", 0x396},    {"Eta", 0x397},
    {"Theta", 0x398},   {"Iota", 0x399},     {"Kappa", 0x39A},    {"Lambda", 0x39B},  {"Mu", 0x39C},
    {"Nu", 0x39D},      {"Xi", 0x39E},       {"Omicron", 0x39F},  {"Pi", 0x3A0},      {"Rho", 0x3A1},
    {"Sigma", 0x3A3},   {"Tau", 0x3A4},      {"Upsilon", 0x3A5},  {"Phi", 0x3A6},     {"Chi", 0x3A7},
    {"Psi", 0x3A8},     {"Omega", 0x3A9},    {"alpha", 0x3B1},    {"beta", 0x3B2},    {"gamma", 0x3B3},
    {"delta", 0x3B4},   {"epsilon", 0x3B5},  {"zeta", 0x3B6},     {"eta", 0x3B7},     {"theta", 0x3B8},
    {"iota", 0x3B9},    {"kappa", 0x3BA},    {"lambda", 0x3BB},   {"mu", 0x3BC},      {"nu", 0x3BD},
    {"xi", 0x3BE},      {"omicron", 0x3BF},  {"pi", 0x3C0},       {"rho", 0x3C1},     {"sigmaf", 0x3C2},
    {"sigma", 0x3C3},   {"tau", 0x3C4},      {"upsilon", 0x3C5},  {"phi", 0x3C6},     {"chi", 0x3C7},
    {"psi", 0x3C8},     {"omega", 0x3C9},    {"thetasym", 0x3D1}, {"upsih", 0x3D2},   {"piv", 0x3D6},
    {"ensp", 0x2002},   {"emsp", 0x2003},    {"thinsp", 0x2009},  {"zwnj", 0x200C},   {"zwj", 0x200D},
    {"lrm", 0x200E},    {"rlm", 0x200F},     {"ndash", 0x2013},   {"mdash", 0x2014},  {"lsquo", 0x2018},
    {"rsquo", 0x2019},  {"sbquo", 0x201A},   {"ldquo", 0x201C},   {"rdquo", 0x201D},  {"bdquo", 0x201E},
    {"dagger", 0x2020}, {"Dagger", 0x2021},  {"bull", 0x2022},    {"hellip", 0x2026}, {"permil", 0x2030},
    {"prime", 0x2032},  {"Prime", 0x2033},   {"lsaquo", 0x2039},  {"rsaquo", 0x203A}, {"oline", 0x203E},
    {"frasl", 0x2044},  {"euro", 0x20AC},    {"image", 0x2111},   {"weierp", 0x2118}, {"real", 0x211C},
    {"trade", 0x2122},  {"alefsym", 0x2135}, {"larr", 0x2190},    {"uarr", 0x2191},   {"rarr", 0x2192},
    {"darr", 0x2193},   {"harr", 0x2194},    {"crarr", 0x21B5},   {"lArr", 0x21D0},   {"uArr", 0x21D1},
    {"rArr", 0x21D2},   {"dArr", 0x21D3},    {"hArr", 0x21D4},    {"forall", 0x2200}, {"part", 0x2202},
    {"exist", 0x2203},  {"empty", 0x2205},   {"nabla", 0x2207},   {"isin", 0x2208},   {"notin", 0x2209},
    {"ni", 0x220B},     {"prod", 0x220F},    {"sum", 0x2211},     {"minus", 0x2212},  {"lowast", 0x2217},
    {"radic", 0x221A},  {"prop", 0x221D},    {"infin", 0x221E},   {"ang", 0x2220},    {"and", 0x2227},
    {"or", 0x2228},     {"cap", 0x2229},     {"cup", 0x222A},     {"int", 0x222B},    {"there4", 0x2234},
    {"sim", 0x223C},    {"cong", 0x2245},    {"asymp", 0x2248},   {"ne", 0x2260},     {"equiv", 0x2261},
    {"le", 0x2264},     {"ge", 0x2265},      {"sub", 0x2282},     {"sup", 0x2283},    {"nsub", 0x2284},
    {"sube", 0x2286},   {"supe", 0x2287},    {"oplus", 0x2295},   {"otimes", 0x2297}, {"perp", 0x22A5},
    {"sdot", 0x22C5},   {"lceil", 0x2308},   {"rceil", 0x2309},   {"lfloor", 0x230A}, {"rfloor", 0x230B},
    {"lang", 0x2329},   {"rang", 0x232A},    {"loz", 0x25CA},     {"spades", 0x2660}, {"clubs", 0x2663},
    {"hearts", 0x2665}, {"diams", 0x2666},
}};

/// The character an entity's name (what stands between '&' and ';') stands for; none for a name not known or a
/// number that is no character.
std::optional<char32_t> EntityCharacter(std::string_view name)
{
    // A numeric reference, decimal or hexadecimal: "#65" and "#x41" both give 'A'. A "#" with
    // nothing after it goes on to the name tables, where it is not found.
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // The number must use up all the digits, so "#12a" is refused, as are zero, values too
        // large for Unicode and the surrogates 0xD800 to 0xDFFF, which are not characters by
        // themselves.
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && value > 0 &&
            value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
            return value;
        return std::nullopt;
    }
    // The position gives the character, so the order of the table must not change: "copy" stands
    // at index 9 and gives 0xA9.
    for (size_t i = 0; i < Latin1Entities.size(); ++i)
        if (Latin1Entities[i] == name)
            return static_cast<char32_t>(0xA0 + i);
    for (const auto& [entity, value] : OtherEntities)
        if (entity == name)
            return value;
    return std::nullopt;
}

// Keeps a search for one tag from stopping at a longer name that begins the same way, such as
// "VALUES" for "VALUE".
bool IsNameEnd(char c)
{
    return c == '>' || c == '/' || Contains(WhiteSpace, std::string_view(&c, 1));
}

/// The quoted value of the attribute `name` inside an opening tag's attribute text, or nothing.
std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view name)
{
    // The name may also occur inside another name or a value, so each hit is tested and the search
    // moves on when it does not fit. In GridId="3" Id="7", the first "Id" follows a letter and is
    // passed over, and the second gives "7".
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
        // White space is allowed on both sides of the equals sign. A value without quotes is not
        // accepted, and the search goes on behind it.
        rest = TrimStart(rest.substr(1));
        if (rest.empty() || (rest[0] != '"' && rest[0] != '\''))
            continue;
        // Closed by the same kind of quote that opened it, so the other kind may stand inside the
        // value. A quote that is never closed ends the search, with no value found.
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
    // The opening is searched without its '>', because attributes may come before it.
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
        // An element that is never closed ends the scan; those already handed over remain.
        if (end == std::string_view::npos)
            return;
        // Both pieces are views into the text. The attributes run from the end of the tag's name
        // up to its '>', and the content ends at the first closing tag of that name.
        element(text.substr(nameEnd, tagEnd - nameEnd), text.substr(tagEnd + 1, end - tagEnd - 1));
        // Goes on behind the closing tag, so elements inside the content are not visited by this
        // scan; the caller scans the content itself when it wants them.
        at = end + close.size();
    }
}

} // namespace

UiWords UiWords::Index(std::string_view text, std::string_view tag)
{
    UiWords words;
    ForEachElement(text, tag, [&](std::string_view attributes, std::string_view content) {
        const auto id = Attribute(attributes, "Id");
        // Leaves this element alone and lets the scan go on. The first element with an Id wins,
        // and later ones with the same Id do not add to its list.
        if (!id || words._values.contains(std::string(*id)))
            return;
        std::vector<std::string> values;
        // The values keep the order they have in the text. An element without any is stored with
        // an empty list, which a lookup cannot tell from an unknown Id.
        ForEachElement(content, "VALUE",
                       [&](std::string_view, std::string_view value) { values.push_back(DecodeEntities(value)); });
        // The Id is stored as written; unlike the values, it does not have its character
        // references decoded.
        words._values.emplace(std::string(*id), std::move(values));
    });
    return words;
}

const std::vector<std::string>& UiWords::Values(std::string_view id) const
{
    // Static, so the reference returned for an unknown Id stays valid after the call. A reference
    // to a found list lives as long as its entry in this object.
    static const std::vector<std::string> none;
    const auto found = _values.find(std::string(id));
    return found == _values.end() ? none : found->second;
}

// Decodes in a single pass, and what has been decoded is not looked at again: "&amp;lt;" becomes
// "&lt;" and not "<".
std::string UiWords::DecodeEntities(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        // The semicolon must come within 12 characters, enough for the longest name in the tables,
        // so an ordinary '&' in running text is not paired with a distant one.
        if (semicolon == std::string_view::npos || semicolon - i > 12) {
            result += text[i++];
            continue;
        }
        const std::optional<char32_t> character = EntityCharacter(text.substr(i + 1, semicolon - i - 1));
        // Only the '&' is copied, so that a reference starting within the refused piece is still
        // found: "A & B&gt;" becomes "A & B>".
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
