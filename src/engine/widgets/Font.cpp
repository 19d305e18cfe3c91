/*
 * Finds font files through Fontconfig, opens them with FreeType and turns characters into bitmaps
 * in the shared atlas. Create fills an ordered list of faces for each weight; Find answers from
 * its cache and calls Rasterise on a miss, which tries the faces in order until one can draw the
 * character. A face holds one pixel size at a time, so SetSize has to run before its metrics or
 * glyphs are read.
 */
#include "engine/widgets/Font.h"

#include "base/Log.h"
#include "base/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

namespace qel {
namespace {

constexpr char32_t HairSpace = 0x200A;
constexpr std::string_view SymbolFallback = "DejaVu Sans";

FT_Library Library()
{
    // Started on first use and shared by all faces. A failed start is kept as null, so it is
    // logged once and Face::Open then refuses every file.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            Log::Error("[FONT] FreeType does not start");
        return made;
    }();
    return library;
}

// Only for these exact names may a match with a different family name be accepted.
bool IsGeneric(std::string_view family)
{
    return family == "serif" || family == "sans-serif" || family == "sans" || family == "monospace";
}

struct Match {
    std::string Path;
    int Index = 0;
    std::string Family;
    bool Bold = false;
};

/// The system's file for a family; none when Fontconfig substitutes another family for a named one.
std::optional<Match> Lookup(const std::string& family, bool bold)
{
    // Loaded once; if that fails, each lookup finds nothing.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions, the configured rules and then the defaults, before a
    // pattern is matched.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
        return std::nullopt;
    // These will point into the found pattern, so their text is copied into the match before that
    // pattern is destroyed.
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR;
    std::optional<Match> match;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch) {
        // A value the pattern lacks leaves the default: first face in the file, regular weight.
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        const std::string foundFamily = reinterpret_cast<const char*>(name);
        // Fontconfig offers its nearest font even when the family is missing, so the name is
        // compared. A named family answered with another is refused, while "sans-serif" takes what
        // comes. Demibold already counts as bold and is not thickened further.
        if (IsGeneric(family) || EqualsIgnoreCase(foundFamily, family))
            match = Match{reinterpret_cast<const char*>(file), index, foundFamily, weight >= FC_WEIGHT_DEMIBOLD};
    }
    FcPatternDestroy(found);
    return match;
}

// Bit 0 is the weight, bits 1 to 15 the size, and the character starts at bit 24, so the parts
// never overlap. 'A' (65) at 16 pixels in bold gives 65 * 2^24 + 32 + 1.
uint64_t GlyphKey(char32_t character, int pixelSize, bool bold)
{
    return uint64_t(character) << 24 | uint64_t(pixelSize & 0x7FFF) << 1 | (bold ? 1 : 0);
}

} // namespace

// Owns one FreeType face and remembers the size set on it, so repeated use at one size costs
// nothing.
struct Font::Face {
    FT_Face Handle = nullptr;
    /// Bold asked for of a face that is not bold: its outlines are thickened.
    bool Embolden = false;
    int SizedAt = 0;

    ~Face()
    {
        if (Handle)
            FT_Done_Face(Handle);
    }

    static std::unique_ptr<Face> Open(const Match& match, bool bold)
    {
        auto face = std::make_unique<Face>();
        if (!Library() || FT_New_Face(Library(), match.Path.c_str(), match.Index, &face->Handle) != 0) {
            Log::Warning("[FONT] cannot open {}", match.Path);
            return nullptr;
        }
        face->Embolden = bold && !match.Bold;
        return face;
    }

