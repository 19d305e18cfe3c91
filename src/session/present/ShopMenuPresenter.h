#pragma once

#include "session/View.h"
#include "session/items/NpcShops.h"
#include "session/present/MenuPresenter.h"

#include <cstdint>
#include <string>

namespace qel {

class SessionContext;

/// The Shop tab's model: the kind of shop open, its page of wares, the picked ware's pane, the sell list and the
/// bag beside the merchant's desk.
class ShopMenuPresenter : public BagScreenPresenter {
public:
    using Ware = NpcShops::ShopEntry;
    using Mode = NpcShops::ShopMode;

    explicit ShopMenuPresenter(SessionContext& session) : _session(session) {}

    MenuTab Tab() const override { return MenuTab::Shop; }
    View Marked() const override { return View::MenuShop; }
    /// The sell list follows the bag's own part of the Inventory tab, the gold line and the buy button the purse.
    bool Follows(const ViewMarks& changed) const override
    {
        return changed.Has(Marked()) || changed.Has(View::MenuBag) || changed.Has(View::MenuInventory) ||
               changed.Has(View::Purse);
    }
    void Present(MenuPort& menu) override;

    /// The price line of a ware in the generic view; empty for a kind that shows none.
    static std::string PriceLine(Mode mode, const Ware& ware);
    /// The label of the generic view's first button.
    static std::string BuyLabel(Mode mode, const Ware& ware);
    /// A price tag of the store's grid: "999", "1k", "1.5k".
    static std::string PriceTag(int64_t price);

private:
    SessionContext& _session;
};

} // namespace qel
