#include "ui/menu/MarketScreens.h"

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
#include "session/items/Attendance.h"
#include "ui/kit/IconAtlas.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"
#include "ui/tooltip/ItemTooltip.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
constexpr float RowPitch = 38;

void RowIcon(RectTransform& row, const ItemInfo* info)
{
    if (SpritePtr icon = IconAtlas::ForItem(info)) {
        ImageWidget& image = UiKit::Image(row, "Icon", icon, {1, 1, 1, 1});
        UiKit::Place(image.Layout(), TL, 6, 4, 26, 26);
    }
}

RectTransform& Row(RectTransform& list, std::string name, size_t i)
{
    RectTransform& row = UiKit::Panel(list, std::move(name), 6, UiKit::SlotFill, UiKit::GoldLineFaint);
    return UiKit::Place(row, TL, 0, RowPitch * static_cast<float>(i), 740, 34);
}

void Title(RectTransform& content, std::string text)
{
    UiKit::Place(
        UiKit::Label(content, "Title", std::move(text), 12, UiKit::Gold, TextAnchor::MiddleLeft, true, UiKit::Serif())
            .Layout(),
        TL, 16, 6, 600, 22);
}

std::optional<std::tm> LocalDate(int64_t unixSeconds)
{
    if (!ItemTooltip::ValidTime(unixSeconds))
        return std::nullopt;
    const std::time_t at = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&at, &local))
        return std::nullopt;
    return local;
}

