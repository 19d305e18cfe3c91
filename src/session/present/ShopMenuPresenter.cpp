/*
 * Builds the Shop screen's model from the open NPC, its wares, the sell queue and the player's
 * state. Present first settles which of three pages applies: an empty one, the merchant's desk
 * with bag and sell list, or the generic view with a pane for the picked ware. The view is asked
 * for its page and pick, and both are checked against the current wares, since these may have
 * changed since the choice was made. PriceLine and BuyLabel word the generic pane by shop mode,
 * and PriceTag shortens prices for the ware cells.
 */
#include "session/present/ShopMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "session/SessionContext.h"
#include "session/items/SellQueue.h"
#include "session/present/BagMenu.h"
#include "session/present/ShopMenuView.h"
#include "view/tooltip/ItemText.h"
#include "world/CrowActor.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

using Model = ShopMenuModel;
using Ware = ShopMenuPresenter::Ware;
using Mode = ShopMenuPresenter::Mode;
// The desk's grid: a ware with X outside 0 to 5 or Y outside 0 to 7 is left out there. The generic
// view does not apply these bounds.
constexpr int StoreColumns = 6, StoreRows = 8;

std::string IdName(uint32_t itemId)
{
    return fmt::format("Item {}/{}", itemId & 0xFFFF, itemId >> 16);
}

Model::WareKey KeyOf(const Ware& ware)
{
    return {.Page = ware.Page, .X = ware.X, .Y = ware.Y, .ItemId = ware.ItemId};
}

std::string PageName(const NpcShops& wares, int32_t page)
{
    const auto it = wares.ShopPageNames.find(page);
    return it != wares.ShopPageNames.end() ? RichText::Escape(it->second)
                                           : fmt::format("Page {}", static_cast<int64_t>(page) + 1);
}

// The result is sorted and free of duplicates. Present relies on both: it searches the list by
// halves, takes the front as the lowest page and makes one chip for each entry.
std::vector<int32_t> PagesOf(const std::vector<Ware>& wares)
{
    std::vector<int32_t> pages;
    pages.reserve(wares.size());
    for (const auto& ware : wares)
        pages.push_back(ware.Page);
    std::ranges::sort(pages);
    pages.erase(std::ranges::unique(pages).begin(), pages.end());
    return pages;
}

// The worth of the whole stack, with a count below 1 priced as one piece. An item without data, or
// one not marked for sale, is worth 0.
int64_t SaleValue(const InvItem& item)
{
    const ItemInfo* info = item.Info();
    return info && info->IsSale() ? info->SellPriceFor(std::max(1, item.Count)) : 0;
}

// The shop's own title comes first, then the NPC's name, then the fallback. The first two are
// escaped because the title is shown as rich text.
std::string TitleOf(const NpcShops& wares, const CrowActor& npc, std::string_view fallback)
{
    if (!wares.ShopTitle.empty())
        return RichText::Escape(wares.ShopTitle);
    return npc.Info ? RichText::Escape(npc.Info->Name()) : std::string(fallback);
}

Model::Ware CellOf(const Ware& ware)
{
    return {.Key = KeyOf(ware),
            .Item = ware.Item,
            .Count = ware.Count,
            .Tag = ware.Price > 0 ? ShopMenuPresenter::PriceTag(ware.Price) : std::string(),
            .Pile = ware.Item && ware.Item->IsPile()};
}

} // namespace

// Below 1000 the price is written in full. From there it is rounded to one decimal and a trailing
// ".0" is cut: 1000 gives "1k", 1540 gives "1.5k", and 1999 rounds to "2.0" and so gives "2k".
std::string ShopMenuPresenter::PriceTag(int64_t price)
{
    if (price < 1000)
        return std::to_string(price);
    std::string tag = fmt::format("{:.1f}", static_cast<double>(price) / 1000);
    if (tag.ends_with(".0"))
        tag.resize(tag.size() - 2);
    return tag + "k";
}

