#pragma once

#include "base/Signal.h"
#include "model/PlayerRecords.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/TradeMenuView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class GameMenu;
struct InvItem;

/// A running trade with another player: both offers as 5 x 2 boxes, the gold each side puts in, lock, agree
/// and cancel, and the bag from which items are offered. It draws the model its presenter hands it.
class TradeScreen : public MenuScreen, public TradeMenuView {
public:
    explicit TradeScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(TradeMenuModel model) override;

    /// Ask for the own gold.
    Signal<> SetGoldTapped;
    Signal<> LockTapped;
    Signal<> AgreeTapped;
    Signal<> CancelTapped;
    Signal<TradeSlot> RemoveTapped;
    /// A piece of an offer was tapped: show it, with Remove when it is the own and may still be taken back.
    Signal<TradeSlot, bool> OfferTapped;
    /// A bag item was tapped: show it, with Add to trade when it may be offered.
    Signal<std::shared_ptr<InvItem>, bool> BagTapped;

private:
    void BuildTradeSide(RectTransform& content, float x, const TradeMenuModel::Side& side, bool ours);
    void BuildBag(RectTransform& content);

    GameMenu& _menu;
    TradeMenuModel _model;
    /// The own offer's slot last tapped, told by its box cell.
    std::optional<TradeSlot> _selectedOffer;
    std::shared_ptr<InvItem> _selectedBag;
    float _scrollY = 0;
};

} // namespace qel
