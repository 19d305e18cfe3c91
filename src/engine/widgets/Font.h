#pragma once

#include "engine/widgets/UiAtlas.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

/// A glyph rasterised at one pixel size, white with its coverage as alpha, in the widgets' atlas.
struct Glyph {
    UiAtlasSlot Slot;
    /// Of the bitmap, in pixels.
    Vec2 Size{};
    /// From the pen on the baseline to the bitmap's lower-left corner, y up.
    Vec2 Offset{};
    float Advance = 0;
};

/// Heights of a line at one pixel size, y up from the baseline.
struct LineMetrics {
    float Ascent = 0;
    float Descent = 0;
    /// From one baseline to the next.
    float Height = 0;
};

/// A typeface from the system's fonts, found through Fontconfig, with a regular and a bold face. Characters
/// that it lacks come from DejaVu, the symbol fallback. Glyphs are rasterised with FreeType on first use at
/// each pixel size and kept for the process. Main thread only.
class Font {
public:
    /// The first of `families` that the system has; none when it has none of them. Generic names ("serif",
    /// "sans-serif") take whatever the system gives for them.
    static std::shared_ptr<Font> Create(const std::vector<std::string>& families, int size = 16);
    /// Liberation Sans, or the system's sans-serif: never none while the system has a font at all.
    static const std::shared_ptr<Font>& Default();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const std::string& Family() const { return _family; }
    /// The size it was asked for; labels choose their own.
    int Size() const { return _size; }

    /// None for a character that no face has; a space-like character has a glyph of size zero.
    const Glyph* Find(char32_t character, int pixelSize, bool bold);
    LineMetrics Metrics(int pixelSize, bool bold);

private:
    struct Face;
    Font(std::string family, int size, std::vector<std::unique_ptr<Face>> regular,
         std::vector<std::unique_ptr<Face>> bold);
    std::optional<Glyph> Rasterise(char32_t character, int pixelSize, bool bold);

    std::string _family;
    int _size;
    /// The font's own face first, then the fallbacks.
    std::vector<std::unique_ptr<Face>> _regular, _bold;
    std::unordered_map<uint64_t, std::optional<Glyph>> _glyphs;
};

} // namespace qel
