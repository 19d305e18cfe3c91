#pragma once

#include "base/Color.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qel {

class RectTransform;
struct ItemInfo;
struct PlayerState;

/// The pieces the menu's screens are built from. Positions are layout units from the parent's top-left
/// corner, y down.
struct MenuParts {
    /// A label and its value.
    using StatRow = std::pair<std::string, std::string>;

    /// The screens that lay items out beside the bag: their side panels' fill, and a cell's fill and line while it
    /// holds an item and while it is empty.
    static constexpr Color SideFill{0.05f, 0.045f, 0.04f, 0.72f};
    static constexpr Color FullFill{0.18f, 0.17f, 0.16f, 0.96f}, FullLine{0.64f, 0.6f, 0.46f, 0.85f};
    static constexpr Color EmptyFill{1, 1, 1, 0.05f}, EmptyLine{0.72f, 0.72f, 0.74f, 0.18f};

    /// A gold button, or a grey panel that takes no taps when `enabled` is false.
    static RectTransform& ActionButton(RectTransform& parent, std::string name, std::string text, float x, float y,
                                       float w, float h, bool enabled, std::function<void()> onClick);
    /// A column of label/value rows "SK{id}{i}", "SV{id}{i}", each underlined by "SL{id}{i}".
    static void StatColumn(RectTransform& parent, std::string_view id, float x, float y, float w, float rowH,
                           std::span<const StatRow> rows);
    /// "99,999,999" in full; from 100 million on "100M", "1.25B", "2T".
    static std::string FormatRichGold(int64_t amount);
    /// The page of a screen that has nothing to list.
    static void BuildEmpty(RectTransform& content, std::string title, std::string message);
    /// Sizes a list's content to `height`, puts it at `offset` clamped to what it can scroll and returns that
    /// place; every later scroll hands the new place to `scrolled` (which holds no reference to a caller's
    /// local: the list outlives the build that made it).
    [[nodiscard]] static float KeepOffset(RectTransform& view, RectTransform& list, float height, float offset,
                                          std::function<void(float)> scrolled);
    /// The player's class and school, or "" when the index is out of the tables.
    static std::string_view ClassName(const PlayerState& state);
    static std::string_view SchoolName(const PlayerState& state);

    /// A 6-column grid of item cells "Item{i}" in a list at (16, y), 480 x h; the selected record is told
    /// by identity. Returns the list's viewport.
    template <class T>
    struct Grid {
        std::span<const T> Items;
        std::function<const ItemInfo*(const T&)> Info;
        std::function<int(const T&)> Count;
        const T* Selected = nullptr;
        std::function<void(const T&)> Pick;
    };
    template <class T>
    static RectTransform& ItemGrid(RectTransform& content, const Grid<T>& grid, float y, float h)
    {
        return ItemGrid(content, grid.Items.size(), y, h, [&](size_t i) {
            const T& item = grid.Items[i];
            return Cell{grid.Info(item), grid.Count(item), &item == grid.Selected,
                        [pick = grid.Pick, &item] { pick(item); }};
        });
    }

    /// Runs `build`, which fills `list` with many cells, while the list hangs right under its canvas, then puts
    /// the list back in its place. Every widget setting looks up through its parents for the canvas to mark; the
    /// short path makes the rebuild of a long grid cheap.
    static void BuildCells(RectTransform& list, const std::function<void()>& build);

    static constexpr int GridColumns = 6;
    static constexpr float GridPitch = 78, GridCell = 70;

private:
    struct Cell {
        const ItemInfo* Info;
        int Count;
        bool Selected;
        std::function<void()> Pick;
    };
    static RectTransform& ItemGrid(RectTransform& content, size_t count, float y, float h,
                                   const std::function<Cell(size_t)>& cellOf);
};

} // namespace qel
