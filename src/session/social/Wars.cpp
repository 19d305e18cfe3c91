/*
 * Keeps the client's picture of the wars: scores, timers, tower holders, queue places and last
 * results. The constructor binds server messages to handlers, which update this shared state and
 * then trigger a redraw: score changes go through BoardRefresh to WarMap, while schedules and
 * registrations go through MenuRefresh to the events menu. The state and registration of the
 * Tyranny and Club Death Match events are written into EventRegistry's own records. Final
 * standings are gathered from update messages and opened as a table through WarMap when the end
 * message arrives. Names starting with CdmOld belong to the club challenge, the other Cdm names to
 * the Club Death Match.
 */
#include "session/social/Wars.h"

#include "base/Bounded.h"
#include "base/Color.h"
#include "base/Math.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatTopics.h"
#include "session/combat/DeathReviveMessages.h"
#include "session/social/EventRegistry.h"
#include "session/social/LandRules.h"
#include "session/social/WarMap.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace qel {
namespace {

using State = EventRegistry::EventState;

// The position in these lists is the server's reply code, so their order must not change. Each
// suffix list runs parallel to its fallback texts: code 4 is INBATTLE here and falls back to
// "Player already in battle."
constexpr std::string_view RejoinSuffixes[] = {"FAILED", "NOTPOSSIBLE", "NOT_REGISTERED", "INVALID_CHARID", "INBATTLE"};
constexpr std::string_view RejoinFb[] = {"Join battle failed.", "Join battle not possible this time.",
                                         "Not registered to battle.", "Join battle invalid charid.",
                                         "Player already in battle."};
// Has no INVALID_CHARID entry, so INBATTLE is code 3 here, not 4.
constexpr std::string_view CdmSuffixes[] = {"FAILED", "NOTPOSSIBLE", "NOT_REGISTERED", "INBATTLE"};
constexpr std::string_view CdmRejoinFb[] = {"Join battle failed.", "Join battle not possible this time.",
                                            "Not registered to battle.", "Player already in battle."};
// Late joining numbers its replies differently from rejoining: INBATTLE is 2 here. REGISTERED at 6
// is the code OnTyrannyLateJoinFb tests for.
constexpr std::string_view LateSuffixes[] = {
    "FAILED",     "NOTPOSSIBLE",     "INBATTLE",  "ALREADY_JOINED",    "NO_CLUB",          "FULL",
    "REGISTERED", "INVALID_CHANNEL", "LEVEL_LOW", "DEVICE_REGISTERED", "DEVICE_INFO_ERROR"};
constexpr std::string_view LateJoinFb[] = {"Join battle failed.",
                                           "Join battle not possible this time.",
                                           "Player already in battle.",
                                           "Player already registered.",
                                           "Required to be a club member to join.",
                                           "Player capacity full.",
                                           "Player registered to battle.",
                                           "Invalid register id",
                                           "Player level lower than battle requirement.",
                                           "Device already registered.",
                                           "Device info failure."};

// Checks the number from the server before casting it; a value outside 1 to 3 becomes Off, so no
// unnamed state reaches the event records.
State StateOf(int32_t value)
{
    return value >= 1 && value <= 3 ? static_cast<State>(value) : State::Off;
}

// Turns a braced list into the vector of arguments, so that strings and numbers can be mixed at
// the call.
std::vector<FormatArg> Args(std::initializer_list<FormatArg> args)
{
    return args;
}

// Sorts by rank with rank 0, meaning unranked, moved to the end: ranks 2, 0, 1 come out as 1, 2,
// 0. Equal ranks keep the order of the container.
template <class Rows>
std::vector<WarRank> ByRankZeroLast(const Rows& rows)
{
    std::vector<WarRank> sorted;
    sorted.reserve(rows.size());
    for (const auto& [key, row] : rows)
        sorted.push_back(row);
    std::ranges::stable_sort(sorted, [](const WarRank& a, const WarRank& b) {
        return (a.Rank == 0 ? INT32_MAX : a.Rank) < (b.Rank == 0 ? INT32_MAX : b.Rank);
    });
    return sorted;
}

} // namespace

// OnFb joins the prefix and a suffix into the text id: code 4 here gives
// TYRANNY_REJOIN_FB_INBATTLE, the same text WarMap::JoinEventBattle uses when it refuses by
// itself.
const Wars::FbTable Wars::TyrannyRejoin{"TYRANNY_REJOIN_FB_", RejoinSuffixes, RejoinFb};
const Wars::FbTable Wars::CdmRejoin{"PVP_CLUB_DEATH_MATCH_REJOIN_FB_", CdmSuffixes, CdmRejoinFb};
const Wars::FbTable Wars::TyrannyLateJoin{"TYRANNY_LATE_JOIN_FB_", LateSuffixes, LateJoinFb};
// These four rejoin tables share the Tyranny suffixes and fallbacks and differ in the prefix
// alone.
const Wars::FbTable Wars::SchoolWarsRejoin{"SCHOOLWARS_REJOIN_FB_", RejoinSuffixes, RejoinFb};
const Wars::FbTable Wars::CtfRejoin{"CTF_REJOIN_FB_", RejoinSuffixes, RejoinFb};
const Wars::FbTable Wars::WoeRejoin{"WOE_REJOIN_FB_", RejoinSuffixes, RejoinFb};
const Wars::FbTable Wars::PbgRejoin{"PBG_REJOIN_FB_", RejoinSuffixes, RejoinFb};

