/*
 * Builds two menu tabs from models handed in through Present: the premium shop and the item bank
 * beside the bag. Present stores the model and refreshes the menu only while its own tab is shown;
 * Build then creates the widgets from that stored model. A tap writes the choice into a field and
 * calls Show, and the getters declared in the header expose that field. Build in turn overwrites
 * the choice with what the model says is picked, so the highlighted cell, the detail pane and the
 * getters agree. Buying, taking and refreshing leave the screens as signals.
 */
#include "screens/menu/ItemBankScreens.h"

#include "base/RichText.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "screens/menu/BagPanel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"
#include "view/tooltip/ItemTooltip.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {

namespace {

// Top left anchor, with x 0 at the left and y 1 at the top; every Place call in this file passes
// it.
constexpr Vec2 TL{0, 1};
const Color ChipText = UiKit::Hex("C9C0AE");

// Leaves the box without an image when the atlas has no icon for the item, so callers need no
// check of their own.
void IconIn(RectTransform& box, const ItemInfo* info, float inset)
{
    if (SpritePtr icon = IconAtlas::ForItem(info)) {
        ImageWidget& image = UiKit::Image(box, "Icon", icon, Color::White);
        // Fill stretches the layout to the box less the inset; keeping the aspect stops an icon
        // that isn't square from being distorted.
        image.SetPreserveAspect(true);
        UiKit::Fill(image.Layout(), inset);
    }
}

} // namespace

void ItemShopScreen::Present(ItemShopMenuModel model)
{
    // Stored even when the menu is closed or on another tab, so a later Build draws the newest
    // model. It must come before Refresh, because Build reads this field.
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::ItemShop)
        _menu.Refresh();
}

