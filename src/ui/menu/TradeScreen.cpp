/*
 * Draws a running trade from the player state and turns taps into requests to the Trade session.
 * Build shows an empty page without a trade or session; otherwise it lays out both offers, the
 * gold, the action buttons and the bag. The handlers do not change the trade state here: they send
 * a request, and the result shows once the state has changed and the screen is built again. What
 * the screen itself remembers is the tapped offer, the tapped bag item and the scroll offset.
 */
#include "ui/menu/TradeScreen.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "session/items/PrivateShop.h"
#include "session/items/Trade.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <charconv>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// Step from one bag cell to the next: a cell of 66 plus a gap of 6. Ten columns take 720 of the
// 750 wide view.
constexpr float Pitch = 72;
constexpr int BagColumns = 10;
constexpr float BagViewH = 82;

// The item id is compared too, so a different item that later lands in the same box does not
// inherit the selection.
bool SameCell(const TradeSlot& a, const TradeSlot& b)
{
    return a.X == b.X && a.Y == b.Y && a.ItemId == b.ItemId;
}

// The whole text must be one whole number from 0 up. "250" gives 250 and "0" is allowed, while an
// empty answer, "12a", "1,000", "+5", "-5" and a number too large for 64 bits give none.
std::optional<int64_t> ParseGold(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The alpha dims the picture alone; the "?" shown when there is no icon keeps its own colour.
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

// Agreed is tested first, because a side that has agreed is normally locked as well and would
// otherwise still read as waiting.
std::string_view TradeScreen::StatusLine(bool locked, bool agreed)
{
    return agreed ? "Agreed" : locked ? "Locked — waiting to agree" : "Open";
}

void TradeScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    if (!state.Trading || !live) {
        MenuParts::BuildEmpty(content, "Trade", "No trade in progress. Tap another player and choose Trade.");
        return;
    }
    const std::string partner = live->Get<Trade>().TradePartnerName();
    BuildTradeSide(content, 16, "You", state.Name, StatusLine(state.TradeLocked, state.TradeAgreed), state.TradeOurs,
                   true);
    BuildTradeSide(content, 400, partner, partner, StatusLine(state.TradeTheyLocked, state.TradeTheyAgreed),
                   state.TradeTheirs, false);

    UiKit::Place(UiKit::Label(content, "YouG",
                              fmt::format("Your gold <color=#E8C26A>{}</color>", FormatGrouped(state.TradeMoney)), 9,
                              UiKit::TextMain, TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 16, 152, 160, 26);
    UiKit::Place(UiKit::Label(content, "ThemG",
                              fmt::format("Their gold <color=#E8C26A>{}</color>", FormatGrouped(state.TradeTheirMoney)),
                              9, UiKit::TextMain, TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 400, 152, 286, 26);

    // The buttons follow the order of a trade: gold can be set until the own side locks, and Agree
    // opens up after that lock and closes once agreed. The values are those at build time, so a
    // change of state needs a rebuild to reach the buttons.
    const bool locked = state.TradeLocked;
    MenuParts::ActionButton(content, "SetGold", "Set gold…", 180, 152, 110, 26, !locked, [] {
        if (GameHud* hud = MenuLive::Hud())
            hud->Ask().ShowInput("Gold to trade", "Amount", true, [](const std::string& answer) {
                // An answer that is not a valid amount is dropped without a message, and the gold
                // already offered stays as it was.
                const std::optional<int64_t> gold = ParseGold(answer);
                SessionContext* s = MenuLive::Session();
                if (gold && s)
                    s->Get<Trade>().TradeSetMoney(*gold);
            });
    });
    MenuParts::ActionButton(content, "TLock", locked ? "Locked" : "Lock", 16, 184, 100, 26, !locked, [] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Trade>().TradeLock();
    });
    MenuParts::ActionButton(content, "TAgree", "Agree", 124, 184, 100, 26, locked && !state.TradeAgreed, [] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Trade>().TradeAgree();
    });
    MenuParts::ActionButton(content, "TCancel", "Cancel", 232, 184, 100, 26, true, [] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Trade>().TradeCancel();
    });
    // The remembered slot may have left the offer since the tap. It is therefore looked up in the
    // current offer, and Remove appears only while it is still there and the own side is not
    // locked.
    const bool offered = _selectedOffer && std::ranges::any_of(state.TradeOurs, [&](const TradeSlot& slot) {
                             return SameCell(slot, *_selectedOffer);
                         });
    if (offered && !locked)
        MenuParts::ActionButton(content, "TRemove", "Remove", 340, 184, 100, 26, true, [slot = *_selectedOffer] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Trade>().TradeRemove(slot);
        });
    BuildBag(content);
}