std::string ShopMenuPresenter::PriceLine(Mode mode, const Ware& ware)
{
    switch (mode) {
    case Mode::Contribution: {
        std::string line = fmt::format("{} contribution", FormatGrouped(ware.ContriPrice));
        if (ware.GoldPrice != 0)
            line += fmt::format(" + {} gold", FormatGrouped(ware.GoldPrice));
        return line;
    }
    case Mode::Mix:
        return fmt::format("{} gold · {}% success", FormatGrouped(ware.GoldPrice), ware.Rate);
    // Only the parts that cost something are joined, so 500 gold and 20 war chips read "500 gold +
    // 20 war chips". With no part at all the ware is "Free".
    case Mode::Currency: {
        std::vector<std::string> parts;
        if (ware.Price > 0)
            parts.push_back(fmt::format("{} gold", FormatGrouped(ware.Price)));
        if (ware.GamePoints != 0)
            parts.push_back(fmt::format("{} game points", FormatGrouped(ware.GamePoints)));
        if (ware.WarChips != 0)
            parts.push_back(fmt::format("{} war chips", FormatGrouped(ware.WarChips)));
        return parts.empty() ? "Free" : fmt::format("{}", fmt::join(parts, " + "));
    }
    case Mode::PlayerShop:
        return fmt::format("{} gold each · {} for sale", FormatGrouped(ware.Price), ware.Count);
    // Exchange ends here too: its cost is shown by the needs that Present lists.
    default:
        return {};
    }
}

std::string ShopMenuPresenter::BuyLabel(Mode mode, const Ware& ware)
{
    // Adds the yield when one purchase makes several pieces: a ResultNum of 5 gives "Exchange
    // (x5)", while 1 or less gives the bare word.
    const auto made = [&](std::string_view word) {
        return ware.ResultNum > 1 ? fmt::format("{} (x{})", word, ware.ResultNum) : std::string(word);
    };
    switch (mode) {
    case Mode::Exchange:
        return made("Exchange");
    case Mode::Mix:
        return made("Combine");
    case Mode::PlayerShop:
        return "Buy 1";
    default:
        return "Buy";
    }
}

