#pragma once

#include "session/present/BagMenuView.h"

#include <functional>
#include <memory>

namespace qel {

class GameMenu;
class ItemDropZone;
class RectTransform;
struct InvItem;

/// The bag's five pages of 5 x 10 as the menu's screens draw them, and the compact bag panel that the Character
/// screen (and the locker and merchant screens) put beside their own content, drawn from the bag's model.
struct BagPanel {
    static constexpr int Pages = 5;
    static constexpr int PageRows = 10;

    static int CellKey(int column, int row) { return BagMenuModel::CellKey(column, row); }

    struct Options {
        /// A drop on a bag cell: the item and the cell's column and row.
        std::function<void(const std::shared_ptr<InvItem>&, int, int)> OnMove;
        /// A drop on a zone that is not a bag cell; none to ignore those.
        std::function<void(const std::shared_ptr<InvItem>&, ItemDropZone&)> OnDrop;
        std::function<void(const std::shared_ptr<InvItem>&)> OnTap;
        /// Items queued for a merchant's sale are drawn in the sale colours.
        bool MarkQueued = false;
        /// Cells grow with the panel instead of stopping at 50 units.
        bool Stretch = false;
    };

    /// The "BagSide" panel at (x, y), w x h in `content`, showing `bag` on the menu's current bag page.
    static void PagedBag(GameMenu& menu, const BagMenuModel& bag, RectTransform& content, float x, float y, float w,
                         float h, const Options& options);
};

} // namespace qel