// The title also forms the widget names, which keeps the two sides apart under the same parent.
// The ours flag decides whether boxes can be selected and removed; the partner's boxes can just be
// read.
void TradeScreen::BuildTradeSide(RectTransform& content, float x, const std::string& title, const std::string& name,
                                 std::string_view status, const std::vector<TradeSlot>& slots, bool ours)
{
    const PlayerState& state = _menu.State();
    // Player names are typed by players: shown as they are, never read as markup.
    UiKit::Place(UiKit::Label(content, title + "H", RichText::Escape(fmt::format("{}: {}", title, name)), 11,
                              UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
                     .Layout(),
                 TL, x, 2, 360, 18);
    UiKit::Place(UiKit::Label(content, title + "S", std::string(status), 8.5f, UiKit::TextDim).Layout(), TL, x, 19, 360,
                 14);
    const bool lockedAtBuild = state.TradeLocked;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column) {
            // Boxes are matched by position and not by list order: a slot with X 3 and Y 1 fills
            // the fourth box of the second row. A slot outside 5 x 2 would not be drawn.
            const auto found =
                std::ranges::find_if(slots, [&](const TradeSlot& slot) { return slot.X == column && slot.Y == row; });
            const TradeSlot* slot = found != slots.end() ? &*found : nullptr;
            const bool selected = ours && slot && _selectedOffer && SameCell(*slot, *_selectedOffer);
            RectTransform& cell =
                UiKit::Panel(content, fmt::format("{}C{}_{}", title, column, row), 6,
                             selected ? UiKit::TanFill : UiKit::SlotFill, slot ? UiKit::Gold : UiKit::GoldLineFaint);
            // Boxes of 54 stand 58 apart, so the fifth column starts 232 right of x and the second
            // row at 94.
            UiKit::Place(cell, TL, x + 58.f * column, 36 + 58.f * row, 54, 54);
            if (!slot)
                continue;
            Icon(cell, slot->Info(), 32, 27, 1);
            if (slot->Count > 1)
                UiKit::Fill(UiKit::Label(cell, "Count", std::to_string(slot->Count), 8, UiKit::TextMain,
                                         TextAnchor::LowerRight, true)
                                .Layout(),
                            3);
            // The info window takes an InvItem, but a trade slot is a different record. This
            // stand-alone item carries just the id and a count of at least 1, so other details of
            // the offered piece are not passed on.
            auto shown = std::make_shared<InvItem>();
            shown->Id = slot->ItemId;
            shown->Count = std::max(1, slot->Count);
            // The slot is captured by value because the pointer leads into the offer list, which
            // may change before the tap.
            UiKit::Clickable(cell, [this, ours, shown, copy = *slot, lockedAtBuild] {
                GameHud* hud = MenuLive::Hud();
                if (ours)
                    _selectedOffer = copy;
                ItemInfoWindow::Actions actions;
                if (ours && !lockedAtBuild && MenuLive::Session())
                    actions = {.ActionLabel = "Remove", .OnAction = [copy] {
                                   if (SessionContext* s = MenuLive::Session())
                                       s->Get<Trade>().TradeRemove(copy);
                               }};
                if (hud)
                    hud->ShowItemInfo(shown, std::move(actions), &_menu.State());
                // The box colours are chosen while building, so the tab is shown again to move the
                // highlight to the tapped box.
                if (ours)
                    _menu.Show(_menu.ShownTab());
            });
        }
}

void TradeScreen::BuildBag(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    UiKit::Place(
        UiKit::Label(content, "BagHint", "Your bag — tap an item to read it, then Add to trade", 8.5f, UiKit::TextDim)
            .Layout(),
        TL, 16, 216, 600, 14);
    // Empty entries are dropped here, so the code below can use each item without a null check.
    ItemList bag;
    for (const auto& item : state.Inventory)
        if (item)
            bag.push_back(item);
    // Sorted by bag row, then column: an item at X 3, Y 0 comes before one at X 0, Y 1. The cells
    // are then filled without gaps, so a place on the screen is not the item's bag cell.
    std::ranges::stable_sort(
        bag, [](const auto& a, const auto& b) { return std::pair(a->Y, a->X) < std::pair(b->Y, b->X); });
    // The selection is compared by pointer. When the item has left the bag, or its object was
    // replaced, the first item takes over, or none in an empty bag.
    if (!_selectedBag || std::ranges::find(bag, _selectedBag) == bag.end())
        _selectedBag = bag.empty() ? nullptr : bag.front();

    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 16, 232, 750, BagViewH, &list);
    // Rounded up to full rows, and at least one: 23 items give (23 + 9) / 10 = 3 rows, a list
    // height of 216.
    const auto rows = static_cast<float>(std::max<size_t>(1, (bag.size() + BagColumns - 1) / BagColumns));
    // The offset is kept in the screen object because the scroll view is made anew by each build;
    // without it the list would jump back after a redraw.
    _scrollY = MenuParts::KeepOffset(view, *list, rows * Pitch, _scrollY, [this](float at) { _scrollY = at; });
    if (bag.empty()) {
        UiKit::Place(
            UiKit::Label(content, "EmptyBag", "Bag is empty.", 9, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(),
            TL, 16, 232, 750, BagViewH);
        return;
    }
    const bool locked = state.TradeLocked;
    for (size_t i = 0; i < bag.size(); ++i) {
        const std::shared_ptr<InvItem>& item = bag[i];
        // An offered item is still listed in the bag, and is recognised by the bag cell its trade
        // slot came from.
        const bool offered = std::ranges::any_of(
            state.TradeOurs, [&](const TradeSlot& slot) { return slot.BagX == item->X && slot.BagY == item->Y; });
        const bool tradeable = PrivateShop::IsTradeable(item.get());
        Color fill = UiKit::SlotFill, line = UiKit::GoldLineFaint;
        // The first match wins: selected, then offered, then not tradeable. A selected item that
        // cannot be traded still shows its dimmed icon and the cross.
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
        // Items that are not tradeable, or tapped after the lock, can still be read; they just get
        // no "Add to trade" action.
        UiKit::Clickable(cell, [this, item, addable = !locked && tradeable] {
            _selectedBag = item;
            ItemInfoWindow::Actions actions;
            if (addable)
                actions = {.ActionLabel = "Add to trade", .OnAction = [item] {
                               if (SessionContext* s = MenuLive::Session())
                                   s->Get<Trade>().TradeAdd(item);
                           }};
            if (GameHud* hud = MenuLive::Hud())
                hud->ShowItemInfo(item, std::move(actions), &_menu.State());
        });
    }
}

} // namespace qel