// Binds the handlers to the session's message table. The club battle and Tyranny send the same
// kinds of score messages, so templates serve both: their arguments name the message, the board it
// belongs to and the row or list it fills. A new board message needs its line here to be handled.
Wars::Wars(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &Wars::OnReviveFb);
    t.On(this, &Wars::OnClubBattleRemain);
    t.On(this, &Wars::OnClubBattleStart);
    t.On(this, &Wars::OnClubBattleEnd);
    t.On(this, &Wars::OnCertify);
    t.On(this, &Wars::OnCertifying);
    t.On(this, &Wars::OnPointOf<ClubWarRankPointMsg, &Wars::ClubWarBoards, false>);
    t.On(this, &Wars::OnOwnRowOf<ClubWarMyRankMsg, &Wars::ClubWarBoards, &WarBoards::MyPlayer>);
    t.On(this, &Wars::OnListOf<ClubWarRankingUpdateMsg, &Wars::ClubWarBoards, &WarBoards::Players>);
    t.On(this, &Wars::OnOwnRowOf<ClubWarMyRankResuMsg, &Wars::ClubWarBoards, &WarBoards::MyHealer>);
    t.On(this, &Wars::OnListOf<ClubWarRankListResuMsg, &Wars::ClubWarBoards, &WarBoards::Healers>);
    t.On(this, &Wars::OnPointOf<ClubWarClubRankPointMsg, &Wars::ClubWarBoards, true>);
    t.On(this, &Wars::OnOwnRowOf<ClubWarClubMyRankMsg, &Wars::ClubWarBoards, &WarBoards::MyClub>);
    t.On(this, &Wars::OnListOf<ClubWarClubRankListMsg, &Wars::ClubWarBoards, &WarBoards::Clubs>);

    t.On(this, &Wars::OnCdmOldRemain);
    t.On(this, &Wars::OnCdmOldStart);
    t.On(this, &Wars::OnCdmOldEnd);
    t.On(this, &Wars::OnCdmOldServerInfo);
    t.On(this, &Wars::OnCdmOldPoint);
    t.On(this, &Wars::OnCdmOldMyRank);
    t.On(this, &Wars::OnCdmOldRankList);

    t.On(this, &Wars::OnTyrannyNextSched);
    t.On(this, &Wars::OnTyrannyBattleInfo);
    // Read here for the queue and then answered by the event registry, which owns it.
    t.Observe(this, &Wars::OnTyrannyRegisterFb);
    t.On(this, &Wars::OnTyrannyQueueMoved);
    t.On(this, &Wars::OnTyrannyQueueUpdate);
    t.On(this, &Wars::OnTyrannyRejoinFb);
    t.On(this, &Wars::OnTowerCapture);
    t.On(this, &Wars::OnTowerInfo);
    t.On(this, &Wars::OnTowerWinner);
    t.On(this, &Wars::OnTyrannyRankingUpdate);
    t.On(this, &Wars::OnTyrannyRankingEnd);
    t.On(this, &Wars::OnTyrannyRankInfo);
    t.On(this, &Wars::OnTyrannyRebirthTime);
    t.On(this, &Wars::OnTyrannyLateJoinFb);
    // The last argument picks the row that counts the point: false for the player's, true for the
    // club's.
    t.On(this, &Wars::OnPointOf<TyrannyRankPointMsg, &Wars::TyrannyBoards, false>);
    t.On(this, &Wars::OnOwnRowOf<TyrannyMyRankMsg, &Wars::TyrannyBoards, &WarBoards::MyPlayer>);
    t.On(this, &Wars::OnListOf<TyrannyRankListMsg, &Wars::TyrannyBoards, &WarBoards::Players>);
    t.On(this, &Wars::OnOwnRowOf<TyrannyMyRankResuMsg, &Wars::TyrannyBoards, &WarBoards::MyHealer>);
    t.On(this, &Wars::OnListOf<TyrannyRankListResuMsg, &Wars::TyrannyBoards, &WarBoards::Healers>);
    t.On(this, &Wars::OnPointOf<TyrannyClubRankPointMsg, &Wars::TyrannyBoards, true>);
    t.On(this, &Wars::OnOwnRowOf<TyrannyClubMyRankMsg, &Wars::TyrannyBoards, &WarBoards::MyClub>);
    t.On(this, &Wars::OnListOf<TyrannyClubRankListMsg, &Wars::TyrannyBoards, &WarBoards::Clubs>);
    t.On(this, &Wars::OnGuildTowerCapture);

    t.On(this, &Wars::OnCdmBattleInfo);
    t.On(this, &Wars::OnCdmPlayerNum);
    t.On(this, &Wars::OnCdmRejoinFb);
    t.On(this, &Wars::OnCdmRankUpdate);
    t.On(this, &Wars::OnCdmRankEnd);
    t.On(this, &Wars::OnCdmScoreUpdate);
    t.On(this, &Wars::OnCdmTopRank);
    t.On(this, &Wars::OnCdmDoublePoint);
}

