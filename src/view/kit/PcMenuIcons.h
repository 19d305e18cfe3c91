#pragma once

#include "engine/widgets/Sprite.h"

#include <string>
#include <string_view>

namespace qel {

/// Named pictures cut from the PC edition's interface sheets: window buttons, run and walk, class and school
/// badges, question-item boxes and texts, gold. Each sheet is decoded once and each picture cut once; both stay for
/// the process. A name whose sheet is missing or too small is warned about once and then answered with none at
/// no cost until the installed data changes. Main thread only.
class PcMenuIcons {
public:
    /// Where a picture lies on its sheet, in the sheet's design pixels from the top left, y down.
    struct Cut {
        std::string_view Sheet;
        int32_t X = 0;
        int32_t Y = 0;
        int32_t W = 0;
        int32_t H = 0;
    };

    /// None for an empty name, a name that has no cut (no word then), or a picture that cannot be made.
    static SpritePtr Get(std::string_view name);

    /// The table entry of a name, ignoring case; none when it has none.
    static const Cut* Find(std::string_view name);
    /// The size that a sheet's cuts are measured in, told by its file name.
    static Vec2 DesignSize(std::string_view sheet);
};

} // namespace qel
