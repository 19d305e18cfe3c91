/*
 * Two presenters turn session state into finished texts and hand the model to their view, doing
 * nothing when the menu has no such view. The calendar takes today from the attendance clock,
 * reduces the check-ins to sorted, unique day numbers and looks each day of the month up in them.
 * The vote screen gets a waiting text until the session holds an election. Both rely on the same
 * date helper, which gives no value for a time that can't be shown as a local date.
 */
#include "session/present/AttendanceMenuPresenter.h"

#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "combat/Progression.h"
#include "model/PlayerRecords.h"
#include "model/PlayerState.h"
#include "session/SessionContext.h"
#include "session/items/Attendance.h"
#include "view/tooltip/ItemTooltip.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <optional>

namespace qel {

namespace {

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

// The month counts from 0 as in tm_mon, so 1 is February, and it must lie in 0..11 because the
// array isn't range-checked. 2024 and 2000 give 29 days for it, 1900 gives 28.
int DaysOf(int year, int month)
{
    static constexpr std::array<int, 12> Days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : Days[static_cast<size_t>(month)];
}

} // namespace

std::vector<int> AttendanceMenuPresenter::DaysInMonth(const std::vector<int64_t>& checkIns, std::time_t now)
{
    std::vector<int> days;
    const std::optional<std::tm> today = LocalDate(now);
    if (!today)
        return days;
    // The year is compared too, or a check-in from the same month of another year would count.
    for (const int64_t at : checkIns)
        if (const std::optional<std::tm> day = LocalDate(at);
            day && day->tm_year == today->tm_year && day->tm_mon == today->tm_mon)
            days.push_back(day->tm_mday);
    // unique drops only neighbours, so the sort must come first: 14, 3, 14 becomes 3, 14. The
    // caller's binary search needs the order as well.
    std::ranges::sort(days);
    days.erase(std::ranges::unique(days).begin(), days.end());
    return days;
}

void AttendanceMenuPresenter::Present(MenuPort& menu)
{
    AttendanceMenuView* view = menu.ScreenView<AttendanceMenuView>();
    if (!view)
        return;
    const PlayerState& state = _session.State;
    const std::time_t now = _session.Get<Attendance>().Now();
    std::tm today{};
    if (const std::optional<std::tm> local = LocalDate(now))
        today = *local;
    char month[64] = {};
    std::strftime(month, sizeof month, "%B %Y", &today);
    AttendanceMenuModel model{.Title = std::string(month) + " attendance"};
    const std::string condition =
        state.AttendMinutes > 0 ? fmt::format("   Play {} min a day to check in.", state.AttendMinutes) : "";
    model.Combo = fmt::format("Streak <color=#E8C26A>{}</color> day(s) · {} this month{}", state.AttendCombo,
                              state.AttendDays.size(), condition);
    const std::vector<int> checked = DaysInMonth(state.AttendDays, now);
    const auto isChecked = [&](int day) { return std::ranges::binary_search(checked, day); };
    // Weekday of the 1st from today's: both lie in the same month.
    model.FirstWeekday = ((today.tm_wday - (today.tm_mday - 1)) % 7 + 7) % 7;
    // tm_year counts from 1900, while DaysOf needs the full year for its leap rule.
    const int days = DaysOf(today.tm_year + 1900, today.tm_mon);
    for (int d = 1; d <= days; ++d) {
        const bool done = isChecked(d);
        model.Days.push_back(
            {.Label = done ? fmt::format("{} ✓", d) : std::to_string(d), .Done = done, .Today = d == today.tm_mday});
    }
    const bool checkedToday = isChecked(today.tm_mday);
    model.CheckIn = checkedToday ? "Checked in today" : "Check In";
    model.CanCheckIn = !checkedToday;
    view->Present(std::move(model));
}

// A single missing or unusable time shows as a question mark, as in "2026-03-01 - ?".
std::string VoteMenuPresenter::Period(int64_t start, int64_t end)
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

void VoteMenuPresenter::Present(MenuPort& menu)
{
    VoteMenuView* view = menu.ScreenView<VoteMenuView>();
    if (!view)
        return;
    VoteMenuModel model{.Waiting = "Asking the server for the election..."};
    // The shared pointer is copied, so the election stays alive while the model is built even if
    // the state takes a new one.
    const std::shared_ptr<DuzoVoteInfo> vote = _session.State.DuzoVote;
    if (!vote) {
        view->Present(std::move(model));
        return;
    }
    model.Known = true;
    const std::string_view school = Progression::SchoolName(vote->School);
    // The order decides: a closed vote hides that the player has voted, and having voted hides
    // that they may vote. "You can vote" thus appears under the same conditions that set Votable
    // below.
    const std::string standing = !vote->Open      ? "<color=#E07A6A>Voting is closed</color>"
                                 : vote->HasVoted ? "<color=#9BD27A>You have voted this season</color>"
                                 : vote->CanVote  ? "<color=#E8C26A>You can vote</color>"
                                                  : "<color=#9C9484>You cannot vote</color>";
    // A school without a known name is shown by its number.
    model.Info = fmt::format("{} · season {} · {}",
                             school.empty() ? fmt::format("School {}", vote->School) : std::string(school),
                             vote->SeasonId, standing);
    if (const std::string period = Period(vote->Start, vote->End); !period.empty())
        model.Info += " · " + period;
    // Names are escaped because the labels read markup; a tag inside a name would otherwise change
    // the text around it.
    const std::string duzo = vote->DuzoName.empty() ? std::string("none") : RichText::Escape(vote->DuzoName);
    model.Duzo = fmt::format("Current DUZO: <color=#E8C26A>{}</color>", duzo);
    model.Votable = vote->Open && vote->CanVote && !vote->HasVoted;
    for (size_t i = 0; i < vote->Candidates.size(); ++i) {
        const DuzoCandidate& candidate = vote->Candidates[i];
        // The list number starts at 1, while a vote goes by ChaNum. A ChaNum of 0 is never marked
        // as the duzo, so a DuzoChaNum of 0 marks nobody.
        model.Candidates.push_back(
            {.ChaNum = candidate.ChaNum,
             .Name = fmt::format("{}. {}", i + 1, RichText::Escape(candidate.Name)),
             .Stats = fmt::format("Lv {} · PK {} · {} vote(s)", candidate.Level, FormatGrouped(candidate.PkScore),
                                  FormatGrouped(candidate.Votes)),
             .Duzo = candidate.ChaNum != 0 && candidate.ChaNum == vote->DuzoChaNum});
    }
    view->Present(std::move(model));
}

} // namespace qel
