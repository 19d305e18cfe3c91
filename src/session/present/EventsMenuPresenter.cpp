/*
 * Builds the models of two menu screens. For Events, each event of the registry becomes a row: one
 * helper writes its status line, the presenter picks the main button from where the player stands
 * and the event's state, and another helper lays out the last results. For Rewards, the streak and
 * battle pass records become captions and claims. Both read the session afresh on each call and do
 * nothing when their screen isn't there.
 */
#include "session/present/EventsMenuPresenter.h"

#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/Time.h"
#include "model/WarBoards.h"
#include "session/SessionContext.h"
#include "session/social/EventRegistry.h"
#include "session/social/Records.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {

namespace {

using EventState = EventRegistry::EventState;
using PvpEvent = EventRegistry::PvpEvent;
using Action = EventsMenuModel::Action;

// Events are told apart by these names, so they have to equal the registry's Name exactly; an
// event that matches none gets the general treatment.
constexpr std::string_view Tyranny = "Tyranny";
constexpr std::string_view Cdm = "Club Death Match";
constexpr std::string_view Ctf = "Capture the Flag";

// Starts with the state and then adds notes in a fixed order: registered, queue, club needs, next
// run, last winner.
std::string Status(const SessionContext& s, const PvpEvent& e)
{
    const Wars& wars = s.Get<Wars>();
    const float left = e.SecondsLeft();
    // With 125 seconds left, minutes is 2 and seconds is 5, which the two-digit format prints as
    // 2:05.
    const auto minutes = FloorToInt<int64_t>(left / 60);
    const auto seconds = FloorToInt<int64_t>(std::fmod(left, 60.f));
    std::string text;
    switch (e.State) {
    case EventState::Reward:
        text = "Rewards";
        break;
    case EventState::Battle:
        text = fmt::format("In battle · {}:{:02} left", minutes, seconds);
        break;
    case EventState::Register:
        text = fmt::format("Registration open · {}:{:02} left", minutes, seconds);
        break;
    case EventState::Off:
        text = "Not running";
        break;
    }
    if (e.Registered)
        text += " · you're registered";
    const bool tyranny = e.Name == Tyranny, cdm = e.Name == Cdm;
    if (tyranny && wars.TyrannyQueued)
        text += fmt::format(" · queue #{}", wars.TyrannyQueueNum);
    // Once a player maximum is known, the club range takes the place of the general note about
    // club masters.
    if (cdm && wars.CdmPlayerMax > 0)
        text +=
            fmt::format(" · {} joined (club needs {}-{})", wars.CdmParticipants, wars.CdmPlayerMin, wars.CdmPlayerMax);
    else if (e.ClubEvent)
        text += " · club masters register";
    if (e.State == EventState::Off) {
        // Events other than these two pass an empty schedule, and an empty text adds no note.
        const std::string next = WarMap::ScheduleText(tyranny ? wars.TyrannyNext
                                                      : cdm   ? wars.CdmNext
                                                              : std::optional<EventSchedule>{});
        if (!next.empty())
            text += " · next " + next + " (server time)";
        // The range check protects the index into SchoolNames; a winner outside 0 to 2 adds no
        // note.
        if (tyranny && wars.TyrannyLastWinner >= 0 && wars.TyrannyLastWinner <= 2)
            text += " · last winner " + std::string(Wars::SchoolNames[static_cast<size_t>(wars.TyrannyLastWinner)]);
    }
    return text;
}

} // namespace

// Lays the ranking rows out under six heads, so each row's cells must keep the order of the heads.
// Points stand last for players, under Score, but third for clubs, whose last cell is Resu.
EventsMenuModel::Table EventsMenuPresenter::LastTop(const std::string& eventName, const std::vector<WarRank>& rows,
                                                    bool players)
{
    EventsMenuModel::Table table{.Title = eventName + " · last battle"};
    table.Heads = players ? std::vector<std::string>{"#", "Name", "School", "Kills", "Deaths", "Score"}
                          : std::vector<std::string>{"#", "Club", "Points", "Kills", "Deaths", "Revives"};
    table.Cells.reserve(rows.size());
    for (const WarRank& r : rows) {
        // The table shows every cell as plain text, names typed by players too.
        if (players) {
            // A school outside 0 to 2 is shown as a dash, which keeps the index within the names.
            const std::string school = r.School >= 0 && r.School <= 2
                                           ? std::string(Wars::SchoolNames[static_cast<size_t>(r.School)])
                                           : std::string("-");
            table.Cells.push_back({std::to_string(r.Rank), r.Name, school, std::to_string(r.Kills),
                                   std::to_string(r.Deaths), FormatGrouped(r.Points)});
        } else {
            table.Cells.push_back({std::to_string(r.Rank), r.Name, std::to_string(r.Points), std::to_string(r.Kills),
                                   std::to_string(r.Deaths), std::to_string(r.Resu)});
        }
    }
    return table;
}

