#pragma once

#include "model/PlayerState.h"

#include <optional>
#include <set>
#include <utility>

namespace qel {

/// The bag's cells: 5 columns and 10 to 50 rows, as the server reports them. The client never moves or makes
/// an item itself; these only place what the server sent and answer questions about cells.
namespace Bag {

constexpr int BagColumns = 5;
constexpr int BagDefRows = 10;
constexpr int BagMaxRows = 50;

struct Cell {
    int32_t X = 0;
    int32_t Y = 0;
    auto operator<=>(const Cell&) const = default;
};

/// 10 + InvenLines (10 for a negative value), clamped to 10..50.
int UsableBagRows(const PlayerState& player);
/// The rows that can still be unlocked: 40 - InvenLines (a negative value counting as 0), at least 0.
int BagLinesRemaining(const PlayerState& player);

/// Whether the cell lies inside the largest bag.
constexpr bool InLargestBag(int32_t x, int32_t y)
{
    return x >= 0 && x < BagColumns && y >= 0 && y < BagMaxRows;
}
/// Replaces whatever the item's cell held with the item. An item outside the largest bag has no place and is
/// refused, so that the bag holds one entry a cell at most; gives whether it went in.
bool PutInBag(PlayerState& player, std::shared_ptr<InvItem> item);
/// The first entry at a cell, or null; entries outside the usable rows are found too.
std::shared_ptr<InvItem> BagItemAt(const PlayerState& player, int32_t x, int32_t y);
/// The item at a cell, but only while it is still the item with that id; null when the cell is empty or holds
/// another item. Whatever a prompt, a pending card or a queued request remembered (a cell and an id) is looked up
/// through this right before the request goes out, so that a bag that changed meanwhile never makes the request
/// act on another item.
std::shared_ptr<InvItem> Refind(const PlayerState& player, Cell cell, uint32_t itemId);
/// Refind at the item's own cell and id; null for no item.
std::shared_ptr<InvItem> Refind(const PlayerState& player, const InvItem* item);
/// The first usable cell without an entry, row by row, left to right; none when the bag is full.
std::optional<Cell> FreeBagCell(const PlayerState& player);
/// The same search, passing over the cells in `skip` too.
std::optional<Cell> FreeBagCellExcept(const PlayerState& player, const std::set<Cell>& skip);
/// The usable cells without an entry.
int FreeBagCellCount(const PlayerState& player);

} // namespace Bag
} // namespace qel
