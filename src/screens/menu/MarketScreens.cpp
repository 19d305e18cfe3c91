/*
 * Draws four pages of the game menu from models it is handed: the shop search, the player's own
 * shop, the attendance calendar and the vote. Present moves a new model into the screen and asks
 * the menu to refresh if that page is showing; Build then lays the page out from the stored model.
 * Nothing here changes game state: a tap leaves as a signal with the few values the receiver
 * needs. The row, icon and title helpers keep the pages in one layout, so their sizes and the
 * coordinates in the Build methods depend on each other.
 */
#include "screens/menu/MarketScreens.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "combat/Progression.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextField.h"
#include "engine/widgets/TextLabel.h"
#include "gamedata/ItemInfo.h"
#include "model/PlayerRecords.h"
#include "model/PlayerState.h"
#include "screens/menu/GameMenu.h"
#include "screens/menu/MenuParts.h"
#include "view/kit/IconAtlas.h"
#include "view/kit/UiKit.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {

namespace {

// The anchor handed to each Place call below: the top left corner. The offsets after it grow to
// the right and downwards, so a larger y is a lower place on the page.
constexpr Vec2 TL{0, 1};
// Distance from the top of one row to the next. Rows are 34 high, which leaves a gap of 4; the
// lists take their height from the same constant, so it must not drop below the row height.
constexpr float RowPitch = 38;

// Covers x 6 to 32 of the row when the atlas has an icon. Without one nothing is added, and the
// item name still starts at x 40, so names stay in line either way.
void RowIcon(RectTransform& row, const ItemInfo* info)
{
    if (SpritePtr icon = IconAtlas::ForItem(info)) {
        ImageWidget& image = UiKit::Image(row, "Icon", icon, {1, 1, 1, 1});
        UiKit::Place(image.Layout(), TL, 6, 4, 26, 26);
    }
}

// Places row i by its index alone: row 0 sits at y 0 and row 3 at y 114. The caller has to size
// the list itself, since adding a row doesn't make it taller.
RectTransform& Row(RectTransform& list, std::string name, size_t i)
{
    RectTransform& row = UiKit::Panel(list, std::move(name), 6, UiKit::SlotFill, UiKit::GoldLineFaint);
    return UiKit::Place(row, TL, 0, RowPitch * static_cast<float>(i), 740, 34);
}

// Takes up y 6 to 28, so page content has to start below that; the highest one here starts at 30.
void Title(RectTransform& content, std::string text)
{
    UiKit::Place(
        UiKit::Label(content, "Title", std::move(text), 12, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, 16, 6, 600, 22);
}

} // namespace

// The model is stored even when the menu is closed or shows another tab, so the next Build draws
// the newest one. The tab check keeps a search answer from redrawing a page the player has since
// moved to.
void MarketScreen::Present(MarketMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Market)
        _menu.Refresh();
}

