/*
 * Draws the bag tab of the game menu from the player state and turns taps and drags into session
 * calls. Build first corrects the page and the selection, then lays out the header, quick slots,
 * grid and detail pane, because the later parts rely on both values. Handlers that change what is
 * shown redraw the menu instead of patching widgets. The selected item and the scroll offset are
 * kept here across redraws, while the page number lives in the menu. The session may be absent, so
 * handlers that need it look it up when they run and do nothing with it if it is gone.
 */
#include "ui/menu/InventoryScreen.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "combat/SkillBar.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/InvItem.h"
#include "model/TradeRights.h"
#include "model/WornTable.h"
#include "session/combat/QuickSlots.h"
#include "session/items/BagSync.h"
#include "session/items/Costumes.h"
#include "session/items/Equipping.h"
#include "session/items/ItemCards.h"
#include "session/items/ItemTools.h"
#include "session/items/ItemUse.h"
#include "session/items/Lockers.h"
#include "session/items/PrivateShop.h"
#include "session/items/SellQueue.h"
#include "session/items/SplitDrop.h"
#include "session/items/Trade.h"
#include "session/social/Chat.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/Prompts.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/ItemDragSource.h"
#include "ui/kit/ItemDropZone.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/BagPanel.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/LockerScreen.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"
#include "ui/tooltip/ItemText.h"

#include <charconv>
#include <fmt/format.h>

namespace qel {

namespace {

// Anchor for nearly all placements here: x runs right and y runs down from the top left corner of
// the parent, which is why buttons at the bottom sit at height - 40.
constexpr Vec2 TL{0, 1};
// Indexed by quick slot number, so it needs an entry for each of the PlayerState::ActionQuickSlots
// slots. Slot 3, for example, is labelled "A".
constexpr std::string_view QuickKeys[] = {"Q", "W", "E", "A", "S", "D"};
const Color CountColor = UiKit::Hex("F1C232");
const Color ChipText = UiKit::Hex("C9C0AE");

// Splits a packed item id into the two numbers FindItem takes: the low 16 bits first, then the
// high 16. An id of 0x00020005 is looked up as (5, 2). The empty marker must be caught before the
// split, or it would be looked up like a real item. Callers treat a null result as an empty slot.
const ItemInfo* QuickItemInfo(uint32_t id)
{
    return id == PlayerState::EmptySlot ? nullptr : GameData::FindItem(id & 0xFFFF, id >> 16);
}

// Reads a whole number with optional white space around it, and accepts it only if nothing else is
// left over. " 12 " gives 12, while "", "12a" and a number too large for int give no value. A
// minus sign is accepted, so "-3" comes back as -3 and the caller has to check the range.
std::optional<int> ParseWhole(std::string_view text)
{
    // The cast matters: isspace is undefined for negative values, and a plain char can be negative
    // for bytes outside ASCII.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it can't use, so the end pointer has to be
    // compared as well. For "12a" there is no error, but the end is one short.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// Shows the tab that is already open once more, which runs Build again with the current fields.
// Set the page, selection and scroll offset before calling it.
void InventoryScreen::Reshow()
{
    _menu.Show(_menu.ShownTab());
}

// At least one piece must stay behind, so the largest part is count - 1, and the proposal is half
// the stack, rounded down. A stack of 10 gives 9 and 5, a stack of 3 gives 2 and 1. Counts of 1 or
// less still give 1 and 1, so the range is never empty.
InventoryScreen::SplitRange InventoryScreen::SplitRangeOf(int count)
{
    const int max = std::max(count - 1, 1);
    return {max, count <= 1 ? 1 : std::min(count / 2, max)};
}

void InventoryScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    const BagPanel::Map items = BagPanel::Items(state);
    // A reference into the menu, so the clamped value on the next line is written back and
    // BuildGrid reads the corrected page.
    int& page = _menu.BagPage();
    page = std::clamp(page, 0, BagPanel::Pages - 1);
    // Selection goes by object identity, not by item id. When the selected object is no longer
    // among the bag's items, after a sale or a drop for instance, the pane must fall back to its
    // hint instead of offering actions on it.
    if (_selected && !std::ranges::any_of(items, [&](const auto& entry) { return entry.second == _selected; }))
        _selected = nullptr;
    const int usable = BagPanel::UsableRows(state);

    // Trash and Sort are left out during a trade and without a session. Their handlers capture
    // nothing and ask for the session again, because the one seen here may have ended before the
    // tap.
    if (live && !state.Trading)
        MenuParts::ActionButton(content, "TrashCan", "Trash", 567, 4, 98, 22, true, [] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<ItemTools>().OpenInventoryTrash();
        });
    if (live && !state.Trading)
        MenuParts::ActionButton(content, "SortAlways", "Sort bag", 673, 4, 98, 22, !state.Inventory.empty(), [] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<BagSync>().SortBag();
        });

