#include "engine/widgets/UiAtlas.h"

namespace qel {

namespace {

/// Blocks that one reader's changes are gathered into: each is one upload.
constexpr size_t MaxAreas = 8;

/// Pixels that joining the two sends beyond what they hold; below zero where they overlap.
ptrdiff_t Waste(const PixelRect& a, const PixelRect& b)
{
    return static_cast<ptrdiff_t>(a.Union(b).Area()) - static_cast<ptrdiff_t>(a.Area() + b.Area());
}

} // namespace

void UiAtlasPage::MarkChanged(PixelRect area)
{
    if (Changes.size() == MaxChanges)
        Changes.erase(Changes.begin(), Changes.begin() + MaxChanges / 2);
    Changes.push_back(area);
    ++Revision;
}

bool UiAtlasPage::ChangesSince(uint64_t revision, std::vector<PixelRect>& areas) const
{
    areas.clear();
    if (revision > Revision || Revision - revision > Changes.size())
        return false;
    for (size_t i = Changes.size() - static_cast<size_t>(Revision - revision); i < Changes.size(); ++i) {
        const PixelRect& change = Changes[i];
        // Into the block that it wastes least on, when that is little; else a block of its own while there is room.
        auto best = areas.end();
        for (auto area = areas.begin(); area != areas.end(); ++area)
            if (best == areas.end() || Waste(*area, change) < Waste(*best, change))
                best = area;
        const bool cheap =
            best != areas.end() && Waste(*best, change) <= static_cast<ptrdiff_t>((best->Area() + change.Area()) / 2);
        if (best != areas.end() && (cheap || areas.size() == MaxAreas))
            *best = best->Union(change);
        else
            areas.push_back(change);
    }
    return true;
}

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
        at = Place(candidate, w, h);
        if (at) {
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
    page->Content->MarkChanged({at->x, at->y, w, h});
    constexpr float Side = UiAtlasPage::Side;
    return {page->Content.get(),
            {(at->x + padding) / Side, (at->y + padding) / Side, image.Width / Side, image.Height / Side}};
}

} // namespace qel
