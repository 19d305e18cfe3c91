#pragma once

#include "engine/widgets/Sprite.h"

#include <string_view>

namespace qel {

struct ItemInfo;
struct SkillInfo;

/// Item and skill icons: 35 x 35 cells of sheets designed at 512 x 256, addressed by sheet file, column and row
/// from the top left. A sheet is decoded on its first use, every cell of it cut, and its pixels let go. Sheets,
/// cells and failures alike are remembered, ignoring the sheet name's case, so that a missing icon costs one
/// lookup; the failures are forgotten when the installed data changes. Main thread only.
class IconAtlas {
public:
    static constexpr Vec2 SheetSize{512, 256};
    static constexpr int Cell = 35;

    /// None for an empty sheet name, a missing sheet or a cell outside it.
    static SpritePtr Get(std::string_view sheet, int column, int row);
    static SpritePtr ForItem(const ItemInfo* item);
    static SpritePtr ForSkill(const SkillInfo* skill);
};

} // namespace qel
