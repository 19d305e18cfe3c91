/*
 * Cuts item and skill icons out of sheets by column and row, and keeps both sheets and icons for
 * later calls. Get looks for the icon first, then for its sheet, and loads or cuts only what is
 * not kept. Failures are kept as null until the data generation changes.
 */
#include "ui/kit/IconAtlas.h"

#include "base/CaseBlindMap.h"
#include "data/AssetPaths.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "ui/kit/PcSheet.h"

#include <fmt/format.h>

namespace qel {
namespace {

struct Caches {
    /// Null where the sheet could not be read.
    CaseBlindMap<std::shared_ptr<const Image>> Sheets;
    /// Null where the cell could not be cut.
    CaseBlindMap<SpritePtr> Icons;
    // The generation at which the misses were last dropped.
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

} // namespace

SpritePtr IconAtlas::Get(std::string_view sheet, int column, int row)
{
    if (sheet.empty())
        return nullptr;
    Caches& caches = State();
    ForgetMisses(caches);
    std::string key = fmt::format("{}|{}|{}", sheet, column, row);
    if (auto kept = caches.Icons.find(key); kept != caches.Icons.end())
        return kept->second;

    // Sheets are kept apart from icons, so that many cells share one load.
    auto loaded = caches.Sheets.find(std::string(sheet));
    if (loaded == caches.Sheets.end())
        loaded = caches.Sheets.emplace(std::string(sheet), PcSheet::Load(sheet)).first;
    SpritePtr icon;
    if (const Image* image = loaded->second.get()) {
        const float tw = static_cast<float>(image->Width), th = static_cast<float>(image->Height);
        // Cell and SheetSize are in nominal units; a sheet of twice the nominal width gives sx =
        // 2.
        const float sx = tw / SheetSize.x, sy = th / SheetSize.y;
        const float x = Cell * static_cast<float>(column) * sx;
        const float h = Cell * sy;
        // Rows count from the top but y from the bottom: row 0 starts at th - h.
        const float y = th - Cell * static_cast<float>(row) * sy - h;
        const float w = Cell * sx;
        // The half pixel allows for rounding in the scaling; a cell outside the sheet leaves the
        // icon null.
        if (x >= 0 && y >= 0 && x + w <= tw + 0.5f && y + h <= th + 0.5f)
            icon = PcSheet::Cut(*image, x, y, w, h);
    }
    caches.Icons.emplace(std::move(key), icon);
    return icon;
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