void MarketScreen::Build(RectTransform& content)
{
    Title(content, "Search players' shops on this map");
    TextField& input = UiKit::Input(content, "Name", "Item name", false);
    UiKit::Place(*input.Object().Get<RectTransform>(), TL, 16, 32, 380, 28);
    // Build makes a new field, so the text typed so far is put back from _searchText. This comes
    // before Changed is connected, so the refill can't run the handler below.
    input.SetText(_searchText, false);
    // Saved at each reported change, because a model that arrives while the player is typing
    // rebuilds the page and replaces the field.
    input.Changed.Connect([this](const std::string& text) { _searchText = text; });
    _searchInput = &input;
    // The callback reads _searchText when tapped, so it sends the text as it stands then and not
    // as it was when the page was built.
    MenuParts::ActionButton(content, "Search", "Search", 404, 32, 110, 28, _model.Live,
                            [this] { SearchTapped(_searchText); });
    if (!_model.Live)
        return;
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 72, 750, 200, &list);
    // The height follows the number of hits while the width stays as MakeScroll set it. Ten hits
    // need 380, more than the 200 in view, so the list scrolls; no hits give height 0.
    list->SetSizeDelta({list->SizeDelta().x, RowPitch * static_cast<float>(_model.Hits.size())});
    for (size_t i = 0; i < _model.Hits.size(); ++i) {
        const MarketMenuModel::Hit& hit = _model.Hits[i];
        RectTransform& row = Row(*list, fmt::format("R{}", i), i);
        RowIcon(row, ItemInfoOf(hit.ItemId));
        UiKit::Place(UiKit::Label(row, "Item", hit.Item, 10, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(),
                     TL, 40, 0, 260, 34);
        UiKit::Place(UiKit::Label(row, "Shop", hit.Shop, 9, UiKit::TextDim).Layout(), TL, 306, 0, 200, 34);
        UiKit::Place(UiKit::Label(row, "Price", hit.Price, 9.5f, UiKit::Gold, TextAnchor::MiddleRight, true).Layout(),
                     TL, 510, 0, 120, 34);
        // Index and item id are copied, since hit refers into _model.Hits, which the next Present
        // replaces. Sending both lets the receiver check that the row still stands for that item.
        MenuParts::ActionButton(row, "Go", "Walk there", 636, 4, 100, 26, true,
                                [this, i, id = hit.ItemId] { WalkTapped(i, id); });
    }
    // Lies over the middle of the list area and doesn't depend on the hits, so it can appear above
    // rows that are still there.
    if (_model.Pending)
        UiKit::Place(
            UiKit::Label(content, "Wait", "Searching...", 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(), TL,
            16, 160, 750, 24);
    if (const std::optional<MarketMenuModel::Pages>& paging = _model.Paging) {
        // Copied for the callbacks, because paging refers into the model. On page 3 the buttons
        // ask for 2 and 4; the limits rest on the Previous and Next flags, as no range is checked
        // here.
        const int32_t page = paging->Page;
        UiKit::Place(UiKit::Label(content, "Page", paging->Line, 9, UiKit::TextDim).Layout(), TL, 16, 280, 300, 28);
        MenuParts::ActionButton(content, "Prev", "Previous", 558, 280, 100, 28, paging->Previous,
                                [this, page] { PageTapped(page - 1); });
        MenuParts::ActionButton(content, "Next", "Next", 666, 280, 100, 28, paging->Next,
                                [this, page] { PageTapped(page + 1); });
    }
}

void MyShopScreen::Present(MyShopMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::MyShop)
        _menu.Refresh();
}