    for (int i = 0; i < BagPanel::Pages; ++i) {
        const bool current = i == page;
        // A page counts as open when its first row is usable, even if later rows are not. With ten
        // rows a page and 25 usable rows, page index 2 starts at row 20 and is open, while index 3
        // starts at row 30 and is drawn dim. Dim pages can still be tapped.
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
        // The offset and page are set before Reshow, since the redraw reads them. A selected item
        // that lies on another page is let go, so the pane doesn't describe something the grid no
        // longer shows.
        UiKit::Clickable(chip, [this, i] {
            _scrollY = 0;
            _menu.BagPage() = i;
            _menu.ResetVerticalScroll();
            if (_selected && _selected->Y / BagPanel::PageRows != i)
                _selected = nullptr;
            Reshow();
        });
    }

    // The hint about a further Bag Line needs a live session; without one the count falls back to
    // the shorter text.
    const int remaining = live ? Bag::BagLinesRemaining(state) : 0;
    const std::string count = remaining >= 1
                                  ? fmt::format("{} items · {}/50 rows (+1 Bag Line)", state.Inventory.size(), usable)
                                  : fmt::format("{} items · {}/50 rows", state.Inventory.size(), usable);
    UiKit::Place(UiKit::Label(content, "Count", count, 8, UiKit::TextDim).Layout(), TL, 200, 5, 360, 20);

