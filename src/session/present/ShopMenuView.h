#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"
#include "session/present/BagMenuView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct InvItem;
struct ItemInfo;

/// What the Shop tab shows, every text made: an NPC merchant's desk (the store's page, the bag, the sell list) or
/// the generic view of the other kinds' wares with the picked ware's pane.
struct ShopMenuModel {
    enum class Kind {
        /// No shop, or one with nothing to show: a page that says so.
        Empty,
        Desk,
        Generic,
    };
    /// Names a ware while it is offered: its page, its place and its item.
    struct WareKey {
        int32_t Page = 0;
        int32_t X = 0;
        int32_t Y = 0;
        uint32_t ItemId = 0;

        bool operator==(const WareKey&) const = default;
    };
    struct Ware {
        WareKey Key;
        const ItemInfo* Item = nullptr;
        int32_t Count = 0;
        /// The store's price tag ("1.5k"); empty for a free ware.
        std::string Tag;
        /// A stack bought by amount.
        bool Pile = false;
    };
    struct PageChip {
        int32_t Page = 0;
        /// Safe for a rich label.
        std::string Label;
    };
    /// The generic view's pane of the picked ware.
    struct Pick {
        /// Where the picked ware stands in Wares.
        size_t Index = 0;
        /// Safe for a rich label.
        std::string Name;
        std::string Detail;
        /// The kind's price line; empty for a kind that shows none.
        std::string Price;
        /// The price line stands above the needs (item mixing).
        bool PriceAboveNeeds = false;
        /// The exchanged or mixed items' lines, with what the bag holds of each; none for the other kinds.
        std::optional<std::vector<std::string>> Needs;
        std::string Buy;
        bool BuyEnabled = true;
        /// A private shop's ware: "Buy 1", and "Buy..." for a stock of two or more.
        bool PlayerShop = false;
        bool BuyMany = false;
    };
    struct Sale {
        std::shared_ptr<InvItem> Item;
        /// Safe for a rich label, with the count when more than one.
        std::string Name;
        /// "120g".
        std::string Price;
    };

    Kind Shown = Kind::Empty;
    std::string EmptyTitle = "Shop";
    std::string EmptyText = "Walk up to a merchant and tap them twice (or select them and press ATK), then choose "
                            "Trade to buy their wares or sell from your bag.";
    /// Safe for a rich label.
    std::string Title;
    /// The gold line.
    std::string Gold;
    /// The chips of the pages; none with fewer than two.
    std::vector<PageChip> Pages;
    /// The page shown: the screen's, or the first when the screen's is none of the wares'.
    int32_t Page = 0;
    /// The page's wares: the desk's by cell, the generic view's by row then column.
    std::vector<Ware> Wares;
    std::optional<Pick> Picked;
    /// The sell list.
    std::vector<Sale> Sales;
    std::string SaleCount;
    std::string Total;
    bool SellAll = false;
    bool Clear = false;
    BagMenuModel Bag;
};

/// The Shop screen, as its presenter hands it the model. The screen says which page and ware it chose, so that
/// only those are made; its drags and taps leave as signals, which the menu's binding takes to the NpcShops,
/// PrivateShop and SellQueue topics.
class ShopMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Shop;

    virtual void Present(ShopMenuModel model) = 0;
    virtual int32_t Page() const = 0;
    virtual std::optional<ShopMenuModel::WareKey> PickedWare() const = 0;
};

} // namespace qel
