#pragma once

#include "base/Image.h"
#include "engine/widgets/Sprite.h"

#include <memory>
#include <optional>
#include <string_view>

namespace qel {

/// One decoded picture sheet of the PC data, and the sprites cut from it.
class PcSheet {
public:
    /// The sheet found by its texture file name under the data trees and decoded; none when it is missing or
    /// undecodable (the decoder says why).
    static std::shared_ptr<const Image> Load(std::string_view file);
    /// Decoded sheets that are still held somewhere.
    static int LiveSheets();

    /// The rectangle at (x, y) of size w x h, pixels from the bottom left, as a sprite pivoted at its centre at
    /// 100 pixels a unit. Fractions round to the nearest pixel; none when that leaves nothing inside the sheet.
    static SpritePtr Cut(const Image& sheet, float x, float y, float w, float h);
};

} // namespace qel
