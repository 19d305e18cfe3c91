/*
 * Draws one page of the open locker between its page chips and the bag, with a gold panel at the
 * side, all from the model stored by Present. Build runs the three parts in turn, and drags and
 * taps leave as signals that carry the page they were made on. Cells and drop zones share one
 * numbering, row * 100 + column, which the drop handlers split again. The amount field is the one
 * widget kept between calls: Build clears the pointer first and BuildGoldSide sets it, so
 * GoldAmount can read it at the moment of a tap.
 */
#include "screens/menu/LockerScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "screens/menu/BagPanel.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/ItemDragSource.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"

#include <charconv>
#include <fmt/format.h>
#include <map>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// For the numbers of pages that can be opened but aren't shown; the shown page is gold and an
// unusable one is dim.
const Color ChipText = UiKit::Hex("C9C0AE");

// The width of 302 leaves 6 on either side of the 314 wide locker panel. The narrower gold panel
// draws its own rules of 155.
void Rule(RectTransform& panel, float y)
{
    UiKit::Place(UiKit::Image(panel, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, y, 302, 1);
}

// The gold comes as finished text from the model, so no number is formatted here.
void Balance(RectTransform& panel, std::string name, float y, std::string caption, const std::string& gold)
{
    RectTransform& box = UiKit::Panel(panel, std::move(name), 5, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(box, TL, 8, y, 151, 40);
    UiKit::Place(UiKit::Label(box, "Caption", std::move(caption), 7.5f, UiKit::TextDim).Layout(), TL, 8, 3, 140, 14);
    UiKit::Place(UiKit::Label(box, "Value", gold, 10.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL, 8, 17,
                 140, 20);
}

} // namespace

// Accepts only text that is a number from its first to its last character. "250" gives 250, while
// "250g", " 250", "+250", empty text and a number too large for 64 bits give 0. A leading minus is
// read as a sign, so "-5" gives -5.
int64_t LockerScreen::ParseAmount(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end has to be tested too: for "250g" from_chars reports no error and leaves 250 in
    // value, but stops at the "g".
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// Without a field, as when no locker is open, the amount is 0.
int64_t LockerScreen::GoldAmount() const
{
    return _goldInput ? ParseAmount(_goldInput->Text()) : 0;
}

void LockerScreen::Present(LockerMenuModel model)
{
    _model = std::move(model);
    // On another tab or with the menu closed the model just waits in the field until the next
    // Build.
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Locker)
        _menu.Refresh();
}

void LockerScreen::Build(RectTransform& content)
{
    // Must come before the early return below: with the locker closed no new field is made, and
    // the pointer would otherwise still name the one from an earlier build.
    _goldInput = nullptr;
    if (!_model.Open) {
        MenuParts::BuildEmpty(content, "Locker",
                              "Talk to a locker keeper (\"Open a Locker\"), or use a Locker Link card. Drag items "
                              "between the locker and your bag.");
        return;
    }
    _lockerPage = _model.Page;
    // The handlers capture this local and not the member, so a signal names the page the item was
    // drawn on even after a chip tap has changed _lockerPage.
    const int32_t page = _lockerPage;
    const bool usable = _model.Usable;
    UiKit::Place(UiKit::Label(content, "Hint", "Drag items to any slot to move, swap, deposit, or withdraw.", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 10, 2, 400, 18);
    // A usable locker at the keeper needs no note. A usable remote one is labelled in gold; an
    // unusable one gets the red advice, whether remote or not.
    if (!usable || _model.Remote)
        UiKit::Place(UiKit::Label(content, "Reach",
                                  usable ? "Remote locker" : "Walk back to the keeper, or use a Locker Link card.",
                                  7.5f, usable ? UiKit::Gold : UiKit::Red, TextAnchor::MiddleRight)
                         .Layout(),
                     TL, 420, 2, 351, 18);
    BuildLockerSide(content, page);
    BagPanel::PagedBag(_menu, _model.Bag, content, 332, 22, 264, 286,
                       {.OnMove = [this](const Item& item, int column, int row) { MovedInBag(item, column, row); },
                        .OnDrop =
                            [this, page](const Item& item, ItemDropZone& zone) {
                                // The id splits into column and row: 203 % 100 is column 3 and 203
                                // / 100 is row 2. A drop on the panel beside the cells has no
                                // position and is sent as (-1, -1).
                                if (zone.Kind == "locker_cell")
                                    StoreDropped(page, item, zone.Id % 100, zone.Id / 100);
                                else if (zone.Kind == "locker")
                                    StoreDropped(page, item, -1, -1);
                            },
                        .OnTap = [this, page](const Item& item) { BagItemTapped(page, item); }});
    BuildGoldSide(content);
}

void LockerScreen::BuildLockerSide(RectTransform& content, int32_t page)
{
    RectTransform& side = UiKit::Panel(content, "LockerSide", 6, MenuParts::SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 10, 22, 314, 286);
    // Marks the whole panel as a target, so that a bag item let go between the cells or on the
    // title is still stored. The cells marked further down give the exact position.
    ItemDropZone::MarkDrop(side, "locker", -1);
    UiKit::Place(UiKit::Label(side, "Title", _model.Club ? "Club locker" : "Locker", 9.5f, UiKit::Gold,
                              TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 8, 3, 80, 18);
    for (int32_t k = 0; k < LockerMenuModel::Pages; ++k) {
        const bool shown = k == page, pageUsable = _model.PageUsable[static_cast<size_t>(k)];
        RectTransform& chip = UiKit::Panel(side, fmt::format("Page{}", k), 6, shown ? UiKit::TanFill : UiKit::ChipFill,
                                           shown ? UiKit::TanLine : UiKit::GoldLineFaint);
        // Chips are 24 wide at steps of 26 from 86. The fifth starts at 190 and ends at 214, clear
        // of the count label at 230.
        UiKit::Place(chip, TL, 86 + 26 * static_cast<float>(k), 3, 24, 18);
        UiKit::Fill(UiKit::Label(chip, "Label", std::to_string(k + 1), 8,
                                 shown        ? UiKit::Gold
                                 : pageUsable ? ChipText
                                              : UiKit::TextDim,
                                 TextAnchor::MiddleCenter)
                        .Layout());
        // A page that can't be used still shows its number but gets no tap handler.
        if (pageUsable)
            UiKit::Clickable(chip, [this, k] {
                _menu.ResetVerticalScroll();
                // Set before Show, so that Page() already answers with the new page while the tab
                // is being shown again.
                _lockerPage = k;
                _menu.Show(GameMenu::Tab::Locker);
            });
    }
    Rule(side, 24);
    // Null means the page's items aren't there yet, unlike an empty list, which draws blank cells.
    // The chips are already built, so another page can be chosen meanwhile.
    if (!_model.Items) {
        UiKit::Fill(UiKit::Label(side, "Opening", "Opening the locker...", 10, UiKit::TextDim, TextAnchor::MiddleCenter)
                        .Layout());
        return;
    }
    const int rows = _model.Rows;
    // Indexes the items by cell so the loops below can look each one up. Null items and negative
    // positions are skipped, the later of two items on one cell wins, and an item beyond the rows
    // or columns is never looked up and so not drawn.
    std::map<int, Item> cells;
    for (const auto& item : *_model.Items)
        if (item && item->X >= 0 && item->Y >= 0)
            cells[BagPanel::CellKey(item->X, item->Y)] = item;
    UiKit::Place(
        UiKit::Label(side, "LockerCount", _model.Count, 7.5f, UiKit::TextDim, TextAnchor::MiddleRight).Layout(), TL,
        230, 3, 76, 18);
    RectTransform* list = nullptr;
    UiKit::MakeScroll(side, 7, 27, 300, 255, &list);
    list->SetSizeDelta({list->SizeDelta().x, 50.f * static_cast<float>(rows)});
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < _model.Columns; ++x) {
            const int key = BagPanel::CellKey(x, y);
            const auto found = cells.find(key);
            // A shared pointer of its own, which the handlers below copy, so the item stays alive
            // for them after _model has been replaced.
            const Item item = found == cells.end() ? nullptr : found->second;
            RectTransform& cell =
                UiKit::Panel(*list, fmt::format("Cell{}", key), 4, item ? MenuParts::FullFill : MenuParts::EmptyFill,
                             item ? MenuParts::FullLine : MenuParts::EmptyLine);
            UiKit::Place(cell, TL, 50.f * static_cast<float>(x), 50.f * static_cast<float>(y), 47, 47);
            // Comes before the check for an item, because blank cells must accept drops too.
            ItemDropZone::MarkDrop(cell, "locker_cell", key);
            if (!item)
                continue;
            // May be null; the cell then has no picture but can still be tapped and dragged.
            SpritePtr icon = IconAtlas::ForItem(item->Info());
            if (icon) {
                ImageWidget& image = UiKit::Image(cell, "Icon", icon, {1, 1, 1, 1});
                image.SetPreserveAspect(true);
                UiKit::Fill(image.Layout(), 4);
            }
            if (item->Grade() > 0)
                UiKit::Fill(UiKit::Label(cell, "Grade", fmt::format("+{}", item->Grade()), 8, UiKit::Gold,
                                         TextAnchor::UpperLeft, true)
                                .Layout(),
                            3);
            // A single item shows no number. Grade and count sit in opposite corners, so a cell
            // can show both.
            if (item->Count > 1)
                UiKit::Fill(UiKit::Label(cell, "Count", std::to_string(item->Count), 8, UiKit::Hex("F1C232"),
                                         TextAnchor::LowerRight, true)
                                .Layout(),
                            3);
            // The target decides the signal: another locker cell moves the item within the page, a
            // bag cell takes it to that place, and the bag panel takes it to any place. A drop on
            // the locker panel beside the cells matches none of these and changes nothing.
            ItemDragSource::BindDrag(
                cell, icon, [this, page, item] { LockerItemTapped(page, item); },
                [this, page, item](ItemDropZone& zone) {
                    if (zone.Kind == "locker_cell")
                        MovedInLocker(page, item, zone.Id % 100, zone.Id / 100);
                    else if (zone.Kind == "bag_cell")
                        TakeDropped(page, item, zone.Id % 100, zone.Id / 100);
                    else if (zone.Kind == "bag")
                        TakeDropped(page, item, -1, -1);
                },
                {});
        }
}

void LockerScreen::BuildGoldSide(RectTransform& content)
{
    const bool club = _model.Club, usable = _model.Usable;
    RectTransform& side = UiKit::Panel(content, "GoldSide", 6, MenuParts::SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 604, 22, 167, 286);
    UiKit::Place(
        UiKit::Label(side, "Title", club ? "Club Gold" : "Locker Gold", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true)
            .Layout(),
        TL, 8, 3, 150, 18);
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 155, 1);
    Balance(side, "Stored", 32, club ? "Club storage" : "In locker", _model.Stored);
    Balance(side, "Carried", 78, "In bag", _model.Carried);
    UiKit::Place(UiKit::Image(side, "Rule2", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 128, 155, 1);
    UiKit::Place(UiKit::Label(side, "AmountL", UiKit::Spaced("AMOUNT", 1), 7.5f, UiKit::TextDim).Layout(), TL, 8, 134,
                 150, 14);
    TextField& input = UiKit::Input(side, "GoldAmount", "Enter gold", false);
    input.SetContent(ContentType::IntegerNumber);
    UiKit::Place(*input.Object().Get<RectTransform>(), TL, 8, 152, 151, 30);
    // Not owned: the pointer serves until the next Build resets it.
    _goldInput = &input;
    // Both buttons read the field when tapped, not when built, so they send what has been typed by
    // then. The flag is true for a deposit and false for a withdrawal, and text that isn't a whole
    // number is sent as 0.
    MenuParts::ActionButton(side, "Deposit", "Deposit gold", 8, 192, 151, 30, usable,
                            [this] { GoldTapped(true, GoldAmount()); });
    MenuParts::ActionButton(side, "Withdraw", "Withdraw gold", 8, 228, 151, 30, usable,
                            [this] { GoldTapped(false, GoldAmount()); });
}

} // namespace qel
