#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the Market tab shows, every text made: one page of the search's hits among the map's private shops, and
/// the page line with its turns.
struct MarketMenuModel {
    struct Hit {
        uint32_t ItemId = 0;
        /// Safe for a rich label.
        std::string Item;
        std::string Shop;
        /// "1,200 gold".
        std::string Price;
    };
    struct Pages {
        int32_t Page = 0;
        /// "Page 1 · 12 found".
        std::string Line;
        bool Previous = false;
        bool Next = false;
    };

    /// Whether the actions reach a session; without one the screen offers only the search field.
    bool Live = false;
    /// In the order the server sent them.
    std::vector<Hit> Hits;
    /// A search was sent and its answer has not come yet.
    bool Pending = false;
    /// Once the server has told a total or a later page.
    std::optional<Pages> Paging;
};

/// The Market screen, as its presenter hands it the model. Its taps leave as signals, which the menu's binding
/// takes to the MarketSearch topic.
class MarketMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Market;

    virtual void Present(MarketMenuModel model) = 0;
};

/// What the My Shop tab shows, every text made: the own private shop's title, whether it is open, and its listings.
struct MyShopMenuModel {
    struct Listing {
        uint32_t SalePos = 0;
        uint32_t ItemId = 0;
        /// Safe for a rich label, with the count when more than one.
        std::string Name;
        /// "25 gold each", or "Sold".
        std::string Price;
        bool Sold = false;
    };

    /// Whether the actions reach a session.
    bool Live = false;
    /// A permit is in use; without one the screen says how to set up a shop.
    bool Shop = false;
    /// Safe for a rich label.
    std::string Title;
    bool Open = false;
    std::string State;
    /// At most as many as the bag has cells.
    std::vector<Listing> Listings;
    /// The shop lists nothing.
    bool Empty = true;
};

/// The My Shop screen, as its presenter hands it the model. Its taps leave as signals, which the menu's binding
/// takes to the PrivateShop topic.
class MyShopMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::MyShop;

    virtual void Present(MyShopMenuModel model) = 0;
};

} // namespace qel