    bool SetSize(int pixelSize)
    {
        if (SizedAt == pixelSize)
            return true;
        // A width of 0 means the same as the height. The size is remembered only on success, so a
        // refused one is tried again.
        if (FT_Set_Pixel_Sizes(Handle, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return false;
        SizedAt = pixelSize;
        return true;
    }
};

Font::Font(std::string family, int size, std::vector<std::unique_ptr<Face>> regular,
           std::vector<std::unique_ptr<Face>> bold)
    : _family(std::move(family)), _size(size), _regular(std::move(regular)), _bold(std::move(bold))
{
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Create(const std::vector<std::string>& families, int size)
{
    for (const std::string& family : families) {
        // The regular face decides whether a family counts; a missing bold one only leads to
        // thickening.
        const auto regular = Lookup(family, false);
        const auto bold = Lookup(family, true);
        if (!regular)
            continue;
        std::vector<std::unique_ptr<Face>> regularFaces, boldFaces;
        if (auto face = Face::Open(*regular, false))
            regularFaces.push_back(std::move(face));
        // With no bold match the regular file is opened as bold, which makes Open set Embolden.
        if (auto face = Face::Open(bold ? *bold : *regular, true))
            boldFaces.push_back(std::move(face));
        if (regularFaces.empty())
            continue;
        // The symbol fallback goes behind the family's own faces, unless the family is that
        // fallback already.
        if (!EqualsIgnoreCase(regular->Family, SymbolFallback)) {
            if (const auto symbols = Lookup(std::string(SymbolFallback), false))
                if (auto face = Face::Open(*symbols, false))
                    regularFaces.push_back(std::move(face));
            if (const auto symbols = Lookup(std::string(SymbolFallback), true))
                if (auto face = Face::Open(*symbols, true))
                    boldFaces.push_back(std::move(face));
        }
        // Metrics reads the front of the list, so a bold list with nothing in it gets the regular
        // file, thickened.
        if (boldFaces.empty())
            if (auto face = Face::Open(*regular, true))
                boldFaces.push_back(std::move(face));
        return std::shared_ptr<Font>(new Font(regular->Family, size, std::move(regularFaces), std::move(boldFaces)));
    }
    return nullptr;
}

const std::shared_ptr<Font>& Font::Default()
{
    static const std::shared_ptr<Font> font = [] {
        auto made = Create({"Liberation Sans", "sans-serif"}, 16);
        if (!made)
            Log::Error("[FONT] the system has no sans-serif font: text stays blank");
        return made;
    }();
    return font;
}

LineMetrics Font::Metrics(int pixelSize, bool bold)
{
    auto& faces = bold ? _bold : _regular;
    // Only the first face sets the line's height, so characters drawn from a fallback do not shift
    // the lines.
    Face& face = *faces.front();
    // Rough proportions when the face refuses the size: 20 pixels give 16 up, 4 down and 23
    // between lines.
    if (!face.SetSize(pixelSize))
        return {pixelSize * 0.8f, pixelSize * 0.2f, pixelSize * 1.15f};
    const FT_Size_Metrics& metrics = face.Handle->size->metrics;
    // FreeType counts in 64ths of a pixel, with the descender negative below the baseline: -256
    // becomes a descent of 4.
    return {metrics.ascender / 64.f, -metrics.descender / 64.f, metrics.height / 64.f};
}

const Glyph* Font::Find(char32_t character, int pixelSize, bool bold)
{
    // Keeps the size within the bits that GlyphKey gives it; 0 becomes 1.
    pixelSize = Clamp(pixelSize, 1, 512);
    const uint64_t key = GlyphKey(character, pixelSize, bold);
    auto found = _glyphs.find(key);
    if (found == _glyphs.end())
        found = _glyphs.emplace(key, Rasterise(character, pixelSize, bold)).first;
    // A character that no face has is cached as empty, so it is not searched for again. The
    // pointer outlives later insertions, since an unordered map does not move its elements.
    const auto& glyph = found->second;
    return glyph ? &glyph.value() : nullptr;
}

std::optional<Glyph> Font::Rasterise(char32_t character, int pixelSize, bool bold)
{
    for (const auto& face : bold ? _bold : _regular) {
        const FT_UInt index = FT_Get_Char_Index(face->Handle, character);
        // Index 0 is FreeType's sign for a missing character; the next face is tried.
        if (index == 0 || !face->SetSize(pixelSize))
            continue;
        if (FT_Load_Glyph(face->Handle, index, FT_LOAD_DEFAULT) != 0)
            continue;
        FT_GlyphSlot slot = face->Handle->glyph;
        // Has to come before rendering, while the slot still holds an outline.
        if (face->Embolden)
            FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        Glyph glyph;
        glyph.Advance = std::round(slot->advance.x / 64.f);
        // The face's own width is replaced by a tenth of the size, at least one pixel: 16 gives 2,
        // and 8 gives 1.
        if (character == HairSpace)
            glyph.Advance = std::max(1.f, std::round(pixelSize / 10.f));
        const FT_Bitmap& bitmap = slot->bitmap;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        // A space has an empty bitmap: it takes no room in the atlas and keeps just its advance.
        if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            Image pixels(w, h);
            for (int y = 0; y < h; ++y) {
                // The pitch is the distance between rows in bytes and can differ from the width.
                const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                // FreeType's first row is the top one, while row 0 of the image is the bottom, so
                // rows are written in reverse.
                for (int x = 0; x < w; ++x)
                    pixels.At(x, h - 1 - y) = {255, 255, 255, row[x]};
            }
            glyph.Slot = UiAtlas::Shared().Add(pixels, 1, false);
            glyph.Size = {w, h};
            // The slot gives the height of the bitmap's top above the baseline; a top of 12 with
            // 15 rows puts the lower edge at -3.
            glyph.Offset = {slot->bitmap_left, slot->bitmap_top - h};
        }
        return glyph;
    }
    if (character == HairSpace) // No face has it: a thin gap is what it stands for.
        return Glyph{.Advance = std::max(1.f, std::round(pixelSize / 10.f))};
    return std::nullopt;
}

} // namespace qel
