/*
 * Draws the shop tab of the game menu from a ShopMenuModel and turns taps and drags into signals.
 * Present stores a new model and asks the menu to refresh if the shop tab is open; Build then
 * draws the merchant desk, the generic ware view or an empty notice, by the model's kind. Page
 * chips and the generic grid change the page or the pick held here and show the tab again, while
 * buying, selling and moving items only raise signals. The presenter reads that page and pick
 * through the ShopMenuView getters and answers with a new model.
 */
#include "screens/menu/ShopScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "model/InvItem.h"
#include "screens/menu/BagPanel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace qel {

namespace {

// The anchor handed to Place throughout: x grows to the right and y downwards, so a larger y sits
// lower on the panel.
constexpr Vec2 TL{0, 1};
const Color RowFill{0.14f, 0.11f, 0.1f, 0.9f};
const Color ChipText = UiKit::Hex("C9C0AE");
// The merchant's store is 6 by 8 cells at a pitch of 50, which makes 300 by 400. BuildStore writes
// those two sizes out as its scroll width and list height, so change them together with these.
constexpr int StoreColumns = 6, StoreRows = 8;

// The title line of both shop views. Only the place differs: the generic view gives it 240 from x
// 16, so it ends at 256, just before the first page chip at 260.
void Header(RectTransform& content, std::string title, float x, float w)
{
    UiKit::Place(UiKit::Label(content, "ShopTitle", std::move(title), 12, UiKit::Gold, TextAnchor::MiddleLeft, true,
                              UiKit::Serif())
                     .Layout(),
                 TL, x, 6, w, 22);
}

/// How a row of page chips looks: the chips' corner, their labels' size, and the label's colour on the page shown.
struct ChipLook {
    int Radius;
    float TextSize;
    Color ShownText;
};

/// The chip "Page{index}" in `parent`, tan while its page is shown; the caller places it and takes its tap.
RectTransform& PageChip(RectTransform& parent, size_t index, std::string label, bool shown, const ChipLook& look)
{
    RectTransform& chip =
        UiKit::Panel(parent, fmt::format("Page{}", index), look.Radius, shown ? UiKit::TanFill : UiKit::ChipFill,
                     shown ? UiKit::TanLine : UiKit::GoldLineFaint);
    // ShownText counts only for the page on show; the labels of the other chips take ChipText
    // whatever look the caller passes.
    UiKit::Fill(UiKit::Label(chip, "Label", std::move(label), look.TextSize, shown ? look.ShownText : ChipText,
                             TextAnchor::MiddleCenter)
                    .Layout());
    return chip;
}

} // namespace

void ShopScreen::Present(ShopMenuModel model)
{
    // The model goes in before the refresh, so a Build that follows reads the new data. With the
    // menu closed or on another tab the model just waits here for the next Build.
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Shop)
        _menu.Refresh();
}

void ShopScreen::Build(RectTransform& content)
{
    // The model has the last word on the page. A chip's tap sets _shopPage, which Page() reports,
    // but each Build overwrites it with the page the model carries, and the chips are coloured by
    // that.
    _shopPage = _model.Page;
    switch (_model.Shown) {
    case ShopMenuModel::Kind::Desk:
        BuildMerchantDesk(content);
        return;
    case ShopMenuModel::Kind::Generic:
        BuildGeneric(content);
        return;
    case ShopMenuModel::Kind::Empty:
        MenuParts::BuildEmpty(content, _model.EmptyTitle, _model.EmptyText);
        return;
    }
}

