/*
 * Loads whole sheets as shared images and copies rectangles out of them into sprites, while a
 * count tracks the loaded sheets still alive.
 */
#include "view/kit/PcSheet.h"

#include "base/Math.h"
#include "data/AssetPaths.h"
#include "data/texture/DdsLoader.h"

#include <algorithm>

namespace qel {
namespace {

int liveSheets = 0;

} // namespace

int PcSheet::LiveSheets()
{
    return liveSheets;
}

std::shared_ptr<const Image> PcSheet::Load(std::string_view file)
{
    const Path path = AssetPaths::FindTexture(file);
    if (path.empty())
        return nullptr;
    std::optional<TextureImage> texture = DdsLoader::Load(path);
    if (!texture || texture->Pixels.Width <= 0 || texture->Pixels.Height <= 0)
        return nullptr;
    ++liveSheets;
    // The custom deleter lowers the count when the last owner lets go, so the count follows the
    // sheet's life.
    return std::shared_ptr<const Image>(new Image(std::move(texture->Pixels)), [](const Image* sheet) {
        --liveSheets;
        delete sheet;
    });
}

SpritePtr PcSheet::Cut(const Image& sheet, float x, float y, float w, float h)
{
    const int left = std::clamp(RoundToInt(x), 0, sheet.Width);
    const int bottom = std::clamp(RoundToInt(y), 0, sheet.Height);
    // The edges are rounded, not the size: x = 10.4 with w = 5.3 gives 10 to 16, six pixels.
    const int right = std::clamp(RoundToInt(x + w), left, sheet.Width);
    const int top = std::clamp(RoundToInt(y + h), bottom, sheet.Height);
    if (right <= left || top <= bottom)
        return nullptr;
    // The sprite gets its own pixels, so it does not keep the sheet alive.
    Image cut(right - left, top - bottom);
    for (int row = 0; row < cut.Height; ++row) {
        const auto from = sheet.Pixels.begin() + static_cast<ptrdiff_t>(bottom + row) * sheet.Width + left;
        std::copy(from, from + cut.Width, cut.Pixels.begin() + static_cast<ptrdiff_t>(row) * cut.Width);
    }
    return Sprite::Create(std::move(cut));
}

} // namespace qel
