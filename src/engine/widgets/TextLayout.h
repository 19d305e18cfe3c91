#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

#include <memory>
#include <string_view>
#include <vector>

namespace qel {

class Font;
struct UiAtlasPage;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    /// None means Font::Default().
    std::shared_ptr<Font> Typeface;
    /// In layout units; tags may change it. Sizes below 1 count as 1.
    int Size = 14;
    bool Bold = false;
    Color Tint = Color::White;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    /// Wraps at the box's width, between words where it can; otherwise lines run on past it.
    bool Wrap = false;
    /// Leaves out the lines that do not fit in the box's height; otherwise they run on past it.
    bool Truncate = false;
    /// Multiplies the font's line height.
    float LineSpacing = 1;
    /// Reads the tags <color=#RRGGBB>, <size=N> and <b>, nested, each with its closing tag. Anything else,
    /// and a closing tag without its opening, stays literal.
    bool RichText = true;
};

/// One glyph's quad, in the box's units from its top-left corner, y up (so y is negative inside the box).
struct PlacedGlyph {
    Rect Box;
    Rect Uv;
    const UiAtlasPage* Page = nullptr;
    Color32 Tint;
};

/// Text laid out in a box: glyphs placed at the size they are shown in pixels, with what fields and callers
/// measure. Lengths and cuts count characters, not bytes; invalid UTF-8 shows as replacement characters.
struct TextLayout {
    std::vector<PlacedGlyph> Glyphs;
    /// The widest line without wrapping, in units.
    float PreferredWidth = 0;
    /// All lines as wrapped, in units.
    float PreferredHeight = 0;
    int LineCount = 0;
    /// For each character boundary of the shown characters, tags left out: the pen's x on the first line, in
    /// units from the box's left. One more entry than there are characters.
    std::vector<float> CaretX;
    /// The height of the first line, in units.
    float FirstLineHeight = 0;

    /// The characters that a label shows for `text`, its tags left out.
    static std::string PlainText(std::string_view text, bool richText = true);

    /// `pixelsPerUnit` is the canvas scale: glyphs are rasterised at size × that many pixels.
    static TextLayout Make(std::string_view text, const TextSettings& settings, Vec2 box, float pixelsPerUnit);
};

} // namespace qel