// Title and page chips run along the top, the ware grid fills the left, and the picked ware's
// details stand to the right of the divider at x 508.
void ShopScreen::BuildGeneric(RectTransform& content)
{
    Header(content, _model.Title, 16, 240);
    for (size_t k = 0; k < _model.Pages.size(); ++k) {
        const int32_t page = _model.Pages[k].Page;
        const bool shown = page == _shopPage;
        RectTransform& chip = PageChip(content, k, _model.Pages[k].Label, shown,
                                       {.Radius = 11, .TextSize = 8.5f, .ShownText = UiKit::TextMain});
        // Chips are 70 wide with a gap of 8. The third (k = 2) starts at 260 + 156 = 416 and ends
        // at 486, left of the divider.
        UiKit::Place(chip, TL, 260 + 78 * static_cast<float>(k), 10, 70, 22);
        // The old pick belongs to the page being left, so it is dropped together with the change
        // of page, and the scroll goes back to the top. Show comes last because it has to find all
        // three already changed. The page is captured by value, being a local of the loop.
        UiKit::Clickable(chip, [this, page] {
            _selectedShop.reset();
            _shopPage = page;
            _menu.ResetVerticalScroll();
            _menu.Show(GameMenu::Tab::Shop);
        });
    }
    const std::vector<ShopMenuModel::Ware>& shown = _model.Wares;
    // Picked->Index is a position in Wares of the same model and is used without a range check
    // here and for BuildDetail below, so whoever makes the model must fill both from one list.
    const ShopMenuModel::Ware* selected = _model.Picked ? &shown[_model.Picked->Index] : nullptr;
    // Writes the drawn pick back, so that PickedWare() agrees with the screen. A key that was
    // tapped but that the model did not take up as its pick is forgotten here.
    _selectedShop = selected ? std::optional<Key>(selected->Key) : std::nullopt;
    // Each ware counts as one piece in this grid. Selected points into _model.Wares, or is null
    // when nothing is picked.
    MenuParts::ItemGrid<ShopMenuModel::Ware>(content,
                                             {.Items = shown,
                                              .Info = [](const ShopMenuModel::Ware& w) { return w.Item; },
                                              .Count = [](const ShopMenuModel::Ware&) { return 1; },
                                              .Selected = selected,
                                              .Pick =
                                                  [this](const ShopMenuModel::Ware& w) {
                                                      // Keeps the ware's key and not its address, since
                                                      // the next Present replaces the vector that the ware
                                                      // lives in.
                                                      _selectedShop = w.Key;
                                                      _menu.Show(GameMenu::Tab::Shop);
                                                  }},
                                             40, 266);
    UiKit::Place(UiKit::Image(content, "Divider", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 508, 0, 1,
                 318);
    if (const std::optional<ShopMenuModel::Pick>& pick = _model.Picked)
        BuildDetail(content, shown[pick->Index], *pick);
    UiKit::Place(
        UiKit::Label(content, "Gold", _model.Gold, 8.5f, UiKit::TextDim, TextAnchor::MiddleRight, true).Layout(), TL,
        524, 300, 245, 16);
}

// Fills the right-hand pane, 245 wide from x 524: icon, name, text, price, needs and, at y 262,
// the buy buttons. The heights depend on whether the pick has needs, and the buttons on whether it
// is a player's shop.
void ShopScreen::BuildDetail(RectTransform& content, const ShopMenuModel::Ware& ware, const ShopMenuModel::Pick& pick)
{
    RectTransform& box = UiKit::Panel(content, "IconBox", 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
    UiKit::Place(box, TL, 524, 16, 56, 56);
    // Without an icon the framed box stays empty, and the rest of the pane keeps its place.
    if (SpritePtr icon = IconAtlas::ForItem(ware.Item)) {
        ImageWidget& image = UiKit::Image(box, "Icon", icon, Color::White);
        image.SetPreserveAspect(true);
        UiKit::Fill(image.Layout(), 6);
    }
    UiKit::Place(UiKit::Label(content, "Name", pick.Name, 13, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
                     .Layout(),
                 TL, 524, 76, 245, 22);
    const bool needs = pick.Needs.has_value();
    // With needs the text gets 70 and ends at 172, above the "Requires:" heading at 180. Without
    // them it gets 128 and ends at 230, above the lower price line at 240.
    UiKit::DetailText(content, 524, 102, 245, needs ? 70 : 128, pick.Detail, 8.5f);
    // The price has two places: y 164, right over the needs, or y 240, right over the buttons.
    // Only the lower one is left out when the price text is empty.
    if (pick.PriceAboveNeeds)
        UiKit::Place(
            UiKit::Label(content, "Price", pick.Price, 8.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
            524, 164, 245, 14);
    else if (!pick.Price.empty())
        UiKit::Place(UiKit::Label(content, "Price", pick.Price, 9, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(),
                     TL, 524, 240, 245, 18);
    if (needs) {
        UiKit::Place(
            UiKit::Label(content, "Requires", "Requires:", 8.5f, UiKit::TextDim, TextAnchor::MiddleLeft, true).Layout(),
            TL, 524, 180, 245, 14);
        // Lines are 13 apart from y 196. Three of them end at 235, clear of a price at 240; four
        // end at 248, still above the buttons at 262.
        for (size_t line = 0; line < pick.Needs->size(); ++line)
            UiKit::Place(
                UiKit::Label(content, fmt::format("Need{}", line), (*pick.Needs)[line], 8.5f, UiKit::TextMain).Layout(),
                TL, 524, 196 + 13 * static_cast<float>(line), 245, 13);
    }
    // The button callbacks run later, when a new Present may have replaced the model that `ware`
    // refers into, so they hold a copy of the key.
    const Key key = ware.Key;
    // A player's shop gets two buttons of 116 with a gap of 8, and "Buy 1" follows BuyEnabled.
    // Other shops get one button across the same 240, always enabled and labelled by the model.
    // Both kinds buy a single piece per tap.
    if (pick.PlayerShop) {
        MenuParts::ActionButton(content, "Buy", "Buy 1", 524, 262, 116, 34, pick.BuyEnabled,
                                [this, key] { BuyTapped(key, 1); });
        // Raises a signal of its own without an amount, because the number to buy has yet to be
        // asked for.
        if (pick.BuyMany)
            MenuParts::ActionButton(content, "BuyMany", "Buy...", 648, 262, 116, 34, true,
                                    [this, key] { BuyManyTapped(key); });
        return;
    }
    MenuParts::ActionButton(content, "Buy", pick.Buy, 524, 262, 240, 34, true, [this, key] { BuyTapped(key, 1); });
}

// Three panels side by side, each 274 high from y 36: the store from x 10 to 324, the bag from 332
// to 596 and the sell side from 604 to 771. The gaps between them are 8, so widening one means
// moving the next.
void ShopScreen::BuildMerchantDesk(RectTransform& content)
{
    Header(content, _model.Title, 10, 500);
    UiKit::Place(UiKit::Label(content, "Gold", _model.Gold, 9, UiKit::TextDim, TextAnchor::MiddleRight, true).Layout(),
                 TL, 520, 4, 251, 18);
    UiKit::Place(UiKit::Label(content, "Hint",
                              "Tap to inspect · Drag bag → store to sell now · Drag bag → sell list to batch · Store → "
                              "bag to buy.",
                              7.5f, UiKit::TextDim)
                     .Layout(),
                 TL, 10, 22, 761, 14);
    BuildStore(content);
    // The bag panel reports through these callbacks. OnDrop passes on the Kind of the zone that
    // was hit, which is how a listener to BagDropped tells a sale now from an entry in the sell
    // list.
    BagPanel::PagedBag(_menu, _model.Bag, content, 332, 36, 264, 274,
                       {.OnMove = [this](const Item& item, int column, int row) { MovedInBag(item, column, row); },
                        .OnDrop = [this](const Item& item, ItemDropZone& zone) { BagDropped(item, zone.Kind); },
                        .OnTap = [this](const Item& item) { BagItemTapped(item); },
                        .MarkQueued = true});
    BuildSellSide(content);
}

void ShopScreen::BuildStore(RectTransform& content)
{
    RectTransform& side = UiKit::Panel(content, "StoreSide", 6, MenuParts::SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 10, 36, 314, 274);
    // Makes the whole panel a target for bag items, not just its cells. The string travels through
    // OnDrop to the listeners of BagDropped, so it must stay as they expect it.
    ItemDropZone::MarkDrop(side, "store", -1);
    UiKit::Place(UiKit::Label(side, "Title", "Store", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL, 8,
                 3, 80, 18);
    // The check also keeps the width below from dividing by zero when the shop has no pages.
    if (!_model.Pages.empty()) {
        const auto n = static_cast<float>(_model.Pages.size());
        // Chips are at most 54 wide, share 250 with gaps of 4, and are pushed right to end at 308.
        // Four keep 54 and start at 80; five shrink to (250 - 16) / 5 = 46.8 and start at 58.
        const float w = std::min(54.f, (250 - 4 * (n - 1)) / n);
        const float left = 308 - (4 * (n - 1) + w * n);
        for (size_t k = 0; k < _model.Pages.size(); ++k) {
            const int32_t page = _model.Pages[k].Page;
            const bool shown = page == _shopPage;
            RectTransform& chip = PageChip(side, k, _model.Pages[k].Label, shown,
                                           {.Radius = 6, .TextSize = 7.5f, .ShownText = UiKit::Gold});
            UiKit::Place(chip, TL, left + static_cast<float>(k) * (w + 4), 3, w, 18);
            // Unlike the generic chips this leaves _selectedShop alone, because the desk draws no
            // pick.
            UiKit::Clickable(chip, [this, page] {
                _menu.ResetVerticalScroll();
                _shopPage = page;
                _menu.Show(GameMenu::Tab::Shop);
            });
        }
    }
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 302, 1);
    // Looks wares up by cell: column 3 of row 2 becomes 203. If two wares claim one cell, the
    // later one wins, and a ware outside the 6 by 8 grid is never looked up and so not drawn. The
    // pointers serve only during this Build.
    std::map<int, const ShopMenuModel::Ware*> cells;
    for (const ShopMenuModel::Ware& ware : _model.Wares)
        cells[ware.Key.X + 100 * ware.Key.Y] = &ware;
    RectTransform* list = nullptr;
    UiKit::MakeScroll(side, 7, 27, 300, 243, &list);
    // Eight rows of 50. The view is 243 high, so the lower rows are reached by scrolling.
    list->SetSizeDelta({list->SizeDelta().x, 400});
    for (int y = 0; y < StoreRows; ++y)
        for (int x = 0; x < StoreColumns; ++x) {
            const auto found = cells.find(x + 100 * y);
            const ShopMenuModel::Ware* ware = found == cells.end() ? nullptr : found->second;
            RectTransform& cell = UiKit::Panel(*list, fmt::format("Ware{}", x + 100 * y), 4,
                                               ware ? MenuParts::FullFill : MenuParts::EmptyFill,
                                               ware ? MenuParts::FullLine : MenuParts::EmptyLine);
            UiKit::Place(cell, TL, 50.f * static_cast<float>(x), 50.f * static_cast<float>(y), 47, 47);
            // An empty cell is drawn to keep the shape of the grid, but gets no icon, tap or drag.
            if (!ware)
                continue;
            SpritePtr icon = IconAtlas::ForItem(ware->Item);
            if (icon) {
                ImageWidget& image = UiKit::Image(cell, "Icon", icon, Color::White);
                image.SetPreserveAspect(true);
                UiKit::Fill(image.Layout(), 4);
            }
            // The dark strip gives the tag contrast over the icon; a ware without a tag gets
            // neither strip nor text.
            if (!ware->Tag.empty()) {
                UiKit::Place(UiKit::Image(cell, "TagBack", UiKit::Rounded(0), Color{0, 0, 0, 0.65f}).Layout(), TL, 2,
                             34, 43, 11);
                UiKit::Place(
                    UiKit::Label(cell, "Tag", ware->Tag, 7.5f, UiKit::Gold, TextAnchor::LowerRight, true).Layout(), TL,
                    2, 33, 42, 12);
            }
            // The tap hands out the whole ware and may come after the model has been replaced, so
            // the callbacks own a copy.
            const ShopMenuModel::Ware copy = *ware;
            ItemDragSource::BindDrag(
                cell, icon, [this, copy] { WareTapped(copy); },
                [this, key = copy.Key](ItemDropZone& zone) {
                    // A drop counts as a purchase of one piece on the bag's panel or on one of its
                    // cells. Dropped on another kind of zone, the ware stays where it is and
                    // nothing is raised.
                    if (zone.Kind == "bag" || zone.Kind == "bag_cell")
                        BuyTapped(key, 1);
                },
                {});
        }
}

// Shows the batch to be sold. The count, the prices and the total arrive as finished texts, so
// nothing is added up here, and each change to the list goes out as a signal and returns with a
// new model.
void ShopScreen::BuildSellSide(RectTransform& content)
{
    RectTransform& side = UiKit::Panel(content, "SellSide", 6, MenuParts::SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 604, 36, 167, 274);
    // Takes drops like the store does, but under another kind, so the same drag queues the item
    // and does not sell it at once.
    ItemDropZone::MarkDrop(side, "selllist", -1);
    UiKit::Place(UiKit::Label(side, "Title", "Sell List", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
                 8, 3, 80, 18);
    UiKit::Place(UiKit::Label(side, "SellCount", _model.SaleCount, 8, UiKit::TextDim, TextAnchor::MiddleRight).Layout(),
                 TL, 80, 3, 79, 18);
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 155, 1);
    const std::vector<ShopMenuModel::Sale>& queued = _model.Sales;
    // The hint fills the space the list would take, y 27 to 181, above the rule at 185.
    if (queued.empty()) {
        TextLabel& hint =
            UiKit::Label(side, "Hint", "Drag bag items here to batch sell, or onto the store to sell now.", 8,
                         UiKit::TextDim, TextAnchor::MiddleCenter);
        hint.SetWrap(true);
        UiKit::Place(hint.Layout(), TL, 10, 27, 147, 154);
    } else {
        RectTransform* list = nullptr;
        UiKit::MakeScroll(side, 6, 27, 155, 154, &list);
        // The list grows by 28 a row: five rows make 140 and fit the view of 154, a sixth makes
        // 168 and starts the scrolling.
        list->SetSizeDelta({list->SizeDelta().x, 28.f * static_cast<float>(queued.size())});
        for (size_t j = 0; j < queued.size(); ++j) {
            const ShopMenuModel::Sale& sale = queued[j];
            RectTransform& row = UiKit::Panel(*list, fmt::format("Sell{}", j), 4, RowFill, UiKit::GoldLineFaint);
            UiKit::Place(row, TL, 0, 28.f * static_cast<float>(j), 153, 26);
            // A sale must hold an item, since it is dereferenced here without a test; only the
            // icon may be absent.
            if (SpritePtr icon = IconAtlas::ForItem(sale.Item->Info())) {
                ImageWidget& image = UiKit::Image(row, "Icon", icon, Color::White);
                image.SetPreserveAspect(true);
                UiKit::Place(image.Layout(), TL, 3, 3, 20, 20);
            }
            UiKit::Place(UiKit::Label(row, "Name", sale.Name, 7.5f, UiKit::TextMain).Layout(), TL, 26, 1, 108, 13);
            UiKit::Place(UiKit::Label(row, "Price", sale.Price, 7, UiKit::Gold).Layout(), TL, 26, 13, 108, 12);
            UiKit::Place(
                UiKit::Label(row, "Out", "×", 10, UiKit::Hex("E5534B"), TextAnchor::MiddleCenter, true).Layout(), TL,
                135, 0, 16, 26);
            // The whole row takes the tap, and the "×" is just a label on it. The captured shared
            // pointer keeps the item alive even if the model is replaced meanwhile.
            UiKit::Clickable(row, [this, item = sale.Item] { SaleTapped(item); });
        }
    }
    UiKit::Place(UiKit::Image(side, "Rule2", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 185, 155, 1);
    UiKit::Place(UiKit::Label(side, "TotalL", "Total", 8, UiKit::TextDim).Layout(), TL, 8, 189, 60, 16);
    UiKit::Place(UiKit::Label(side, "Total", _model.Total, 9, UiKit::Gold, TextAnchor::MiddleRight, true).Layout(), TL,
                 60, 189, 99, 16);
    // Whether the two buttons work is decided by the model's flags, not by the length of the list
    // drawn above.
    MenuParts::ActionButton(side, "SellAll", "Sell all listed", 8, 210, 151, 28, _model.SellAll,
                            [this] { SellAllTapped(); });
    MenuParts::ActionButton(side, "Clear", "Clear", 8, 242, 151, 24, _model.Clear, [this] { ClearTapped(); });
}

} // namespace qel