// Hands the point to OnRankPoint, with the board and the choice between club and player fixed when
// the handler is bound.
template <class M, WarBoards Wars::*Board, bool Club>
void Wars::OnPointOf(const M& msg)
{
    OnRankPoint(this->*Board, msg.Kill, msg.Revive, Club);
}

// The server's row replaces the whole old one, so it also corrects the tallies OnRankPoint has
// added since the last row.
template <class M, WarBoards Wars::*Board, WarRank WarBoards::*Row>
void Wars::OnOwnRowOf(const M& msg)
{
    (this->*Board).*Row = msg.Row;
    BoardRefresh();
}

// Merges the entries into the list instead of replacing it, so rows missing from this message
// stay. Ranks does the refresh.
template <class M, WarBoards Wars::*Board, std::map<int32_t, WarRank> WarBoards::*List>
void Wars::OnListOf(const M& msg)
{
    Ranks((this->*Board).*List, msg.Entries);
}

// Rebuilds the board right away, so a new score does not wait for WarMap's refresh once a second.
void Wars::BoardRefresh() const
{
    _session.Get<WarMap>().RefreshWarBoard();
}

// For changes seen in the events menu, such as schedules, registrations and last results; it
// leaves the HUD board alone.
void Wars::MenuRefresh()
{
    _session.Mark(View::MenuEvents);
    Changed();
}

uint32_t Wars::MyClubId() const
{
    return _session.State.ClubId;
}

std::string Wars::MyClubName() const
{
    return _session.State.Club ? _session.State.Club->Name : std::string();
}

// A value outside 0 to 2 stands for no school and gives "-", which also keeps it from being used
// as an index.
std::string Wars::SchoolName(int32_t school)
{
    return school >= 0 && school <= 2 ? std::string(SchoolNames[static_cast<size_t>(school)]) : "-";
}

// Takes the name from the game's word list, and the built-in name when that list is too short to
// hold this tower.
std::string Wars::TowerName(int32_t tower)
{
    if (tower < 0 || tower > 2)
        return "-";
    const std::vector<std::string> words = GameData::GameWords("TYRANNY_TOWER_TEXT");
    const auto i = static_cast<size_t>(tower);
    return words.size() > i ? words[i] : std::string(TowerFallbacks[i]);
}

// A code outside the table says nothing. The length is checked against Suffixes alone, so
// Fallbacks must have at least as many entries.
void Wars::OnFb(int32_t code, const FbTable& table) const
{
    if (code < 0 || static_cast<size_t>(code) >= table.Suffixes.size())
        return;
    const auto i = static_cast<size_t>(code);
    _session.Say(GameData::InText(std::string(table.Prefix) + std::string(table.Suffixes[i]), table.Fallbacks[i]));
}

// Puts the text out twice, as a spoken line and as a notice, for events that should not be missed.
void Wars::Announce(std::string_view text) const
{
    _session.Ask().Say(text);
    _session.Ask().ShowNotice(text);
}

// Result 1 is success and ends here. For other results the refusal is told if it has a text, and a
// player who is still dead asks once more.
void Wars::OnReviveFb(const ReviveFbMsg& msg)
{
    if (msg.Result == 1) {
        _session.Say(GameData::InText(msg.AltText ? "EMREQ_REVIVE_FB_OK2" : "EMREQ_REVIVE_FB_OK", "Revived."));
        return;
    }
    // Indexed by the result code. Entry 1 is blank because success has already returned; it holds
    // the place so that 2 and 3 find their texts.
    constexpr std::string_view Ids[] = {"EMREQ_REVIVE_FB_FAIL", "", "EMREQ_REVIVE_FB_NOITEM", "EMREQ_REVIVE_FB_NOTUSE"};
    if (msg.Result >= 0 && msg.Result <= 3 && !Ids[static_cast<size_t>(msg.Result)].empty())
        _session.Say(GameData::InText(Ids[static_cast<size_t>(msg.Result)], "Revive failed."));
    // A server that keeps refusing must not start an endless loop of requests: one more try per death.
    if (_session.Dead && !_reviveRetried) {
        _reviveRetried = true;
        _session.Send(ReqRebirthMsg{});
    }
}

