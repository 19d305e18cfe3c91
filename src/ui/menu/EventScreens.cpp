/*
 * Builds the PvP events list and the rewards page from what the session holds, and sends the
 * player's taps back to it. Both Build methods show a placeholder without a session, and otherwise
 * draw a snapshot. Button handlers keep only names, team numbers, levels or flags, and look the
 * session up when tapped, so they act on its current data. The events page derives each row's
 * status text and buttons from the event's state. The rewards page builds battle pass rows only
 * around the visible part of its list, and ShowLevels moves that window as the list scrolls.
 */
#include "ui/menu/EventScreens.h"

#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/Time.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TextLabel.h"
#include "model/WarBoards.h"
#include "session/social/EventRegistry.h"
#include "session/social/Records.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"
#include "ui/hud/WarBoard.h"
#include "ui/kit/UiKit.h"
#include "ui/menu/GameMenu.h"
#include "ui/menu/MenuLive.h"
#include "ui/menu/MenuParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qel {

namespace {

constexpr Vec2 TL{0, 1};
using EventState = EventRegistry::EventState;
using PvpEvent = EventRegistry::PvpEvent;

// These are compared with the event's name to pick the special cases, so they must match the
// registry's names exactly. An event with another name gets the plain registration row.
constexpr std::string_view Tyranny = "Tyranny";
constexpr std::string_view Cdm = "Club Death Match";
constexpr std::string_view Ctf = "Capture the Flag";

// Headings share one height, y 10, so the two halves of the rewards page line up when only x
// differs.
TextLabel& Title(RectTransform& parent, std::string name, std::string text, float x)
{
    TextLabel& label = UiKit::Label(parent, std::move(name), std::move(text), 12, UiKit::Gold, TextAnchor::MiddleLeft,
                                    true, UiKit::Serif());
    UiKit::Place(label.Layout(), TL, x, 10, 300, 20);
    return label;
}

// Joins the parts of a row's second line: state and time left, the player's registration, queue or
// head counts, and, for an event that is off, its next start and last winner. The text is fixed
// when the row is built.
std::string Status(const SessionContext& s, const PvpEvent& e)
{
    const Wars& wars = s.Get<Wars>();
    const float left = e.SecondsLeft();
    // Both parts round down, so 125.7 seconds left gives 2 and 5, shown as 2:05.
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
    // Until a maximum is known, the club match skips its head count and falls through to the
    // general note for club events.
    if (cdm && wars.CdmPlayerMax > 0)
        text +=
            fmt::format(" · {} joined (club needs {}-{})", wars.CdmParticipants, wars.CdmPlayerMin, wars.CdmPlayerMax);
    else if (e.ClubEvent)
        text += " · club masters register";
    if (e.State == EventState::Off) {
        // Only two events have a schedule to pass. The others hand over an empty optional, and an
        // empty text adds nothing to the line.
        const std::string next = WarMap::ScheduleText(tyranny ? wars.TyrannyNext
                                                      : cdm   ? wars.CdmNext
                                                              : std::optional<EventSchedule>{});
        if (!next.empty())
            text += " · next " + next + " (server time)";
        // The winner is used as an index into the school names, so a value outside 0 to 2 has to
        // be ruled out first. Such a value leaves the note out.
        if (tyranny && wars.TyrannyLastWinner >= 0 && wars.TyrannyLastWinner <= 2)
            text += " · last winner " + std::string(Wars::SchoolNames[static_cast<size_t>(wars.TyrannyLastWinner)]);
    }
    return text;
}

/// The session's event of that name, looked up again when a button is tapped.
const PvpEvent* FindEvent(SessionContext& s, const std::string& name)
{
    return s.Get<EventRegistry>().Find(name);
}

} // namespace

// ---- Events

