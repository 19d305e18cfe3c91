#pragma once

#include "base/Geometry.h"
#include "base/Image.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace qel {

/// One page of the widgets' shared texture: sprites and glyphs are packed side by side, so that a screen of
/// mixed widgets draws from a single texture. Pixels stay on the CPU; the renderer uploads what changed.
struct UiAtlasPage {
    static constexpr int Side = 2048;

    Image Pixels{Side, Side};
    /// Rises with every change of the pixels.
    uint64_t Revision = 1;
    /// Where the latest changes wrote, oldest first; the last one brought the page to Revision. Older ones are
    /// forgotten beyond MaxChanges.
    std::vector<PixelRect> Changes;
    static constexpr size_t MaxChanges = 1024;

    /// Raises the revision for a change of `area`.
    void MarkChanged(PixelRect area);
    /// Sets `areas` to a few blocks that cover every change since `revision`: changes that lie side by side, as
    /// pictures on one shelf do, share a block. False when the page no longer knows them all, for a reader that
    /// is too far behind: it takes the whole page then.
    bool ChangesSince(uint64_t revision, std::vector<PixelRect>& areas) const;
};

/// Where a picture went in the atlas.
struct UiAtlasSlot {
    const UiAtlasPage* Page = nullptr;
    /// In texture coordinates of the page, 0..1, v from the bottom.
    Rect Uv;
};

/// The process's pages, filled shelf by shelf. Nothing is taken out: sprites and glyphs live for the process.
class UiAtlas {
public:
    static UiAtlas& Shared();

    /// Copies `image` in with `padding` pixels round it; `extrude` repeats the edge pixels into the padding so
    /// that filtering at a sprite's edge does not pull in its neighbours. Returns no page for an image larger
    /// than a page or empty.
    UiAtlasSlot Add(const Image& image, int padding, bool extrude);

    size_t PageCount() const { return _pages.size(); }
    const UiAtlasPage& Page(size_t index) const { return *_pages[index].Content; }

private:
    struct Shelf {
        int Y = 0;
        int Height = 0;
        int X = 0;
    };
    struct Sheet {
        std::unique_ptr<UiAtlasPage> Content;
        std::vector<Shelf> Shelves;
        int Top = 0;
    };

    std::optional<glm::ivec2> Place(Sheet& page, int w, int h);

    std::vector<Sheet> _pages;
};

} // namespace qel
