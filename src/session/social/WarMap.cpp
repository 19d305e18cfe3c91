/*
 * Builds the small war board shown on the HUD, opens full score tables, and handles joining,
 * leaving and reviving in event battles. UpdateWars drives it: it notes when the player died,
 * counts down to the automatic revive and rebuilds the board about once a second. The scores,
 * clocks and tower holders live in Wars, whose handlers call RefreshWarBoard when they change; the
 * land the player stands on comes from CombatState and the session's map. Results are stored here
 * as a finished board, a short queue of tables and a death hint, and the session is told which
 * view to redraw.
 */
#include "session/social/WarMap.h"
#include "session/social/WarMapMessages.h"

#include "base/Math.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/social/EventRegistry.h"
#include "session/social/Wars.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace qel {
namespace {

using State = EventRegistry::EventState;

/// The small board shows this many rows at most.
constexpr size_t BoardRows = 6;

// Copies the rows out of the map and sorts them by ascending rank. The sort is stable, so rows
// sharing a rank keep the map's key order and do not swap places between refreshes.
std::vector<WarRank> ByRank(const std::map<int32_t, WarRank>& rows)
{
    std::vector<WarRank> sorted;
    sorted.reserve(rows.size());
    for (const auto& [key, row] : rows)
        sorted.push_back(row);
    std::ranges::stable_sort(sorted, {}, &WarRank::Rank);
    return sorted;
}

// Reward counts as well as Battle, so the automatic revive still runs while rewards are given out.
// A null event counts as not fighting.
bool Fighting(const EventRegistry::PvpEvent* e)
{
    return e && (e->State == State::Battle || e->State == State::Reward);
}

} // namespace

WarMap::WarMap(SessionContext& session) : _session(session) {}

// Weekday counts from 1, so 1 reads DayNames[0]: weekday 3 at 9:05 gives "Tue 09:05". The range
// check comes first because the weekday is used as an index.
std::string WarMap::ScheduleText(const std::optional<EventSchedule>& s)
{
    if (!s || s->Weekday < 1 || s->Weekday > 7)
        return "";
    return fmt::format("{} {:02}:{:02}", DayNames[static_cast<size_t>(s->Weekday - 1)], s->Hour, s->Minute);
}