// WarMap::UpdateWars calls this when the player is alive again, which allows one retry for the
// next death.
void Wars::NoteAlive()
{
    _reviveRetried = false;
}

void Wars::OnClubBattleRemain(const ClubBattleRemainBrdMsg& msg)
{
    // Makes room for a new key by dropping the timer that ends first; finished battles hold 0 and
    // so go before those with a positive end time. A known key skips this, because updating it
    // adds no entry.
    if (!ClubWarTimers.contains(msg.Key) && ClubWarTimers.size() >= MaxClubWarTimers)
        ClubWarTimers.erase(
            std::ranges::min_element(ClubWarTimers, {}, [](const auto& entry) { return entry.second.EndsAt; }));
    // Seconds left are turned into an end time, so the clock runs on without further messages.
    ClubWarTimers[msg.Key] = {
        .Name = msg.Club, .EndsAt = EventRegistry::EndsIn(static_cast<float>(msg.Seconds)), .Started = msg.Started};
}

// With minutes given this is a warning ahead of the battle; with 0 the battle starts now and its
// timer is marked, which lets the board show its clock. A battle without a timer is still
// announced.
void Wars::OnClubBattleStart(const ClubBattleStartBrdMsg& msg)
{
    const std::string name = RichText::Escape(msg.Club);
    if (msg.Minutes != 0) {
        _session.Say(GameData::InText("CLUB_BATTLE_MIN_START",
                                      "The decisive battle of '%s' guild will starts after '%d' minutes.",
                                      Args({name, int64_t{msg.Minutes}})));
    } else {
        if (const auto found = ClubWarTimers.find(msg.Key); found != ClubWarTimers.end())
            found->second.Started = true;
        Announce(GameData::InText("CLUB_BATTLE_START", "The decisive battle of '%s' guild had started.", Args({name})));
    }
    // Runs for the warning and for the start. The old scores are dropped, and a player already on
    // a club battle map asks for fresh boards at once.
    ClubWarBoards.Clear();
    if (WarMap::IsClubBattleMap(_session.Map.Mid))
        _session.Get<WarMap>().RequestWarBoards();
}

void Wars::OnClubBattleEnd(const ClubBattleEndBrdMsg& msg)
{
    // The entry stays with its name but is no longer started, so RefreshWarBoard passes over it
    // when looking for a clock.
    if (const auto found = ClubWarTimers.find(msg.Key); found != ClubWarTimers.end())
        found->second = {.Name = found->second.Name, .EndsAt = 0, .Started = false};
    Announce(GameData::InText("CLUB_BATTLE_END", "The decisive battle of '%s' guild has ended... '%s' is the master.",
                              Args({RichText::Escape(msg.Club), RichText::Escape(msg.Master)})));
    // Hostile marks made for the battle must not outlast it.
    _session.Get<LandRules>().ClearPkHostiles();
}

// The alliance decides the text. The two versions take their arguments in different orders, with
// the alliance second in the longer one, so each argument list has to match its own text.
void Wars::OnCertify(const ClubCdCertifyBrdMsg& msg)
{
    const std::string place = RichText::Escape(msg.Place), member = RichText::Escape(msg.Member);
    const std::string club = RichText::Escape(msg.Club), alliance = RichText::Escape(msg.Alliance);
    _session.Say(alliance.empty()
                     ? GameData::InText("CLUB_BATTLE_CERTIFY_START", "'%s' is currently start verifying with '%s'",
                                        Args({place, club, member}))
                     : GameData::InText("CLUB_BATTLE_CERTIFY_START_EX",
                                        "\"%s\": alliance \"%s\"'s club \"%s\" member \"%s\" started certifying.",
                                        Args({place, alliance, club, member})));
}

// Reasons other than these three are ignored. Reason 14 gives EMCDCERTIFY_ING_DISTANCE_EX, or
// EMCDCERTIFY_ING_DISTANCE_EX_ALLI for a club in an alliance.
void Wars::OnCertifying(const ClubCdCertifyIngBrdMsg& msg)
{
    const int32_t reason = msg.Reason;
    const char* word = reason == 13 ? "TIMEOUT" : reason == 14 ? "DISTANCE" : reason == 15 ? "DIE" : nullptr;
    if (!word)
        return;
    const std::string place = RichText::Escape(msg.Place), member = RichText::Escape(msg.Member);
    const std::string club = RichText::Escape(msg.Club), alliance = RichText::Escape(msg.Alliance);
    const std::string id = fmt::format("EMCDCERTIFY_ING_{}_EX", word);
    const std::string allianceId = fmt::format("EMCDCERTIFY_ING_{}_EX_ALLI", word);
    _session.Say(
        alliance.empty()
            ? GameData::InText(id, "\"%s\" certification failed (club \"%s\", \"%s\").", Args({place, club, member}))
            : GameData::InText(allianceId, "\"%s\" certification failed (alliance \"%s\", club \"%s\", \"%s\").",
                               Args({place, alliance, club, member})));
}

