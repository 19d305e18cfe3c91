/*
 * Draws a running trade from the last presented model and turns taps into signals; no trade state
 * is changed here. Present stores the model and rebuilds if the tab is on show, and Build then
 * draws both offers, the gold, the buttons and the bag. The picked offer slot, the picked bag item
 * and the scroll offset live in the screen rather than in the model, so they carry over from one
 * build to the next. Because the model can change in between, both picks are checked against it
 * before they are used.
 */
#include "screens/menu/TradeScreen.h"

#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr float Pitch = 72;
constexpr int BagColumns = 10;
constexpr float BagViewH = 82;

// Compares the box cell and the item id but not the count, so a picked stack stays picked when a
// new model gives it another count.
bool SameCell(const TradeSlot& a, const TradeSlot& b)
{
    return a.X == b.X && a.Y == b.Y && a.ItemId == b.ItemId;
}

// Draws the item's sprite centred in the cell, or a "?" over the whole cell when the atlas gives
// no sprite. The alpha applies to the sprite alone.
void Icon(RectTransform& cell, const ItemInfo* info, float size, float center, float alpha)
{
    if (SpritePtr icon = IconAtlas::ForItem(info)) {
        ImageWidget& image = UiKit::Image(cell, "Icon", icon, {1, 1, 1, alpha});
        image.SetPreserveAspect(true);
        UiKit::PlaceCenter(image.Layout(), TL, center, center, size, size);
    } else {
        UiKit::Fill(UiKit::Label(cell, "Icon", "?", 12, UiKit::TextDim, TextAnchor::MiddleCenter).Layout());
    }
}

} // namespace

void TradeScreen::Present(TradeMenuModel model)
{
    _model = std::move(model);
    // On another tab or with the menu closed the model is just stored; the next Build picks it up.
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Trade)
        _menu.Refresh();
}

