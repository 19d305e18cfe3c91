#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/LockerMenuView.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace qel {

class GameMenu;
class TextField;
struct InvItem;

/// The open locker (own, club or remote) beside the bag: five pages of cells that items are dragged to and
/// from, and the locker's gold with an amount field. It draws the model its presenter hands it.
class LockerScreen : public MenuScreen, public LockerMenuView {
public:
    using Item = std::shared_ptr<InvItem>;

    explicit LockerScreen(GameMenu& menu) : _menu(menu) {}
    void Build(RectTransform& content) override;
    void Present(LockerMenuModel model) override;

    /// The amount field's text as gold; 0 without a field or for text that is not a whole number.
    int64_t GoldAmount() const;
    static int64_t ParseAmount(std::string_view text);
    int32_t Page() const override { return _lockerPage; }

    /// A bag item goes onto the page, at (column, row), or anywhere for (-1, -1).
    Signal<int32_t, Item, int, int> StoreDropped;
    /// A locker item moves within the page, to (column, row).
    Signal<int32_t, Item, int, int> MovedInLocker;
    /// A locker item goes to the bag, at (column, row), or anywhere for (-1, -1).
    Signal<int32_t, Item, int, int> TakeDropped;
    /// An item was tapped: show it with Deposit (from the bag) or Withdraw (from the page).
    Signal<int32_t, Item> BagItemTapped;
    Signal<int32_t, Item> LockerItemTapped;
    Signal<Item, int, int> MovedInBag;
    /// Deposit (true) or withdraw the amount of gold.
    Signal<bool, int64_t> GoldTapped;

private:
    void BuildLockerSide(RectTransform& content, int32_t page);
    void BuildGoldSide(RectTransform& content);

    GameMenu& _menu;
    LockerMenuModel _model;
    int32_t _lockerPage = 0;
    TextField* _goldInput = nullptr;
};

} // namespace qel