// Sets the end time alone; the board shows the clock once CdmOldOn is set as well.
void Wars::OnCdmOldRemain(const CdmRemainBrdMsg& msg)
{
    CdmOldEndsAt = EventRegistry::EndsIn(static_cast<float>(msg.Seconds));
}

void Wars::OnCdmOldStart(const CdmStartBrdMsg& msg)
{
    const std::string name = RichText::Escape(msg.Club);
    // A start still some minutes away is told to the player but leaves CdmOldOn as it is, so the
    // clock does not appear early.
    if (msg.Minutes != 0) {
        _session.Say(GameData::InText("CLUB_DEATHMATCH_MIN_START", "%s' Club challenge will be start after %d min.",
                                      Args({name, int64_t{msg.Minutes}})));
        return;
    }
    CdmOldOn = true;
    Announce(GameData::InText("CLUB_DEATHMATCH_START", "%s' club challenge is started", Args({name})));
}

// Clears both the flag and the end time, so a later start cannot show the clock of the challenge
// that just ended.
void Wars::OnCdmOldEnd(const CdmEndBrdMsg& msg)
{
    CdmOldOn = false;
    CdmOldEndsAt = 0;
    Announce(GameData::InText("CLUB_DEATHMATCH_END", "%s' Club challenge has ended",
                              Args({RichText::Escape(msg.First), RichText::Escape(msg.Second)})));
    _session.Get<LandRules>().ClearPkHostiles();
}

// Sets the running state without an announcement, unlike the start and end messages.
void Wars::OnCdmOldServerInfo(const CdmServerInfoMsg& msg)
{
    CdmOldOn = msg.On;
}

// Adds to the own club's kills or deaths between rank messages; the next row in OnCdmOldMyRank
// overwrites these counts.
void Wars::OnCdmOldPoint(const CdmPointUpdateMsg& msg)
{
    ++(msg.Kill ? CdmOldBoards.MyClub.Kills : CdmOldBoards.MyClub.Deaths);
    BoardRefresh();
}

void Wars::OnCdmOldMyRank(const CdmMyRankMsg& msg)
{
    // Without a row the tallies so far are kept. The name is filled in after the copy, from the
    // player's own club, because the copy would overwrite it.
    if (msg.Row) {
        CdmOldBoards.MyClub = *msg.Row;
        CdmOldBoards.MyClub.Name = MyClubName();
    }
    BoardRefresh();
}

void Wars::OnCdmOldRankList(const CdmRankListMsg& msg)
{
    Ranks(CdmOldBoards.Clubs, msg.Entries);
}

// A point counts once: a kill is checked first, then a revive, and what is neither is a death. A
// player's revive is added to the healer row too, because the Heals tab shows that row and not
// MyPlayer.
void Wars::OnRankPoint(WarBoards& b, bool kill, bool revive, bool club)
{
    WarRank& row = club ? b.MyClub : b.MyPlayer;
    if (kill) {
        ++row.Kills;
    } else if (revive) {
        ++row.Resu;
        if (!club)
            ++b.MyHealer.Resu;
    } else {
        ++row.Deaths;
    }
    BoardRefresh();
}

// Merges rows into a board that holds at most MaxBoardRows. Rows with a negative key are skipped,
// and the board is rebuilt once after the whole message.
void Wars::Ranks(std::map<int32_t, WarRank>& into, const std::vector<std::pair<int32_t, WarRank>>& entries)
{
    // Unranked rows (0) stand last, as the tables show them.
    const auto order = [](const auto& entry) {
        const int32_t rank = entry.second.Rank;
        return rank >= 1 ? rank : std::numeric_limits<int32_t>::max();
    };
    for (const auto& entry : entries) {
        if (entry.first < 0 || PutBounded(into, MaxBoardRows, entry.first, entry.second))
            continue;
        const auto worst = std::ranges::max_element(into, {}, order);
        // A row that found no room takes the place of the worst one if it ranks strictly better.
        // On a full board, rank 5 pushes out an unranked row, while another unranked row changes
        // nothing.
        if (order(entry) < order(*worst)) {
            into.erase(worst);
            into.emplace(entry);
        }
    }
    BoardRefresh();
}

// A message without a next date keeps the known one, whereas OnTyrannyBattleInfo takes over
// whatever it is sent.
void Wars::OnTyrannyNextSched(const TyrannyNextSchedMsg& msg)
{
    if (msg.Next)
        TyrannyNext = msg.Next;
    MenuRefresh();
}

