/*
 * Keeps a text with its settings and turns it into glyph quads, laying it out only when something
 * it depends on has changed. Setters mark the layout stale through Changed; LayoutAt rebuilds it
 * on the next request, for measuring or for Build, which multiplies in the colours and writes the
 * quads.
 */
#include "engine/widgets/TextLabel.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"

namespace qel {

TextLabel::TextLabel(SceneObject& object) : Graphic(object)
{
    SetRaycastTarget(false);
}

void TextLabel::Changed()
{
    _valid = false;
    TouchLook(Object());
}

void TextLabel::SetText(std::string text)
{
    // The same text again keeps the layout, so setting it every frame costs no new one.
    if (_text != text) {
        _text = std::move(text);
        Changed();
    }
}

void TextLabel::SetSettings(const TextSettings& settings)
{
    _settings = settings;
    Changed();
}

void TextLabel::SetFont(std::shared_ptr<Font> font)
{
    _settings.Typeface = std::move(font);
    Changed();
}

void TextLabel::SetFontSize(int size)
{
    _settings.Size = std::max(size, 1);
    Changed();
}

void TextLabel::SetBold(bool bold)
{
    _settings.Bold = bold;
    Changed();
}

void TextLabel::SetAlignment(TextAnchor alignment)
{
    _settings.Alignment = alignment;
    Changed();
}

void TextLabel::SetWrap(bool wrap)
{
    _settings.Wrap = wrap;
    Changed();
}

void TextLabel::SetTruncate(bool truncate)
{
    _settings.Truncate = truncate;
    Changed();
}

void TextLabel::SetLineSpacing(float spacing)
{
    _settings.LineSpacing = spacing;
    Changed();
}

void TextLabel::SetRichText(bool rich)
{
    _settings.RichText = rich;
    Changed();
}

float TextLabel::PixelsPerUnit() const
{
    Canvas* canvas = Canvas::Nearest(Object());
    return canvas ? canvas->Root().ScaleFactor() : 1;
}

// Rebuilds the layout when the text, a setting, the scale or the box size has changed since the
// last run. The result is a reference to the one member, so a later relayout overwrites it.
const TextLayout& TextLabel::LayoutAt(float pixelsPerUnit)
{
    const Vec2 box = Layout().Size();
    if (!_valid || _laidOutScale != pixelsPerUnit || _laidOutBox != box) {
        TextSettings settings = _settings;
        settings.Tint = Color::White; // The colour is applied when drawing, so a fade does not lay out again.
        _layout = TextLayout::Make(_text, settings, box, pixelsPerUnit);
        _valid = true;
        _laidOutScale = pixelsPerUnit;
        _laidOutBox = box;
    }
    return _layout;
}

const TextLayout& TextLabel::CurrentLayout()
{
    return LayoutAt(PixelsPerUnit());
}

float TextLabel::PreferredWidth()
{
    return CurrentLayout().PreferredWidth;
}

float TextLabel::PreferredHeight()
{
    return CurrentLayout().PreferredHeight;
}

void TextLabel::Build(UiGeometry& out, float pixelsPerUnit)
{
    const TextLayout& layout = LayoutAt(pixelsPerUnit);
    const Rect box = Layout().LocalRect();
    // Glyph boxes are measured from the box's top-left corner with y up, so in a box at Y -20 and
    // 40 high a glyph at y -15 is drawn at 20 - 15 = 5.
    const Vec2 topLeft{box.X, box.Y + box.Height};
    const Color tint = GetColor() * Tint();
    for (const PlacedGlyph& glyph : layout.Glyphs) {
        const Color32 color = (Color::From(glyph.Tint) * tint).ToBytes();
        out.Quad(glyph.Page, {topLeft.x + glyph.Box.X, topLeft.y + glyph.Box.Y, glyph.Box.Width, glyph.Box.Height},
                 glyph.Uv, color);
    }
}

} // namespace qel
