#pragma once

#include "base/Handle.h"
#include "engine/widgets/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class ImageWidget;
class RectTransform;
class TextLabel;

/// The small box near the top-right corner that lists the drops on the ground near the player, one row per drop
/// with its icon and name, and a "TAKE ALL" chip. It keeps no game state: the session hands it fresh rows, and a
/// tap hands back the key of the row under the finger as of the last update. Main thread only.
class LootList {
public:
    /// One row, as the caller builds it.
    struct Entry {
        /// Handed back unchanged when the row is tapped.
        uint64_t Key = 0;
        /// None hides the icon; the dark slot square stays.
        SpritePtr Icon;
        std::string Name;
        /// Money rows are written in gold.
        bool Money = false;
    };

    /// Rows shown at once; more scroll, and the title then counts them. Three, not four, so that the box fits
    /// above the skill ring and the ride button and covers no control.
    static constexpr int LootVisible = 3;
    static constexpr float LootRowH = 28;
    static constexpr float LootW = 150;
    /// The list starts below the head.
    static constexpr float LootHeadH = 20;

    /// `picked` hears a row's key, `takeAll` the chip.
    LootList(std::function<void(uint64_t)> picked, std::function<void()> takeAll)
        : _picked(std::move(picked)), _takeAll(std::move(takeAll))
    {
    }

    /// Builds the box under `parent`, hidden; until then Set does nothing.
    void BuildLootList(RectTransform& parent);

    /// Shows the rows, or hides the box when there are none.
    void Set(const std::vector<Entry>& rows);
    /// Hands back the key of row `index`; nothing for a row that is not shown.
    void OnLootRowTap(int index);

    bool Shown() const;
    size_t RowCount() const { return _keys.size(); }

private:
    struct Row {
        Handle<RectTransform> Root;
        Handle<ImageWidget> Icon;
        Handle<TextLabel> Name;
    };

    void Grow(size_t count);

    std::function<void(uint64_t)> _picked;
    std::function<void()> _takeAll;
    Handle<RectTransform> _box;
    Handle<RectTransform> _list;
    Handle<TextLabel> _title;
    std::vector<Row> _rows;
    std::vector<uint64_t> _keys;
};

} // namespace qel