    // Top of the quick slot area, moved down when a notice line is shown above it. The trade
    // notice wins over the selling one, so at most one line needs room.
    float d = 30;
    if (state.Trading) {
        UiKit::Place(UiKit::Label(content, "TradeHint",
                                  "Open Trade to see both offers. Tap an item, then Add to trade.", 8.5f, UiKit::Gold,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 10, 28, 520, 16);
        d = 44;
    } else if (live && live->Get<SellQueue>().SellBusy()) {
        UiKit::Place(
            UiKit::Label(content, "SellQ", "Selling…", 8.5f, UiKit::Gold, TextAnchor::MiddleLeft, true).Layout(), TL,
            10, 28, 360, 16);
        d = 46;
    }
    BuildQuickSlots(content, d);

    const float top = d + 56;
    // Shrinks by as much as top grows, so that grid and pane keep the same lower edge. With d = 30
    // they run from 86 for 230, with d = 46 from 102 for 214, and both end at 316.
    const float height = 260 - d;
    BuildGrid(content, top, height);

    RectTransform& pane =
        UiKit::Panel(content, "DetailPane", 8, Color{0.07f, 0.07f, 0.08f, 0.78f}, UiKit::GoldLineFaint);
    UiKit::Place(pane, TL, 254, top, 521, height);
    UiKit::Place(UiKit::Label(pane, "DetailTitle", UiKit::Spaced("ITEM"), 7.5f, UiKit::TextDim).Layout(), TL, 12, 8,
                 497, 14);
    BuildDetail(pane, height);
}

// Draws the row of quick slots at height d. Slots are assigned either by dropping a bag item here,
// which the handler in BuildGrid carries out, or through ShowQuickChoice. A tap on a filled slot
// only offers to clear it.
void InventoryScreen::BuildQuickSlots(RectTransform& content, float d)
{
    const PlayerState& state = _menu.State();
    UiKit::Place(UiKit::Label(content, "QuickHint",
                              "Quick slots — potions, food buffs, recalls (same item on several slots is fine)", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 10, d, 420, 12);
    for (int s = 0; s < PlayerState::ActionQuickSlots; ++s) {
        const uint32_t id = state.ActionQuick[static_cast<size_t>(s)];
        const ItemInfo* info = QuickItemInfo(id);
        // Counts what the bag holds of this id. A slot keeps its item when the count falls to 0:
        // the icon is then dimmed and a "0" is shown, while a single piece gets no number at all.
        const int held = info ? state.CountOf(id) : 0;
        RectTransform& slot = UiKit::Panel(content, fmt::format("ActionQ{}", s), 4,
                                           info ? Color{0.22f, 0.22f, 0.23f, 0.97f} : Color{1, 1, 1, 0.07f},
                                           info ? Color{0.64f, 0.6f, 0.46f, 0.95f} : UiKit::GoldLineFaint);
        UiKit::Place(slot, TL, 10 + 38.f * s, d + 14, 34, 34);
        // The kind and the slot number are what the grid's drop handler reads back as zone.Kind
        // and zone.Id, so the text must match there. Marking comes before the check for an empty
        // slot, so that empty slots accept drops too.
        ItemDropZone::Mark(slot, "action_quick", s);
        UiKit::Place(UiKit::Label(slot, "Key", std::string(QuickKeys[s]), 7, UiKit::TextDim).Layout(), TL, 2, 1, 12,
                     10);
        if (!info)
            continue;
        if (SpritePtr icon = IconAtlas::ForItem(info)) {
            ImageWidget& image = UiKit::Image(slot, "Icon", icon, {1, 1, 1, held > 0 ? 1.f : 0.45f});
            image.SetPreserveAspect(true);
            UiKit::PlaceCenter(image.Layout(), TL, 17, 17, 26, 26);
        }
        if (held > 1)
            UiKit::Fill(
                UiKit::Label(slot, "Count", std::to_string(held), 8, CountColor, TextAnchor::LowerRight, true).Layout(),
                2);
        else if (held == 0)
            UiKit::Fill(UiKit::Label(slot, "Count", "0", 8, UiKit::TextDim, TextAnchor::LowerRight, true).Layout(), 2);
        if (MenuLive::Session())
            UiKit::Clickable(slot, [this, s] {
                // The HUD owns the prompt, so without one the tap has no effect.
                GameHud* hud = MenuLive::Hud();
                if (!hud)
                    return;
                hud->Ask().ShowActions(fmt::format("Quick {}", QuickKeys[s]),
                                       {{"Clear slot", [this, s] {
                                             if (SessionContext* live = MenuLive::Session())
                                                 live->Get<QuickSlots>().ClearActionQuick(s);
                                             Reshow();
                                         }}});
            });
    }
}

// Draws one page of the bag as a scrolling grid and binds tap, drag and drop to each cell that
// holds an item. It trusts Build to have clamped the page and cleared a stale selection.
void InventoryScreen::BuildGrid(RectTransform& content, float top, float height)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    const BagPanel::Map items = BagPanel::Items(state);
    const int usable = BagPanel::UsableRows(state);
    const int page = _menu.BagPage();

    UiKit::Place(UiKit::Panel(content, "BagGridBg", 8, Color{0.06f, 0.06f, 0.07f, 0.55f}, UiKit::GoldLineFaint), TL, 8,
                 top - 2, 236, height + 4);
    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 11, top, 230, height, &list);
    // 460 is the full list height, ten rows of 46, and is taller than the view. The offset is
    // passed in and reported back through the callback, so that selecting an item, which rebuilds
    // the grid, doesn't throw the player back to the top.
    _scrollY = MenuParts::KeepOffset(view, *list, 460, _scrollY, [this](float at) { _scrollY = at; });

