#pragma once

#include "session/View.h"
#include "session/present/MenuPresenter.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class SessionContext;
struct ShopOffer;

/// The Item Shop tab's model: the balances, the chips, the chosen category's offers and the picked offer's card.
class ItemShopMenuPresenter : public MenuPresenter {
public:
    static constexpr std::array<std::string_view, 14> ShopCategories{
        "All",           "Head Gear",       "Rosary",        "Backpack",       "Vehicle",
        "Bracelet",      "Weapons Costume", "Armor Costume", "Pet Items",      "Card Shop",
        "Miscellaneous", "Pandaya Items",   "Mini Boss Map", "Costume Bundles"};

    explicit ItemShopMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::ItemShop; }
    View Marked() const override { return View::MenuItemShop; }
    void Present(MenuPort& menu) override;

    /// The chip labels: the game's words where usable, the built-in names elsewhere.
    static std::vector<std::string> ItemShopCategoryNames(const std::vector<std::string>& words);
    /// "V-Points", "E-Points" or "points".
    static std::string_view CurrencyName(int32_t currency);
    /// The chips' category codes for the offers shown.
    static std::vector<int32_t> Chips(const std::vector<ShopOffer>& offers, size_t labels);

private:
    SessionContext& _session;
};

} // namespace qel
