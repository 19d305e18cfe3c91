#include "view/kit/IconAtlas.h"

#include "base/CaseBlindMap.h"
#include "data/AssetPaths.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "view/kit/PcSheet.h"

#include <fmt/format.h>

namespace qel {
namespace {

struct Caches {
    /// Sheets that were decoded and cut (true) or could not be read (false).
    CaseBlindMap<bool> Sheets;
    /// Null where the cell could not be cut.
    CaseBlindMap<SpritePtr> Icons;
    uint64_t DataGeneration = 0;
};

Caches& State()
{
    static Caches caches;
    return caches;
}

/// A newly installed data tree may hold what was missing; what was found stays.
void ForgetMisses(Caches& caches)
{
    const uint64_t generation = AssetPaths::Generation();
    if (generation == caches.DataGeneration)
        return;
    caches.DataGeneration = generation;
    std::erase_if(caches.Sheets, [](const auto& entry) { return !entry.second; });
    std::erase_if(caches.Icons, [](const auto& entry) { return !entry.second; });
}

std::string Key(std::string_view sheet, int column, int row)
{
    return fmt::format("{}|{}|{}", sheet, column, row);
}

/// Decodes the sheet once and cuts every cell of its grid, so that no copy of its pixels stays behind.
void CutSheet(Caches& caches, std::string_view sheet)
{
    if (caches.Sheets.contains(std::string(sheet)))
        return;
    const std::shared_ptr<const Image> image = PcSheet::Load(sheet);
    caches.Sheets.emplace(std::string(sheet), image != nullptr);
    if (!image)
        return;
    const float tw = static_cast<float>(image->Width), th = static_cast<float>(image->Height);
    const float w = IconAtlas::Cell * tw / IconAtlas::SheetSize.x, h = IconAtlas::Cell * th / IconAtlas::SheetSize.y;
    // Rows from the top; the picture's own rows count from the bottom.
    for (int row = 0; th - static_cast<float>(row + 1) * h >= 0; ++row)
        for (int column = 0; static_cast<float>(column + 1) * w <= tw + 0.5f; ++column) {
            const float y = th - static_cast<float>(row + 1) * h;
            caches.Icons.insert_or_assign(Key(sheet, column, row),
                                          PcSheet::Cut(*image, static_cast<float>(column) * w, y, w, h));
        }
}

} // namespace

SpritePtr IconAtlas::Get(std::string_view sheet, int column, int row)
{
    if (sheet.empty())
        return nullptr;
    Caches& caches = State();
    ForgetMisses(caches);
    std::string key = Key(sheet, column, row);
    if (auto kept = caches.Icons.find(key); kept != caches.Icons.end())
        return kept->second;
    CutSheet(caches, sheet);
    if (auto cut = caches.Icons.find(key); cut != caches.Icons.end())
        return cut->second;
    // Outside the sheet, or the sheet is missing.
    caches.Icons.emplace(std::move(key), nullptr);
    return nullptr;
}

SpritePtr IconAtlas::ForItem(const ItemInfo* item)
{
    return item ? Get(item->IconFile, item->IconX, item->IconY) : nullptr;
}

SpritePtr IconAtlas::ForSkill(const SkillInfo* skill)
{
    return skill ? Get(skill->IconFile, skill->IconX, skill->IconY) : nullptr;
}

} // namespace qel
