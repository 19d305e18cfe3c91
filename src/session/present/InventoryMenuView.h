#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"
#include "session/present/BagMenuView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qel {

struct InvItem;
struct ItemInfo;

/// What the Inventory tab shows, every text made: the bag, the six item quick slots and, for the item the
/// screen has picked, its pane and what can be done with it now.
struct InventoryMenuModel {
    struct Quick {
        /// The item the slot holds; null when it is empty or the data lacks it.
        const ItemInfo* Info = nullptr;
        /// How many of it the bag holds.
        int Held = 0;
    };

    /// The picked item's pane.
    struct Pick {
        /// What the pane offers beside the item's own actions, first match first.
        enum class Offer : uint8_t {
            /// A held card waits for its target: apply it to this item, or cancel.
            Card,
            /// A trade is open: add the item to the offer.
            Trade,
            /// No session: the item's own actions only, all dim.
            None,
            /// The own shop is being set up: list the item.
            Listing,
            /// A locker is open: store the item on the locker's page.
            Locker,
            /// The merchant's price line.
            Sale,
        };
        /// The main button: equip a costume (and bind it to gear), equip, or use.
        enum class Main : uint8_t { Costume, Equip, Use };

        std::shared_ptr<InvItem> Item;
        /// Safe for a rich label.
        std::string Name;
        std::string TypeLine;
        /// The description's rich text, its requirements held against the player.
        std::string Detail;
        bool Linkable = false;
        bool Quick = false, Drop = false, Split = false;
        Main MainAction = Main::Use;
        bool MainLit = false;
        Offer Offers = Offer::None;
        /// Card: the held card is this item.
        bool IsCard = false;
        /// Trade and Listing: whether the item may change hands; Trade: whether the offer is locked.
        bool Tradeable = false, TradeLocked = false;
        /// Locker: whether the open locker takes the item, and whether it is the club's.
        bool Storable = false, ClubLocker = false;
        /// Sale: the price line, lit when a merchant buys the item.
        std::string Price;
        bool PriceLit = false;

        bool operator==(const Pick&) const = default;
    };

    BagMenuModel Bag;
    /// Whether the actions reach a session; a model without one offers none.
    bool Live = false;
    /// "4 items · 10/50 rows", with the bag line still to be had.
    std::string Count;
    bool Trading = false;
    /// A merchant sale is on its way.
    bool SellBusy = false;
    bool Empty = true;
    std::array<Quick, 6> QuickSlots{};
    /// The picked item's pane, when the screen has picked an item the bag still shows.
    std::optional<Pick> Picked;
};

/// The Inventory screen, as its presenter hands it the model. The screen picks an item itself and says which,
/// so that only that item's texts are made; its taps leave as signals, which the menu's binding takes to the
/// topics.
class InventoryMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Inventory;

    virtual void Present(InventoryMenuModel model) = 0;
    /// The item whose pane the screen shows, or null.
    virtual std::shared_ptr<InvItem> Picked() const = 0;
};

} // namespace qel
