/*
 * Turns a string with optional markup into positioned glyph quads, line measures and caret
 * positions. Parse and ReadTag first flatten the text into characters that each carry their own
 * colour, size and weight. Make then measures them, breaks lines, sizes each line, drops lines
 * that do not fit when truncating, and places the rest. It works in window pixels, so rounding
 * lands on whole pixels, and divides by the pixels per unit for its results, which are measured
 * from the box's top-left corner with y up.
 */
#include "engine/widgets/TextLayout.h"

#include "base/RichText.h"
#include "base/Utf8.h"
#include "engine/widgets/Font.h"

namespace qel {
namespace {

constexpr int MaxTagDepth = 32;
constexpr int MaxTagSize = 400;

struct StyledChar {
    char32_t Code = 0;
    Color Tint;
    int Size = 0;
    bool Bold = false;
};

enum class TagKind { Color, Size, Bold };

// The whole style as it was before a tag opened, which the closing tag puts back.
struct OpenTag {
    TagKind Kind;
    Color Tint;
    int Size;
    bool Bold;
};

std::optional<Color> ParseHex(std::string_view hex)
{
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : hex) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    // Eight digits carry the alpha in the last byte: FF000080 gives the colour FF0000 and 0x80 /
    // 255, about 0.5.
    return hex.size() == 6 ? Color::FromRgb(value) : Color::FromRgb(value >> 8, (value & 0xFF) / 255.f);
}

/// Applies the tag at the start of `rest` if there is a valid one, and gives its length in bytes.
size_t ReadTag(std::string_view rest, std::vector<OpenTag>& open, StyledChar& style)
{
    const size_t end = rest.find('>');
    if (end == std::string_view::npos || end > 20)
        return 0;
    const std::string_view tag = rest.substr(1, end - 1);
    // Only the innermost open tag can be closed: a /b that comes while a later size tag is still
    // open gives 0 and is shown as text.
    const auto close = [&](TagKind kind) -> size_t {
        if (open.empty() || open.back().Kind != kind)
            return 0;
        style.Tint = open.back().Tint;
        style.Size = open.back().Size;
        style.Bold = open.back().Bold;
        open.pop_back();
        return end + 1;
    };
    if (tag == "/color")
        return close(TagKind::Color);
    if (tag == "/size")
        return close(TagKind::Size);
    if (tag == "/b")
        return close(TagKind::Bold);
    // Checked after the closing tags, so that a full stack can still be emptied; a 33rd nested tag
    // is shown as text.
    if (open.size() >= MaxTagDepth)
        return 0;
    const OpenTag saved{TagKind::Bold, style.Tint, style.Size, style.Bold};
    if (tag == "b") {
        open.push_back(saved);
        style.Bold = true;
        return end + 1;
    }
    if (tag.starts_with("color=#")) {
        const auto color = ParseHex(tag.substr(7));
        if (!color)
            return 0;
        open.push_back({TagKind::Color, saved.Tint, saved.Size, saved.Bold});
        style.Tint = *color;
        return end + 1;
    }
    if (tag.starts_with("size=")) {
        const std::string_view digits = tag.substr(5);
        int size = 0;
        if (digits.empty() || digits.size() > 3 ||
            !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        for (const char c : digits)
            size = size * 10 + (c - '0');
        if (size < 1 || size > MaxTagSize)
            return 0;
        open.push_back({TagKind::Size, saved.Tint, saved.Size, saved.Bold});
        style.Size = size;
        return end + 1;
    }
    return 0;
}

std::vector<StyledChar> Parse(std::string_view text, const TextSettings& settings)
{
    std::vector<StyledChar> chars;
    chars.reserve(text.size());
    StyledChar style{0, settings.Tint, std::max(settings.Size, 1), settings.Bold};
    std::vector<OpenTag> open;
    while (!text.empty()) {
        if (settings.RichText && text.front() == '<') {
            // A length of 0 means no valid tag, and the '<' goes on as an ordinary character.
            if (const size_t length = ReadTag(text, open, style)) {
                text.remove_prefix(length);
                continue;
            }
        }
        style.Code = Utf8::Next(text);
        if (style.Code == RichText::EscapedLessCode)
            style.Code = '<'; // Disarmed markup shows as it was typed.
        chars.push_back(style);
    }
    return chars;
}

struct Line {
    size_t First = 0, End = 0;
    float Width = 0;
    float Ascent = 0, Height = 0;
};

} // namespace

std::string TextLayout::PlainText(std::string_view text, bool richText)
{
    std::string plain;
    for (const StyledChar& c : Parse(text, TextSettings{.RichText = richText}))
        Utf8::Append(plain, c.Code);
    return plain;
}

TextLayout TextLayout::Make(std::string_view text, const TextSettings& settings, Vec2 box, float pixelsPerUnit)
{
    TextLayout layout;
    Font* font = settings.Typeface ? settings.Typeface.get() : Font::Default().get();
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    const std::vector<StyledChar> chars = Parse(text, settings);
    if (!font) {
        // Without a font there are no glyphs, but callers still index one caret position for each
        // character and one for the end.
        layout.CaretX.assign(chars.size() + 1, 0);
        return layout;
    }

    struct Measured {
        const Glyph* Shape = nullptr;
        float Advance = 0;
        int Pixels = 0;
    };
    std::vector<Measured> measured(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const int pixels = std::max(1, static_cast<int>(std::lround(chars[i].Size * ppu)));
        const char32_t code = chars[i].Code == '\t' ? U' ' : chars[i].Code;
        const Glyph* glyph = code == '\n' ? nullptr : font->Find(code, pixels, chars[i].Bold);
        if (!glyph && code != '\n')
            glyph = font->Find(Utf8::Replacement, pixels, chars[i].Bold);
        measured[i] = {glyph, glyph ? glyph->Advance : 0, pixels};
    }

    // Lines: at new lines, and when wrapping, before the word that would cross the box's right edge.
    const float limit = box.x * ppu;
    std::vector<Line> lines;
    Line line;
    float x = 0, widest = 0;
    size_t lastBreak = std::string_view::npos;
    // Closes the line at end, which is exclusive, and starts another at next: a new line character
    // passes i + 1 to skip itself, a wrap passes the same index twice.
    const auto finish = [&](size_t end, size_t next) {
        line.End = end;
        float width = 0;
        for (size_t i = line.First; i < end; ++i)
            width += measured[i].Advance;
        for (size_t i = end; i-- > line.First && (chars[i].Code == ' ' || chars[i].Code == '\t');)
            width -= measured[i].Advance; // Trailing blanks take no room.
        line.Width = width;
        lines.push_back(line);
        line = Line{next, next};
        x = 0;
        lastBreak = std::string_view::npos;
    };
    float unwrapped = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].Code == '\n') {
            widest = std::max(widest, unwrapped);
            unwrapped = 0;
            finish(i, i + 1);
            continue;
        }
        unwrapped += measured[i].Advance;
        const bool blank = chars[i].Code == ' ' || chars[i].Code == '\t';
        // A blank never wraps but may hang over the edge, and i > line.First leaves at least one
        // character on a wrapped line however narrow the box. The 0.01 takes up float error, so a
        // box of exactly the preferred width does not wrap.
        if (settings.Wrap && !blank && x + measured[i].Advance > limit + 0.01f && i > line.First) {
            if (lastBreak != std::string_view::npos && lastBreak > line.First) {
                // With advances of 10 and a limit of 45, "aa bbb" overflows at index 4: the line
                // ends at 3 with width 20, and x restarts at 10 for the b already passed.
                finish(lastBreak, lastBreak);
                for (size_t j = line.First; j < i; ++j)
                    x += measured[j].Advance;
            } else {
                finish(i, i);
            }
        }
        x += measured[i].Advance;
        if (blank)
            lastBreak = i + 1;
    }
    widest = std::max(widest, unwrapped);
    // Runs for an empty text as well, so lines.front() below has a line to read.
    finish(chars.size(), chars.size());

    // Each line is as tall as its largest size asks.
    float total = 0;
    for (Line& each : lines) {
        // Starts from the size in the settings, which gives an empty line its height and keeps
        // smaller markup from shrinking a line.
        int pixels = std::max(1, static_cast<int>(std::lround(std::max(settings.Size, 1) * ppu)));
        bool bold = settings.Bold;
        for (size_t i = each.First; i < each.End; ++i) {
            if (measured[i].Pixels > pixels) {
                pixels = measured[i].Pixels;
                bold = chars[i].Bold;
            }
        }
        const LineMetrics metrics = font->Metrics(pixels, bold);
        each.Ascent = metrics.Ascent;
        each.Height = metrics.Height * settings.LineSpacing;
        total += each.Height;
    }
    // Preferred sizes are taken before truncation and cover the whole text; the width is that of
    // the longest line without wrapping.
    layout.PreferredWidth = widest / ppu;
    layout.PreferredHeight = total / ppu;
    layout.FirstLineHeight = lines.front().Height / ppu;

    const float boxHeight = box.y * ppu;
    size_t shown = lines.size();
    if (settings.Truncate) {
        float used = 0;
        shown = 0;
        // Only whole lines are kept: heights of 20, 20 and 20 in a box of 50 show 2, and the total
        // used for aligning becomes 40.
        while (shown < lines.size() && used + lines[shown].Height <= boxHeight + 0.01f)
            used += lines[shown++].Height;
        total = used;
    }
    layout.LineCount = static_cast<int>(shown);

    // The enum runs row by row: 5 gives column 2, right, and row 1, middle. With a box 100 high
    // and a total of 40, the middle row starts at -30, as y goes up.
    const int column = static_cast<int>(settings.Alignment) % 3;
    const int row = static_cast<int>(settings.Alignment) / 3;
    const float top = row == 0 ? 0 : row == 1 ? -(boxHeight - total) / 2 : -(boxHeight - total);
    float baselineTop = std::round(top);
    layout.CaretX.assign(chars.size() + 1, 0);
    bool caretLineDone = false;
    for (size_t l = 0; l < shown; ++l) {
        const Line& each = lines[l];
        const float start = std::round(column == 0 ? 0 : column == 1 ? (limit - each.Width) / 2 : limit - each.Width);
        const float baseline = baselineTop - std::round(each.Ascent);
        float pen = start;
        for (size_t i = each.First; i < each.End; ++i) {
            if (!caretLineDone)
                layout.CaretX[i] = pen / ppu;
            const Glyph* glyph = measured[i].Shape;
            if (glyph && glyph->Slot.Page && glyph->Size.x > 0) {
                const Rect quad{(pen + glyph->Offset.x) / ppu, (baseline + glyph->Offset.y) / ppu, glyph->Size.x / ppu,
                                glyph->Size.y / ppu};
                layout.Glyphs.push_back({quad, glyph->Slot.Uv, glyph->Slot.Page, chars[i].Tint.ToBytes()});
            }
            pen += measured[i].Advance;
        }
        // Only the first shown line gets caret positions of its own; later indexes all take its
        // end. Three left-aligned characters of 10 pixels at 2 pixels a unit give 0, 5, 10 and 15.
        if (!caretLineDone) {
            for (size_t i = each.End; i <= chars.size(); ++i)
                layout.CaretX[i] = pen / ppu;
            caretLineDone = true;
        }
        baselineTop -= std::round(each.Height);
    }
    return layout;
}

} // namespace qel