void ItemShopScreen::Build(RectTransform& content)
{
    UiKit::Place(
        UiKit::Label(content, "Points", _model.Points, 9, UiKit::TextDim, TextAnchor::MiddleLeft, true).Layout(), TL,
        16, 8, 380, 20);
    MenuParts::ActionButton(content, "Refresh", "Refresh", 400, 8, 96, 20, _model.Live, [this] { RefreshTapped(); });
    // From here Category() answers with the category the model was made for, and the chips below
    // compare their codes with the same value.
    _shopCategory = _model.Category;

    RectTransform* strip = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 16, 32, 480, 24, &strip);
    // Both anchors lie on one point, so the size delta set after the loop is the strip's full
    // width and not an addition to the view's.
    strip->SetAnchors({0, 1}, {0, 1});
    strip->SetPivot({0, 1});
    view.Object().Get<ScrollView>()->SetAxes(true, false);
    float x = 0;
    for (const ItemShopMenuModel::Chip& chipModel : _model.Chips) {
        // Copied because the tap handler outlives this loop, while chipModel refers into _model,
        // which the next Present replaces.
        const int32_t code = chipModel.Code;
        // The width is estimated from the label's length, with a floor of 54. A label of 4 gives
        // 24.8 + 16 = 40.8 and so becomes 54; one of 10 gives 62 + 16 = 78.
        const float w = std::max(54.f, 6.2f * static_cast<float>(chipModel.Label.size()) + 16);
        const bool chosen = code == _shopCategory;
        RectTransform& chip =
            UiKit::Panel(*strip, fmt::format("Cat{}", code), 11, chosen ? UiKit::TanFill : UiKit::ChipFill,
                         chosen ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(chip, TL, x, 0, w, 22);
        UiKit::Fill(UiKit::Label(chip, "Label", chipModel.Label, 8.5f, chosen ? UiKit::Gold : ChipText,
                                 TextAnchor::MiddleCenter)
                        .Layout());
        // The picked offer belongs to the old category, so it is cleared along with the change.
        // Show comes last, once the fields and the scroll offset are set.
        UiKit::Clickable(chip, [this, code] {
            _selectedOffer.reset();
            _shopCategory = code;
            _menu.ResetVerticalScroll();
            _menu.Show(GameMenu::Tab::ItemShop);
        });
        x += w + 6;
    }
    // By now x is the sum of all chip widths plus a gap of 6 after each one: two chips of 54 make
    // the strip 120 wide.
    strip->SetSizeDelta({x, 24});

    const std::vector<ShopOffer>& offers = _model.Offers;
    // Picked holds an index into Offers, which must be below the list's size since it isn't
    // checked here. The pointer is good only until the next Present, so the field below keeps a
    // copy of the offer instead.
    const ShopOffer* selected = _model.Picked ? &offers[_model.Picked->Index] : nullptr;
    _selectedOffer = selected ? std::optional<ShopOffer>(*selected) : std::nullopt;
    MenuParts::ItemGrid<ShopOffer>(content,
                                   {.Items = offers,
                                    .Info = [](const ShopOffer& o) { return o.Info(); },
                                    .Count = [](const ShopOffer&) { return 1; },
                                    .Selected = selected,
                                    .Pick =
                                        [this](const ShopOffer& o) {
                                            // Set before Show, so that PickedOffer() already
                                            // answers with the new offer while the tab is being
                                            // shown again.
                                            _selectedOffer = o;
                                            _menu.Show(GameMenu::Tab::ItemShop);
                                        }},
                                   62, 244);
    if (offers.empty())
        UiKit::Place(
            UiKit::Label(content, "Nothing", _model.Empty, 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(), TL,
            16, 150, 480, 20);
    UiKit::Place(UiKit::Image(content, "Divider", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 508, 0, 1,
                 318);
    // With nothing picked, the space to the right of the divider stays blank.
    if (const std::optional<ItemShopMenuModel::Pick>& pick = _model.Picked)
        ItemCard(content, offers[pick->Index], *pick);
}

// Takes all its wording from the pick; the offer itself serves only for the icon and as what the
// Buy button sends.
void ItemShopScreen::ItemCard(RectTransform& content, const ShopOffer& offer, const ItemShopMenuModel::Pick& pick)
{
    const ItemInfo* info = offer.Info();
    RectTransform& box = UiKit::Panel(content, "IconBox", 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
    UiKit::Place(box, TL, 524, 16, 56, 56);
    IconIn(box, info, 6);
    UiKit::Place(UiKit::Label(content, "Name", pick.Name, 13, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
                     .Layout(),
                 TL, 588, 22, 181, 20);
    UiKit::Place(UiKit::Label(content, "Line", pick.Line, 8.5f, UiKit::TextDim).Layout(), TL, 588, 46, 181, 16);
    // The name and price stand beside the icon, so that the whole description of a piece of gear fits above the
    // delivery line without scrolling.
    UiKit::DetailText(content, 524, 80, 245, 160, pick.Detail, 8.5f);
    UiKit::Place(
        UiKit::Label(content, "Delivery", "Purchases are delivered to your Item Bank.", 8, UiKit::TextDim).Layout(), TL,
        524, 244, 245, 16);
    // The button needs both enough points and a live model. The handler captures the offer by
    // value, since the reference points into _model and would dangle after the next Present.
    MenuParts::ActionButton(content, "Buy", pick.Buy, 524, 262, 240, 34, pick.Affordable && _model.Live,
                            [this, offer] { BuyTapped(offer); });
}

void ItemBankScreen::Present(ItemBankMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::ItemBank)
        _menu.Refresh();
}

void ItemBankScreen::Build(RectTransform& content)
{
    UiKit::Place(UiKit::Label(content, "Hint",
                              "Drag items from Item Bank to your Inventory, or select and tap Take to Bag.", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 10, 2, 600, 18);
    const std::vector<BankItem>& entries = _model.Entries;
    const BankItem* selected = _model.Picked ? &entries[_model.Picked->Index] : nullptr;
    // A copy, so PickedEntry() stays valid when _model is replaced; a model without a pick clears
    // the earlier choice.
    _selectedBank = selected ? std::optional<BankItem>(*selected) : std::nullopt;

    RectTransform& side = UiKit::Panel(content, "BankSide", 6, MenuParts::SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 10, 22, 314, 286);
    UiKit::Place(UiKit::Label(side, "Title", "Item Bank", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
                 8, 3, 100, 18);
    UiKit::Place(UiKit::Label(side, "Count", fmt::format("{} items", entries.size()), 7.5f, UiKit::TextDim,
                              TextAnchor::MiddleRight)
                     .Layout(),
                 TL, 110, 3, 122, 18);
    MenuParts::ActionButton(side, "Refresh", "Refresh", 238, 3, 68, 18, _model.Live, [this] { RefreshTapped(); });
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 302, 1);
    // Rounds up to whole rows of 6 and shows at least 5. 30 entries give 35 / 6 = 5 rows, 31 give
    // 36 / 6 = 6, and an empty bank still gets 5 rows of blank cells.
    const size_t rows = std::max<size_t>(5, (entries.size() + 5) / 6);
    RectTransform* list = nullptr;
    UiKit::MakeScroll(side, 7, 27, 300, 255, &list);
    // Keeps the width MakeScroll gave and sets only the height. Five rows take 250 and fit the
    // view's 255; a sixth makes the list scroll.
    list->SetSizeDelta({list->SizeDelta().x, 50.f * static_cast<float>(rows)});
    for (size_t i = 0; i < rows * 6; ++i) {
        const BankItem* entry = i < entries.size() ? &entries[i] : nullptr;
        // Compares addresses within the same vector, so of two equal entries only the picked one
        // lights up. The test of entry is needed because without a pick both pointers are null in
        // a blank cell.
        const bool chosen = entry && entry == selected;
        RectTransform& cell = UiKit::Panel(*list, fmt::format("Bank{}", i), 4,
                                           chosen  ? UiKit::TanFill
                                           : entry ? MenuParts::FullFill
                                                   : MenuParts::EmptyFill,
                                           chosen  ? UiKit::TanLine
                                           : entry ? MenuParts::FullLine
                                                   : MenuParts::EmptyLine);
        const size_t row = i / 6, column = i % 6;
        UiKit::Place(cell, TL, 50.f * static_cast<float>(column), 50.f * static_cast<float>(row), 47, 47);
        // Blank cells get no icon and no drag handler.
        if (!entry)
            continue;
        IconIn(cell, entry->Info(), 4);
        // Both handlers hold their own copy, as entry points into _model and doesn't survive the
        // next Present.
        const BankItem copy = *entry;
        ItemDragSource::BindDrag(
            cell, IconAtlas::ForItem(entry->Info()),
            [this, copy] {
                _selectedBank = copy;
                _menu.Show(GameMenu::Tab::ItemBank);
            },
            [this, copy](ItemDropZone& zone) {
                // The bag panel and its single cells are treated alike: TakeTapped carries no
                // position, so the cell that was hit is not passed on. A drop on another kind of
                // zone does nothing.
                if (zone.Kind == "bag" || zone.Kind == "bag_cell")
                    TakeTapped(copy);
            },
            {});
    }
    if (entries.empty())
        UiKit::Fill(
            UiKit::Label(side, "Empty", "Your item bank is empty.", 9.5f, UiKit::TextDim, TextAnchor::MiddleCenter)
                .Layout());
    // No OnDrop is passed and no part of the bank is marked as a drop zone: on this screen items
    // can be dragged out of the bank but not into it.
    BagPanel::PagedBag(
        _menu, _model.Bag, content, 332, 22, 264, 286,
        {.OnMove = [this](const std::shared_ptr<InvItem>& item, int column, int row) { MovedInBag(item, column, row); },
         .OnTap = [this](const std::shared_ptr<InvItem>& item) { BagItemTapped(item); }});
    BuildDetail(content);
}

void ItemBankScreen::BuildDetail(RectTransform& content)
{
    RectTransform& side = UiKit::Panel(content, "BankDetail", 6, MenuParts::SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 604, 22, 167, 286);
    UiKit::Place(UiKit::Label(side, "Title", "Selected Item", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 8, 3, 150, 18);
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 155, 1);
    // Without a pick only the hint is drawn, and the return keeps the code below from reading an
    // empty optional.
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
    // The entry is copied into the handler for the same reason as in the cells. The button is
    // enabled only while the model is live.
    MenuParts::ActionButton(side, "Take", "Take to Bag", 8, 248, 151, 30, _model.Live,
                            [this, copy = entry] { TakeTapped(copy); });
}

} // namespace qel