void ShopMenuPresenter::Present(MenuPort& menu)
{
    ShopMenuView* view = menu.ScreenView<ShopMenuView>();
    if (!view)
        return;
    const SellQueue& sale = _session.Get<SellQueue>();
    const NpcShops& wares = _session.Get<NpcShops>();
    const PlayerState& state = _session.State;
    Model model;
    const CrowActor* npc = sale.ShopNpc.Get();
    // Without an NPC the untouched model goes out: its default kind is Empty and its default text
    // tells the player how to open a shop.
    if (!npc) {
        view->Present(std::move(model));
        return;
    }
    const Mode mode = wares.CurrentShopMode();
    // A private shop with no wares gets its own text, as its list may still be on the way. This
    // has to come before the general check below, which would show the default text instead.
    if (mode == Mode::PlayerShop && wares.ShopItems.empty()) {
        model.EmptyTitle = RichText::Escape(wares.ShopTitle);
        model.EmptyText = "Nothing on sale here (or the list is still arriving). Tap the seller twice again to "
                          "refresh.";
        view->Present(std::move(model));
        return;
    }
    // A merchant in Sale mode gets the desk even with no wares, because the bag can still be sold
    // there. Sale mode without a desk, and any other mode without wares, falls through to the
    // empty page below.
    const bool desk = mode == Mode::Sale && (!wares.ShopItems.empty() || (npc->Info && npc->Info->IsMerchant()));
    if (!desk && (mode == Mode::Sale || wares.ShopItems.empty())) {
        view->Present(std::move(model));
        return;
    }
    const std::vector<int32_t> pages = PagesOf(wares.ShopItems);
    const bool paged = !pages.empty();
    // The view's page stands if a ware is on it, else the lowest page is taken. With no wares
    // there are no pages to check against, and the view's number is kept.
    model.Page = view->Page();
    if (paged && !std::ranges::binary_search(pages, model.Page))
        model.Page = pages.front();
    if (pages.size() >= 2)
        for (const int32_t page : pages)
            model.Pages.push_back({.Page = page, .Label = PageName(wares, page)});

    if (desk) {
        model.Shown = Model::Kind::Desk;
        model.Title = TitleOf(wares, *npc, "Store");
        model.Gold = fmt::format("Gold  <color=#E8C26A>{}</color>", FormatGrouped(state.Money));
        for (const Ware& ware : wares.ShopItems)
            if ((!paged || ware.Page == model.Page) && ware.X >= 0 && ware.X < StoreColumns && ware.Y >= 0 &&
                ware.Y < StoreRows)
                model.Wares.push_back(CellOf(ware));
        int64_t total = 0;
        // Walks the bag, not the queue, so the list follows the bag's order and an item that has
        // left the bag drops out of both list and total.
        for (const auto& item : state.Inventory)
            if (item && item->Info() && sale.IsQueuedForSell(*item)) {
                std::string name = RichText::Escape(item->Info()->Name());
                if (item->Count >= 2)
                    name += fmt::format(" x{}", item->Count);
                model.Sales.push_back({.Item = item,
                                       .Name = std::move(name),
                                       .Price = fmt::format("{}g", FormatGrouped(SaleValue(*item)))});
                total += SaleValue(*item);
            }
        // Counts stacks, not pieces: one queued stack of 20 reads "1 item".
        const size_t queued = model.Sales.size();
        model.SaleCount = queued == 0 ? std::string("Empty") : fmt::format("{} item{}", queued, queued == 1 ? "" : "s");
        model.Total = fmt::format("{} g", FormatGrouped(total));
        // A sale under way blocks both buttons, so the queue is not sold twice or cleared from
        // here meanwhile. Selling also needs CanSell; clearing does not.
        const bool busy = sale.SellBusy();
        model.SellAll = queued > 0 && sale.CanSell() && !busy;
        model.Clear = queued > 0 && !busy;
        model.Bag = BagMenu::Of(state, &_session);
        view->Present(std::move(model));
        return;
    }

    model.Shown = Model::Kind::Generic;
    model.Title = TitleOf(wares, *npc, "");
    model.Gold = fmt::format("Gold <color=#E8C26A>{}</color>", FormatGrouped(state.Money));
    // The pointers lead into the session's ware list, so they hold only as long as that list is
    // left unchanged, which is the case within this call.
    std::vector<const Ware*> shown;
    for (const Ware& ware : wares.ShopItems)
        if (ware.Page == model.Page)
            shown.push_back(&ware);
    // Row first, then column: a ware at X 5, Y 0 stands before one at X 0, Y 1. Wares that share a
    // cell keep the order of the list.
    std::ranges::stable_sort(shown, [](const Ware* a, const Ware* b) {
        return std::pair{a->Y, a->X} < std::pair{b->Y, b->X};
    });
    for (const Ware* ware : shown)
        model.Wares.push_back(CellOf(*ware));
    if (!shown.empty()) {
        // The first ware is the pick unless the view's own is found on this page. The key includes
        // page and item, so a pick from another page, or a cell that now holds another item, does
        // not match.
        size_t index = 0;
        if (const std::optional<Model::WareKey> pick = view->PickedWare())
            if (const auto it = std::ranges::find_if(shown, [&](const Ware* w) { return KeyOf(*w) == *pick; });
                it != shown.end())
                index = static_cast<size_t>(it - shown.begin());
        const Ware& ware = *shown[index];
        Model::Pick pick{.Index = index,
                         .Name = RichText::Escape(ware.Item ? ware.Item->Name() : IdName(ware.ItemId)),
                         .Detail = ware.Item ? ItemText::FormatItemDetail(ware.Item, nullptr, &state) : std::string(),
                         .Price = PriceLine(mode, ware),
                         .PriceAboveNeeds = mode == Mode::Mix,
                         .Buy = BuyLabel(mode, ware)};
        if (mode == Mode::Exchange || mode == Mode::Mix) {
            std::vector<std::string> needs;
            for (const auto& [id, count] : ware.Need) {
                if (id == 0)
                    continue;
                const ItemInfo* info = GameData::FindItem(id & 0xFFFF, id >> 16);
                // A count below 2 is read as one piece. Holding 3 of a needed 5 shows "x5" with a
                // red (3); holding 5 or more turns it green.
                const int32_t need = count < 2 ? 1 : count;
                const int32_t have = state.CountOf(id);
                needs.push_back(fmt::format("{} x{} <color={}>({})</color>",
                                            RichText::Escape(info ? info->Name() : IdName(id)), need,
                                            have < need ? "#E5534B" : "#5CCB6E", have));
            }
            pick.Needs = std::move(needs);
        }
        // Only a private shop's button depends on the purse, compared with the price of one piece.
        // In the other modes it keeps the model's default, enabled.
        if (mode == Mode::PlayerShop) {
            pick.PlayerShop = true;
            pick.BuyEnabled = state.Money >= ware.Price;
            pick.BuyMany = ware.Count >= 2;
        }
        model.Picked = std::move(pick);
    }
    view->Present(std::move(model));
}

} // namespace qel