    MenuParts::BuildCells(*list, [&] {
        for (int r = 0; r < BagPanel::PageRows; ++r) {
            // row counts through the whole bag and forms the cell key and name, while r counts
            // within the page and sets the position. On page index 2 with r = 3, the cell stands
            // for row 23 but is drawn at y = 138.
            const int row = page * BagPanel::PageRows + r;
            for (int c = 0; c < Bag::BagColumns; ++c) {
                const bool open = row < usable;
                // Rows beyond the usable ones are not looked up at all, so an item stored there
                // would not be drawn.
                const auto found = open ? items.find(BagPanel::CellKey(c, row)) : items.end();
                const std::shared_ptr<InvItem> item = found != items.end() ? found->second : nullptr;
                Color fill{0.03f, 0.03f, 0.035f, 0.9f}, line{0.2f, 0.2f, 0.22f, 0.6f};
                // The first match decides the look: selected, then queued for sale, then an
                // ordinary item, then an empty usable cell. The starting colours are left for
                // locked cells. A selected item that is also queued therefore shows as selected.
                if (item && item == _selected)
                    fill = {0.5f, 0.46f, 0.3f, 0.98f}, line = UiKit::Gold;
                else if (item && live && live->Get<SellQueue>().IsQueuedForSell(*item))
                    fill = {0.28f, 0.12f, 0.1f, 0.92f}, line = {0.85f, 0.45f, 0.35f, 0.9f};
                else if (item)
                    fill = UiKit::TanFill, line = UiKit::TanLine;
                else if (open)
                    fill = {1, 1, 1, 0.07f}, line = UiKit::GoldLineFaint;
                RectTransform& cell = UiKit::Panel(*list, fmt::format("Slot_{}_{}", c, row), 5, fill, line);
                UiKit::Place(cell, TL, 46.f * c, 46.f * r, 44, 44);
                if (!open) {
                    UiKit::Fill(UiKit::Label(cell, "L", "·", 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout());
                    continue;
                }
                // Locked cells were skipped above and so are no drop targets. Empty usable ones
                // must be marked before the next check leaves the loop, or items could only be
                // dropped on occupied cells.
                ItemDropZone::Mark(cell, "bag_cell", BagPanel::CellKey(c, row));
                if (!item)
                    continue;
                SpritePtr icon = IconAtlas::ForItem(item->Info());
                if (icon) {
                    ImageWidget& image = UiKit::Image(cell, "Icon", icon, Color::White);
                    image.SetPreserveAspect(true);
                    UiKit::PlaceCenter(image.Layout(), TL, 22, 22, 38, 38);
                } else {
                    // Without an icon the start of the name stands in for it, or "?" when the name
                    // is empty, so that the cell never looks vacant.
                    const std::string name = item->DisplayName();
                    UiKit::Fill(UiKit::Label(cell, "Icon", name.empty() ? "?" : name.substr(0, 8), 7, UiKit::TextDim,
                                             TextAnchor::MiddleCenter)
                                    .Layout());
                }
                if (item->Grade() > 0)
                    UiKit::Fill(UiKit::Label(cell, "Grade", fmt::format("+{}", item->Grade()), 9, UiKit::Gold,
                                             TextAnchor::UpperLeft, true)
                                    .Layout(),
                                3);
                if (item->Count > 1)
                    UiKit::Fill(UiKit::Label(cell, "Count", std::to_string(item->Count), 9.5f, CountColor,
                                             TextAnchor::LowerRight, true)
                                    .Layout(),
                                3);
                // The handlers are, in order, for a tap, for a drop on a marked zone and for a
                // drop outside the bag. Each holds the item by shared pointer, so the object stays
                // alive even if the bag lets go of it during the gesture.
                ItemDragSource::Bind(
                    cell, icon,
                    [this, item] {
                        _selected = item;
                        // Taken from the item's present position, not from the page it was drawn
                        // on, as it may have moved since. Y = 23 leads to page index 2, and the
                        // cap keeps a row past the last page from giving an invalid one.
                        _menu.BagPage() = std::min(item->Y / BagPanel::PageRows, BagPanel::Pages - 1);
                        Reshow();
                    },
                    [this, item](ItemDropZone& zone) {
                        SessionContext* s = MenuLive::Session();
                        // For a bag cell, zone.Id is the cell key set when the cell was marked;
                        // for a quick slot it is the slot number. A zone of another kind is
                        // ignored.
                        if (zone.Kind == "bag_cell") {
                            BagPanel::MoveTo(item, zone.Id);
                        } else if (zone.Kind == "action_quick") {
                            if (s && ActionQuickQueue::CanActionQuick(item->Info())) {
                                // The gesture is still being handled: redraw after it, not under it.
                                s->Get<QuickSlots>().SetActionQuick(zone.Id, item.get());
                                _menu.Refresh();
                            } else {
                                MenuLive::Say("That item can't go on a quick slot.");
                            }
                        }
                    },
                    [item] {
                        SessionContext* s = MenuLive::Session();
                        if (!s)
                            return;
                        // Whether the item may be dropped is asked at the moment of release, since
                        // it can have changed after the grid was drawn.
                        if (s->Get<SplitDrop>().CanDrop(item.get()))
                            s->Get<SplitDrop>().DropItem(item);
                        else
                            MenuLive::Say("That can't be dropped.");
                    });
            }
        }
    });
}

// Fills the pane for the selected item. The modes exclude each other and are tested in a fixed
// order: nothing selected, a pending card, a trade, then the normal buttons, where setting up a
// shop comes before the locker and the locker before the sale price. Each mode returns early,
// because they place their buttons on the same spots.
void InventoryScreen::BuildDetail(RectTransform& pane, float height)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    if (!_selected) {
        TextLabel& empty =
            UiKit::Label(pane, "Empty",
                         "Tap an item in the bag\nto inspect, equip, use, or sell.\nDrag outside the bag "
                         "to drop.",
                         10, UiKit::TextDim, TextAnchor::MiddleCenter);
        UiKit::Place(empty.Layout(), TL, 12, 0.35f * height, 497, 72);
        if (state.Trading)
            MenuParts::ActionButton(pane, "OpenTrade", "Open Trade", 12, height - 40, 497, 28, true,
                                    [this] { _menu.OpenTab(GameMenu::Tab::Trade); });
        return;
    }
    // A copy of the pointer for the handlers to capture. They then act on the item that was shown,
    // even if _selected has changed by the time they run.
    const std::shared_ptr<InvItem> item = _selected;
    // Can be null when the item has no entry in the game data; the Link button and the price text
    // below check for that.
    const ItemInfo* info = item->Info();