// Replaces the whole Tyranny status. The event's record is updated if there is one, and the queue,
// schedule and revive times are stored either way. The banner is refreshed after the record, since
// it shows that event.
void Wars::OnTyrannyBattleInfo(const TyrannyBattleInfoMsg& msg)
{
    if (EventRegistry::PvpEvent* e = _session.Get<EventRegistry>().Tyranny()) {
        e->State = StateOf(msg.State);
        e->EndsAt = EventRegistry::EndsIn(msg.Seconds);
        e->Registered = msg.Registered;
        // The results pile up over several messages and are needed until the reward phase is over.
        // Clearing them in the other states keeps two battles from mixing in one table.
        if (e->State != State::Reward)
            TyrannyResults.clear();
    }
    TyrannyNext = msg.Next;
    TyrannyQueued = msg.Queued;
    TyrannyQueueNum = msg.QueueNumber;
    TyrannyRebirth = msg.Rebirth;
    _session.Get<EventRegistry>().RefreshEventBanner();
    MenuRefresh();
}

// Follows the queue place alone: code 8 with a number enters the queue, 9 and 10 leave it, and
// other codes change nothing here.
void Wars::OnTyrannyRegisterFb(const TyrannyRegisterQueueMsg& msg)
{
    if (msg.Code == 8 && msg.QueueNumber != 0) {
        TyrannyQueued = true;
        TyrannyQueueNum = msg.QueueNumber;
        _session.Say(
            GameData::InText("TYRANNY_REGISTER_FB_QUEUED_NUM", "Queue number %d.", Args({int64_t{TyrannyQueueNum}})));
    } else if (msg.Code == 9 || msg.Code == 10) {
        TyrannyQueued = false;
        TyrannyQueueNum = 0;
    }
}

// The place in the queue has become a registration, so the queue is cleared and the event marked
// registered; the join button then asks for a rejoin instead of a late join.
void Wars::OnTyrannyQueueMoved(const TyrannyQueueMovedMsg&)
{
    TyrannyQueued = false;
    TyrannyQueueNum = 0;
    if (EventRegistry::PvpEvent* e = _session.Get<EventRegistry>().Tyranny())
        e->Registered = true;
    _session.Say(GameData::InText("TYRANNY_REGISTER_FB_REGISTERED", "Player registered to battle."));
    MenuRefresh();
}

// Numbers that arrive after the player left the queue are dropped, and so is 0, which is no place
// in the queue.
void Wars::OnTyrannyQueueUpdate(const TyrannyQueueUpdateMsg& msg)
{
    if (!TyrannyQueued || msg.Number == 0)
        return;
    TyrannyQueueNum = msg.Number;
    _session.Say(GameData::InText("TYRANNY_REGISTER_FB_QUEUED_NUM", "Queue number %d.", Args({int64_t{msg.Number}})));
}

void Wars::OnTyrannyRejoinFb(const TyrannyRejoinFbMsg& msg)
{
    OnFb(msg.Code, TyrannyRejoin);
}

// Records the new holder before anything is shown, as the name cleanup and the board both read it.
// A tower above 2 is dropped, because the holder arrays have three places.
void Wars::OnTowerCapture(const TyrannyTowerCaptureMsg& msg)
{
    const uint16_t tower = msg.Tower;
    if (tower > 2)
        return;
    const int32_t school = msg.School;
    TyrannyTowerSchool[tower] = school;
    TyrannyTowerClub[tower] = msg.Club;
    if (msg.Club != 0)
        WarClubNames[msg.Club] = msg.ClubName;
    // Once there are too many names, those of clubs holding no tower are removed, which leaves
    // three at most. The new holder is already in TyrannyTowerClub, so its name survives.
    if (WarClubNames.size() > MaxWarClubNames)
        std::erase_if(WarClubNames, [this](const auto& entry) {
            return std::ranges::find(TyrannyTowerClub, entry.first) == TyrannyTowerClub.end();
        });
    // The time counts minutes: 754 shows as 12:34.
    const int64_t t = ToInt<int64_t>(msg.At);
    Announce(fmt::format("{} controller has been captured by {} guild as of {:02}:{:02}", TowerName(tower),
                         RichText::Escape(msg.ClubName), t / 60, t % 60));
    // At two held controllers an extra notice appears, green for the player's own school and red
    // for another.
    if (msg.Held == 2) {
        if (school == _session.State.School)
            _session.Ask().ShowNotice("Your school holds two controllers!", Color{0.45f, 0.85f, 0.45f, 1});
        else
            _session.Ask().ShowNotice(SchoolName(school) + " holds two controllers!", Color{0.85f, 0.25f, 0.22f, 1});
    }
    BoardRefresh();
}

// Overwrites all three towers at once. It brings club ids without names, so a club not heard of
// before shows as its school on the Towers tab.
void Wars::OnTowerInfo(const TyrannyTowerInfoMsg& msg)
{
    for (size_t i = 0; i < 3; ++i) {
        TyrannyTowerSchool[i] = msg.Schools[i];
        TyrannyTowerClub[i] = msg.Clubs[i];
    }
    TyrannyLastWinner = msg.LastWinner;
    BoardRefresh();
}

