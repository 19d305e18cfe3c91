#pragma once

#include "base/Signal.h"
#include "model/PlayerRecords.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/ItemBankMenuView.h"
#include "session/present/ItemShopMenuView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class GameMenu;
struct InvItem;

/// The premium item shop: point balances, category chips, the offers of the chosen category and a detail card
/// whose button buys the offer into the item bank.
class ItemShopScreen : public MenuScreen, public ItemShopMenuView {
public:
    explicit ItemShopScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    void Present(ItemShopMenuModel model) override;
    int32_t Category() const override { return _shopCategory; }
    std::optional<ShopOffer> PickedOffer() const override { return _selectedOffer; }

    /// Ask the server for the catalogue and the balances again.
    Signal<> RefreshTapped;
    /// Buy the offer (asks first).
    Signal<ShopOffer> BuyTapped;

private:
    void ItemCard(RectTransform& content, const ShopOffer& offer, const ItemShopMenuModel::Pick& pick);

    GameMenu& _menu;
    ItemShopMenuModel _model;
    int32_t _shopCategory = 0;
    std::optional<ShopOffer> _selectedOffer;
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
