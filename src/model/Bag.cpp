/*
 * Works out the bag's size from InvenLines and answers cell questions by scanning the player's
 * flat Inventory list, whose entries may be null. PutInBag changes that list; the other functions
 * only read it. The free-cell searches take their rows from UsableBagRows and ask BagItemAt about
 * the cells they visit.
 */
#include "model/Bag.h"

#include <algorithm>

namespace qel::Bag {

int UsableBagRows(const PlayerState& player)
{
    // Added in 64 bits, so an InvenLines near the int32 limit cannot overflow before the clamp: 15
    // gives 25 rows, 45 gives 55 and so 50.
    const int64_t rows = player.InvenLines < 0 ? BagDefRows : int64_t{player.InvenLines} + BagDefRows;
    return static_cast<int>(std::clamp<int64_t>(rows, BagDefRows, BagMaxRows));
}

int BagLinesRemaining(const PlayerState& player)
{
    const int32_t lines = std::max(player.InvenLines, 0);
    return lines <= BagMaxRows - BagDefRows ? BagMaxRows - BagDefRows - lines : 0;
}

bool PutInBag(PlayerState& player, std::shared_ptr<InvItem> item)
{
    if (!InLargestBag(item->X, item->Y))
        return false;
    // The old entry goes first, or the cell would hold two. `item` must not be null; being held by
    // value, it survives even when it is itself the entry erased.
    std::erase_if(player.Inventory, [&](const auto& held) { return held && held->X == item->X && held->Y == item->Y; });
    player.Inventory.push_back(std::move(item));
    return true;
}

std::shared_ptr<InvItem> BagItemAt(const PlayerState& player, int32_t x, int32_t y)
{
    const auto found =
        std::ranges::find_if(player.Inventory, [&](const auto& held) { return held && held->X == x && held->Y == y; });
    return found == player.Inventory.end() ? nullptr : *found;
}

std::shared_ptr<InvItem> Refind(const PlayerState& player, Cell cell, uint32_t itemId)
{
    std::shared_ptr<InvItem> now = BagItemAt(player, cell.X, cell.Y);
    return now && now->Id == itemId ? now : nullptr;
}

std::shared_ptr<InvItem> Refind(const PlayerState& player, const InvItem* item)
{
    return item ? Refind(player, {item->X, item->Y}, item->Id) : nullptr;
}

std::optional<Cell> FreeBagCellExcept(const PlayerState& player, const std::set<Cell>& skip)
{
    const int rows = UsableBagRows(player);
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < BagColumns; ++x)
            if (!skip.contains({x, y}) && !BagItemAt(player, x, y))
                return Cell{x, y};
    return std::nullopt;
}

std::optional<Cell> FreeBagCell(const PlayerState& player)
{
    return FreeBagCellExcept(player, {});
}

int FreeBagCellCount(const PlayerState& player)
{
    int count = 0;
    const int rows = UsableBagRows(player);
    // Walks cells instead of subtracting the list's size, so entries outside the usable rows do
    // not lower the count.
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < BagColumns; ++x)
            count += BagItemAt(player, x, y) ? 0 : 1;
    return count;
}

} // namespace qel::Bag