void Wars::OnTowerWinner(const TyrannyTowerWinnerMsg& msg)
{
    TyrannyLastWinner = msg.Winner;
    // A winner above 2 is no school and means the battle had no winner. The value is kept for the
    // subtitle of the results table.
    if (TyrannyLastWinner > 2)
        Announce(
            GameData::InText("TYRANNY_WINNER_INFO_FAILED", "Battle ended with no winner, no rewards will be given"));
    else
        Announce(GameData::InText(msg.FullCapture ? "TYRANNY_WINNER_INFO_FULL_CAPTURE" : "TYRANNY_WINNER_INFO",
                                  "'%s' school won the battle!", Args({SchoolName(TyrannyLastWinner)})));
    MenuRefresh();
}

// Updates the club alone and leaves the school as it was. It asks for no refresh, so the Towers
// tab shows the change at its next rebuild.
void Wars::OnGuildTowerCapture(const TyrannyGuildTowerCaptureMsg& msg)
{
    if (msg.Tower >= 0 && msg.Tower <= 2)
        TyrannyTowerClub[static_cast<size_t>(msg.Tower)] = msg.Club;
}

// The results come in parts, so records are added to those already held, up to MaxTyrannyResults.
// The table opens with the ranking end message.
void Wars::OnTyrannyRankingUpdate(const TyrannyRankingUpdateMsg& msg)
{
    for (const TyrannyResult& record : msg.Records) {
        if (TyrannyResults.size() >= MaxTyrannyResults)
            break;
        TyrannyResults.push_back(record);
    }
}

void Wars::OnTyrannyRankingEnd(const TyrannyRankingEndMsg&)
{
    ShowTyrannyResults();
}

// Rebuilds the list of last winners from scratch and leaves out records without a name.
void Wars::OnTyrannyRankInfo(const TyrannyRankInfoMsg& msg)
{
    TyrannyLastWinner = msg.LastWinner;
    TyrannyLastTop.clear();
    for (const TyrannyResult& record : msg.Records)
        if (!record.Name.empty())
            TyrannyLastTop.push_back({.Name = record.Name,
                                      .Rank = record.Rank,
                                      .Kills = record.Kills,
                                      .Deaths = record.Deaths,
                                      .School = record.School,
                                      .Points = static_cast<int32_t>(record.Score)});
    MenuRefresh();
}

// A school without a value keeps its old delay. WarMap::EventReviveIn reads these on each call, so
// a running countdown moves too: dead since 100, a change from 20 to 15 brings the revive from 120
// to 115.
void Wars::OnTyrannyRebirthTime(const TyrannySetRebirthTimeMsg& msg)
{
    for (size_t i = 0; i < 3; ++i)
        if (const std::optional<uint16_t>& seconds = msg.Seconds[i])
            TyrannyRebirth[i] = seconds.value();
}

void Wars::OnTyrannyLateJoinFb(const TyrannyLateJoinFbMsg& msg)
{
    if (!msg.Code)
        return;
    // Code 6 is REGISTERED in LateSuffixes. The event is marked before the reply is told, so the
    // next press of the join button sends a rejoin.
    if (*msg.Code == 6) {
        if (EventRegistry::PvpEvent* e = _session.Get<EventRegistry>().Tyranny())
            e->Registered = true;
        TyrannyQueued = false;
        MenuRefresh();
    }
    OnFb(*msg.Code, TyrannyLateJoin);
}

// The Club Death Match counterpart of OnTyrannyBattleInfo. Outside the reward phase the club list
// is cleared, and until new ranks arrive the board can still show the leader from CdmFirst.
void Wars::OnCdmBattleInfo(const PvpCdmBattleInfoMsg& msg)
{
    if (EventRegistry::PvpEvent* e = _session.Get<EventRegistry>().Cdm()) {
        e->State = StateOf(msg.State);
        e->EndsAt = EventRegistry::EndsIn(msg.Seconds);
        e->Registered = msg.Registered;
        if (e->State != State::Reward)
            CdmClubs.clear();
    }
    CdmNext = msg.Next;
    CdmPlayerMin = msg.PlayerMin;
    CdmPlayerMax = msg.PlayerMax;
    CdmParticipants = msg.Participants;
    _session.Get<EventRegistry>().RefreshEventBanner();
    MenuRefresh();
}

void Wars::OnCdmPlayerNum(const PvpCdmPlayerNumMsg& msg)
{
    if (msg.Players)
        CdmParticipants = *msg.Players;
    MenuRefresh();
}

void Wars::OnCdmRejoinFb(const PvpCdmRejoinFbMsg& msg)
{
    OnFb(msg.Code, CdmRejoin);
}

