#pragma once

#include <map>
#include <memory>

namespace qel {

struct InvItem;

/// The bag as the menu's screens draw it: the items that have a cell on one of the five pages of 5 x 10, without
/// those hidden while they wait in a merchant's sale queue, and how many rows are open.
struct BagMenuModel {
    struct Cell {
        /// The item itself, which the cell's taps and drags hand back.
        std::shared_ptr<InvItem> Item;
        /// Queued for a merchant's sale: drawn in the sale colours.
        bool Queued = false;
    };

    static int CellKey(int column, int row) { return column + 100 * row; }

    /// Items by CellKey.
    std::map<int, Cell> Cells;
    /// 10 to 50: rows from there on are drawn locked.
    int UsableRows = 10;

    const Cell* At(int column, int row) const
    {
        const auto found = Cells.find(CellKey(column, row));
        return found != Cells.end() ? &found->second : nullptr;
    }
    bool Holds(const std::shared_ptr<InvItem>& item) const
    {
        for (const auto& [key, cell] : Cells)
            if (cell.Item == item)
                return true;
        return false;
    }
};

} // namespace qel
