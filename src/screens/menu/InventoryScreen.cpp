/*
 * Draws the bag tab from a stored model: page chips, quick slots, one page of the item grid and a
 * detail pane, with the player's actions raised as signals. Present first tries to write changed
 * numbers into labels already on screen and asks for a rebuild only when that fails. Build records
 * what it drew, labels included, because the next in-place update compares with that record and
 * writes through it. The selection and scroll offset live in the screen and the page in the menu,
 * so they outlast a rebuild.
 */
#include "screens/menu/InventoryScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "screens/menu/BagPanel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/LockerScreen.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr std::string_view QuickKeys[] = {"Q", "W", "E", "A", "S", "D"};
const Color CountColor = UiKit::Hex("F1C232");
const Color ChipText = UiKit::Hex("C9C0AE");

/// A quick slot draws no count for one item, a dim "0" for none, and the number for more.
int HeldShape(int held)
{
    // 5 and 9 both give 2, so a change between them needs only new text; 2 to 1 or 1 to 0 changes
    // the shape and needs a rebuild.
    return std::clamp(held, 0, 2);
}

} // namespace

// Tries to show the new model without a rebuild and returns false if it can't. It compares with
// _model, so Present must call it before storing the new one. All quick slots are checked before
// anything is written, so a refusal there leaves the screen as it was.
bool InventoryScreen::UpdateInPlace(const InventoryMenuModel& model)
{
    // These decide which widgets exist, whether they are lit or what the detail pane says, so a
    // difference can't be patched by changing a number.
    if (model.Live != _model.Live || model.Trading != _model.Trading || model.SellBusy != _model.SellBusy ||
        model.Empty != _model.Empty || model.Picked != _model.Picked || !_countLine)
        return false;
    for (size_t s = 0; s < _quick.size(); ++s) {
        const InventoryMenuModel::Quick& next = model.QuickSlots[s];
        const DrawnQuick& shown = _quick[s];
        // The last test catches a count above one that has no label to write to. Past this loop
        // such a slot is known to have one, so the write further down needs no test of its own.
        if (next.Info != shown.Info || HeldShape(next.Held) != HeldShape(shown.Held) ||
            (next.Info && next.Held > 1 && !shown.CountLabel))
            return false;
    }
    // The grid goes before the quick slot labels because it can still refuse, while those writes
    // can't.
    if (!_grid.UpdateTo(BagPanel::Drawn::Of(model.Bag, _menu.BagPage())))
        return false;
    for (size_t s = 0; s < _quick.size(); ++s) {
        DrawnQuick& shown = _quick[s];
        const int held = model.QuickSlots[s].Held;
        if (held != shown.Held && shown.Info && held > 1)
            shown.CountLabel->SetText(std::to_string(held));
        shown.Held = held;
    }
    if (model.Count != _model.Count)
        _countLine->SetText(model.Count);
    return true;
}

void InventoryScreen::Reshow()
{
    _menu.Show(_menu.ShownTab());
}

void InventoryScreen::Present(InventoryMenuModel model)
{
    const bool shown = _menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Inventory;
    // A hidden tab skips the attempt: the model is only stored, and the next Build draws from it.
    const bool inPlace = shown && UpdateInPlace(model);
    _model = std::move(model);
    if (shown && !inPlace)
        _menu.Refresh();
}

// Gives the largest amount that can be split off, then half of the stack rounded down. One item
// must stay behind, so 10 gives {9, 5} and 3 gives {2, 1}. A count of 1 or less gives {1, 1}, so
// neither value falls below one.
InventoryScreen::SplitRange InventoryScreen::SplitRangeOf(int count)
{
    const int max = std::max(count - 1, 1);
    return {max, count <= 1 ? 1 : std::min(count / 2, max)};
}