void TradeScreen::Build(RectTransform& content)
{
    if (!_model.Running) {
        MenuParts::BuildEmpty(content, "Trade", "No trade in progress. Tap another player and choose Trade.");
        return;
    }
    BuildTradeSide(content, 16, _model.Ours, true);
    BuildTradeSide(content, 400, _model.Theirs, false);

    UiKit::Place(
        UiKit::Label(content, "YouG", _model.Ours.Gold, 9, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL,
        16, 152, 160, 26);
    UiKit::Place(
        UiKit::Label(content, "ThemG", _model.Theirs.Gold, 9, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
        TL, 400, 152, 286, 26);

    // The buttons follow the order of a trade: before the lock, gold and Lock can be tapped and
    // Agree cannot; after it, Agree alone opens up, until the player has agreed. Cancel stays
    // enabled throughout.
    const bool locked = _model.Locked;
    MenuParts::ActionButton(content, "SetGold", "Set gold…", 180, 152, 110, 26, !locked, [this] { SetGoldTapped(); });
    MenuParts::ActionButton(content, "TLock", locked ? "Locked" : "Lock", 16, 184, 100, 26, !locked,
                            [this] { LockTapped(); });
    MenuParts::ActionButton(content, "TAgree", "Agree", 124, 184, 100, 26, locked && !_model.Agreed,
                            [this] { AgreeTapped(); });
    MenuParts::ActionButton(content, "TCancel", "Cancel", 232, 184, 100, 26, true, [this] { CancelTapped(); });
    // The remembered slot can be gone from the offer by the time of this build, so it has to be
    // found among the own slots again before Remove is shown. The handler takes a copy of the
    // slot, so a later pick does not change what this button removes.
    const bool offered = _selectedOffer && std::ranges::any_of(_model.Ours.Slots, [&](const TradeSlot& slot) {
                             return SameCell(slot, *_selectedOffer);
                         });
    if (offered && !locked)
        MenuParts::ActionButton(content, "TRemove", "Remove", 340, 184, 100, 26, true,
                                [this, slot = *_selectedOffer] { RemoveTapped(slot); });
    BuildBag(content);
}

// Draws one side's heading, status and 5 x 2 boxes. The title also starts the widget names, so the
// two sides need different titles to have different names. Boxes are 54 wide at a step of 58: the
// last column ends 286 right of x, and the second row ends at 148, just above the gold line at
// 152.
void TradeScreen::BuildTradeSide(RectTransform& content, float x, const TradeMenuModel::Side& side, bool ours)
{
    const std::string& title = side.Title;
    UiKit::Place(
        UiKit::Label(content, title + "H", side.Heading, 11, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, x, 2, 360, 18);
    UiKit::Place(UiKit::Label(content, title + "S", side.Status, 8.5f, UiKit::TextDim).Layout(), TL, x, 19, 360, 14);
    const bool lockedAtBuild = _model.Locked;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column) {
            // Each box looks for the slot with its coordinates; with two slots on one cell the
            // first wins, and a slot outside 5 x 2 is not drawn.
            const auto found = std::ranges::find_if(
                side.Slots, [&](const TradeSlot& slot) { return slot.X == column && slot.Y == row; });
            const TradeSlot* slot = found != side.Slots.end() ? &*found : nullptr;
            const bool selected = ours && slot && _selectedOffer && SameCell(*slot, *_selectedOffer);
            RectTransform& cell =
                UiKit::Panel(content, fmt::format("{}C{}_{}", title, column, row), 6,
                             selected ? UiKit::TanFill : UiKit::SlotFill, slot ? UiKit::Gold : UiKit::GoldLineFaint);
            UiKit::Place(cell, TL, x + 58.f * column, 36 + 58.f * row, 54, 54);
            if (!slot)
                continue;
            Icon(cell, slot->Info(), 32, 27, 1);
            if (slot->Count > 1)
                UiKit::Fill(UiKit::Label(cell, "Count", std::to_string(slot->Count), 8, UiKit::TextMain,
                                         TextAnchor::LowerRight, true)
                                .Layout(),
                            3);
            // The slot is captured by value because Present replaces the model that the pointer
            // leads into. A tap on the other side's piece raises the signal with false and leaves
            // the own pick alone; a tap on an own piece also shows the tab again, so that the
            // highlight and Remove follow the new pick.
            UiKit::Clickable(cell, [this, ours, copy = *slot, lockedAtBuild] {
                if (ours)
                    _selectedOffer = copy;
                OfferTapped(copy, ours && !lockedAtBuild);
                if (ours)
                    _menu.Show(_menu.ShownTab());
            });
        }
}

void TradeScreen::BuildBag(RectTransform& content)
{
    UiKit::Place(
        UiKit::Label(content, "BagHint", "Your bag — tap an item to read it, then Add to trade", 8.5f, UiKit::TextDim)
            .Layout(),
        TL, 16, 216, 600, 14);
    const std::vector<TradeMenuModel::BagCell>& bag = _model.Bag;
    // The pick is matched by object, not by item id, so two stacks of the same item stay distinct.
    // If the picked item has left the bag, the first one takes over, or none when the bag is
    // empty.
    if (!_selectedBag || std::ranges::none_of(bag, [&](const auto& cell) { return cell.Item == _selectedBag; }))
        _selectedBag = bag.empty() ? nullptr : bag.front().Item;

    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 16, 232, 750, BagViewH, &list);
    // Rounds up to whole rows: 23 items give (23 + 9) / 10 = 3 rows, 216 high. An empty bag would
    // give 0, so at least one row is kept.
    const auto rows = static_cast<float>(std::max<size_t>(1, (bag.size() + BagColumns - 1) / BagColumns));
    // Each build makes a new scroll view, so the offset is kept in the screen and handed back
    // here; without it the list would jump on every model change.
    _scrollY = MenuParts::KeepOffset(view, *list, rows * Pitch, _scrollY, [this](float at) { _scrollY = at; });
    if (bag.empty()) {
        UiKit::Place(
            UiKit::Label(content, "EmptyBag", "Bag is empty.", 9, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(),
            TL, 16, 232, 750, BagViewH);
        return;
    }
    const bool locked = _model.Locked;
    for (size_t i = 0; i < bag.size(); ++i) {
        const std::shared_ptr<InvItem>& item = bag[i].Item;
        const bool offered = bag[i].Offered;
        const bool tradeable = bag[i].Tradeable;
        // The colours have an order of precedence: picked, then offered, then not tradeable. A
        // picked item that cannot be traded therefore looks picked, but still has the faded icon
        // and the cross.
        Color fill = UiKit::SlotFill, line = UiKit::GoldLineFaint;
        if (item == _selectedBag)
            fill = UiKit::TanFill, line = UiKit::Gold;
        else if (offered)
            fill = {0.12f, 0.18f, 0.12f, 0.9f}, line = UiKit::Gold;
        else if (!tradeable)
            fill = {0.08f, 0.08f, 0.1f, 0.85f}, line = {0.35f, 0.32f, 0.28f, 0.5f};
        RectTransform& cell = UiKit::Panel(*list, fmt::format("Bag{}", i), 8, fill, line);
        const size_t row = i / BagColumns, column = i % BagColumns;
        UiKit::Place(cell, TL, Pitch * static_cast<float>(column), Pitch * static_cast<float>(row), 66, 66);
        Icon(cell, item->Info(), 30, 33, tradeable ? 1 : 0.35f);
        if (item->Count > 1)
            UiKit::Fill(UiKit::Label(cell, "Count", std::to_string(item->Count), 8, UiKit::TextMain,
                                     TextAnchor::LowerRight, true)
                            .Layout(),
                        4);
        if (!tradeable)
            UiKit::Fill(
                UiKit::Label(cell, "No", "×", 11, {0.75f, 0.45f, 0.4f, 0.9f}, TextAnchor::UpperRight, true).Layout(),
                4);
        // The handler shares ownership of the item, so it stays valid after the model is replaced.
        // Whether it may be added is settled at build time from the lock and the tradeable flag.
        UiKit::Clickable(cell, [this, item, addable = !locked && tradeable] {
            _selectedBag = item;
            BagTapped(item, addable);
        });
    }
}

} // namespace qel
