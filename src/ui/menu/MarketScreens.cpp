/*
 * Draws four menu tabs: the search through players' shops, the player's own shop, the attendance
 * calendar and the vote list. The two shop tabs read live session and player data while building,
 * and their buttons look the session up again at each press. Attendance and vote draw a model
 * handed in through Present and report presses through CheckInTapped and VoteTapped, leaving the
 * model as it is. What they show therefore changes when a new model is presented, not when a
 * button is pressed.
 */
#include "ui/menu/MarketScreens.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "combat/Progression.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "model/Bag.h"
#include "model/PlayerRecords.h"
#include "model/PlayerState.h"
#include "session/items/MarketSearch.h"
#include "session/items/PrivateShop.h"
#include "session/items/WalkPoint.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
// Distance from one row's top to the next. Rows are 34 high, which leaves a gap of 4, and the
// scroll lists multiply the same value by their row count to get their height.
constexpr float RowPitch = 38;
// One row for each cell of the largest bag. It is a size_t so that std::min can compare it with a
// vector's size.
constexpr size_t MaxShopRows = static_cast<size_t>(Bag::BagColumns) * Bag::BagMaxRows;

std::string IdName(uint32_t itemId)
{
    return fmt::format("Item {}/{}", itemId & 0xFFFF, itemId >> 16);
}

// Draws nothing when there is no icon. The rows' text starts at x 40 either way, so names stay
// lined up.
void RowIcon(RectTransform& row, const ItemInfo* info)
{
    if (SpritePtr icon = IconAtlas::ForItem(info)) {
        ImageWidget& image = UiKit::Image(row, "Icon", icon, {1, 1, 1, 1});
        UiKit::Place(image.Layout(), TL, 6, 4, 26, 26);
    }
}

// Index 0 is the top row; index 2 lands at y 76. The list's height isn't touched here, so each
// caller sets it to match its row count.
RectTransform& Row(RectTransform& list, std::string name, size_t i)
{
    RectTransform& row = UiKit::Panel(list, std::move(name), 6, UiKit::SlotFill, UiKit::GoldLineFaint);
    return UiKit::Place(row, TL, 0, RowPitch * static_cast<float>(i), 740, 34);
}

// The text goes to the label as it is, markup included, so a caller passing words typed by a
// player has to escape them first, as the shop tab does.
void Title(RectTransform& content, std::string text)
{
    UiKit::Place(
        UiKit::Label(content, "Title", std::move(text), 12, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, 16, 6, 600, 22);
}

} // namespace

