#pragma once

#include "base/Handle.h"
#include "session/present/BagMenuView.h"

#include <functional>
#include <map>
#include <memory>

namespace qel {

class GameMenu;
class ItemDropZone;
class RectTransform;
class TextLabel;
struct InvItem;
struct ItemInfo;

/// The bag's five pages of 5 x 10 as the menu's screens draw them, and the compact bag panel that the Character
/// screen (and the locker and merchant screens) put beside their own content, drawn from the bag's model.
struct BagPanel {
    static constexpr int Pages = 5;
    static constexpr int PageRows = 10;

    static int CellKey(int column, int row) { return BagMenuModel::CellKey(column, row); }
    /// Readies a bag cell just built at `column`, `row`: a closed one shows a dot, an open one takes item drops.
    /// Returns whether it is open.
    static bool MarkCell(RectTransform& cell, bool open, int column, int row);

    /// What one cell of the shown page draws, and the labels whose texts may change without the page being laid
    /// out again.
    struct DrawnCell {
        std::shared_ptr<InvItem> Item;
        const ItemInfo* Info = nullptr;
        bool Queued = false;
        int Grade = 0;
        int Count = 0;
        Handle<TextLabel> GradeLabel, CountLabel;

        /// The same widgets, their texts aside: the same item and icon, and each label there or not alike.
        bool SameLayout(const DrawnCell& other) const;
    };
    /// The shown page of the bag as it was drawn.
    struct Drawn {
        int Page = -1;
        int UsableRows = 0;
        /// The items of the page, by CellKey.
        std::map<int, DrawnCell> Cells;

        /// What `bag` draws on `page`, without labels.
        static Drawn Of(const BagMenuModel& bag, int page);
        /// Puts `next`'s grades and counts on the labels drawn, when it lays out the page as drawn; false, with
        /// nothing changed, when it does not or a label is gone.
        bool UpdateTo(const Drawn& next);
    };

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
        /// Where the page is kept as drawn, with its labels, for a screen that updates it in place; none to keep
        /// nothing.
        Drawn* Kept = nullptr;
    };

    /// The "BagSide" panel at (x, y), w x h in `content`, showing `bag` on the menu's current bag page.
    static void PagedBag(GameMenu& menu, const BagMenuModel& bag, RectTransform& content, float x, float y, float w,
                         float h, const Options& options);
};

} // namespace qel
