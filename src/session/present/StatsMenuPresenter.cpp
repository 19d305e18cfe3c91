/*
 * Builds the Stats tab's texts from three sources: the server's report, the ratings worked out on
 * the client and the player's state. Make first settles whether the report may be used, then small
 * lambdas choose the source for each value as the three columns are filled. It also runs without a
 * session, in which case the report, the worn gear and the raise are left out. Present only finds
 * the view and hands it the result.
 */
#include "session/present/StatsMenuPresenter.h"

#include "base/NumberFormat.h"
#include "model/CombatRatings.h"
#include "model/PlayerState.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/core/OwnAvatar.h"
#include "session/social/Inspect.h"
#include "view/hud/InspectWindow.h"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace qel {

namespace {

std::string Gauge(int64_t now, int64_t max)
{
    return fmt::format("{} / {}", FormatGrouped(now), FormatGrouped(max));
}

/// The grades of the worn gear in one line; none when nothing worn is graded.
std::optional<std::string> FormatWornGrind(const SessionContext& live)
{
    std::vector<std::string> parts;
    for (const InspectWindow::EquipSlot& slot : InspectWindow::EquipSlots)
        if (const int grade = live.Get<OwnAvatar>().WornGrade(slot.Slot); grade > 0)
            parts.push_back(fmt::format("{} +{}", slot.Label, grade));
    if (parts.empty())
        return std::nullopt;
    return "Grind: " + fmt::format("{}", fmt::join(parts, " · "));
}

} // namespace

// Any one of the four marks is enough; the purse is among them because the last column shows the
// gold.
bool StatsMenuPresenter::Follows(const ViewMarks& changed) const
{
    // The gauges and the level come with the HUD's bars, the grades with the worn gear.
    return changed.Has(View::MenuStats) || changed.Has(View::Bars) || changed.Has(View::MenuCharacter) ||
           changed.Has(View::Purse);
}

StatsMenuModel StatsMenuPresenter::Make(const PlayerState& state, const SessionContext* live)
{
    StatsMenuModel model{.Points =
                             fmt::format("Stat Points  <color=#E8C26A>{}</color>", FormatGrouped(state.StatPoints)),
                         .CanRaise = live && state.StatPoints >= 1};
    // The ratings are worked out even when a report is in use, because the energy defence below
    // has no other source.
    const CombatRatings r = CombatRatings::For(state, live ? &live->Worn : nullptr);
    // The server's own report wins once it is there and not outdated by a change of gear; its six stats only
    // when the player shows them and they are filled in.
    const InspectInfo* ss = live ? live->Get<Inspect>().SelfStats() : nullptr;
    const bool stale = live && live->Get<Inspect>().SelfStatsStale();
    const bool useServer = ss && !stale;
    // Hidden or all-zero stats turn down only the six base stats; the report's combat values and
    // resists still count through useServer.
    const bool synced = useServer && !ss->StatsPrivate && ss->Pow + ss->Str + ss->Spi + ss->Dex + ss->Int + ss->Sta > 0;
    const bool hasStats = std::ranges::any_of(r.Stats, [](int32_t s) { return s != 0; });
    // The order of choice is the report, then the ratings if at least one of their stats is not
    // zero, then the state's stats.
    const auto stat = [&](size_t k) {
        if (synced) {
            // The same k also indexes r.Stats and state.Stats, so this order has to match theirs:
            // k = 3 takes Dex.
            const std::array<int32_t, 6> server{ss->Pow, ss->Str, ss->Spi, ss->Dex, ss->Int, ss->Sta};
            return FormatGrouped(server[k]);
        }
        return FormatGrouped(hasStats ? r.Stats[k] : state.Stats[k]);
    };
    const auto n = [](int64_t v) { return FormatGrouped(v); };
    // Arguments are evaluated before the choice is made, so each caller must guard a null ss
    // itself. The 0 it passes then is not shown, as useServer is false without a report.
    const auto pick = [&](int32_t server, int32_t own) { return n(useServer ? server : own); };
    const std::array<int32_t, 5> resist = useServer ? ss->Resist : r.Resist;

    model.Powers = {
        {"POW", stat(0)},
        {"DEX", stat(3)},
        {"INT", stat(2)},
        {"VIT", stat(1)},
        {"STM", stat(5)},
        {"Fighting", pick(ss ? ss->Pa : 0, r.Pa)},
        {"Shooting", pick(ss ? ss->Sa : 0, r.Sa)},
        {"Energy", pick(ss ? ss->Ma : 0, r.Ma)},
    };
    model.Gauges = {
        {"Attack Min", pick(ss ? ss->DmgLow : 0, r.AttackMin)},
        {"Attack Max", pick(ss ? ss->DmgHigh : 0, r.AttackMax)},
        {"Defense", pick(ss ? ss->Def : 0, r.Defense)},
        {"Hit Rate", pick(ss ? ss->Hit : 0, r.Hit)},
        {"Avoid", pick(ss ? ss->Avoid : 0, r.Avoid)},
        {"HP", Gauge(state.HpNow, state.HpMax)},
        {"MP", Gauge(state.MpNow, state.MpMax)},
        {"SP", Gauge(state.SpNow, state.SpMax)},
    };
    // The resists follow the chosen source, but the second number of "Energy Def." is the client's
    // own: a spirit resist of 12 and an EnergyDef of 30 read "12 + 30".
    model.Resists = {
        {"Fire", n(resist[0])},
        {"Cold", n(resist[1])},
        {"Electric", n(resist[2])},
        {"Poison", n(resist[3])},
        {"Spirit", n(resist[4])},
        // Two numbers on purpose: the spirit resist and what graded armour adds are told apart.
        {"Energy Def.", fmt::format("{} + {}", n(resist[4]), n(r.EnergyDef))},
        {"Skill Points", n(state.SkillPoints)},
        {"Gold", FormatLargeAmount(state.Money)},
    };
    if (live)
        model.Grind = FormatWornGrind(*live);
    // The missing report is tested first, so "Syncing" wins over "Updating" when both hold, and it
    // is also the note without a session.
    model.Note = !ss     ? "Syncing stats from the server…"
                 : stale ? "Updating stats after gear change…"
                         : "These are the server's own numbers, same as the PC.";
    return model;
}

void StatsMenuPresenter::Present(MenuPort& menu)
{
    if (StatsMenuView* view = menu.ScreenView<StatsMenuView>())
        view->Present(Make(_session.State, &_session));
}

} // namespace qel