// The search field is drawn even without a session, with its button disabled; results and paging
// need one and are left out.
void MarketScreen::Build(RectTransform& content)
{
    Title(content, "Search players' shops on this map");
    SessionContext* live = MenuLive::Session();
    TextField& input = UiKit::Input(content, "Name", "Item name", false);
    UiKit::Place(*input.Object().Get<RectTransform>(), TL, 16, 32, 380, 28);
    // Puts back what was typed before the rebuild. This comes before the Changed handler is
    // connected, so restoring the text can't count as an edit.
    input.SetText(_searchText, false);
    // Each edit is copied to _searchText, which outlives the field: the next build restores it and
    // the search button sends it.
    input.Changed.Connect([this](const std::string& text) { _searchText = text; });
    _searchInput = &input;
    MenuParts::ActionButton(content, "Search", "Search", 404, 32, 110, 28, live != nullptr, [this] {
        if (SessionContext* now = MenuLive::Session())
            now->Get<MarketSearch>().SearchMarket(_searchText);
    });
    if (!live)
        return;
    const MarketSearch& search = live->Get<MarketSearch>();
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 72, 750, 200, &list);
    list->SetSizeDelta({list->SizeDelta().x, RowPitch * static_cast<float>(search.SearchResults.size())});
    for (size_t i = 0; i < search.SearchResults.size(); ++i) {
        const MarketSearch::SearchResult& hit = search.SearchResults[i];
        const ItemInfo* info = hit.Info();
        RectTransform& row = Row(*list, fmt::format("R{}", i), i);
        RowIcon(row, info);
        // Labels interpret markup, so names are escaped to show literally. An item with no game
        // data falls back to its numeric id.
        UiKit::Place(UiKit::Label(row, "Item", RichText::Escape(info ? info->Name() : IdName(hit.ItemId)), 10,
                                  UiKit::TextMain, TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 40, 0, 260, 34);
        UiKit::Place(UiKit::Label(row, "Shop", RichText::Escape(hit.Shop), 9, UiKit::TextDim).Layout(), TL, 306, 0, 200,
                     34);
        UiKit::Place(UiKit::Label(row, "Price", fmt::format("{} gold", FormatGrouped(hit.Price)), 9.5f, UiKit::Gold,
                                  TextAnchor::MiddleRight, true)
                         .Layout(),
                     TL, 510, 0, 120, 34);
        // Captures a copy of the whole hit, because a new search may replace SearchResults while
        // this button still exists. The pointer passed on refers to that copy inside the handler.
        MenuParts::ActionButton(row, "Go", "Walk there", 636, 4, 100, 26, true, [hit] {
            if (SessionContext* now = MenuLive::Session())
                now->Get<WalkPoint>().WalkToShop(&hit);
        });
    }
    // Drawn over the list, so hits from the previous search stay visible while the next answer is
    // awaited.
    if (search.SearchPending)
        UiKit::Place(
            UiKit::Label(content, "Wait", "Searching...", 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(), TL,
            16, 160, 750, 24);
    // The page test keeps the pager when a later page comes back with a total of 0; without it
    // there would be no way back to the previous page.
    if (search.SearchTotal > 0 || search.SearchPage > 0) {
        const int32_t page = search.SearchPage;
        UiKit::Place(UiKit::Label(content, "Page", fmt::format("Page {} · {} found", page + 1, search.SearchTotal), 9,
                                  UiKit::TextDim)
                         .Layout(),
                     TL, 16, 280, 300, 28);
        MenuParts::ActionButton(content, "Prev", "Previous", 558, 280, 100, 28, page > 0, [page] {
            if (SessionContext* now = MenuLive::Session())
                now->Get<MarketSearch>().SearchMarketPage(page - 1);
        });
        // Compares the hits up to the end of this page with the total. If a page held 10, page
        // index 1 of 21 hits would give 20 < 21 and enable Next, and index 2 would give 30 and
        // disable it. The 64-bit arithmetic keeps the product from overflowing.
        const bool more = (static_cast<int64_t>(page) + 1) * static_cast<int64_t>(MarketSearch::PageHits) <
                          static_cast<int64_t>(search.SearchTotal);
        MenuParts::ActionButton(content, "Next", "Next", 666, 280, 100, 28, more, [page] {
            if (SessionContext* now = MenuLive::Session())
                now->Get<MarketSearch>().SearchMarketPage(page + 1);
        });
    }
}

void MyShopScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    // The title marks whether a shop exists: without one, or without a session, the tab explains
    // how to start.
    if (!live || !state.MyShopTitle) {
        MenuParts::BuildEmpty(content, "My Shop",
                              "Use a shop permit (Private Market item) from your bag to set up a shop. Then list "
                              "items from the Inventory tab and open it.");
        return;
    }
    // Splits the tab into two modes. Removing listings and opening the shop are offered during
    // set-up alone; an open shop can just be closed.
    const bool open = state.MyShopOpen;
    Title(content, RichText::Escape(*state.MyShopTitle));
    // The colour tag works because this text is fixed and goes to the label unescaped.
    UiKit::Place(UiKit::Label(content, "State",
                              open ? "<color=#5CCB6E>Open</color> -- stay here; moving closes the shop."
                                   : "Setting up -- list items from the Inventory tab, then open.",
                              9, UiKit::TextDim, TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 16, 30, 600, 20);
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 56, 750, 210, &list);
    // Each listing is a bag cell: more rows than the bag has cells are the server's, not the player's.
    const size_t rows = std::min(state.MyShop.size(), MaxShopRows);
    // Uses the capped count, so the scroll range ends at the last row drawn.
    list->SetSizeDelta({list->SizeDelta().x, RowPitch * static_cast<float>(rows)});
    for (size_t i = 0; i < rows; ++i) {
        const MyShopItem& listing = state.MyShop[i];
        const ItemInfo* info = listing.Info();
        RectTransform& row = Row(*list, fmt::format("M{}", i), i);
        RowIcon(row, info);
        std::string name = RichText::Escape(info ? info->Name() : std::string("Item"));
        // A quantity is shown from 2 upwards, and added after escaping so that it isn't part of
        // the escaped name.
        if (listing.Num >= 2)
            name += fmt::format(" x{}", listing.Num);
        // Sold listings stay in the list, dimmed, and show "Sold" where the price was.
        UiKit::Place(UiKit::Label(row, "Item", std::move(name), 10, listing.Sold ? UiKit::TextDim : UiKit::TextMain,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 40, 0, 330, 34);
        UiKit::Place(
            UiKit::Label(row, "Price",
                         listing.Sold ? std::string("Sold") : fmt::format("{} gold each", FormatGrouped(listing.Price)),
                         9.5f, listing.Sold ? UiKit::Green : UiKit::Gold, TextAnchor::MiddleRight, true)
                .Layout(),
            TL, 376, 0, 230, 34);
        // Remembers the sale position rather than the row index or a reference, as the list can
        // change before the press. The listing is searched for again then, and if it has gone
        // nothing is sent.
        if (!open)
            MenuParts::ActionButton(row, "Remove", "Remove", 632, 4, 100, 26, true, [salePos = listing.SalePos] {
                SessionContext* now = MenuLive::Session();
                if (!now)
                    return;
                const auto& shop = now->State.MyShop;
                const auto it = std::ranges::find(shop, salePos, &MyShopItem::SalePos);
                if (it != shop.end())
                    now->Get<PrivateShop>().UnlistFromMyShop(&*it);
            });
    }
    if (state.MyShop.empty())
        UiKit::Place(UiKit::Label(content, "Empty", "Nothing listed yet.", 10, UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16, 56, 750, 210);
    // Stays disabled until at least one item is listed.
    if (!open)
        MenuParts::ActionButton(content, "Open", "Open Shop", 16, 276, 170, 32, !state.MyShop.empty(), [] {
            if (SessionContext* now = MenuLive::Session())
                now->Get<PrivateShop>().OpenMyShop();
        });
    // Abandoning the set-up and closing an open shop make the same call; the label alone differs.
    MenuParts::ActionButton(content, "Close", open ? "Close Shop" : "Cancel", 194, 276, 170, 32, true, [] {
        if (SessionContext* now = MenuLive::Session())
            now->Get<PrivateShop>().CloseMyShop();
    });
}

// The model is stored before the check, so one that arrives while another tab is shown is kept and
// drawn at the next build.
void AttendanceScreen::Present(AttendanceMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Attendance)
        _menu.Refresh();
}

void AttendanceScreen::Build(RectTransform& content)
{
    Title(content, _model.Title);
    UiKit::Place(UiKit::Label(content, "Combo", _model.Combo, 9, UiKit::TextDim, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 16, 30, 740, 20);
    // The order matters: index 0 is Sunday, and the model's FirstWeekday has to count the same way
    // for days to fall under the right heading.
    static constexpr std::array<std::string_view, 7> Weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (size_t j = 0; j < Weekdays.size(); ++j)
        UiKit::Place(UiKit::Label(content, fmt::format("W{}", j), std::string(Weekdays[j]), 8.5f, UiKit::TextDim,
                                  TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16 + 66 * static_cast<float>(j), 56, 60, 14);
    for (size_t i = 0; i < _model.Days.size(); ++i) {
        const AttendanceMenuModel::Day& day = _model.Days[i];
        // Shifts the day by the weekday the month starts on. With FirstWeekday 3, the 15th has i =
        // 14 and k = 17, so week 2 and weekday 3: the third row under "Wed", at x 214 and y 146.
        const int k = static_cast<int>(i) + _model.FirstWeekday;
        // Fill and border are independent: the fill shows a day already checked in, the border
        // marks today, and today's cell can have both.
        RectTransform& cell = UiKit::Panel(content, fmt::format("D{}", i + 1), 6,
                                           day.Done ? Color{0.2f, 0.3f, 0.12f, 0.9f} : UiKit::SlotFill,
                                           day.Today ? UiKit::Gold : UiKit::GoldLineFaint);
        const int week = k / 7, weekday = k % 7;
        UiKit::Place(cell, TL, 16 + 66 * static_cast<float>(weekday), 74 + 36 * static_cast<float>(week), 60, 32);
        UiKit::Fill(UiKit::Label(cell, "N", day.Label, 10, day.Done ? UiKit::Green : UiKit::TextMain,
                                 TextAnchor::MiddleCenter, day.Today)
                        .Layout());
    }
    // Starts at x 520, clear of the calendar, whose last column ends at 16 + 66 * 6 + 60 = 472.
    MenuParts::ActionButton(content, "CheckIn", _model.CheckIn, 520, 262, 240, 34, _model.CanCheckIn,
                            [this] { CheckInTapped(); });
}

// Same pattern as the attendance tab: store first, then redraw if this tab is the one on show.
void VoteScreen::Present(VoteMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Vote)
        _menu.Refresh();
}

// Stops early in two cases: before the vote data is known it shows the waiting text alone, and
// with no candidates it shows the season's lines and a note.
void VoteScreen::Build(RectTransform& content)
{
    Title(content, "DUZO Vote");
    if (!_model.Known) {
        UiKit::Place(
            UiKit::Label(content, "Empty", _model.Waiting, 10, UiKit::TextDim, TextAnchor::MiddleLeft).Layout(), TL, 16,
            40, 740, 20);
        return;
    }
    UiKit::Place(UiKit::Label(content, "Info", _model.Info, 9, UiKit::TextDim, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 16, 30, 750, 18);
    UiKit::Place(UiKit::Label(content, "Duzo", _model.Duzo, 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 16, 50, 750, 18);

    if (_model.Candidates.empty()) {
        UiKit::Place(UiKit::Label(content, "NoCandidates", "No candidates this season.", 10, UiKit::TextDim,
                                  TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 16, 80, 740, 20);
        return;
    }
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 74, 750, 236, &list);
    for (size_t i = 0; i < _model.Candidates.size(); ++i) {
        const VoteMenuModel::Candidate& candidate = _model.Candidates[i];
        RectTransform& row = Row(*list, fmt::format("C{}", i), i);
        UiKit::Place(UiKit::Label(row, "N", candidate.Name, 10, candidate.Duzo ? UiKit::Gold : UiKit::TextMain,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 12, 0, 250, 34);
        UiKit::Place(UiKit::Label(row, "S", candidate.Stats, 9, UiKit::TextDim, TextAnchor::MiddleLeft).Layout(), TL,
                     270, 0, 320, 34);
        // Copies the candidate's number, since the reference points into _model and a later
        // Present replaces that.
        MenuParts::ActionButton(row, "Vote", "Vote", 630, 4, 100, 26, _model.Votable,
                                [this, chaNum = candidate.ChaNum] { VoteTapped(chaNum); });
    }
    // Ten candidates make the list 380 high, which scrolls in the view of 236.
    list->SetSizeDelta({0, RowPitch * static_cast<float>(_model.Candidates.size())});
}

} // namespace qel