void MyShopScreen::Build(RectTransform& content)
{
    // Both conditions must hold before a shop is drawn. Otherwise the page is the hint on how to
    // get one, and the buttons below don't exist.
    if (!_model.Live || !_model.Shop) {
        MenuParts::BuildEmpty(content, "My Shop",
                              "Use a shop permit (Private Market item) from your bag to set up a shop. Then list "
                              "items from the Inventory tab and open it.");
        return;
    }
    // Splits the page into two states: listings can be removed and the shop opened only while it
    // is not open, and the last button changes its label.
    const bool open = _model.Open;
    Title(content, _model.Title);
    UiKit::Place(UiKit::Label(content, "State", _model.State, 9, UiKit::TextDim, TextAnchor::MiddleLeft, true).Layout(),
                 TL, 16, 30, 600, 20);
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 56, 750, 210, &list);
    const size_t rows = _model.Listings.size();
    list->SetSizeDelta({list->SizeDelta().x, RowPitch * static_cast<float>(rows)});
    for (size_t i = 0; i < rows; ++i) {
        const MyShopMenuModel::Listing& listing = _model.Listings[i];
        RectTransform& row = Row(*list, fmt::format("M{}", i), i);
        RowIcon(row, ItemInfoOf(listing.ItemId));
        // A sold listing keeps its row: the name is dimmed here and the price below turns from
        // gold to green.
        UiKit::Place(UiKit::Label(row, "Item", listing.Name, 10, listing.Sold ? UiKit::TextDim : UiKit::TextMain,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 40, 0, 330, 34);
        UiKit::Place(UiKit::Label(row, "Price", listing.Price, 9.5f, listing.Sold ? UiKit::Green : UiKit::Gold,
                                  TextAnchor::MiddleRight, true)
                         .Layout(),
                     TL, 376, 0, 230, 34);
        // Sends the listing's SalePos and not the row index, so the receiver doesn't depend on the
        // order of the rows.
        if (!open)
            MenuParts::ActionButton(row, "Remove", "Remove", 632, 4, 100, 26, true,
                                    [this, salePos = listing.SalePos] { RemoveTapped(salePos); });
    }
    // Uses the same rectangle as the scroll area, so the words stand in the middle of the empty
    // list.
    if (_model.Empty)
        UiKit::Place(UiKit::Label(content, "Empty", "Nothing listed yet.", 10, UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16, 56, 750, 210);
    if (!open)
        MenuParts::ActionButton(content, "Open", "Open Shop", 16, 276, 170, 32, !_model.Empty,
                                [this] { OpenTapped(); });
    // One signal serves both labels, so the receiver has to tell closing from cancelling by the
    // state of the shop. The button keeps its place when Open Shop is absent.
    MenuParts::ActionButton(content, "Close", open ? "Close Shop" : "Cancel", 194, 276, 170, 32, true,
                            [this] { CloseTapped(); });
}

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
    // Column 0 is Sunday, so FirstWeekday in the model must count from Sunday as 0 for the days to
    // stand under the right names.
    static constexpr std::array<std::string_view, 7> Weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (size_t j = 0; j < Weekdays.size(); ++j)
        UiKit::Place(UiKit::Label(content, fmt::format("W{}", j), std::string(Weekdays[j]), 8.5f, UiKit::TextDim,
                                  TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16 + 66 * static_cast<float>(j), 56, 60, 14);
    for (size_t i = 0; i < _model.Days.size(); ++i) {
        const AttendanceMenuModel::Day& day = _model.Days[i];
        // The cell number in the grid, with FirstWeekday empty cells before day 1. If that is 3,
        // day 1 gets k 3 and lands in week 0, column 3, at x 214, y 74; day 5 gets k 7 and starts
        // week 1 at x 16, y 110.
        const int k = static_cast<int>(i) + _model.FirstWeekday;
        // Done and Today are independent: the first sets the fill and the text colour, the second
        // the border, so a day can show both.
        RectTransform& cell = UiKit::Panel(content, fmt::format("D{}", i + 1), 6,
                                           day.Done ? Color{0.2f, 0.3f, 0.12f, 0.9f} : UiKit::SlotFill,
                                           day.Today ? UiKit::Gold : UiKit::GoldLineFaint);
        const int week = k / 7, weekday = k % 7;
        UiKit::Place(cell, TL, 16 + 66 * static_cast<float>(weekday), 74 + 36 * static_cast<float>(week), 60, 32);
        UiKit::Fill(UiKit::Label(cell, "N", day.Label, 10, day.Done ? UiKit::Green : UiKit::TextMain,
                                 TextAnchor::MiddleCenter, day.Today)
                        .Layout());
    }
    MenuParts::ActionButton(content, "CheckIn", _model.CheckIn, 520, 262, 240, 34, _model.CanCheckIn,
                            [this] { CheckInTapped(); });
}

void VoteScreen::Present(VoteMenuModel model)
{
    _model = std::move(model);
    if (_menu.IsOpen() && _menu.ShownTab() == GameMenu::Tab::Vote)
        _menu.Refresh();
}

void VoteScreen::Build(RectTransform& content)
{
    Title(content, "DUZO Vote");
    // Until the vote state is known the page holds the model's waiting text alone, with no rows
    // and no vote button.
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
        // The same Votable flag goes to each row, so voting is on or off for the whole list. The
        // candidate's number is copied, because the model may be replaced before the tap.
        MenuParts::ActionButton(row, "Vote", "Vote", 630, 4, 100, 26, _model.Votable,
                                [this, chaNum = candidate.ChaNum] { VoteTapped(chaNum); });
    }
    // Eight candidates need 304, more than the 236 in view, so the list scrolls.
    list->SetSizeDelta({0, RowPitch * static_cast<float>(_model.Candidates.size())});
}

} // namespace qel