void InventoryScreen::Build(RectTransform& content)
{
    int& page = _menu.BagPage();
    // page is a reference into the menu, so the clamped value is also what BuildGrid reads.
    page = std::clamp(page, 0, BagPanel::Pages - 1);
    // An item that has left the bag must not stay selected, or the detail pane could offer actions
    // on it.
    if (_selected && !_model.Bag.Holds(_selected))
        _selected = nullptr;
    const int usable = _model.Bag.UsableRows;

    if (_model.Live && !_model.Trading) {
        MenuParts::ActionButton(content, "TrashCan", "Trash", 567, 4, 98, 22, true, [this] { TrashTapped(); });
        MenuParts::ActionButton(content, "SortAlways", "Sort bag", 673, 4, 98, 22, !_model.Empty,
                                [this] { SortTapped(); });
    }

    for (int i = 0; i < BagPanel::Pages; ++i) {
        const bool current = i == page;
        // One usable row is enough to open a page. A closed page has a dim chip but can still be
        // chosen; its cells are then drawn as closed.
        const bool open = BagPanel::PageRows * i < usable;
        RectTransform& chip =
            UiKit::Panel(content, fmt::format("BagPage{}", i), 4, current ? UiKit::TanFill : UiKit::ChipFill,
                         current ? UiKit::TanLine
                         : open  ? UiKit::GoldLineFaint
                                 : Color{0.25f, 0.25f, 0.28f, 0.7f});
        UiKit::Place(chip, TL, 10 + 36.f * i, 5, 32, 20);
        UiKit::Fill(UiKit::Label(chip, "L", std::to_string(i + 1), 9,
                                 current ? UiKit::Gold
                                 : open  ? ChipText
                                         : UiKit::TextDim,
                                 TextAnchor::MiddleCenter)
                        .Layout());
        // Page, scroll resets and selection are settled before Reshow, since the rebuild reads
        // them. The selection survives only if its item lies on the chosen page, found from its
        // bag-wide row Y.
        UiKit::Clickable(chip, [this, i] {
            _scrollY = 0;
            _menu.BagPage() = i;
            _menu.ResetVerticalScroll();
            if (_selected && _selected->Y / BagPanel::PageRows != i)
                _selected = nullptr;
            Reshow();
        });
    }

    TextLabel& countLine = UiKit::Label(content, "Count", _model.Count, 8, UiKit::TextDim);
    UiKit::Place(countLine.Layout(), TL, 200, 5, 360, 20);
    _countLine = countLine;

    // Top of the quick slot block; a hint line moves it from 30 to 44 or 46. The list starts 56
    // lower and gives up the same height, so its bottom stays at 316: 86 + 230, 100 + 216 or 102 +
    // 214.
    float d = 30;
    if (_model.Trading) {
        UiKit::Place(UiKit::Label(content, "TradeHint",
                                  "Open Trade to see both offers. Tap an item, then Add to trade.", 8.5f, UiKit::Gold,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 10, 28, 520, 16);
        d = 44;
    } else if (_model.SellBusy) {
        UiKit::Place(
            UiKit::Label(content, "SellQ", "Selling…", 8.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
            10, 28, 360, 16);
        d = 46;
    }
    BuildQuickSlots(content, d);

    const float top = d + 56;
    const float height = 260 - d;
    BuildGrid(content, top, height);

    RectTransform& pane =
        UiKit::Panel(content, "DetailPane", 8, Color{0.07f, 0.07f, 0.08f, 0.78f}, UiKit::GoldLineFaint);
    UiKit::Place(pane, TL, 254, top, 521, height);
    UiKit::Place(UiKit::Label(pane, "DetailTitle", UiKit::Spaced("ITEM"), 7.5f, UiKit::TextDim).Layout(), TL, 12, 8,
                 497, 14);
    BuildDetail(pane, height);
}

void InventoryScreen::BuildQuickSlots(RectTransform& content, float d)
{
    UiKit::Place(UiKit::Label(content, "QuickHint",
                              "Quick slots — potions, food buffs, recalls (same item on several slots is fine)", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 10, d, 420, 12);
    for (int s = 0; s < static_cast<int>(_model.QuickSlots.size()); ++s) {
        const InventoryMenuModel::Quick& quick = _model.QuickSlots[static_cast<size_t>(s)];
        const ItemInfo* info = quick.Info;
        const int held = quick.Held;
        // Assigning the whole record also drops the label of the previous build; a new one is set
        // below only for counts above one.
        _quick[static_cast<size_t>(s)] = {.Info = info, .Held = held};
        RectTransform& slot = UiKit::Panel(content, fmt::format("ActionQ{}", s), 4,
                                           info ? Color{0.22f, 0.22f, 0.23f, 0.97f} : Color{1, 1, 1, 0.07f},
                                           info ? Color{0.64f, 0.6f, 0.46f, 0.95f} : UiKit::GoldLineFaint);
        UiKit::Place(slot, TL, 10 + 38.f * s, d + 14, 34, 34);
        // Marked before the test for an empty slot, so that an empty one takes drops too. The kind
        // and index come back in the drop handler of BuildGrid.
        ItemDropZone::MarkDrop(slot, "action_quick", s);
        UiKit::Place(UiKit::Label(slot, "Key", std::string(QuickKeys[s]), 7, UiKit::TextDim).Layout(), TL, 2, 1, 12,
                     10);
        if (!info)
            continue;
        if (SpritePtr icon = IconAtlas::ForItem(info)) {
            // An assigned item that has run out keeps its slot and is drawn faded, with a dim
            // zero.
            ImageWidget& image = UiKit::Image(slot, "Icon", icon, {1, 1, 1, held > 0 ? 1.f : 0.45f});
            image.SetPreserveAspect(true);
            UiKit::PlaceCenter(image.Layout(), TL, 17, 17, 26, 26);
        }
        if (held > 1) {
            TextLabel& count =
                UiKit::Label(slot, "Count", std::to_string(held), 8, CountColor, TextAnchor::LowerRight, true);
            UiKit::Fill(count.Layout(), 2);
            _quick[static_cast<size_t>(s)].CountLabel = count;
        } else if (held == 0)
            UiKit::Fill(UiKit::Label(slot, "Count", "0", 8, UiKit::TextDim, TextAnchor::LowerRight, true).Layout(), 2);
        if (_model.Live)
            UiKit::Clickable(slot, [this, s] { QuickSlotTapped(s); });
    }
}

void InventoryScreen::BuildGrid(RectTransform& content, float top, float height)
{
    const int usable = _model.Bag.UsableRows;
    const int page = _menu.BagPage();

    UiKit::Place(UiKit::Panel(content, "BagGridBg", 8, Color{0.06f, 0.06f, 0.07f, 0.55f}, UiKit::GoldLineFaint), TL, 8,
                 top - 2, 236, height + 4);
    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 11, top, 230, height, &list);
    _scrollY = MenuParts::KeepOffset(view, *list, 460, _scrollY, [this](float at) { _scrollY = at; });
    // Taken before the cells are built, because the loop adds its labels to this record; assigning
    // it afterwards would lose them.
    _grid = BagPanel::Drawn::Of(_model.Bag, page);

    MenuParts::BuildCells(*list, [&] {
        for (int r = 0; r < BagPanel::PageRows; ++r) {
            // r places the cell within the list, while row is its number in the whole bag, used to
            // look up the item and mark the cell.
            const int row = page * BagPanel::PageRows + r;
            for (int c = 0; c < Bag::BagColumns; ++c) {
                const bool open = row < usable;
                const BagMenuModel::Cell* found = open ? _model.Bag.At(c, row) : nullptr;
                const Item item = found ? found->Item : nullptr;
                Color fill{0.03f, 0.03f, 0.035f, 0.9f}, line{0.2f, 0.2f, 0.22f, 0.6f};
                // The order is the priority: selected beats queued, queued beats a plain item.
                // found may be read here because a non-null item means a cell was found.
                if (item && item == _selected)
                    fill = {0.5f, 0.46f, 0.3f, 0.98f}, line = UiKit::Gold;
                else if (item && found->Queued)
                    fill = {0.28f, 0.12f, 0.1f, 0.92f}, line = {0.85f, 0.45f, 0.35f, 0.9f};
                else if (item)
                    fill = UiKit::TanFill, line = UiKit::TanLine;
                else if (open)
                    fill = {1, 1, 1, 0.07f}, line = UiKit::GoldLineFaint;
                RectTransform& cell = UiKit::Panel(*list, fmt::format("Slot_{}_{}", c, row), 5, fill, line);
                UiKit::Place(cell, TL, 46.f * c, 46.f * r, 44, 44);
                // MarkCell stands first so that it also runs for empty cells; with the operands
                // swapped, || would skip it there.
                if (!BagPanel::MarkCell(cell, open, c, row) || !item)
                    continue;
                SpritePtr icon = IconAtlas::ForItem(item->Info());
                if (icon) {
                    ImageWidget& image = UiKit::Image(cell, "Icon", icon, Color::White);
                    image.SetPreserveAspect(true);
                    UiKit::PlaceCenter(image.Layout(), TL, 22, 22, 38, 38);
                } else {
                    const std::string name = item->DisplayName();
                    UiKit::Fill(UiKit::Label(cell, "Icon", name.empty() ? "?" : name.substr(0, 8), 7, UiKit::TextDim,
                                             TextAnchor::MiddleCenter)
                                    .Layout());
                }
                // Remembers this cell's labels for in-place updates. An ungraded or single item
                // gets no label of that kind.
                BagPanel::DrawnCell& kept = _grid.Cells[BagPanel::CellKey(c, row)];
                if (item->Grade() > 0) {
                    TextLabel& grade = UiKit::Label(cell, "Grade", fmt::format("+{}", item->Grade()), 9, UiKit::Gold,
                                                    TextAnchor::UpperLeft, true);
                    UiKit::Fill(grade.Layout(), 3);
                    kept.GradeLabel = grade;
                }
                if (item->Count > 1) {
                    TextLabel& count = UiKit::Label(cell, "Count", std::to_string(item->Count), 9.5f, CountColor,
                                                    TextAnchor::LowerRight, true);
                    UiKit::Fill(count.Layout(), 3);
                    kept.CountLabel = count;
                }
                ItemDragSource::BindDrag(
                    cell, icon,
                    [this, item] {
                        _selected = item;
                        _menu.BagPage() = std::min(item->Y / BagPanel::PageRows, BagPanel::Pages - 1);
                        Reshow();
                    },
                    [this, item](ItemDropZone& zone) {
                        // The zone id packs two numbers: 305 gives 5 and 3. This works only while
                        // the part taken by % 100 stays below 100. Zones of other kinds are
                        // ignored.
                        if (zone.Kind == "bag_cell")
                            MovedInBag(item, zone.Id % 100, zone.Id / 100);
                        else if (zone.Kind == "action_quick")
                            DroppedOnQuickSlot(item, zone.Id);
                    },
                    [this, item] { DroppedOutside(item); });
            }
        }
    });
}

// Fills the pane from the top with heading and description, and places the buttons up from the
// bottom edge. The card and trade offers draw their own two buttons and return early, so the code
// after them serves the other offers.
void InventoryScreen::BuildDetail(RectTransform& pane, float height)
{
    using Pick = InventoryMenuModel::Pick;
    if (!_selected || !_model.Picked) {
        TextLabel& empty =
            UiKit::Label(pane, "Empty",
                         "Tap an item in the bag\nto inspect, equip, use, or sell.\nDrag outside the bag "
                         "to drop.",
                         10, UiKit::TextDim, TextAnchor::MiddleCenter);
        UiKit::Place(empty.Layout(), TL, 12, 0.35f * height, 497, 72);
        if (_model.Trading)
            MenuParts::ActionButton(pane, "OpenTrade", "Open Trade", 12, height - 40, 497, 28, true,
                                    [this] { _menu.OpenTab(GameMenu::Tab::Trade); });
        return;
    }
    const Pick& pick = *_model.Picked;
    // A copy for the button handlers, which outlive this call; pick refers into the model, which
    // Present overwrites.
    const Item item = pick.Item;

    RectTransform& big = UiKit::Panel(pane, "Big", 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
    UiKit::Place(big, TL, 12, 28, 56, 56);
    if (SpritePtr icon = IconAtlas::ForItem(item->Info())) {
        ImageWidget& image = UiKit::Image(big, "Icon", icon, Color::White);
        image.SetPreserveAspect(true);
        UiKit::Fill(image.Layout(), 5);
    }
    TextLabel& name =
        UiKit::Label(pane, "DName", pick.Name, 13, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif());
    UiKit::Place(name.Layout(), TL, 76, 30, 429, 24);
    UiKit::Place(UiKit::Label(pane, "DType", pick.TypeLine, 8.5f, UiKit::TextDim).Layout(), TL, 76, 54, 429, 16);
    if (pick.Linkable)
        MenuParts::ActionButton(pane, "Link", "Link", 441, 36, 68, 22, true, [this, item] {
            // The chat input sits on the HUD, under the menu: close first.
            _menu.Close();
            LinkTapped(item);
        });

    // Two button rows, the lower one ending 12 above the pane's bottom: a height of 230 gives y1 =
    // 190 and y2 = 156.
    const float y1 = height - 40;
    const float y2 = y1 - 34;
    const bool costume = pick.MainAction == Pick::Main::Costume;
    const float boxBottom = pick.Quick || pick.Drop || pick.Split || costume ? y2 : y1;
    // At height 230, a sale with an upper button row leaves the box 156 - 10 - 16 - 96 = 34;
    // without either it gets 84. At height 214 the first case comes to 18, so the floor of 24
    // applies.
    const float priceRoom = pick.Offers == Pick::Offer::Sale ? 16 : 0;
    // The box ends above the price line and the buttons; a long description scrolls in it.
    UiKit::DetailText(pane, 12, 96, 497, std::max(24.f, boxBottom - 10 - priceRoom - 96), pick.Detail, 9);

    // A card can't be applied to a card, so with one picked the button is unlit and asks for
    // another item.
    if (pick.Offers == Pick::Offer::Card) {
        MenuParts::ActionButton(pane, "ApplyCard", pick.IsCard ? "Pick another" : "Apply card", 12, y1, 120, 28,
                                !pick.IsCard, [this, item] { ApplyCardTapped(item); });
        MenuParts::ActionButton(pane, "CancelCard", "Cancel", 140, y1, 120, 28, true, [this] { CancelCardTapped(); });
        return;
    }
    if (pick.Offers == Pick::Offer::Trade) {
        // The caption follows Tradeable alone: with TradeLocked set, a tradeable item still reads
        // "Add to trade", but unlit.
        MenuParts::ActionButton(pane, "AddTrade", pick.Tradeable ? "Add to trade" : "Not tradeable", 12, y1, 120, 28,
                                pick.Tradeable && !pick.TradeLocked, [this, item] { AddTradeTapped(item); });
        MenuParts::ActionButton(pane, "OpenTrade", "Open Trade", 140, y1, 120, 28, true,
                                [this] { _menu.OpenTab(GameMenu::Tab::Trade); });
        return;
    }

    if (costume) {
        MenuParts::ActionButton(pane, "Main", "Equip", 12, y1, 120, 28, true, [this, item] { EquipTapped(item); });
        MenuParts::ActionButton(pane, "Bind", "Bind to gear", 140, y2, 120, 28, true,
                                [this, item] { BindTapped(item); });
    } else if (pick.MainAction == Pick::Main::Equip)
        MenuParts::ActionButton(pane, "Main", "Equip", 12, y1, 120, 28, pick.MainLit,
                                [this, item] { EquipTapped(item); });
    else
        MenuParts::ActionButton(pane, "Main", "Use", 12, y1, 120, 28, pick.MainLit, [this, item] { UseTapped(item); });

    // Three buttons and two gaps of 8 fill the inner width: 3 x 160.33 + 16 is about 497.
    const bool three = pick.Quick && pick.Drop && pick.Split;
    const float width = three ? 160.33f : 120;
    // x moves on only past a button that was drawn, so Split and Quick without Drop stand at 12
    // and 140.
    float x = 12;
    if (pick.Drop) {
        MenuParts::ActionButton(pane, "Drop", "Drop", x, y2, width, 28, true, [this, item] { DropTapped(item); });
        x += width + 8;
    }
    if (pick.Split) {
        MenuParts::ActionButton(pane, "Split", "Split", x, y2, width, 28, true, [this, item] { SplitTapped(item); });
        x += width + 8;
    }
    if (pick.Quick)
        MenuParts::ActionButton(pane, "Quick", three ? "Quick…" : "Quick slot…", x, y2, width, 28, true,
                                [this, item] { QuickTapped(item); });

    // Adds the second button of the lower row. Card and Trade have returned above, and an offer
    // not listed here adds nothing.
    switch (pick.Offers) {
    case Pick::Offer::Listing:
        MenuParts::ActionButton(pane, "ShopList", pick.Tradeable ? "List in My Shop" : "Not tradeable", 140, y1, 120,
                                28, pick.Tradeable, [this, item] { ListTapped(item); });
        break;
    case Pick::Offer::Locker: {
        // The cast gives null if the tab has no screen or one of another type, and page 0 is used
        // then. The page is fixed at build time for caption and signal alike, so they agree; the
        // caption counts from 1, the signal from 0.
        const auto* lockerScreen = dynamic_cast<const LockerScreen*>(_menu.ScreenOf(GameMenu::Tab::Locker));
        const int32_t lockerPage = lockerScreen ? lockerScreen->Page() : 0;
        MenuParts::ActionButton(pane, "Store",
                                pick.Storable     ? fmt::format("Locker {}", lockerPage + 1)
                                : pick.ClubLocker ? std::string("No club locker")
                                                  : std::string("No locker"),
                                140, y1, 120, 28, pick.Storable,
                                [this, item, lockerPage] { StoreTapped(item, lockerPage); });
        break;
    }
    case Pick::Offer::Sale: {
        // Sits in the 16 units kept free between the description box and the buttons.
        TextLabel& price = UiKit::Label(pane, "SellPrice", pick.Price, 8, pick.PriceLit ? UiKit::Gold : UiKit::TextDim,
                                        TextAnchor::MiddleLeft, true);
        UiKit::Place(price.Layout(), TL, 12, boxBottom - 16, width, 14);
        MenuParts::ActionButton(pane, "Sell", "Sell: use a merchant", 140, y1, 120, 28, false, {});
        break;
    }
    default:
        break;
    }
}

} // namespace qel