void EventsScreen::Build(RectTransform& content)
{
    SessionContext* live = MenuLive::Session();
    if (!live) {
        MenuParts::BuildEmpty(content, "Events", "Events show here once you're in the world.");
        return;
    }
    Title(content, "Title", "PvP Events", 20);
    const Wars& wars = live->Get<Wars>();
    const WarMap& side = live->Get<WarMap>();
    const auto& events = live->Get<EventRegistry>().Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const PvpEvent& e = events[i];
        const bool on = e.State != EventState::Off;
        RectTransform& row = UiKit::Panel(content, fmt::format("E{}", i), 4, UiKit::SlotFill,
                                          on ? UiKit::GoldLine : UiKit::GoldLineFaint);
        // Six rows of 42 at a pitch of 46 end at 312, inside the 318 of the content area; there is no list to scroll.
        UiKit::Place(row, TL, 16, 40 + 46.f * static_cast<float>(i), 750, 42);
        UiKit::Place(UiKit::Label(row, "N", e.Name, 11, UiKit::TextMain, TextAnchor::MiddleLeft, true).Layout(), TL, 14,
                     4, 300, 20);
        UiKit::Place(UiKit::Label(row, "S", Status(*live, e), 8.5f, on ? UiKit::Gold : UiKit::TextDim).Layout(), TL, 14,
                     23, 450, 16);

        // A copy, because e refers into the session's list and the handlers run long after this
        // loop. They find the event again by this name and do nothing if it is gone.
        const std::string name = e.Name;
        const bool tyranny = e.Name == Tyranny, cdm = e.Name == Cdm;
        // Makes a tap handler for one team. Register and Cancel both use it with team 0, since the
        // same call toggles the registration. Only Join B passes 1.
        const auto toggle = [name](int team) {
            return [name, team] {
                if (SessionContext* s = MenuLive::Session())
                    if (const PvpEvent* ev = FindEvent(*s, name))
                        s->Get<EventRegistry>().ToggleEventRegistration(*ev, team);
            };
        };
        // The order of the cases matters. A player already on the event's map gets the way out,
        // even during the battle; only then does a running battle offer the way in. Registration
        // buttons are left for the remaining cases. The club match greys out Join for a player who
        // isn't registered, while Tyranny doesn't ask for it.
        if ((tyranny && side.InTyrannyMap()) || (cdm && side.InCdmMap())) {
            MenuParts::ActionButton(row, "L", "Leave map", 650, 8, 84, 28, true, [] {
                if (SessionContext* s = MenuLive::Session())
                    s->Get<WarMap>().LeaveEventMap();
            });
        } else if ((tyranny || cdm) && e.State == EventState::Battle) {
            MenuParts::ActionButton(row, "J", "Join battle", 650, 8, 84, 28, tyranny || e.Registered, [name] {
                if (SessionContext* s = MenuLive::Session())
                    s->Get<WarMap>().JoinEventBattle(name);
            });
        } else {
            // Tyranny and the club match in battle were handled above, so the Battle test here
            // keeps registration open during the battle for the other events only.
            const bool open = e.State == EventState::Register || e.State == EventState::Battle;
            if (e.Registered)
                MenuParts::ActionButton(row, "R", "Cancel", 650, 8, 84, 28, true, toggle(0));
            else if (e.Name != Ctf)
                MenuParts::ActionButton(row, "R", "Register", 650, 8, 84, 28, open, toggle(0));
            else {
                MenuParts::ActionButton(row, "A", "Join A", 560, 8, 84, 28, open, toggle(0));
                MenuParts::ActionButton(row, "B", "Join B", 650, 8, 84, 28, open, toggle(1));
            }
        }

        // Only Tyranny and the club match keep a last table, so this button can share x 560 with
        // Join A, which belongs to Capture the Flag.
        const std::vector<WarRank>* top = tyranny ? &wars.TyrannyLastTop : cdm ? &wars.CdmLastTop : nullptr;
        if (top && !top->empty() && e.State != EventState::Battle && e.State != EventState::Reward)
            MenuParts::ActionButton(row, "T", "Last results", 560, 8, 84, 28, true, [this, name, tyranny] {
                // The table is read again at the tap instead of through the pointer above, which
                // may no longer be valid by then.
                if (SessionContext* s = MenuLive::Session()) {
                    const Wars& w = s->Get<Wars>();
                    ShowLastTop(_menu, name, tyranny ? w.TyrannyLastTop : w.CdmLastTop, tyranny);
                }
            });
    }
}