    RectTransform& big = UiKit::Panel(pane, "Big", 8, UiKit::Hex("1B2633"), Color{0.35f, 0.66f, 0.94f, 0.55f});
    UiKit::Place(big, TL, 12, 28, 56, 56);
    if (SpritePtr icon = IconAtlas::ForItem(info)) {
        ImageWidget& image = UiKit::Image(big, "Icon", icon, Color::White);
        image.SetPreserveAspect(true);
        UiKit::Fill(image.Layout(), 5);
    }
    // Item names come from the data and the server: never read as markup.
    TextLabel& name = UiKit::Label(pane, "DName", RichText::Escape(item->DisplayName()), 13, UiKit::Gold,
                                   TextAnchor::MiddleLeft, true, UiKit::Serif());
    UiKit::Place(name.Layout(), TL, 76, 30, 429, 24);
    UiKit::Place(UiKit::Label(pane, "DType", ItemText::TypeLine(info, item.get()), 8.5f, UiKit::TextDim).Layout(), TL,
                 76, 54, 429, 16);
    if (live && !item->Raw.empty() && info)
        MenuParts::ActionButton(pane, "Link", "Link", 441, 36, 68, 22, true, [this, item] {
            // The chat input sits on the HUD, under the menu: close first.
            _menu.Close();
            if (SessionContext* s = MenuLive::Session())
                s->Get<Chat>().LinkItemInChat(*item);
        });

    // Without a session all of these are false, so the second button row disappears and the card,
    // shop and locker modes are skipped.
    const bool quick = live && ActionQuickQueue::CanActionQuick(info);
    const bool drop = live && live->Get<SplitDrop>().CanDrop(item.get());
    const bool split = live && SplitDrop::CanSplitInventory(item.get());
    // The lower button row. The upper one, y2, lies 34 higher: 28 for a button and 6 for the gap.
    // At a height of 230 the rows are at 190 and 156.
    const float y1 = height - 40;
    const float y2 = y1 - 34;
    const bool costume = live && Costumes::IsCostume(info);
    const bool settingUp = live && live->Get<PrivateShop>().MyShopSettingUp();
    const bool atLocker = live && live->Get<Lockers>().CanUseLocker();
    const std::shared_ptr<InvItem> card = live ? live->Get<ItemCards>().PendingCard() : nullptr;
    const float boxBottom = quick || drop || split || costume ? y2 : y1;
    // The condition has to match the paths that reach the price label at the end of this method.
    // If a mode is added there, change it here too, or the price will overlap the description or
    // leave a gap.
    const float priceRoom = live && !settingUp && !atLocker && !state.Trading && !card ? 16 : 0;
    // The box ends above the price line and the buttons; a long description scrolls in it.
    UiKit::DetailText(pane, 12, 96, 497, std::max(24.f, boxBottom - 10 - priceRoom - 96),
                      ItemText::FormatItemDetail(info, item.get(), MenuLive::Player()), 9);