// Rounds down to whole seconds: 125.9 seconds left shows "2:05". Minutes are not split into hours,
// so 3600 seconds shows "60:00".
std::string WarMap::ClockText(float endsAt)
{
    const int64_t seconds = std::max<int64_t>(0, ToInt<int64_t>(std::floor(endsAt - Time::Game())));
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

bool WarMap::InTyrannyMap() const
{
    return _session.Get<CombatState>().Pvp.War.Tyranny;
}

bool WarMap::InCdmMap() const
{
    const LandWar& war = _session.Get<CombatState>().Pvp.War;
    return war.CdmBattle || war.CdmLobby;
}

bool WarMap::InClubBattleMap() const
{
    return IsClubBattleMap(_session.Map.Mid);
}

// Both parts are widened to 32 bits before the shift. Main id 214 with sub id 2 gives 2 * 65536 +
// 214 = 131286.
uint32_t WarMap::MapKey() const
{
    return static_cast<uint32_t>(_session.Map.Mid) | static_cast<uint32_t>(_session.Map.Sid) << 16;
}

// Sends the club, player and healer requests for the current map, and nothing outside the two
// lands. The replies reach the list handlers in Wars.
void WarMap::RequestWarBoards()
{
    Wars& wars = _session.Get<Wars>();
    if (InTyrannyMap()) {
        wars.TyrannyBoards.Requested = true;
        _session.Send(TyrannyClubRankListReqMsg{.MapKey = MapKey()});
        _session.Send(TyrannyRankListReqMsg{.MapKey = MapKey()});
        _session.Send(TyrannyRankListResuReqMsg{.MapKey = MapKey()});
    } else if (InClubBattleMap()) {
        wars.ClubWarBoards.Requested = true;
        _session.Send(ClubWarClubRankListReqMsg{.MapKey = MapKey()});
        _session.Send(ClubWarRankListReqMsg{.MapKey = MapKey()});
        _session.Send(ClubWarRankListResuReqMsg{.MapKey = MapKey()});
    }
}

// The loops over maps here name the pair's parts: clang-tidy 16 crashes on a structured binding in this function.
void WarMap::RefreshWarBoard()
{
    // The board is built in a local that starts hidden and replaces the old one at the end. In a
    // land that matches no branch it stays BoardKind::None, which takes the old board off the HUD.
    Wars& wars = _session.Get<Wars>();
    const PlayerState& me = _session.State;
    const uint32_t myClub = me.ClubId;
    const LandWar& war = _session.Get<CombatState>().Pvp.War;
    Board board;
    auto& ranks = board.Ranks;
    if (InTyrannyMap() || InClubBattleMap()) {
        const bool tyranny = InTyrannyMap();
        board.Kind = tyranny ? BoardKind::Tyranny : BoardKind::ClubWar;
        WarBoards& b = tyranny ? wars.TyrannyBoards : wars.ClubWarBoards;
        // Towers exist on the Tyranny board alone, so the club battle has three tabs. The double
        // modulo also brings negatives into range: with n = 4, -1 becomes 3 and 4 becomes 0; a
        // Towers tab (3) carried into a club battle becomes 0.
        const int32_t n = tyranny ? 4 : 3;
        WarTab = ((WarTab % n) + n) % n;
        if (tyranny) {
            const EventRegistry::PvpEvent* e = _session.Get<EventRegistry>().Tyranny();
            if (e && e->State == State::Battle)
                board.EndsAt = e->EndsAt;
        } else {
            // Several club battles can have timers, but the board has one clock: the first started
            // one found supplies it.
            for (const auto& entry : wars.ClubWarTimers)
                if (entry.second.Started) {
                    board.EndsAt = entry.second.EndsAt;
                    break;
                }
        }
        if (WarTab == 2) {
            for (const WarRank& r : ByRank(b.Clubs)) {
                if (ranks.size() == BoardRows)
                    break;
                ranks.emplace_back(r, r.Id == myClub);
            }
            if (b.MyClub.Rank >= 1)
                board.Mine = b.MyClub;
        } else if (WarTab == 3) {
            for (size_t i = 0; i < 3; ++i) {
                const int32_t school = wars.TyrannyTowerSchool[i];
                std::string holder;
                // Schools 0 to 2 mean the tower is held; a higher value leaves the holder empty.
                // The holding club's name is preferred, and the school's name stands in until that
                // club's name is known.
                if (school <= 2) {
                    const auto named = wars.WarClubNames.find(wars.TyrannyTowerClub[i]);
                    holder = named != wars.WarClubNames.end() ? named->second : Wars::SchoolName(school);
                }
                board.Towers.push_back({static_cast<int32_t>(i), std::move(holder), school == me.School});
            }
        } else {
            const bool heals = WarTab == 1;
            const uint32_t myId = _session.CharacterId();
            for (const WarRank& r : ByRank(heals ? b.Healers : b.Players)) {
                if (ranks.size() == BoardRows)
                    break;
                ranks.emplace_back(r, r.Id == myId);
            }
            // The player's own row is shown here even without a rank, unlike the club row of the
            // Clubs tab, which needs a rank of 1 or better.
            board.Mine = heals ? b.MyHealer : b.MyPlayer;
        }
        board.Tab = WarTab;
    } else if (war.CdmBattle || war.CdmLobby) {
        board.Kind = BoardKind::Cdm;
        const EventRegistry::PvpEvent* e = _session.Get<EventRegistry>().Cdm();
        if (e && e->State == State::Battle)
            board.EndsAt = e->EndsAt;
        board.DoublePoints = wars.CdmDoublePoint;
        // The full club list wins over the single leader line when both are known. Clubs with rank
        // 0 are left out of it.
        if (!wars.CdmClubs.empty()) {
            std::vector<WarRank> ranked;
            for (const auto& club : wars.CdmClubs)
                if (club.second.Rank > 0)
                    ranked.push_back(club.second);
            std::ranges::stable_sort(ranked, {}, &WarRank::Rank);
            for (const WarRank& r : ranked) {
                if (ranks.size() == BoardRows)
                    break;
                // The check for 0 keeps a player without a club from being matched to a row whose
                // id is 0.
                ranks.emplace_back(r, myClub != 0 && r.Id == myClub);
            }
        } else if (wars.CdmFirst && wars.CdmFirst->Rank > 0) {
            // The leader alone, told without the full list, shows as the first.
            WarRank first = *wars.CdmFirst;
            first.Rank = 1;
            ranks.emplace_back(first, myClub != 0 && first.Id == myClub);
        }
        if (wars.CdmMine && wars.CdmMine->Rank > 0)
            board.Mine = *wars.CdmMine;
    } else if (war.ClubDeathMatch) {
        board.Kind = BoardKind::Challenge;
        // The flag and the end time come from different messages, so both must hold before the
        // clock is shown.
        if (wars.CdmOldOn && wars.CdmOldEndsAt > Time::Game())
            board.EndsAt = wars.CdmOldEndsAt;
        const std::string myClubName = me.Club ? me.Club->Name : "";
        for (const WarRank& r : ByRank(wars.CdmOldBoards.Clubs)) {
            if (ranks.size() == BoardRows)
                break;
            ranks.emplace_back(r, r.Name == myClubName);
        }
        // Kills and deaths are counted in this row before the server has ranked the club, so a row
        // without a rank still shows once it has a score.
        const WarRank& r = wars.CdmOldBoards.MyClub;
        if (r.Rank > 0 || r.Kills > 0 || r.Deaths > 0)
            board.Mine = r;
    }
    _board = std::move(board);
    _session.Mark(View::WarBoard);
}

// Steps without a limit and leaves the wrapping to RefreshWarBoard: Tyranny's tab 3 becomes 4,
// then 0.
void WarMap::NextWarTab()
{
    ++WarTab;
    RefreshWarBoard();
}

// Goes by the board last built, so a tap opens the table of the war that was on screen.
void WarMap::OpenBoard()
{
    Wars& wars = _session.Get<Wars>();
    switch (_board.Kind) {
    case BoardKind::Tyranny:
        OpenWarTable(wars.TyrannyBoards);
        break;
    case BoardKind::ClubWar:
        OpenWarTable(wars.ClubWarBoards);
        break;
    case BoardKind::Cdm:
        wars.ShowCdmResults();
        break;
    case BoardKind::Challenge:
        OpenWarTable(wars.CdmOldBoards);
        break;
    case BoardKind::None:
        break;
    }
}

// The opened count keeps growing when the oldest table is dropped, so a table's number stays the
// same for as long as it is kept.
void WarMap::ShowTable(Table table)
{
    _tables.push_back(std::move(table));
    if (_tables.size() > KeptTables)
        _tables.pop_front();
    ++_tablesOpened;
    _session.Mark(View::WarTable);
}

// With 10 opened and 8 kept, first is 2: number 2 is _tables[0], while 1 and 10 give null. The
// pointer holds until ShowTable drops that table, since a deque's other elements stay put when its
// ends change.
const WarMap::Table* WarMap::TableNumber(uint32_t n) const
{
    const uint32_t first = _tablesOpened - static_cast<uint32_t>(_tables.size());
    return n >= first && n < _tablesOpened ? &_tables[n - first] : nullptr;
}

// Lists the board's rows without the small board's limit. The challenge scores clubs, so it gets
// the club table whatever tab was left selected; the Towers tab opens the club table too.
void WarMap::OpenWarTable(const WarBoards& b)
{
    const std::string name = InTyrannyMap() ? "Tyranny" : InClubBattleMap() ? "Club War" : "Club Challenge";
    const bool challenge = _session.Get<CombatState>().Pvp.War.ClubDeathMatch;
    std::vector<std::vector<std::string>> rows;
    int highlight = -1;
    if (challenge || WarTab == 2 || WarTab == 3) {
        const uint32_t myClub = _session.State.ClubId;
        const std::string myClubName = _session.State.Club ? _session.State.Club->Name : "";
        int byName = -1;
        for (const WarRank& r : ByRank(b.Clubs)) {
            const int index = static_cast<int>(rows.size());
            if (r.Id != 0 && r.Id == myClub)
                highlight = index;
            if (!myClubName.empty() && r.Name == myClubName)
                byName = index;
            rows.push_back({std::to_string(r.Rank), r.Name, std::to_string(r.Kills), std::to_string(r.Deaths),
                            std::to_string(r.Resu)});
        }
        // A match by club id takes precedence; the name is the fallback for rows that do not carry
        // the player's club id.
        if (highlight < 0)
            highlight = byName;
        ShowTable({.Title = name + " · Clubs",
                   .Headers = {"#", "Club", "Kills", "Deaths", "Revives"},
                   .Widths = {50, 230, 80, 80, 80},
                   .Rows = std::move(rows),
                   .Highlight = highlight});
        return;
    }
    const uint32_t myId = _session.CharacterId();
    for (const WarRank& r : ByRank(WarTab == 1 ? b.Healers : b.Players)) {
        if (r.Id == myId)
            highlight = static_cast<int>(rows.size());
        rows.push_back({std::to_string(r.Rank), r.Name, Wars::SchoolName(r.School), std::to_string(r.Kills),
                        std::to_string(r.Deaths), std::to_string(r.Resu)});
    }
    ShowTable({.Title = name + (WarTab == 1 ? " · Heals" : " · Kills"),
               .Headers = {"#", "Name", "School", "Kills", "Deaths", "Revives"},
               .Widths = {40, 180, 90, 70, 70, 70},
               .Rows = std::move(rows),
               .Highlight = highlight});
}

// The Tyranny checks run in order: already inside, no club (0 or 0xFFFFFFFF), registered, then
// late join. A registered player rejoins, while anyone else, including when the event is unknown,
// asks for a late join with level and device digest.
void WarMap::JoinEventBattle(std::string_view eventName)
{
    EventRegistry& events = _session.Get<EventRegistry>();
    const uint32_t id = _session.CharacterId();
    if (eventName == "Tyranny") {
        const EventRegistry::PvpEvent* e = events.Tyranny();
        const uint32_t club = _session.State.ClubId;
        if (InTyrannyMap()) {
            _session.Say(GameData::InText("TYRANNY_REJOIN_FB_INBATTLE", "Player already in battle."));
        } else if (club == 0 || club == 0xFFFFFFFF) {
            _session.Say("You must be in a guild to rejoin Tyranny.");
        } else if (e && e->Registered) {
            _session.Send(TyrannyRejoinReqMsg{.CharId = id});
        } else {
            // The level travels as 16 bits, so it is clamped first: 40000 would go out as 32767
            // instead of wrapping to a negative number.
            _session.Send(
                TyrannyLateJoinReqMsg{.CharId = id,
                                      .Level = static_cast<int16_t>(std::clamp(_session.State.Level, 0, 0x7FFF)),
                                      .Digest = EventRegistry::DeviceHash()});
        }
    } else if (eventName == "Club Death Match") {
        if (InCdmMap())
            _session.Say(GameData::InText("PVP_CLUB_DEATH_MATCH_REJOIN_FB_INBATTLE", "Player already in battle."));
        else
            _session.Send(PvpCdmRejoinReqMsg{.CharId = id});
    }
}

void WarMap::LeaveEventMap()
{
    const uint32_t id = _session.CharacterId();
    if (InTyrannyMap())
        _session.Send(TyrannyMapExitReqMsg{.CharId = id});
    else if (InCdmMap())
        _session.Send(PvpCdmMapExitReqMsg{.CharId = id});
}

// Needs the death time that UpdateWars records, so it gives -1 until that has run once after the
// death. Died at 100 in the Club Death Match, at 103.5 it returns 110 - 103.5 = 6.5.
float WarMap::EventReviveIn() const
{
    if (!_session.Dead || _deadAt < 0)
        return -1;
    EventRegistry& events = _session.Get<EventRegistry>();
    float end = 0;
    if (InTyrannyMap() && Fighting(events.Tyranny())) {
        const int32_t school = _session.State.School;
        end = _deadAt + (school >= 0 && school <= 2
                             ? static_cast<float>(_session.Get<Wars>().TyrannyRebirth[static_cast<size_t>(school)])
                             : OtherSchoolReviveSeconds);
    } else if (InCdmMap() && Fighting(events.Cdm())) {
        end = _deadAt + CdmReviveSeconds;
    } else {
        return -1;
    }
    // Stops at 0, which means the revive is due; going below would look like the -1 of no revive
    // at all.
    return std::max(0.f, end - Time::Game());
}

// Records the send time, which UpdateWars compares with ReviveRepeat to space out its repeats.
void WarMap::SendEventRevive()
{
    _eventReviveSent = Time::Game();
    const uint32_t id = _session.CharacterId();
    if (InTyrannyMap())
        _session.Send(TyrannyReviveReqMsg{.CharId = id});
    else
        _session.Send(PvpCdmReviveReqMsg{.CharId = id});
}

// With 2.3 seconds left the player is told 3s and nothing is sent. At 0 the request goes out at
// once, without waiting for the repeat interval.
bool WarMap::TryEventRevive()
{
    const float t = EventReviveIn();
    if (t < 0)
        return false;
    if (t > 0)
        _session.Say(fmt::format("You'll be revived at your base in {}s.", CeilToInt<int64_t>(t)));
    else
        SendEventRevive();
    return true;
}

// UpdateWars calls this each frame of a countdown; comparing first means the view is marked when
// the text changes, not every frame.
void WarMap::SetDeathHint(std::optional<std::string> hint)
{
    if (hint == _deathHint)
        return;
    _deathHint = std::move(hint);
    _session.Mark(View::EventRevive);
}

// Death tracking has to come first, because EventReviveIn below reads _deadAt. Back alive, the
// player's death time and hint are cleared, and Wars may retry a refused revive again on the next
// death.
void WarMap::UpdateWars()
{
    const float now = Time::Game();
    if (_session.Dead && _deadAt < 0) {
        _deadAt = now;
    } else if (!_session.Dead && _deadAt >= 0) {
        _deadAt = -1;
        _session.Get<Wars>().NoteAlive();
        SetDeathHint(std::nullopt);
    }
    if (const float t = EventReviveIn(); t >= 0) {
        // The seconds are rounded up and the text prints two decimals, so ".00" is cut out
        // afterwards: 6.2 left becomes "7.00", then "7".
        std::string hint = GameData::InText(
            InTyrannyMap() ? "TYRANNY_REBIRTH_TIMER" : "PVP_CLUB_DEATH_MATCH_REBIRTH_TIMER",
            "Resurrected in %.2f second(s)", std::vector<FormatArg>{static_cast<double>(std::ceil(t))});
        for (size_t at = hint.find(".00"); at != std::string::npos; at = hint.find(".00"))
            hint.erase(at, 3);
        SetDeathHint(std::move(hint));
        if (t <= 0 && now - _eventReviveSent > ReviveRepeat)
            SendEventRevive();
    }
    if (now >= _nextWarBoard) {
        // Counts from now and not from the missed time, so a long frame leads to one refresh
        // instead of a burst.
        _nextWarBoard = now + 1;
        RefreshWarBoard();
    }
}

} // namespace qel