// Turns the ranks into rows of text and hangs the table on the menu's own object, not on the page.
// The players flag picks both the cell order and the headings, so the two must change together.
void EventsScreen::ShowLastTop(GameMenu& menu, const std::string& eventName, const std::vector<WarRank>& rows,
                               bool players)
{
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (const WarRank& r : rows) {
        // The table shows every cell as plain text, names typed by players too.
        if (players) {
            // A school outside 0 to 2 has no name to index and shows as a dash.
            const std::string school = r.School >= 0 && r.School <= 2
                                           ? std::string(Wars::SchoolNames[static_cast<size_t>(r.School)])
                                           : std::string("-");
            cells.push_back({std::to_string(r.Rank), r.Name, school, std::to_string(r.Kills), std::to_string(r.Deaths),
                             FormatGrouped(r.Points)});
        } else {
            cells.push_back({std::to_string(r.Rank), r.Name, std::to_string(r.Points), std::to_string(r.Kills),
                             std::to_string(r.Deaths), std::to_string(r.Resu)});
        }
    }
    // The order must match the cells pushed above: points come last for players, as the score, but
    // third for clubs. Both layouts have six columns and share the widths below.
    static const std::vector<std::string> playerHeads = {"#", "Name", "School", "Kills", "Deaths", "Score"};
    static const std::vector<std::string> clubHeads = {"#", "Club", "Points", "Kills", "Deaths", "Revives"};
    static constexpr float Widths[] = {40, 180, 90, 70, 70, 70};
    WarBoard::BuildWarTable(*menu.Object().Get<RectTransform>(), eventName + " · last battle", "",
                            players ? playerHeads : clubHeads, Widths, cells, -1);
}

// ---- Rewards

void RewardsScreen::Build(RectTransform& content)
{
    SessionContext* live = MenuLive::Session();
    if (!live) {
        MenuParts::BuildEmpty(content, "Rewards",
                              "Daily login and battle pass rewards show here once you're in the world.");
        return;
    }
    const Records& rec = live->Get<Records>();
    const float now = Time::Game();

    Title(content, "DT", "Daily Login", 20);
    std::string counts;
    // Rounded up, so 61 seconds left reads 2 min and the note never says 0. Once the time has
    // passed the note is dropped.
    if (rec.DailyRemainAt > now)
        counts = fmt::format(" · today counts in {} min", CeilToInt<int64_t>((rec.DailyRemainAt - now) / 60));
    UiKit::Place(
        UiKit::Label(content, "DS", fmt::format("Streak {} day(s){}", rec.DailyStreak, counts), 9, UiKit::TextDim)
            .Layout(),
        TL, 20, 32, 360, 14);
    // Kept between 1 and 28. A streak of 0 still shows Day 1, greyed out by the streak test below,
    // and a streak of 40 shows 28 days, which fill four rows of seven.
    const int32_t days = std::max(1, std::min(rec.DailyStreak, 28));
    for (int32_t d = 1; d <= days; ++d) {
        // A week a row.
        const int32_t row = (d - 1) / 7, column = (d - 1) % 7;
        MenuParts::ActionButton(content, fmt::format("Day{}", d), fmt::format("Day {}", d),
                                20 + 52.f * static_cast<float>(column), 52 + 30.f * static_cast<float>(row), 48, 26,
                                rec.DailyStreak >= d, [d] {
                                    if (SessionContext* s = MenuLive::Session())
                                        s->Get<Records>().ClaimDailyReward(d);
                                });
    }

    // A strip one unit wide, without a sprite, that divides the two halves.
    UiKit::Place(UiKit::Image(content, "Mid", nullptr, UiKit::GoldLineFaint).Layout(), TL, 390, 10, 1, 290);

    Title(content, "BT", "Battle Pass", 410);
    UiKit::Place(UiKit::Label(content, "BS",
                              fmt::format("Level {} · {} EXP{}", rec.BattlePassLevel, FormatGrouped(rec.BattlePassExp),
                                          rec.BattlePassPremium ? " · Premium" : ""),
                              9, UiKit::TextDim)
                     .Layout(),
                 TL, 410, 32, 360, 14);

    RectTransform* list = nullptr;
    RectTransform& view = UiKit::MakeScroll(content, 410, 52, 360, 250, &list);
    // A negative level counts as none. The height is worked out in floating point, so a huge level
    // can't overflow an integer; 120 levels make a list 3600 high.
    const double levels = std::max(0, rec.BattlePassLevel);
    _scrollY = MenuParts::KeepOffset(view, *list, static_cast<float>(LevelPitch * levels), _scrollY,
                                     [this](float at) { _scrollY = at; });
    // The list is new and has no rows yet. With the old window left in place, ShowLevels would
    // take those rows as already built and leave them out.
    _first = _end = 0;
    ShowLevels(*list, _scrollY, 250);
    // The list's own y position is the scroll offset. The 250 here and in the call above must
    // equal the height of the view, or rows at its bottom edge could be missing.
    if (auto* scroll = view.Object().Get<ScrollView>())
        scroll->Changed.Connect([this, list](Vec2) { ShowLevels(*list, list->AnchoredPosition().y, 250); });
}