    // While a card waits for its target, the pane offers only to apply or cancel it. The card
    // can't be its own target, so selecting it disables the button and asks for another item.
    if (card) {
        const bool self = card == item;
        MenuParts::ActionButton(pane, "ApplyCard", self ? "Pick another" : "Apply card", 12, y1, 120, 28, !self,
                                [item] {
                                    if (SessionContext* s = MenuLive::Session())
                                        s->Get<ItemCards>().ApplyCard(item);
                                });
        MenuParts::ActionButton(pane, "CancelCard", "Cancel", 140, y1, 120, 28, true, [] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<ItemCards>().CancelCard();
        });
        return;
    }
    if (state.Trading) {
        const bool tradeable = PrivateShop::IsTradeable(item.get());
        // Adding needs a tradeable item, an offer that isn't locked yet and a session. The label
        // tells only the first reason; in the other cases the button is just disabled.
        MenuParts::ActionButton(pane, "AddTrade", tradeable ? "Add to trade" : "Not tradeable", 12, y1, 120, 28,
                                tradeable && !state.TradeLocked && live, [item] {
                                    if (SessionContext* s = MenuLive::Session())
                                        s->Get<Trade>().TradeAdd(item);
                                });
        MenuParts::ActionButton(pane, "OpenTrade", "Open Trade", 140, y1, 120, 28, true,
                                [this] { _menu.OpenTab(GameMenu::Tab::Trade); });
        return;
    }

    // Tested before the general equipment check, so that a costume gets its extra button for
    // binding whatever WornTable says about it.
    if (costume) {
        MenuParts::ActionButton(pane, "Main", "Equip", 12, y1, 120, 28, true, [item] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Equipping>().EquipItem(item, -1);
        });
        MenuParts::ActionButton(pane, "Bind", "Bind to gear", 140, y2, 120, 28, true, [item] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Costumes>().ChooseCostumeTarget(item);
        });
    } else if (WornTable::IsEquipment(info))
        MenuParts::ActionButton(pane, "Main", "Equip", 12, y1, 120, 28, live != nullptr, [item] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<Equipping>().EquipItem(item, -1);
        });
    else
        MenuParts::ActionButton(pane, "Main", "Use", 12, y1, 120, 28, live && ItemUse::IsUsable(info), [item] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<ItemUse>().UseItem(item);
        });

    const bool three = quick && drop && split;
    // Three buttons share the full width: 3 x 160.33 plus two gaps of 8 is just under 497. One or
    // two keep the usual 120. x moves on only past buttons that were drawn, so a missing one
    // leaves no hole.
    const float width = three ? 160.33f : 120;
    float x = 12;
    if (drop) {
        MenuParts::ActionButton(pane, "Drop", "Drop", x, y2, width, 28, true, [item] {
            if (SessionContext* s = MenuLive::Session())
                s->Get<SplitDrop>().DropItem(item);
        });
        x += width + 8;
    }
    if (split) {
        MenuParts::ActionButton(pane, "Split", "Split", x, y2, width, 28, true, [this, item] { ShowSplit(item); });
        x += width + 8;
    }
    if (quick)
        MenuParts::ActionButton(pane, "Quick", three ? "Quick…" : "Quick slot…", x, y2, width, 28, true,
                                [this, item] { ShowQuickChoice(item); });

    // Everything below uses the session directly. Without one, the pane ends with the main button.
    if (!live)
        return;
    if (settingUp) {
        const bool tradeable = PrivateShop::IsTradeable(item.get());
        MenuParts::ActionButton(pane, "ShopList", tradeable ? "List in My Shop" : "Not tradeable", 140, y1, 120, 28,
                                tradeable, [item] {
                                    if (SessionContext* s = MenuLive::Session())
                                        s->Get<PrivateShop>().ListInMyShop(item);
                                });
        return;
    }
    if (atLocker) {
        // The cast gives null if the locker tab has no LockerScreen, and the first page is used
        // then. Pages count from 0, so page 0 is labelled "Locker 1". The handler captures the
        // number, so the item goes to the page named on the button.
        const auto* lockerScreen = dynamic_cast<const LockerScreen*>(_menu.ScreenOf(GameMenu::Tab::Locker));
        const int32_t lockerPage = lockerScreen ? lockerScreen->Page() : 0;
        const bool club = live->Get<Lockers>().LockerIsClub;
        const bool storable = Lockers::CanStoreInLocker(item.get(), club);
        MenuParts::ActionButton(pane, "Store",
                                storable ? fmt::format("Locker {}", lockerPage + 1)
                                : club   ? std::string("No club locker")
                                         : std::string("No locker"),
                                140, y1, 120, 28, storable, [item, lockerPage] {
                                    if (SessionContext* s = MenuLive::Session())
                                        s->Get<Lockers>().StoreInLocker(lockerPage, item, -1, -1);
                                });
        return;
    }
    const TradeRights rights = TradeRights::Of(item.get());
    TextLabel* price = nullptr;
    if (rights.ShopSale)
        price = &UiKit::Label(
            pane, "SellPrice",
            info ? fmt::format("Sells for {}g", FormatGrouped(info->SellPriceFor(std::max(1, item->Count))))
                 : "Merchants won't buy this",
            8, UiKit::Gold, TextAnchor::MiddleLeft, true);
    else
        price = &UiKit::Label(pane, "SellPrice", "Merchants won't buy this", 8, UiKit::TextDim, TextAnchor::MiddleLeft,
                              true);
    // Fills the 16 units that priceRoom kept free under the description.
    UiKit::Place(price->Layout(), TL, 12, boxBottom - 16, width, 14);
    // Disabled and without a handler: it only tells the player where selling is done.
    MenuParts::ActionButton(pane, "Sell", "Sell: use a merchant", 140, y1, 120, 28, false, {});
}

