#include "engine/widgets/UiAtlas.h"

namespace qel {

UiAtlas& UiAtlas::Shared()
{
    static UiAtlas atlas;
    return atlas;
}

std::optional<glm::ivec2> UiAtlas::Place(Sheet& page, int w, int h)
{
    for (Shelf& shelf : page.Shelves) {
        // A shelf takes pictures up to its height, and those not much lower, so that little room is lost.
        if (h <= shelf.Height && h * 4 >= shelf.Height * 3 && shelf.X + w <= UiAtlasPage::Side) {
            const glm::ivec2 at{shelf.X, shelf.Y};
            shelf.X += w;
            return at;
        }
    }
    if (page.Top + h > UiAtlasPage::Side)
        return std::nullopt;
    page.Shelves.push_back({page.Top, h, w});
    page.Top += h;
    return glm::ivec2{0, page.Top - h};
}

UiAtlasSlot UiAtlas::Add(const Image& image, int padding, bool extrude)
{
    const int w = image.Width + 2 * padding;
    const int h = image.Height + 2 * padding;
    if (image.Width <= 0 || image.Height <= 0 || w > UiAtlasPage::Side || h > UiAtlasPage::Side)
        return {};
    std::optional<glm::ivec2> at;
    Sheet* page = nullptr;
    for (Sheet& candidate : _pages) {
        if ((at = Place(candidate, w, h))) {
            page = &candidate;
            break;
        }
    }
    if (!page) {
        _pages.push_back({std::make_unique<UiAtlasPage>()});
        page = &_pages.back();
        at = Place(*page, w, h);
    }
    Image& pixels = page->Content->Pixels;
    for (int y = -padding; y < image.Height + padding; ++y) {
        for (int x = -padding; x < image.Width + padding; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < image.Width && y < image.Height;
            if (!inside && !extrude)
                continue;
            const Color32 pixel = image.At(Clamp(x, 0, image.Width - 1), Clamp(y, 0, image.Height - 1));
            pixels.At(at->x + padding + x, at->y + padding + y) = pixel;
        }
    }
    ++page->Content->Revision;
    constexpr float side = UiAtlasPage::Side;
    return {page->Content.get(),
            {(at->x + padding) / side, (at->y + padding) / side, image.Width / side, image.Height / side}};
}

} // namespace qel
