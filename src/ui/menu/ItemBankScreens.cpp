/*
 * Builds two menu tabs: the item shop and the item bank that purchases are delivered to. The shop
 * reads its offers from the player state, narrows them to a category, keeps the chosen offer
 * across redraws and shows it on a card with a buy button. The bank draws a model handed over
 * through Present, and passes taps and drops on to its own handlers without changing that model
 * while drawing. In both, handlers hold copies of offers and entries, because a redraw or a new
 * model replaces the lists those came from.
 */
#include "ui/menu/ItemBankScreens.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Text.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/PlayerState.h"
#include "session/items/ItemBank.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/ItemDragSource.h"
#include "ui/kit/ItemDropZone.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/BagPanel.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"
#include "ui/tooltip/ItemText.h"
#include "ui/tooltip/ItemTooltip.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
const Color SideFill{0.05f, 0.045f, 0.04f, 0.72f};
const Color FullFill{0.18f, 0.17f, 0.16f, 0.96f}, FullLine{0.64f, 0.6f, 0.46f, 0.85f};
const Color EmptyFill{1, 1, 1, 0.05f}, EmptyLine{0.72f, 0.72f, 0.74f, 0.18f};
const Color ChipText = UiKit::Hex("C9C0AE");

// Fallback name for an item without game data, from the two halves of its packed id: 0x00020005
// becomes "Item 5/2".
std::string IdName(uint32_t itemId)
{
    return fmt::format("Item {}/{}", itemId & 0xFFFF, itemId >> 16);
}

// Offers count as the same if purchase key and item match. Price and stock are left out on purpose
// of the comparison, so a selection is found again after a refresh has changed them.
bool SameOffer(const ShopOffer& a, const ShopOffer& b)
{
    return a.PurKey == b.PurKey && a.ItemId == b.ItemId;
}

// A negative balance means there is no figure to show and prints as "-", whereas 0 prints as a
// number. ItemCard follows the same rule and doesn't hold a negative balance against the buyer.
std::string Balance(int64_t points)
{
    return points < 0 ? std::string("-") : FormatGrouped(points);
}

// Draws the icon with a margin of inset on all sides. If there is no icon for the item, the box
// stays empty.
void IconIn(RectTransform& box, const ItemInfo* info, float inset)
{
    if (SpritePtr icon = IconAtlas::ForItem(info)) {
        ImageWidget& image = UiKit::Image(box, "Icon", icon, Color::White);
        image.SetPreserveAspect(true);
        UiKit::Fill(image.Layout(), inset);
    }
}

} // namespace

// Returns labels indexed by category code. No words at all gives the built-in names, and a list
// that is long enough is returned as it is, blanks included, which Build handles itself. A shorter
// list is filled up: {"Hot", " "} yields "Hot" for code 0 and the built-in names from code 1 on.
std::vector<std::string> ItemShopScreen::CategoryNames(const std::vector<std::string>& words)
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

std::vector<std::string> ItemShopScreen::ItemShopCategoryNames()
{
    return CategoryNames(GameData::GameWords("ITEMSHOP_MENU_BUTTON"));
}

std::string_view ItemShopScreen::CurrencyName(int32_t currency)
{
    return currency == 1 ? "V-Points" : currency == 2 ? "E-Points" : "points";
}

// Lists the category codes that get a chip: 0 for everything comes first, then 13 if it has
// offers, then the rest in rising order without repeats. Offers in categories 5, 13, 2 and 5 give
// 0, 13, 2, 5. Only currencies 1 and 2 count, the same condition Build uses, so no chip leads to
// an empty list.
std::vector<int32_t> ItemShopScreen::Chips(const std::vector<ShopOffer>& offers, size_t labels)
{
    std::vector<int32_t> chips{0};
    const auto shown = [](const ShopOffer& o) { return o.Currency == 1 || o.Currency == 2; };
    if (std::ranges::any_of(offers, [&](const ShopOffer& o) { return shown(o) && o.Category == 13; }))
        chips.push_back(13);
    std::vector<int32_t> rest;
    // Codes without a label get no chip; their offers can still be found under 0. Category 13 was
    // dealt with above and isn't held to that limit.
    for (const ShopOffer& offer : offers)
        if (shown(offer) && offer.Category > 0 && static_cast<size_t>(offer.Category) < labels && offer.Category != 13)
            rest.push_back(offer.Category);
    // unique removes only neighbouring repeats, so the codes have to be sorted first.
    std::ranges::sort(rest);
    rest.erase(std::ranges::unique(rest).begin(), rest.end());
    chips.insert(chips.end(), rest.begin(), rest.end());
    return chips;
}

