/*
 * Turns the session's trade state into one finished model for the Trade screen. Both sides get
 * their texts and slots, then the inventory is listed with each item marked as offered or
 * tradeable. The model is built anew on each call and moved into the view, so nothing is kept
 * between calls.
 */
#include "session/present/TradeMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/items/PrivateShop.h"
#include "session/items/Trade.h"
#include "session/present/TradeMenuView.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

std::string_view TradeMenuPresenter::StatusLine(bool locked, bool agreed)
{
    // Agreement is tested first, so a side that has both locked and agreed reads "Agreed".
    return agreed ? "Agreed" : locked ? "Locked — waiting to agree" : "Open";
}

void TradeMenuPresenter::Present(MenuPort& menu)
{
    TradeMenuView* view = menu.ScreenView<TradeMenuView>();
    if (!view)
        return;
    const PlayerState& state = _session.State;
    TradeMenuModel model{.Running = state.Trading, .Locked = state.TradeLocked, .Agreed = state.TradeAgreed};
    // Without a trade the view still gets a model, holding just the flags, so that it can replace
    // an ended trade's offers.
    if (!model.Running) {
        view->Present(std::move(model));
        return;
    }
    const std::string partner = _session.Get<Trade>().TradePartnerName();
    // Player names are typed by players: shown as they are, never read as markup.
    model.Ours = {.Title = "You",
                  .Heading = RichText::Escape(fmt::format("You: {}", state.Name)),
                  .Status = std::string(StatusLine(state.TradeLocked, state.TradeAgreed)),
                  .Gold = fmt::format("Your gold <color=#E8C26A>{}</color>", FormatGrouped(state.TradeMoney)),
                  .Slots = state.TradeOurs};
    model.Theirs = {.Title = partner,
                    .Heading = RichText::Escape(fmt::format("{}: {}", partner, partner)),
                    .Status = std::string(StatusLine(state.TradeTheyLocked, state.TradeTheyAgreed)),
                    .Gold = fmt::format("Their gold <color=#E8C26A>{}</color>", FormatGrouped(state.TradeTheirMoney)),
                    .Slots = state.TradeTheirs};
    for (const auto& item : state.Inventory)
        if (item)
            model.Bag.push_back({.Item = item,
                                 .Offered = std::ranges::any_of(state.TradeOurs,
                                                                [&](const TradeSlot& slot) {
                                                                    // Offers are matched by bag cell, not by item id, so
                                                                    // of two equal items only the one actually offered
                                                                    // is marked.
                                                                    return slot.BagX == item->X && slot.BagY == item->Y;
                                                                }),
                                 .Tradeable = PrivateShop::IsTradeable(item.get())});
    // Row comes before column: an item at X 5, Y 0 stands ahead of one at X 0, Y 1.
    std::ranges::stable_sort(model.Bag, [](const auto& a, const auto& b) {
        return std::pair(a.Item->Y, a.Item->X) < std::pair(b.Item->Y, b.Item->X);
    });
    view->Present(std::move(model));
}

} // namespace qel