void EventsMenuPresenter::Present(MenuPort& menu)
{
    EventsMenuView* view = menu.ScreenView<EventsMenuView>();
    if (!view)
        return;
    EventsMenuModel model{.Live = true};
    const Wars& wars = _session.Get<Wars>();
    const WarMap& side = _session.Get<WarMap>();
    for (const PvpEvent& e : _session.Get<EventRegistry>().Events()) {
        EventsMenuModel::Row row{.Name = e.Name, .Status = Status(_session, e), .On = e.State != EventState::Off};
        const bool tyranny = e.Name == Tyranny, cdm = e.Name == Cdm;
        // Standing in the event's land comes before its state, so Leave is offered there even when
        // no battle runs.
        if ((tyranny && side.InTyrannyMap()) || (cdm && side.InCdmMap())) {
            row.Act = Action::Leave;
            row.Enabled = true;
        } else if ((tyranny || cdm) && e.State == EventState::Battle) {
            row.Act = Action::Join;
            // Tyranny's battle can be joined without registering, while Club Death Match needs it.
            row.Enabled = tyranny || e.Registered;
        } else {
            const bool open = e.State == EventState::Register || e.State == EventState::Battle;
            // Registered is tested first, so even Capture the Flag offers Cancel instead of its
            // teams, and Cancel stays enabled after the event closes. Register and Teams can be
            // tapped only during registration or battle.
            row.Act = e.Registered ? Action::Cancel : e.Name != Ctf ? Action::Register : Action::Teams;
            row.Enabled = e.Registered || open;
        }
        // Only these two events keep last results; Tyranny's are laid out as players and Club
        // Death Match's as clubs.
        const std::vector<WarRank>* top = tyranny ? &wars.TyrannyLastTop : cdm ? &wars.CdmLastTop : nullptr;
        if (top && !top->empty() && e.State != EventState::Battle && e.State != EventState::Reward)
            row.Last = LastTop(e.Name, *top, tyranny);
        model.Rows.push_back(std::move(row));
    }
    view->Present(std::move(model));
}

void RewardsMenuPresenter::Present(MenuPort& menu)
{
    RewardsMenuView* view = menu.ScreenView<RewardsMenuView>();
    if (!view)
        return;
    const Records& rec = _session.Get<Records>();
    const float now = Time::Game();
    std::string counts;
    // DailyRemainAt is a moment on the game clock, and once it has passed the note is left out.
    // Rounding up makes 61 seconds read as 2 min, so a wait still running doesn't show 0.
    if (rec.DailyRemainAt > now)
        counts = fmt::format(" · today counts in {} min", CeilToInt<int64_t>((rec.DailyRemainAt - now) / 60));
    RewardsMenuModel model{.Daily = fmt::format("Streak {} day(s){}", rec.DailyStreak, counts),
                           .Streak = rec.DailyStreak,
                           .Pass =
                               fmt::format("Level {} · {} EXP{}", rec.BattlePassLevel, FormatGrouped(rec.BattlePassExp),
                                           rec.BattlePassPremium ? " · Premium" : ""),
                           .Levels = std::max(0, rec.BattlePassLevel),
                           .Premium = rec.BattlePassPremium,
                           .Live = true};
    // Four weeks at most, and day 1 even before a streak.
    const int32_t days = std::max(1, std::min(rec.DailyStreak, 28));
    // A streak of 0 gives one caption and a streak of 40 gives 28, while the model's Streak keeps
    // the uncapped number.
    for (int32_t d = 1; d <= days; ++d)
        model.Days.push_back(fmt::format("Day {}", d));
    for (const auto& [level, claims] : rec.BattlePassClaims)
        model.Claimed[level] = {.Free = claims.Free, .Premium = claims.Premium};
    view->Present(std::move(model));
}

} // namespace qel