// Asks how many pieces to split off and checks the answer before passing it on. For a stack of 10
// the title says 1–9 and the field starts at 5; "10", "0" or "abc" bring up the message and
// nothing is split. The limit is captured with the prompt, so the answer is judged by the range
// the player was shown.
void InventoryScreen::ShowSplit(const std::shared_ptr<InvItem>& item) const
{
    GameHud* hud = MenuLive::Hud();
    if (!hud)
        return;
    const SplitRange range = SplitRangeOf(item->Count);
    hud->Ask().ShowInput(fmt::format("Split stack (1–{})", range.Max), std::to_string(range.Proposal), true,
                         [item, max = range.Max](const std::string& answer) {
                             const std::optional<int> amount = ParseWhole(answer);
                             if (!amount || *amount < 1 || *amount > max) {
                                 MenuLive::Say(fmt::format("Enter 1 to {}.", max));
                                 return;
                             }
                             if (SessionContext* s = MenuLive::Session())
                                 s->Get<SplitDrop>().SplitInventory(item, *amount);
                         });
}

// Offers each quick slot as a target, followed by a "Clear" entry for each slot that already holds
// this item. An item on Q and E therefore gets two clear entries, after the slot entries. Slots
// that already hold it stay on offer and are only marked "(same)".
void InventoryScreen::ShowQuickChoice(const std::shared_ptr<InvItem>& item)
{
    GameHud* hud = MenuLive::Hud();
    const ItemInfo* info = item->Info();
    if (!hud || !info)
        return;
    // This reference is used only while the list is put together. The handlers capture the slot
    // number instead, so they don't depend on the state as it was when the prompt opened.
    const auto& slots = _menu.State().ActionQuick;
    std::vector<Prompts::Action> actions;
    for (int s = 0; s < PlayerState::ActionQuickSlots; ++s) {
        const bool same = slots[static_cast<size_t>(s)] == item->Id;
        actions.push_back({fmt::format("Slot {}{}", QuickKeys[s], same ? " (same)" : ""), [this, s, item] {
                               if (SessionContext* live = MenuLive::Session())
                                   live->Get<QuickSlots>().SetActionQuick(s, item.get());
                               Reshow();
                           }});
    }
    // A second pass, so that the clear entries come after the complete list of slots.
    for (int s = 0; s < PlayerState::ActionQuickSlots; ++s)
        if (slots[static_cast<size_t>(s)] == item->Id)
            actions.push_back({fmt::format("Clear {}", QuickKeys[s]), [this, s] {
                                   if (SessionContext* live = MenuLive::Session())
                                       live->Get<QuickSlots>().ClearActionQuick(s);
                                   Reshow();
                               }});
    hud->Ask().ShowActions(fmt::format("Put {} on", info->Name()), std::move(actions));
}

} // namespace qel