// The order matters: the chips settle which category is valid, the category decides which offers
// are listed, and the selection must then be found in that new list before the grid and the card
// are drawn.
void ItemShopScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    UiKit::Place(UiKit::Label(content, "Points",
                              "V-Points <color=#E8C26A>" + Balance(state.VotePoints) +
                                  "</color>    E-Points <color=#E8C26A>" + Balance(state.PremiumPoints) + "</color>",
                              9, UiKit::TextDim, TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 16, 8, 380, 20);
    MenuParts::ActionButton(content, "Refresh", "Refresh", 400, 8, 96, 20, live != nullptr, [] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<ItemBank>().OpenItemShop(false, true);
    });
    const std::vector<std::string> labels = ItemShopCategoryNames();
    const std::vector<int32_t> chips = Chips(state.ItemShop, labels.size());
    // After a refresh the chosen category may have no offers left. Going back to 0 avoids an empty
    // grid with no chip highlighted.
    if (std::ranges::find(chips, _shopCategory) == chips.end())
        _shopCategory = 0;

    RectTransform* strip = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 16, 32, 480, 24, &strip);
    // Chips are laid out from the left edge, and the strip gets its width only after the loop has
    // added them up. It scrolls sideways only.
    strip->SetAnchors({0, 1}, {0, 1});
    strip->SetPivot({0, 1});
    view.Object().Get<ScrollView>()->SetAxes(true, false);
    float x = 0;
    for (const int32_t code : chips) {
        std::string label =
            static_cast<size_t>(code) < labels.size() ? std::string(Trim(labels[static_cast<size_t>(code)])) : "";
        // Reached when a code lies beyond the labels or its word is blank, as the word list may
        // contain blanks.
        if (label.empty())
            label = fmt::format("Category {}", code);
        // Estimates the width from the length in bytes, with a lower limit: "Category 13" has 11
        // characters and gets 84.2, while a label of 3 comes to 34.6 and is raised to 54. The
        // length is measured before escaping, so added escape characters don't widen the chip.
        const float w = std::max(54.f, 6.2f * static_cast<float>(label.size()) + 16);
        const bool chosen = code == _shopCategory;
        RectTransform& chip =
            UiKit::Panel(*strip, fmt::format("Cat{}", code), 11, chosen ? UiKit::TanFill : UiKit::ChipFill,
                         chosen ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(chip, TL, x, 0, w, 22);
        UiKit::Fill(UiKit::Label(chip, "Label", RichText::Escape(label), 8.5f, chosen ? UiKit::Gold : ChipText,
                                 TextAnchor::MiddleCenter)
                        .Layout());
        // The old selection is dropped and the category set before Show, because the redraw reads
        // both. The new list then starts with its first offer selected.
        UiKit::Clickable(chip, [this, code] {
            _selectedOffer.reset();
            _shopCategory = code;
            _menu.ResetVerticalScroll();
            _menu.Show(GameMenu::Tab::ItemShop);
        });
        x += w + 6;
    }
    strip->SetSizeDelta({x, 24});

    // Kept until the next build: the grid's cells refer to them.
    std::vector<ShopOffer>& offers = _offers;
    offers.clear();
    for (const ShopOffer& offer : state.ItemShop)
        if ((offer.Currency == 1 || offer.Currency == 2) && (_shopCategory == 0 || offer.Category == _shopCategory))
            offers.push_back(offer);
    // Only category 13 is sorted: by price, then currency, then item id. The others keep the order
    // in which the player state lists them.
    if (_shopCategory == 13)
        std::ranges::stable_sort(offers, [](const ShopOffer& a, const ShopOffer& b) {
            return std::tuple{a.Price, a.Currency, a.ItemId} < std::tuple{b.Price, b.Currency, b.ItemId};
        });
    const ShopOffer* selected = nullptr;
    // Looks up the remembered offer in the fresh list. The pointer aims into _offers, so nothing
    // may be added to or removed from that list after this point.
    if (_selectedOffer)
        if (const auto it =
                std::ranges::find_if(offers, [&](const ShopOffer& o) { return SameOffer(o, *_selectedOffer); });
            it != offers.end())
            selected = &*it;
    if (!selected && !offers.empty())
        selected = &offers.front();
    // Stored again from the new list, so the remembered copy carries the current price and stock.
    // It is cleared when there is nothing to select.
    _selectedOffer = selected ? std::optional<ShopOffer>(*selected) : std::nullopt;
    MenuParts::ItemGrid<ShopOffer>(content,
                                   {.Items = offers,
                                    .Info = [](const ShopOffer& o) { return o.Info(); },
                                    .Count = [](const ShopOffer&) { return 1; },
                                    .Selected = selected,
                                    .Pick =
                                        [this](const ShopOffer& o) {
                                            // o can refer to an element of _offers, which the
                                            // redraw clears and refills. The copy therefore has to
                                            // be made before Show.
                                            _selectedOffer = o;
                                            _menu.Show(GameMenu::Tab::ItemShop);
                                        }},
                                   62, 244);
    // An empty list has two meanings, told apart by the loaded flag: the shop data hasn't arrived
    // yet, or there is nothing for sale in this category.
    if (offers.empty())
        UiKit::Place(UiKit::Label(content, "Nothing",
                                  state.ItemShopLoaded ? "Nothing on sale here." : "Loading the item shop...", 10,
                                  UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16, 150, 480, 20);
    UiKit::Place(UiKit::Image(content, "Divider", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 508, 0, 1,
                 318);
    if (selected)
        ItemCard(content, *selected);
}

// Shows the selected offer to the right of the grid, with price, description and buy button. An
// offer whose item has no game data can still be shown and bought; it gets the fallback name and
// an empty description.
void ItemShopScreen::ItemCard(RectTransform& content, const ShopOffer& offer)
{
    const PlayerState& state = _menu.State();
    const ItemInfo* info = offer.Info();
    const std::string_view currency = CurrencyName(offer.Currency);
    RectTransform& box = UiKit::Panel(content, "IconBox", 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
    UiKit::Place(box, TL, 524, 16, 56, 56);
    IconIn(box, info, 6);
    UiKit::Place(UiKit::Label(content, "Name", RichText::Escape(info ? info->Name() : IdName(offer.ItemId)), 13,
                              UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
                     .Layout(),
                 TL, 588, 22, 181, 20);
    std::string line = fmt::format("{} {}", FormatGrouped(offer.Price), currency);
    // The stock is mentioned only from 1 upwards; with 0 or less the line shows the price alone.
    if (offer.Stock >= 1)
        line += fmt::format(" · Stock {}", offer.Stock);
    UiKit::Place(UiKit::Label(content, "Line", std::move(line), 8.5f, UiKit::TextDim).Layout(), TL, 588, 46, 181, 16);
    // The name and price stand beside the icon, so that the whole description of a piece of gear fits above the
    // delivery line without scrolling.
    UiKit::DetailText(content, 524, 80, 245, 160,
                      info ? ItemText::FormatItemDetail(info, nullptr, MenuLive::Player()) : "", 8.5f);
    // Two balances are enough, as Build lets only currencies 1 and 2 through. With 300 points a
    // price of 500 disables the button and it says "Not enough"; with a balance of -1 it stays
    // enabled.
    const int64_t balance = offer.Currency == 1 ? state.VotePoints : state.PremiumPoints;
    const bool cannotAfford = balance >= 0 && balance < offer.Price;
    UiKit::Place(
        UiKit::Label(content, "Delivery", "Purchases are delivered to your Item Bank.", 8, UiKit::TextDim).Layout(), TL,
        524, 244, 245, 16);
    const std::string label = cannotAfford ? "Not enough " + std::string(currency)
                                           : fmt::format("Buy for {} {}", FormatGrouped(offer.Price), currency);
    // The offer is captured by value, since _offers may have been refilled by the time of the tap.
    MenuParts::ActionButton(content, "Buy", label, 524, 262, 240, 34, !cannotAfford && MenuLive::Session(), [offer] {
        SessionContext* s = MenuLive::Session();
        if (!s)
            return;
        const auto& shop = s->State.ItemShop;
        // Prefers the record now in the player state, so the purchase uses its current values
        // instead of those drawn earlier. If the offer has left the list, the captured copy is
        // passed on.
        const auto it = std::ranges::find_if(shop, [&](const ShopOffer& o) { return SameOffer(o, offer); });
        s->Get<ItemBank>().BuyFromItemShop(it != shop.end() ? &*it : &offer);
    });
}

// Takes over a new model and redraws only if the bank tab is on screen. Otherwise the model just
// waits, and the next Build picks it up.
void ItemBankScreen::Present(ItemBankMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::ItemBank)
        _menu.Refresh();
}

// Draws the bank's entries on the left, the bag in the middle and the picked entry on the right,
// all from _model.
void ItemBankScreen::Build(RectTransform& content)
{
    UiKit::Place(UiKit::Label(content, "Hint",
                              "Drag items from Item Bank to your Inventory, or select and tap Take to Bag.", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 10, 2, 600, 18);
    const std::vector<BankItem>& entries = _model.Entries;
    // Picked->Index is used without a range check, here and in BuildDetail. Whoever fills the
    // model must make sure that it points into Entries of the same model.
    const BankItem* selected = _model.Picked ? &entries[_model.Picked->Index] : nullptr;
    // Remembered as a copy, so that it outlasts the model it came from. With no pick in the model
    // it is cleared.
    _selectedBank = selected ? std::optional<BankItem>(*selected) : std::nullopt;

    RectTransform& side = UiKit::Panel(content, "BankSide", 6, SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 10, 22, 314, 286);
    UiKit::Place(UiKit::Label(side, "Title", "Item Bank", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
                 8, 3, 100, 18);
    UiKit::Place(UiKit::Label(side, "Count", fmt::format("{} items", entries.size()), 7.5f, UiKit::TextDim,
                              TextAnchor::MiddleRight)
                     .Layout(),
                 TL, 110, 3, 122, 18);
    MenuParts::ActionButton(side, "Refresh", "Refresh", 238, 3, 68, 18, _model.Live, [this] { RefreshTapped(); });
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 302, 1);
    // Six cells a row, rounded up, and at least five rows so that a small bank still fills the
    // panel. 30 entries need 5 rows, and 31 need (31 + 5) / 6 = 6.
    const size_t rows = std::max<size_t>(5, (entries.size() + 5) / 6);
    RectTransform* list = nullptr;
    UiKit::MakeScroll(side, 7, 27, 300, 255, &list);
    // Only the height is changed, to 50 per row; the width set up by MakeScroll stays.
    list->SetSizeDelta({list->SizeDelta().x, 50.f * static_cast<float>(rows)});
    for (size_t i = 0; i < rows * 6; ++i) {
        const BankItem* entry = i < entries.size() ? &entries[i] : nullptr;
        // Compares addresses, not contents, so of two identical entries only the picked one is
        // highlighted.
        const bool chosen = entry && entry == selected;
        RectTransform& cell = UiKit::Panel(*list, fmt::format("Bank{}", i), 4,
                                           chosen  ? UiKit::TanFill
                                           : entry ? FullFill
                                                   : EmptyFill,
                                           chosen  ? UiKit::TanLine
                                           : entry ? FullLine
                                                   : EmptyLine);
        // Cells fill row by row: i = 14 is row 2, column 2, and is placed at 100, 100.
        const size_t row = i / 6, column = i % 6;
        UiKit::Place(cell, TL, 50.f * static_cast<float>(column), 50.f * static_cast<float>(row), 47, 47);
        if (!entry)
            continue;
        IconIn(cell, entry->Info(), 4);
        // The handlers outlive this call, and Present can replace the entries meanwhile, so they
        // get a copy and not the pointer.
        const BankItem copy = *entry;
        // The last handler is empty: letting go of a bank item outside a zone does nothing,
        // whereas the bag screen drops the item there.
        ItemDragSource::Bind(
            cell, IconAtlas::ForItem(entry->Info()),
            [this, copy] {
                _selectedBank = copy;
                _menu.Show(GameMenu::Tab::ItemBank);
            },
            [this, copy](ItemDropZone& zone) {
                // The bag as a whole and its single cells are both accepted. The cell isn't passed
                // on, so a drop does the same as the Take to Bag button.
                if (zone.Kind == "bag" || zone.Kind == "bag_cell")
                    TakeTapped(copy);
            },
            {});
    }
    if (entries.empty())
        UiKit::Fill(
            UiKit::Label(side, "Empty", "Your item bank is empty.", 9.5f, UiKit::TextDim, TextAnchor::MiddleCenter)
                .Layout());
    // Shows the bag held in the model, not the one in the player state, so both halves of the
    // screen come from the same model. Moves and taps go to this screen's own handlers.
    BagPanel::PagedBag(
        _menu, _model.Bag, content, 332, 22, 264, 286,
        {.OnMove = [this](const std::shared_ptr<InvItem>& item, int column, int row) { MovedInBag(item, column, row); },
         .OnTap = [this](const std::shared_ptr<InvItem>& item) { BagItemTapped(item); }});
    BuildDetail(content);
}

// Describes the picked entry, or shows a hint if there is none. Name and description come
// ready-made from the model; only the icon and the colour of the name are derived from the item
// data.
void ItemBankScreen::BuildDetail(RectTransform& content)
{
    RectTransform& side = UiKit::Panel(content, "BankDetail", 6, SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 604, 22, 167, 286);
    UiKit::Place(UiKit::Label(side, "Title", "Selected Item", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 8, 3, 150, 18);
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 155, 1);
    if (!_model.Picked) {
        TextLabel& hint = UiKit::Label(side, "Hint", "Select an item or drag it into your Inventory.", 8,
                                       UiKit::TextDim, TextAnchor::MiddleCenter);
        hint.SetWrap(true);
        UiKit::Place(hint.Layout(), TL, 8, 30, 151, 240);
        return;
    }
    const BankItem& entry = _model.Entries[_model.Picked->Index];
    const ItemInfo* info = entry.Info();
    RectTransform& box = UiKit::Panel(side, "IconBox", 5, UiKit::SlotFill, UiKit::GoldLine);
    UiKit::Place(box, TL, 8, 32, 42, 42);
    IconIn(box, info, 4);
    TextLabel& label = UiKit::Label(side, "Name", _model.Picked->Name, 8.5f, ItemTooltip::LevelColor(info),
                                    TextAnchor::UpperLeft, true);
    label.SetWrap(true);
    UiKit::Place(label.Layout(), TL, 56, 34, 103, 36);
    UiKit::DetailText(side, 8, 80, 151, 160, _model.Picked->Detail, 7.5f);
    // entry refers into the model, so the handler makes its own copy for the time of the tap. The
    // button is disabled while the model isn't live.
    MenuParts::ActionButton(side, "Take", "Take to Bag", 8, 248, 151, 30, _model.Live,
                            [this, copy = entry] { TakeTapped(copy); });
}

} // namespace qel
