#pragma once

#include "model/PlayerState.h"

#include <functional>
#include <map>
#include <memory>

namespace qel {

class GameMenu;
class ItemDropZone;
class RectTransform;
struct InvItem;

/// The bag as the menu's screens draw it: the items that have a cell on one of the five pages of 5 x 10,
/// without those hidden while they wait in a merchant's sale queue. Also the compact bag panel that the
/// Character screen (and the locker and merchant screens) put beside their own content.
struct BagPanel {
    static constexpr int Pages = 5;
    static constexpr int PageRows = 10;

    /// Items by (column, row + 100 x ...) cell key; see CellKey.
    using Map = std::map<int, std::shared_ptr<InvItem>>;
    static int CellKey(int column, int row) { return column + 100 * row; }
    static Map Items(const PlayerState& state);
    /// 10 to 50: rows from there on are drawn locked.
    static int UsableRows(const PlayerState& state);

    struct Options {
        /// A drop on a zone that is not a bag cell; none to ignore those.
        std::function<void(const std::shared_ptr<InvItem>&, ItemDropZone&)> OnDrop;
        std::function<void(const std::shared_ptr<InvItem>&)> OnTap;
        /// Items drawn in the sale colours.
        std::function<bool(const InvItem&)> Marked;
        /// Cells grow with the panel instead of stopping at 50 units.
        bool Stretch = false;
    };

    /// The "BagSide" panel at (x, y), w x h in `content`, showing the menu's current bag page.
    static void PagedBag(GameMenu& menu, RectTransform& content, float x, float y, float w, float h,
                         const Options& options);
    /// The item window or action list for a bag item; nothing without a session or a HUD.
    static void ShowBagItemActions(const std::shared_ptr<InvItem>& item);
    /// Moves an item to the bag cell that a "bag_cell" zone stands for.
    static void MoveTo(const std::shared_ptr<InvItem>& item, int zoneId);
};

} // namespace qel
