/*
 * Draws the open locker beside the bag and turns drags, taps and button presses into calls on the
 * session's Lockers object. Build settles which page to show, then lays out the locker cells, the
 * bag and the gold column from left to right. The page index is the screen's own state, while
 * items, balances and access rights are read afresh on each build. Handlers run long after the
 * build, so they look the session up again and carry their page and item by value. The helpers for
 * the locker and gold columns rely on Build having found a session first.
 */
#include "ui/menu/LockerScreen.h"

#include "base/NumberFormat.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "model/InvItem.h"
#include "model/PlayerState.h"
#include "session/items/Lockers.h"
#include "ui/hud/GameHud.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/ItemDragSource.h"
#include "ui/kit/ItemDropZone.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/BagPanel.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <charconv>
#include <fmt/format.h>
#include <map>

namespace qel {

namespace {

// Top left anchor: in the Place calls below, x runs right and y runs down from the parent's upper
// left corner.
constexpr Vec2 TL{0, 1};
const Color SideFill{0.05f, 0.045f, 0.04f, 0.72f};
const Color FullFill{0.18f, 0.17f, 0.16f, 0.96f}, FullLine{0.64f, 0.6f, 0.46f, 0.85f};
const Color EmptyFill{1, 1, 1, 0.05f}, EmptyLine{0.72f, 0.72f, 0.74f, 0.18f};
const Color ChipText = UiKit::Hex("C9C0AE");

// Sized for the locker panel alone: 6 + 302 + 6 fills its width of 314. The gold panel is narrower
// and draws its own lines of 155.
void Rule(RectTransform& panel, float y)
{
    UiKit::Place(UiKit::Image(panel, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, y, 302, 1);
}

// The box is made for the gold panel: 8 + 151 + 8 gives its width of 167. At a height of 40, boxes
// at y 32 and 78 stand 6 apart.
void Balance(RectTransform& panel, std::string name, float y, std::string caption, int64_t gold)
{
    RectTransform& box = UiKit::Panel(panel, std::move(name), 5, UiKit::SlotFill, UiKit::GoldLineFaint);
    UiKit::Place(box, TL, 8, y, 151, 40);
    UiKit::Place(UiKit::Label(box, "Caption", std::move(caption), 7.5f, UiKit::TextDim).Layout(), TL, 8, 3, 140, 14);
    UiKit::Place(UiKit::Label(box, "Value", fmt::format("{} g", FormatGrouped(gold)), 10.5f, UiKit::Gold,
                              TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 8, 17, 140, 20);
}

} // namespace

// The whole text has to be one number that fits 64 bits. "1200" gives 1200, while "12a" stops at
// the letter, leaves end short of the text's end and gives 0. Empty text, a leading space or plus
// sign and an overflowing number give 0 as well; a leading minus is parsed.
int64_t LockerScreen::ParseAmount(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// Read when a gold button is pressed, so it sees what is typed at that moment. Callers can't tell
// a missing field or unusable text from a typed 0.
int64_t LockerScreen::GoldAmount() const
{
    return _goldInput ? ParseAmount(_goldInput->Text()) : 0;
}

void LockerScreen::Build(RectTransform& content)
{
    // Cleared before the early return below: that path draws no gold column, and GoldAmount would
    // otherwise go on reading the field of an earlier build.
    _goldInput = nullptr;
    SessionContext* live = MenuLive::Session();
    const Lockers* locker = live ? &live->Get<Lockers>() : nullptr;
    // A remote link, a club locker or a keeper is each enough to count as open; the hint screen
    // appears when there is no session or none of the three holds.
    if (!locker || (!locker->LockerRemote && !locker->LockerIsClub && !locker->LockerNpc.Get())) {
        MenuParts::BuildEmpty(content, "Locker",
                              "Talk to a locker keeper (\"Open a Locker\"), or use a Locker Link card. Drag items "
                              "between the locker and your bag.");
        return;
    }
    // The page remembered from an earlier build may not be usable in the locker open now, so the
    // choice drops back to the first page.
    if (!locker->LockerPageUsable(_lockerPage))
        _lockerPage = 0;
    // The handlers capture this copy, not _lockerPage, so an item keeps being sent with the page
    // it was drawn on even after another chip is tapped.
    const int32_t page = _lockerPage;
    const bool usable = locker->CanUseLocker();
    UiKit::Place(UiKit::Label(content, "Hint", "Drag items to any slot to move, swap, deposit, or withdraw.", 7.5f,
                              UiKit::TextDim)
                     .Layout(),
                 TL, 10, 2, 400, 18);
    // Three cases: a locker within reach gets no line, a usable remote one gets the gold note, and
    // one that can't be used gets the red hint whether or not it is remote.
    if (!usable || locker->LockerRemote)
        UiKit::Place(UiKit::Label(content, "Reach",
                                  usable ? "Remote locker" : "Walk back to the keeper, or use a Locker Link card.",
                                  7.5f, usable ? UiKit::Gold : UiKit::Red, TextAnchor::MiddleRight)
                         .Layout(),
                     TL, 420, 2, 351, 18);
    BuildLockerSide(content, page);
    // The three columns are 8 apart: the locker ends at 10 + 314 = 324, the bag runs from 332 to
    // 596, and the gold column starts at 604. Widening one means moving those to its right.
    BagPanel::PagedBag(_menu, MenuLive::Bag(_menu.State()), content, 332, 22, 264, 286,
                       {.OnMove = MenuLive::MoveInBag,
                        .OnDrop =
                            [page](const std::shared_ptr<InvItem>& item, ItemDropZone& zone) {
                                SessionContext* s = MenuLive::Session();
                                if (!s)
                                    return;
                                // A cell's Id packs row * 100 + column, so 302 means column 2, row
                                // 3. This must stay in step with BagPanel::CellKey, which makes
                                // the Ids. A drop on the panel itself names no cell and passes -1,
                                // -1.
                                if (zone.Kind == "locker_cell")
                                    s->Get<Lockers>().StoreInLocker(page, item, zone.Id % 100, zone.Id / 100);
                                else if (zone.Kind == "locker")
                                    s->Get<Lockers>().StoreInLocker(page, item, -1, -1);
                            },
                        .OnTap =
                            [page](const std::shared_ptr<InvItem>& item) {
                                SessionContext* s = MenuLive::Session();
                                GameHud* hud = MenuLive::Hud();
                                if (!s || !hud)
                                    return;
                                hud->ShowItemInfo(item,
                                                  {.ActionLabel = "Deposit",
                                                   .OnAction =
                                                       [page, item] {
                                                           // The button is pressed some time after the tap that
                                                           // opened the card, hence another session lookup. The
                                                           // captured shared pointer keeps the item alive until
                                                           // then.
                                                           if (SessionContext* now = MenuLive::Session())
                                                               now->Get<Lockers>().StoreInLocker(page, item, -1, -1);
                                                       }},
                                                  &s->State);
                            }});
    BuildGoldSide(content, usable);
}

// Needs a live session and a page that is a valid index into LockerPages; neither is checked here,
// as Build has dealt with both before the call.
void LockerScreen::BuildLockerSide(RectTransform& content, int32_t page)
{
    const Lockers& locker = MenuLive::Session()->Get<Lockers>();
    RectTransform& side = UiKit::Panel(content, "LockerSide", 6, SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 10, 22, 314, 286);
    // The whole panel is a drop zone too, with -1 in place of a cell key, so a bag item can be
    // deposited without aiming at a cell.
    ItemDropZone::Mark(side, "locker", -1);
    UiKit::Place(UiKit::Label(side, "Title", locker.LockerIsClub ? "Club locker" : "Locker", 9.5f, UiKit::Gold,
                              TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 8, 3, 80, 18);
    // MaxPage is the last index, not a count, so the loop includes it. Chips are 26 apart and
    // labelled from one: index 2 sits at x 138 and reads "3".
    for (int32_t k = 0; k <= Lockers::MaxPage; ++k) {
        const bool shown = k == page, pageUsable = locker.LockerPageUsable(k);
        RectTransform& chip = UiKit::Panel(side, fmt::format("Page{}", k), 6, shown ? UiKit::TanFill : UiKit::ChipFill,
                                           shown ? UiKit::TanLine : UiKit::GoldLineFaint);
        UiKit::Place(chip, TL, 86 + 26 * static_cast<float>(k), 3, 24, 18);
        UiKit::Fill(UiKit::Label(chip, "Label", std::to_string(k + 1), 8,
                                 shown        ? UiKit::Gold
                                 : pageUsable ? ChipText
                                              : UiKit::TextDim,
                                 TextAnchor::MiddleCenter)
                        .Layout());
        // Pages that can't be used keep their chip, drawn dim, but get no tap handler. The new
        // index is stored before Show so that the build it leads to picks the right page.
        if (pageUsable)
            UiKit::Clickable(chip, [this, k] {
                _menu.ResetVerticalScroll();
                _lockerPage = k;
                _menu.Show(GameMenu::Tab::Locker);
            });
    }
    Rule(side, 24);
    // A missing list means the page's contents haven't arrived, which differs from an empty list:
    // that one goes on to draw a full grid of empty cells.
    const std::optional<ItemList>& items = locker.LockerPages()[static_cast<size_t>(page)];
    if (!items) {
        UiKit::Fill(UiKit::Label(side, "Opening", "Opening the locker...", 10, UiKit::TextDim, TextAnchor::MiddleCenter)
                        .Layout());
        return;
    }
    // At least one row is drawn, so a row count of 0 still gives a grid to drop on and a sensible
    // capacity in the counter.
    const int rows = std::max(1, locker.LockerRows());
    // Indexing by cell lets the grid below find each item with one lookup. Null entries and
    // negative positions are left out, and if two items claim one cell the later one is drawn.
    std::map<int, std::shared_ptr<InvItem>> byCell;
    for (const auto& item : *items)
        if (item && item->X >= 0 && item->Y >= 0)
            byCell[BagPanel::CellKey(item->X, item->Y)] = item;
    UiKit::Place(UiKit::Label(side, "LockerCount", fmt::format("{}/{}", items->size(), Lockers::Columns * rows), 7.5f,
                              UiKit::TextDim, TextAnchor::MiddleRight)
                     .Layout(),
                 TL, 230, 3, 76, 18);
    RectTransform* list = nullptr;
    UiKit::MakeScroll(side, 7, 27, 300, 255, &list);
    // The scrolled height follows the rows at 50 each: five rows need 250 and fit the view of 255,
    // six need 300 and scroll.
    list->SetSizeDelta({list->SizeDelta().x, 50.f * static_cast<float>(rows)});
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < Lockers::Columns; ++x) {
            const int key = BagPanel::CellKey(x, y);
            const auto found = byCell.find(key);
            const std::shared_ptr<InvItem> item = found == byCell.end() ? nullptr : found->second;
            RectTransform& cell = UiKit::Panel(*list, fmt::format("Cell{}", key), 4, item ? FullFill : EmptyFill,
                                               item ? FullLine : EmptyLine);
            UiKit::Place(cell, TL, 50.f * static_cast<float>(x), 50.f * static_cast<float>(y), 47, 47);
            // Marked before empty cells are skipped, because those are the very places an item is
            // moved or deposited to.
            ItemDropZone::Mark(cell, "locker_cell", key);
            if (!item)
                continue;
            // Without an icon just the picture is left out; the cell still gets its badges, tap
            // and drag.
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
            if (item->Count > 1)
                UiKit::Fill(UiKit::Label(cell, "Count", std::to_string(item->Count), 8, UiKit::Hex("F1C232"),
                                         TextAnchor::LowerRight, true)
                                .Layout(),
                            3);
            // The first handler answers a tap with the item card, the second a drop elsewhere.
            ItemDragSource::Bind(
                cell, icon,
                [page, item] {
                    SessionContext* s = MenuLive::Session();
                    GameHud* hud = MenuLive::Hud();
                    if (!s || !hud)
                        return;
                    hud->ShowItemInfo(item,
                                      {.ActionLabel = "Withdraw",
                                       .OnAction =
                                           [page, item] {
                                               if (SessionContext* now = MenuLive::Session())
                                                   now->Get<Lockers>().TakeFromLocker(page, item, -1, -1);
                                           }},
                                      &s->State);
                },
                [page, item](ItemDropZone& zone) {
                    SessionContext* s = MenuLive::Session();
                    if (!s)
                        return;
                    // The zone decides the action: another locker cell moves the item within the
                    // page, a bag cell withdraws it to that spot, and the bag's panel withdraws it
                    // with no spot named. Other zones, the locker's own panel among them, do
                    // nothing.
                    if (zone.Kind == "locker_cell")
                        s->Get<Lockers>().MoveLockerItem(page, item, zone.Id % 100, zone.Id / 100);
                    else if (zone.Kind == "bag_cell")
                        s->Get<Lockers>().TakeFromLocker(page, item, zone.Id % 100, zone.Id / 100);
                    else if (zone.Kind == "bag")
                        s->Get<Lockers>().TakeFromLocker(page, item, -1, -1);
                },
                {});
        }
}

// Like the locker column, this relies on Build having found a session. Balances come from the
// player state, and the club flag picks which stored sum is shown.
void LockerScreen::BuildGoldSide(RectTransform& content, bool usable)
{
    const PlayerState& state = _menu.State();
    const bool club = MenuLive::Session()->Get<Lockers>().LockerIsClub;
    RectTransform& side = UiKit::Panel(content, "GoldSide", 6, SideFill, UiKit::GoldLineFaint);
    UiKit::Place(side, TL, 604, 22, 167, 286);
    UiKit::Place(
        UiKit::Label(side, "Title", club ? "Club Gold" : "Locker Gold", 9.5f, UiKit::Gold, TextAnchor::MiddleLeft, true)
            .Layout(),
        TL, 8, 3, 150, 18);
    UiKit::Place(UiKit::Image(side, "Rule", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 24, 155, 1);
    Balance(side, "Stored", 32, club ? "Club storage" : "In locker",
            club ? state.ClubStorageMoney : state.StorageMoney);
    Balance(side, "Carried", 78, "In bag", state.Money);
    UiKit::Place(UiKit::Image(side, "Rule2", UiKit::Rounded(0), UiKit::GoldLineFaint).Layout(), TL, 6, 128, 155, 1);
    UiKit::Place(UiKit::Label(side, "AmountL", UiKit::Spaced("AMOUNT", 1), 7.5f, UiKit::TextDim).Layout(), TL, 8, 134,
                 150, 14);
    TextField& input = UiKit::Input(side, "GoldAmount", "Enter gold", false);
    input.SetContent(ContentType::IntegerNumber);
    UiKit::Place(*input.Object().Get<RectTransform>(), TL, 8, 152, 151, 30);
    // Kept so that GoldAmount can read the field when one of the buttons below is pressed.
    _goldInput = &input;
    // LockerGold's first argument gives the direction: true deposits, false withdraws. The amount
    // is parsed at the press, so a blank field sends 0.
    MenuParts::ActionButton(side, "Deposit", "Deposit gold", 8, 192, 151, 30, usable, [this] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Lockers>().LockerGold(true, GoldAmount());
    });
    MenuParts::ActionButton(side, "Withdraw", "Withdraw gold", 8, 228, 151, 30, usable, [this] {
        if (SessionContext* s = MenuLive::Session())
            s->Get<Lockers>().LockerGold(false, GoldAmount());
    });
}

} // namespace qel
