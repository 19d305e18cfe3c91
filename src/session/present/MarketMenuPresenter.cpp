/*
 * Builds the models of two menu screens, the market search and the player's own shop. Each
 * presenter asks the menu for its screen, gives up if there is none, and otherwise hands over a
 * finished model in one call. Names that come from item data, other players or the shop's title
 * are escaped before they enter rich text.
 */
#include "session/present/MarketMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "session/SessionContext.h"
#include "session/items/MarketSearch.h"
#include "session/present/MarketMenuView.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

// One row for each cell of a bag at its largest, the upper limit of listings shown.
constexpr size_t MaxShopRows = static_cast<size_t>(Bag::BagColumns) * Bag::BagMaxRows;

} // namespace

void MarketMenuPresenter::Present(MenuPort& menu)
{
    MarketMenuView* view = menu.ScreenView<MarketMenuView>();
    if (!view)
        return;
    const MarketSearch& search = _session.Get<MarketSearch>();
    MarketMenuModel model{.Live = true, .Pending = search.SearchPending};
    for (const MarketSearch::SearchResult& hit : search.SearchResults) {
        const ItemInfo* info = hit.Info();
        // An item without data is named by the two halves of its id, low 16 bits first: 196618,
        // which is 3 * 65536 + 10, reads "Item 10/3".
        model.Hits.push_back(
            {.ItemId = hit.ItemId,
             .Item = RichText::Escape(info ? info->Name()
                                           : fmt::format("Item {}/{}", hit.ItemId & 0xFFFF, hit.ItemId >> 16)),
             .Shop = RichText::Escape(hit.Shop),
             .Price = fmt::format("{} gold", FormatGrouped(hit.Price))});
    }
    // A first page with no hits gets no page line, but a later page keeps it even at a total of 0,
    // so that the way back stays offered.
    if (search.SearchTotal > 0 || search.SearchPage > 0) {
        const int32_t page = search.SearchPage;
        // Pages count from 0 and are shown from 1. Next holds while hits remain beyond this page:
        // if a page held 10 and 25 were found, page 1 gives 20 < 25 and has a next, page 2 gives
        // 30 < 25 and has none. The 64-bit product cannot overflow for a large page number.
        model.Paging = MarketMenuModel::Pages{.Page = page,
                                              .Line = fmt::format("Page {} · {} found", page + 1, search.SearchTotal),
                                              .Previous = page > 0,
                                              .Next = (static_cast<int64_t>(page) + 1) *
                                                          static_cast<int64_t>(MarketSearch::PageHits) <
                                                      static_cast<int64_t>(search.SearchTotal)};
    }
    view->Present(std::move(model));
}

void MyShopMenuPresenter::Present(MenuPort& menu)
{
    MyShopMenuView* view = menu.ScreenView<MyShopMenuView>();
    if (!view)
        return;
    const PlayerState& state = _session.State;
    MyShopMenuModel model{.Live = true, .Shop = state.MyShopTitle.has_value(), .Open = state.MyShopOpen};
    // Without a title there is no shop, and the model keeps its defaults, Empty being true among
    // them.
    if (model.Shop) {
        model.Title = RichText::Escape(*state.MyShopTitle);
        model.State = model.Open ? "<color=#5CCB6E>Open</color> -- stay here; moving closes the shop."
                                 : "Setting up -- list items from the Inventory tab, then open.";
        model.Empty = state.MyShop.empty();
        // Each listing is a bag cell: more rows than the bag has cells are the server's, not the player's.
        const size_t rows = std::min(state.MyShop.size(), MaxShopRows);
        for (size_t i = 0; i < rows; ++i) {
            const MyShopItem& listing = state.MyShop[i];
            const ItemInfo* info = listing.Info();
            std::string name = RichText::Escape(info ? info->Name() : std::string("Item"));
            // The count is added after escaping, and only from 2 up: five pieces end in " x5", a
            // single one keeps the bare name.
            if (listing.Num >= 2)
                name += fmt::format(" x{}", listing.Num);
            // A sold listing keeps its row and its SalePos, and only its price text gives way to
            // "Sold".
            model.Listings.push_back({.SalePos = listing.SalePos,
                                      .ItemId = listing.ItemId,
                                      .Name = std::move(name),
                                      .Price = listing.Sold ? std::string("Sold")
                                                            : fmt::format("{} gold each", FormatGrouped(listing.Price)),
                                      .Sold = listing.Sold});
        }
    }
    view->Present(std::move(model));
}

} // namespace qel