// The list is bounded, but the leader and the player's own club are picked out of each message
// separately, so both stay current even when the list has no room for them.
void Wars::OnCdmRankUpdate(const PvpCdmRankUpdateMsg& msg)
{
    for (const WarRank& row : msg.Clubs) {
        PutBounded(CdmClubs, MaxCdmClubs, row.Id, row);
        if (row.Rank == 1)
            CdmFirst = row;
        if (MyClubId() != 0 && row.Id == MyClubId())
            CdmMine = row;
    }
    BoardRefresh();
}

void Wars::OnCdmRankEnd(const PvpCdmRankEndMsg& msg)
{
    if (msg.Show)
        ShowCdmResults();
}

// Brings the leader and the own club without the full list. The flag goes through SetDoublePoint
// so that its notice can appear.
void Wars::OnCdmScoreUpdate(const PvpCdmScoreUpdateMsg& msg)
{
    CdmFirst = msg.First;
    CdmMine = msg.Mine;
    SetDoublePoint(msg.DoublePoint);
    BoardRefresh();
}

void Wars::OnCdmTopRank(const PvpCdmTopRankMsg& msg)
{
    CdmLastTop.clear();
    // Ids 0 and 0xFFFFFFFF both stand for no club; such rows and those without a name are left
    // out.
    for (const WarRank& row : msg.Clubs)
        if (row.Id != 0 && row.Id != 0xFFFFFFFF && !row.Name.empty())
            CdmLastTop.push_back(row);
    MenuRefresh();
}

void Wars::OnCdmDoublePoint(const PvpCdmDoublePointMsg& msg)
{
    if (msg.On)
        SetDoublePoint(*msg.On);
    BoardRefresh();
}

// The notice appears when the flag goes from off to on and the player is in the battle or its
// lobby, not on repeats. The old value is needed for that test, so the flag is stored last.
void Wars::SetDoublePoint(bool on)
{
    const LandWar& war = _session.Get<CombatTopics>().State.Pvp.War;
    if (on && !CdmDoublePoint && (war.CdmBattle || war.CdmLobby))
        _session.Ask().ShowNotice("Double points!", Color{0.95f, 0.85f, 0.3f, 1});
    CdmDoublePoint = on;
}

// Sorts a copy, so the gathered records keep their order of arrival. Unranked records (0) go last,
// and the first record with the player's character id is highlighted.
void Wars::ShowTyrannyResults() const
{
    std::vector<TyrannyResult> sorted = TyrannyResults;
    std::ranges::stable_sort(sorted, [](const TyrannyResult& a, const TyrannyResult& b) {
        return (a.Rank == 0 ? INT32_MAX : a.Rank) < (b.Rank == 0 ? INT32_MAX : b.Rank);
    });
    const uint32_t me = _session.CharacterId();
    std::vector<std::vector<std::string>> rows;
    int highlight = -1;
    for (const TyrannyResult& t : sorted) {
        if (t.CharId == me && highlight < 0)
            highlight = static_cast<int>(rows.size());
        rows.push_back({std::to_string(t.Rank), t.Name, SchoolName(t.School), std::to_string(t.Kills),
                        std::to_string(t.Deaths), std::to_string(t.Revives), FormatGrouped(t.Damage),
                        FormatGrouped(t.Heal), FormatGrouped(t.Score), std::to_string(t.Contribution)});
    }
    _session.Get<WarMap>().ShowTable(
        {.Title = "Tyranny Results",
         .Subtitle = TyrannyLastWinner > 2 ? "No winner" : "Winner: " + SchoolName(TyrannyLastWinner),
         .Headers = {"#", "Name", "School", "Kills", "Deaths", "Revives", "Damage", "Heal", "Score", "Contri"},
         .Widths = {30, 120, 70, 40, 44, 46, 52, 44, 44, 38},
         .Rows = std::move(rows),
         .Highlight = highlight});
}

// Opened by the end message and by a tap on the Club Death Match board, so mid-battle it shows the
// standings so far. With no clubs known, the table has its headers, no rows and an empty subtitle.
void Wars::ShowCdmResults() const
{
    const std::vector<WarRank> sorted = ByRankZeroLast(CdmClubs);
    std::vector<std::vector<std::string>> rows;
    int highlight = -1;
    for (const WarRank& row : sorted) {
        if (MyClubId() != 0 && row.Id == MyClubId())
            highlight = static_cast<int>(rows.size());
        rows.push_back({std::to_string(row.Rank), row.Name, std::to_string(row.Points), std::to_string(row.Kills),
                        std::to_string(row.Deaths), std::to_string(row.Resu)});
    }
    _session.Get<WarMap>().ShowTable({.Title = "Club Death Match Results",
                                      .Subtitle = sorted.empty() ? "" : "1st: " + sorted.front().Name,
                                      .Headers = {"#", "Club", "Points", "Kills", "Deaths", "Revives"},
                                      .Widths = {40, 200, 70, 70, 70, 70},
                                      .Rows = std::move(rows),
                                      .Highlight = highlight});
}

} // namespace qel
