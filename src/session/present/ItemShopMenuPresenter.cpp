/*
 * Builds the Item Shop screen's model in steps that lean on each other: category labels, then the
 * chips the offers call for, then the view's category checked against those chips, then that
 * category's offers and the picked one's texts. Offers in a currency ShopCurrency does not know
 * are left out by Shown throughout. The view supplies only its category and pick; both fall back
 * when they no longer fit.
 */
#include "session/present/ItemShopMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/ShopCurrency.h"
#include "session/SessionContext.h"
#include "session/present/ItemShopMenuView.h"
#include "view/tooltip/ItemText.h"

#include <algorithm>
#include <fmt/format.h>
#include <tuple>

namespace qel {

namespace {

// Price and stock are left out, so a pick survives a change in either.
bool SameOffer(const ShopOffer& a, const ShopOffer& b)
{
    return a.PurKey == b.PurKey && a.ItemId == b.ItemId;
}

// Both the chips and the offer list go through this test, so no chip is raised by an offer that
// cannot be listed.
bool Shown(const ShopOffer& offer)
{
    return ShopCurrency::Of(offer.Currency) != nullptr;
}

// A negative balance shows as a dash; 0 is a real balance and shows as 0.
std::string Balance(int64_t points)
{
    return points < 0 ? std::string("-") : FormatGrouped(points);
}

} // namespace

// Gives at least one label for each of ShopCategories. No words means the built-in names, and a
// list that is long enough is returned as it is, blanks included. A shorter one is filled up by
// position: {" Hats ", ""} gives "Hats", then built-in names from the second on.
std::vector<std::string> ItemShopMenuPresenter::ItemShopCategoryNames(const std::vector<std::string>& words)
{
    std::vector<std::string> labels;
    if (words.empty()) {
        for (const std::string_view name : ShopCategories)
            labels.emplace_back(name);
        return labels;
    }
    if (words.size() >= ShopCategories.size())
        return words;
    for (size_t i = 0; i < ShopCategories.size(); ++i) {
        std::string word = i < words.size() ? std::string(Trim(words[i])) : std::string();
        labels.push_back(word.empty() ? std::string(ShopCategories[i]) : std::move(word));
    }
    return labels;
}

std::string_view ItemShopMenuPresenter::CurrencyName(int32_t currency)
{
    const ShopCurrency* known = ShopCurrency::Of(currency);
    return known ? known->Name : "points";
}

// Lists the category codes to show: 0 first, then 13 if an offer has it, then the rest in rising
// order without repeats. With 14 labels, offers in 5, 13, 2, 5 and 0 give {0, 13, 2, 5}. A
// category below 1 or past the labels gets no chip, so its offers appear only under 0.
std::vector<int32_t> ItemShopMenuPresenter::Chips(const std::vector<ShopOffer>& offers, size_t labels)
{
    std::vector<int32_t> chips{0};
    if (std::ranges::any_of(offers, [&](const ShopOffer& o) { return Shown(o) && o.Category == 13; }))
        chips.push_back(13);
    std::vector<int32_t> rest;
    for (const ShopOffer& offer : offers)
        if (Shown(offer) && offer.Category > 0 && static_cast<size_t>(offer.Category) < labels && offer.Category != 13)
            rest.push_back(offer.Category);
    std::ranges::sort(rest);
    // Dropping repeats this way works only on sorted codes, as unique compares neighbours.
    rest.erase(std::ranges::unique(rest).begin(), rest.end());
    chips.insert(chips.end(), rest.begin(), rest.end());
    return chips;
}

void ItemShopMenuPresenter::Present(MenuPort& menu)
{
    ItemShopMenuView* view = menu.ScreenView<ItemShopMenuView>();
    if (!view)
        return;
    const PlayerState& state = _session.State;
    ItemShopMenuModel model{.Live = true,
                            .Points = "V-Points <color=#E8C26A>" + Balance(state.VotePoints) +
                                      "</color>    E-Points <color=#E8C26A>" + Balance(state.PremiumPoints) +
                                      "</color>"};
    const std::vector<std::string> labels = ItemShopCategoryNames(GameData::GameWords("ITEMSHOP_MENU_BUTTON"));
    const std::vector<int32_t> chips = Chips(state.ItemShop, labels.size());
    for (const int32_t code : chips) {
        std::string label =
            static_cast<size_t>(code) < labels.size() ? std::string(Trim(labels[static_cast<size_t>(code)])) : "";
        // Covers blank words from the game data and a code past the labels, so no chip is left
        // without text.
        if (label.empty())
            label = fmt::format("Category {}", code);
        model.Chips.push_back({.Code = code, .Label = RichText::Escape(label)});
    }
    const int32_t category = view->Category();
    // A category whose last offer has gone loses its chip; the screen then falls back to 0, which
    // lists everything, instead of staying on an empty page.
    model.Category = std::ranges::find(chips, category) != chips.end() ? category : 0;

    for (const ShopOffer& offer : state.ItemShop)
        if (Shown(offer) && (model.Category == 0 || offer.Category == model.Category))
            model.Offers.push_back(offer);
    // Only this category is reordered; others keep the shop's order. Prices are compared as bare
    // numbers across currencies, with currency and then item id settling ties: 50 in currency 2
    // comes after 50 in currency 1 and before 60 in either.
    if (model.Category == 13)
        std::ranges::stable_sort(model.Offers, [](const ShopOffer& a, const ShopOffer& b) {
            return std::tuple{a.Price, a.Currency, a.ItemId} < std::tuple{b.Price, b.Currency, b.ItemId};
        });
    // An empty list means two things, and ItemShopLoaded tells them apart.
    if (model.Offers.empty())
        model.Empty = state.ItemShopLoaded ? "Nothing on sale here." : "Loading the item shop...";
    else {
        // Counts within the filtered and sorted list. A pick that is not in the current category
        // gives way to the first offer.
        size_t index = 0;
        if (const std::optional<ShopOffer> pick = view->PickedOffer())
            if (const auto it =
                    std::ranges::find_if(model.Offers, [&](const ShopOffer& o) { return SameOffer(o, *pick); });
                it != model.Offers.end())
                index = static_cast<size_t>(it - model.Offers.begin());
        const ShopOffer& offer = model.Offers[index];
        const ItemInfo* info = offer.Info();
        // The lookup cannot be null here, since Shown let only known currencies into the list.
        const ShopCurrency& paid = *ShopCurrency::Of(offer.Currency);
        const std::string_view currency = paid.Name;
        std::string line = fmt::format("{} {}", FormatGrouped(offer.Price), currency);
        // A stock below 1 is not mentioned at all.
        if (offer.Stock >= 1)
            line += fmt::format(" · Stock {}", offer.Stock);
        // The currency names the player field that holds its balance through a member pointer, so
        // no switch over currencies is needed.
        const int64_t balance = state.*paid.Balance;
        // A negative balance does not hold back the purchase. At a price of 300, balances of 300
        // and -1 both give the Buy caption, while 299 gives "Not enough".
        const bool affordable = balance < 0 || balance >= offer.Price;
        model.Picked = ItemShopMenuModel::Pick{
            .Index = index,
            .Name = RichText::Escape(info ? info->Name()
                                          : fmt::format("Item {}/{}", offer.ItemId & 0xFFFF, offer.ItemId >> 16)),
            .Line = std::move(line),
            .Detail = info ? ItemText::FormatItemDetail(info, nullptr, &state) : std::string(),
            .Buy = affordable ? fmt::format("Buy for {} {}", FormatGrouped(offer.Price), currency)
                              : "Not enough " + std::string(currency),
            .Affordable = affordable};
    }
    view->Present(std::move(model));
}

} // namespace qel
