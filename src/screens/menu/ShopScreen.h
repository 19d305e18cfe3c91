#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/ShopMenuView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qel {

class GameMenu;
struct InvItem;

/// The shop the session has open: an NPC merchant's desk (buy from the store, sell from the bag one by one or
/// as a batch), or the generic view of wares with a detail pane and the buy buttons of the shop's kind.
class ShopScreen : public MenuScreen, public ShopMenuView {
public:
    using Key = ShopMenuModel::WareKey;
    using Item = std::shared_ptr<InvItem>;

    explicit ShopScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    void Present(ShopMenuModel model) override;
    int32_t Page() const override { return _shopPage; }
    std::optional<Key> PickedWare() const override { return _selectedShop; }

    /// Buy that many of the ware.
    Signal<Key, int32_t> BuyTapped;
    /// Ask how many of a private shop's ware to buy.
    Signal<Key> BuyManyTapped;
    /// A store cell was tapped: show the ware with its buy action.
    Signal<ShopMenuModel::Ware> WareTapped;
    /// A bag item was dropped on the store ("store") or the sell list ("selllist").
    Signal<Item, std::string> BagDropped;
    Signal<Item> BagItemTapped;
    Signal<Item, int, int> MovedInBag;
    /// A sell list row was tapped: take it off the list.
    Signal<Item> SaleTapped;
    Signal<> SellAllTapped;
    Signal<> ClearTapped;

private:
    void BuildGeneric(RectTransform& content);
    void BuildMerchantDesk(RectTransform& content);
    void BuildStore(RectTransform& content);
    void BuildSellSide(RectTransform& content);
    void BuildDetail(RectTransform& content, const ShopMenuModel::Ware& ware, const ShopMenuModel::Pick& pick);

    GameMenu& _menu;
    ShopMenuModel _model;
    int32_t _shopPage = 0;
    std::optional<Key> _selectedShop;
};

} // namespace qel