int DaysOf(int year, int month)
{
    static constexpr std::array<int, 12> Days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : Days[static_cast<size_t>(month)];
}

} // namespace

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
    input.SetText(_searchText, false);
    input.Changed.Connect([this](const std::string& text) { _searchText = text; });
    _searchInput = &input;
    MenuParts::ActionButton(content, "Search", "Search", 404, 32, 110, 28, _model.Live,
                            [this] { SearchTapped(_searchText); });
    if (!_model.Live)
        return;
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 72, 750, 200, &list);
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
        MenuParts::ActionButton(row, "Go", "Walk there", 636, 4, 100, 26, true,
                                [this, i, id = hit.ItemId] { WalkTapped(i, id); });
    }
    if (_model.Pending)
        UiKit::Place(
            UiKit::Label(content, "Wait", "Searching...", 10, UiKit::TextDim, TextAnchor::MiddleCenter).Layout(), TL,
            16, 160, 750, 24);
    if (const std::optional<MarketMenuModel::Pages>& paging = _model.Paging) {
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
    if (!_model.Live || !_model.Shop) {
        MenuParts::BuildEmpty(content, "My Shop",
                              "Use a shop permit (Private Market item) from your bag to set up a shop. Then list "
                              "items from the Inventory tab and open it.");
        return;
    }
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
        UiKit::Place(UiKit::Label(row, "Item", listing.Name, 10, listing.Sold ? UiKit::TextDim : UiKit::TextMain,
                                  TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 40, 0, 330, 34);
        UiKit::Place(UiKit::Label(row, "Price", listing.Price, 9.5f, listing.Sold ? UiKit::Green : UiKit::Gold,
                                  TextAnchor::MiddleRight, true)
                         .Layout(),
                     TL, 376, 0, 230, 34);
        if (!open)
            MenuParts::ActionButton(row, "Remove", "Remove", 632, 4, 100, 26, true,
                                    [this, salePos = listing.SalePos] { RemoveTapped(salePos); });
    }
    if (_model.Empty)
        UiKit::Place(UiKit::Label(content, "Empty", "Nothing listed yet.", 10, UiKit::TextDim, TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16, 56, 750, 210);
    if (!open)
        MenuParts::ActionButton(content, "Open", "Open Shop", 16, 276, 170, 32, !_model.Empty,
                                [this] { OpenTapped(); });
    MenuParts::ActionButton(content, "Close", open ? "Close Shop" : "Cancel", 194, 276, 170, 32, true,
                            [this] { CloseTapped(); });
}

std::vector<int> AttendanceScreen::DaysInMonth(const std::vector<int64_t>& checkIns, std::time_t now)
{
    std::vector<int> days;
    const std::optional<std::tm> today = LocalDate(now);
    if (!today)
        return days;
    for (const int64_t at : checkIns)
        if (const std::optional<std::tm> day = LocalDate(at);
            day && day->tm_year == today->tm_year && day->tm_mon == today->tm_mon)
            days.push_back(day->tm_mday);
    std::ranges::sort(days);
    days.erase(std::ranges::unique(days).begin(), days.end());
    return days;
}

void AttendanceScreen::Build(RectTransform& content)
{
    const PlayerState& state = _menu.State();
    SessionContext* live = MenuLive::Session();
    const std::time_t now = live ? live->Get<Attendance>().Now() : std::time(nullptr);
    std::tm today{};
    if (const std::optional<std::tm> local = LocalDate(now))
        today = *local;
    char month[64] = {};
    std::strftime(month, sizeof month, "%B %Y", &today);
    Title(content, std::string(month) + " attendance");
    const std::string condition =
        state.AttendMinutes > 0 ? fmt::format("   Play {} min a day to check in.", state.AttendMinutes) : "";
    UiKit::Place(UiKit::Label(content, "Combo",
                              fmt::format("Streak <color=#E8C26A>{}</color> day(s) · {} this month{}",
                                          state.AttendCombo, state.AttendDays.size(), condition),
                              9, UiKit::TextDim, TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 16, 30, 740, 20);
    const std::vector<int> checked = DaysInMonth(state.AttendDays, now);
    const auto isChecked = [&](int day) { return std::ranges::binary_search(checked, day); };
    static constexpr std::array<std::string_view, 7> Weekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (size_t j = 0; j < Weekdays.size(); ++j)
        UiKit::Place(UiKit::Label(content, fmt::format("W{}", j), std::string(Weekdays[j]), 8.5f, UiKit::TextDim,
                                  TextAnchor::MiddleCenter)
                         .Layout(),
                     TL, 16 + 66 * static_cast<float>(j), 56, 60, 14);
    // Weekday of the 1st from today's: both lie in the same month.
    const int first = ((today.tm_wday - (today.tm_mday - 1)) % 7 + 7) % 7;
    const int days = DaysOf(today.tm_year + 1900, today.tm_mon);
    for (int d = 1; d <= days; ++d) {
        const int k = d + first - 1;
        const bool done = isChecked(d), isToday = d == today.tm_mday;
        RectTransform& cell =
            UiKit::Panel(content, fmt::format("D{}", d), 6, done ? Color{0.2f, 0.3f, 0.12f, 0.9f} : UiKit::SlotFill,
                         isToday ? UiKit::Gold : UiKit::GoldLineFaint);
        const int week = k / 7, weekday = k % 7;
        UiKit::Place(cell, TL, 16 + 66 * static_cast<float>(weekday), 74 + 36 * static_cast<float>(week), 60, 32);
        UiKit::Fill(UiKit::Label(cell, "N", done ? fmt::format("{} ✓", d) : std::to_string(d), 10,
                                 done ? UiKit::Green : UiKit::TextMain, TextAnchor::MiddleCenter, isToday)
                        .Layout());
    }
    const bool checkedToday = isChecked(today.tm_mday);
    MenuParts::ActionButton(content, "CheckIn", checkedToday ? "Checked in today" : "Check In", 520, 262, 240, 34,
                            live && !checkedToday, [] {
                                if (SessionContext* s = MenuLive::Session())
                                    s->Get<Attendance>().CheckIn();
                            });
}

std::string VoteScreen::Period(int64_t start, int64_t end)
{
    const auto date = [](int64_t at) {
        const std::optional<std::tm> day = at > 0 ? LocalDate(at) : std::nullopt;
        if (!day)
            return std::string("?");
        char text[16] = {};
        std::strftime(text, sizeof text, "%Y-%m-%d", &*day);
        return std::string(text);
    };
    if (start <= 0 && end <= 0)
        return "";
    return date(start) + " - " + date(end);
}

void VoteScreen::Build(RectTransform& content)
{
    Title(content, "DUZO Vote");
    const std::shared_ptr<DuzoVoteInfo> vote = _menu.State().DuzoVote;
    if (!vote) {
        UiKit::Place(UiKit::Label(content, "Empty",
                                  MenuLive::Session() ? "Asking the server for the election..."
                                                      : "The election is shown while you are in the world.",
                                  10, UiKit::TextDim, TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 16, 40, 740, 20);
        return;
    }
    const std::string_view school = Progression::SchoolName(vote->School);
    const std::string standing = !vote->Open      ? "<color=#E07A6A>Voting is closed</color>"
                                 : vote->HasVoted ? "<color=#9BD27A>You have voted this season</color>"
                                 : vote->CanVote  ? "<color=#E8C26A>You can vote</color>"
                                                  : "<color=#9C9484>You cannot vote</color>";
    std::string info = fmt::format("{} · season {} · {}",
                                   school.empty() ? fmt::format("School {}", vote->School) : std::string(school),
                                   vote->SeasonId, standing);
    if (const std::string period = Period(vote->Start, vote->End); !period.empty())
        info += " · " + period;
    UiKit::Place(
        UiKit::Label(content, "Info", std::move(info), 9, UiKit::TextDim, TextAnchor::MiddleLeft, true).Layout(), TL,
        16, 30, 750, 18);
    const std::string duzo = vote->DuzoName.empty() ? std::string("none") : RichText::Escape(vote->DuzoName);
    UiKit::Place(UiKit::Label(content, "Duzo", fmt::format("Current DUZO: <color=#E8C26A>{}</color>", duzo), 10,
                              UiKit::TextMain, TextAnchor::MiddleLeft, true)
                     .Layout(),
                 TL, 16, 50, 750, 18);

    if (vote->Candidates.empty()) {
        UiKit::Place(UiKit::Label(content, "NoCandidates", "No candidates this season.", 10, UiKit::TextDim,
                                  TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 16, 80, 740, 20);
        return;
    }
    const bool votable = vote->Open && vote->CanVote && !vote->HasVoted && MenuLive::Session();
    RectTransform* list = nullptr;
    UiKit::MakeScroll(content, 16, 74, 750, 236, &list);
    for (size_t i = 0; i < vote->Candidates.size(); ++i) {
        const DuzoCandidate& candidate = vote->Candidates[i];
        RectTransform& row = Row(*list, fmt::format("C{}", i), i);
        const bool isDuzo = candidate.ChaNum != 0 && candidate.ChaNum == vote->DuzoChaNum;
        UiKit::Place(UiKit::Label(row, "N", fmt::format("{}. {}", i + 1, RichText::Escape(candidate.Name)), 10,
                                  isDuzo ? UiKit::Gold : UiKit::TextMain, TextAnchor::MiddleLeft, true)
                         .Layout(),
                     TL, 12, 0, 250, 34);
        UiKit::Place(UiKit::Label(row, "S",
                                  fmt::format("Lv {} · PK {} · {} vote(s)", candidate.Level,
                                              FormatGrouped(candidate.PkScore), FormatGrouped(candidate.Votes)),
                                  9, UiKit::TextDim, TextAnchor::MiddleLeft)
                         .Layout(),
                     TL, 270, 0, 320, 34);
        MenuParts::ActionButton(row, "Vote", "Vote", 630, 4, 100, 26, votable, [chaNum = candidate.ChaNum, this] {
            SessionContext* live = MenuLive::Session();
            const std::shared_ptr<DuzoVoteInfo> now = _menu.State().DuzoVote;
            if (!live || !now)
                return;
            const auto found = std::ranges::find(now->Candidates, chaNum, &DuzoCandidate::ChaNum);
            if (found != now->Candidates.end())
                live->Get<Attendance>().VoteDuzo(&*found);
        });
    }
    list->SetSizeDelta({0, RowPitch * static_cast<float>(vote->Candidates.size())});
}

} // namespace qel