// Brings the built rows in line with the window for this offset: it works out the window, destroys
// rows outside it and builds those that entered it. _first and _end record what is built, with
// _end one past the last.
void RewardsScreen::ShowLevels(RectTransform& list, float offset, float viewHeight)
{
    SessionContext* live = MenuLive::Session();
    if (!live)
        return;
    const Records& rec = live->Get<Records>();
    const int64_t levels = std::max(0, rec.BattlePassLevel);
    // Levels L sit at 30 (L - 1); one spare row either side keeps a fling from showing a gap.
    const int64_t first = std::clamp<int64_t>(FloorToInt<int64_t>(offset / LevelPitch), 0, levels) + 1;
    // With 120 levels, offset 300 and height 250, the first visible level is 11, so building
    // starts at 10. The end comes to 21, so levels 10 to 20 are built.
    const int64_t first1 = std::max<int64_t>(1, first - 1);
    const int64_t end = std::min<int64_t>(levels, CeilToInt<int64_t>((offset + viewHeight) / LevelPitch) + 1) + 1;
    // Keeps the window from turning inside out. With no levels, or with the list pulled far past
    // its top, end may fall below first1, and the window becomes empty instead.
    const int64_t last = std::max(first1, end);
    // Small scroll steps usually stay within the same rows and stop here. It also means that a
    // claim made meanwhile doesn't redraw a kept row; that takes a new Build.
    if (first1 == _first && last == _end)
        return;
    // Rows that stay in the window are kept, so that the one under a dragging finger lives on.
    std::vector<SceneObject*> gone;
    // Rows are gathered first and destroyed afterwards, since destroying them here could change
    // the list being walked.
    for (SceneObject* child : list.Object().Children()) {
        const std::string_view name = child->Name();
        // The level is read back from the row's name, so "L17" gives 17. A name without a number
        // stays at 0, below any window, and its object is removed.
        int64_t level = 0;
        if (name.size() > 1)
            std::from_chars(name.data() + 1, name.data() + name.size(), level);
        if (level < first1 || level >= last)
            gone.push_back(child);
    }
    for (SceneObject* child : gone)
        child->Destroy();
    // The old window is saved before it is overwritten, as the loop needs it to tell kept rows
    // from new ones. Going from 10..20 to 11..21 builds only level 21.
    const int64_t keptFirst = _first, keptEnd = _end;
    _first = first1;
    _end = last;
    for (int64_t level = _first; level < _end; ++level) {
        if (level >= keptFirst && level < keptEnd)
            continue;
        // A level without an entry has had neither reward claimed.
        const auto found = rec.BattlePassClaims.find(static_cast<uint32_t>(level));
        const Records::Claims claims = found != rec.BattlePassClaims.end() ? found->second : Records::Claims{};
        RectTransform& row = UiKit::Panel(list, fmt::format("L{}", level), 4, UiKit::SlotFill, UiKit::GoldLineFaint);
        UiKit::Place(row, TL, 0, LevelPitch * static_cast<float>(level - 1), 350, 26);
        UiKit::Place(
            UiKit::Label(row, "N", fmt::format("Level {}", level), 9.5f, UiKit::TextMain, TextAnchor::MiddleLeft, true)
                .Layout(),
            TL, 10, 0, 100, 26);
        // The level is narrowed without loss, since it is bounded by BattlePassLevel. The outer
        // lambda picks the reward, and the inner one is the tap handler.
        const auto claim = [l = static_cast<int32_t>(level)](bool premium) {
            return [l, premium] {
                if (SessionContext* s = MenuLive::Session())
                    s->Get<Records>().ClaimBattlePassReward(l, premium);
            };
        };
        MenuParts::ActionButton(row, "Nm", claims.Free ? "Claimed" : "Claim", 150, 2, 90, 22, !claims.Free,
                                claim(false));
        // The premium claim also needs the premium pass, while the normal one depends only on not
        // having been claimed.
        MenuParts::ActionButton(row, "Pr", claims.Premium ? "Claimed" : "Premium", 250, 2, 90, 22,
                                !claims.Premium && rec.BattlePassPremium, claim(true));
    }
}

} // namespace qel
