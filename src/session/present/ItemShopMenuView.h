#pragma once

#include "model/MenuTab.h"
#include "model/PlayerRecords.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the Item Shop tab shows, every text made: the point balances, the category chips, the chosen category's
/// offers in grid order and the picked offer's card.
struct ItemShopMenuModel {
    struct Chip {
        int32_t Code = 0;
        /// Safe for a rich label.
        std::string Label;
    };
    struct Pick {
        /// Where the picked offer stands in Offers.
        size_t Index = 0;
        /// Safe for a rich label.
        std::string Name;
        /// "20 V-Points · Stock 5".
        std::string Line;
        std::string Detail;
        /// "Buy for 20 V-Points", or "Not enough V-Points".
        std::string Buy;
        bool Affordable = true;
    };

    /// Whether the actions reach a session.
    bool Live = false;
    /// Both balances, a rich line.
    std::string Points;
    std::vector<Chip> Chips;
    /// The category shown: the screen's, or "All" when no chip offers it.
    int32_t Category = 0;
    std::vector<ShopOffer> Offers;
    /// The screen's pick, or the first offer when the screen has none the category still holds.
    std::optional<Pick> Picked;
    /// What stands in place of an empty grid.
    std::string Empty;
};

/// The Item Shop screen, as its presenter hands it the model. The screen says which category and offer it chose,
/// so that only those are made; its taps leave as signals, which the menu's binding takes to the ItemBank topic.
class ItemShopMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::ItemShop;

    virtual void Present(ItemShopMenuModel model) = 0;
    virtual int32_t Category() const = 0;
    virtual std::optional<ShopOffer> PickedOffer() const = 0;
};

} // namespace qel
