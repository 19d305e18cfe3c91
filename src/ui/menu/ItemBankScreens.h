#pragma once

#include "base/Signal.h"
#include "model/PlayerRecords.h"
#include "session/present/ItemBankMenuView.h"
#include "ui/menu/MenuScreen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class GameMenu;
struct InvItem;

/// The premium item shop: point balances, category chips, the offers of the chosen category and a detail card
/// whose button buys the offer into the item bank.
class ItemShopScreen : public MenuScreen {
public:
    static constexpr std::array<std::string_view, 14> ShopCategories{
        "All",           "Head Gear",       "Rosary",        "Backpack",       "Vehicle",
        "Bracelet",      "Weapons Costume", "Armor Costume", "Pet Items",      "Card Shop",
        "Miscellaneous", "Pandaya Items",   "Mini Boss Map", "Costume Bundles"};

    explicit ItemShopScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;

    /// The chip labels: the game's words where usable, the built-in names elsewhere.
    static std::vector<std::string> ItemShopCategoryNames();
    static std::vector<std::string> CategoryNames(const std::vector<std::string>& words);
    /// "V-Points", "E-Points" or "points".
    static std::string_view CurrencyName(int32_t currency);
    /// The chips' category codes for the offers shown.
    static std::vector<int32_t> Chips(const std::vector<ShopOffer>& offers, size_t labels);

private:
    void ItemCard(RectTransform& content, const ShopOffer& offer);

    GameMenu& _menu;
    int32_t _shopCategory = 0;
    std::optional<ShopOffer> _selectedOffer;
    /// The chosen category's offers in grid order, as the last build drew them.
    std::vector<ShopOffer> _offers;
};

/// The item bank beside the bag: bought items wait there until dragged or taken into the bag.
class ItemBankScreen : public MenuScreen, public ItemBankMenuView {
public:
    explicit ItemBankScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    void Present(ItemBankMenuModel model) override;
    std::optional<BankItem> PickedEntry() const override { return _selectedBank; }

    /// Ask the server for the bank's list again.
    Signal<> RefreshTapped;
    /// Take the entry into the bag.
    Signal<BankItem> TakeTapped;
    /// A bag item was tapped: offer what it can do.
    Signal<std::shared_ptr<InvItem>> BagItemTapped;
    Signal<std::shared_ptr<InvItem>, int, int> MovedInBag;

private:
    void BuildDetail(RectTransform& content);

    GameMenu& _menu;
    ItemBankMenuModel _model;
    std::optional<BankItem> _selectedBank;
};

} // namespace qel
