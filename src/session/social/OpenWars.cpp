/*
 * Routes the messages of the four open war events to whoever keeps or shows their data. Battle
 * information goes through one path for every event: find the registry entry, let ReadBattle fill
 * in its state and end, set its registered flag, then call Refreshed. Rejoin codes go to Wars,
 * rankings to Extras and tower information to WarMap, while most other news becomes a chat line.
 * Only the PBG queue is kept in this class. The templated handlers serve several message types
 * with one body and, where the outcome differs, choose by M::Type.
 */
#include "session/social/OpenWars.h"

#include "base/RichText.h"
#include "base/Time.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/social/EventRegistry.h"
#include "session/social/Extras.h"
#include "session/social/ExtrasMessages.h"
#include "session/social/OpenWarsMessages.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

namespace nc = NetConstants;

using State = EventRegistry::EventState;
using PvpEvent = EventRegistry::PvpEvent;

constexpr Color UiGold{0.91f, 0.76f, 0.42f, 1};

/// The state and its end from a battle information message.
void ReadBattle(PvpEvent* e, const BattleState& battle)
{
    // The registry may have no entry for the event. The callers test the pointer again before they
    // set the registered flag.
    if (!e)
        return;
    const int32_t state = battle.State;
    // Only 1 to 3 are cast, so an unexpected number never becomes an unnamed state: 2 is kept as
    // state 2, while 0, 7 or -1 turn into Off.
    e->State = state >= 1 && state <= 3 ? static_cast<State>(state) : State::Off;
    // The message carries the seconds left, while the entry keeps the end itself, so the entry
    // needn't be counted down.
    e->EndsAt = EventRegistry::EndsIn(battle.Seconds);
}

} // namespace

OpenWars::OpenWars(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    // A handler with one message type is registered by its pointer alone. The templated ones below
    // must name the type, since their name stands for several functions.
    t.On(this, &OpenWars::OnSwBattleInfo);
    t.On(this, &OpenWars::OnCtfBattleInfo);
    t.On(this, &OpenWars::OnPbgBattleInfo);
    t.On(this, &OpenWars::OnWoeBattleInfo);
    // The schedules only matter to the events screen, which reads the registry afresh.
    t.On<SchoolWarsNextSchedMsg>(this, &OpenWars::OnSchedule);
    t.On<CtfNextSchedMsg>(this, &OpenWars::OnSchedule);
    t.On<PbgNextSchedMsg>(this, &OpenWars::OnSchedule);
    t.On<WoeNextSchedMsg>(this, &OpenWars::OnSchedule);
    t.On<SchoolWarsRejoinFbMsg>(this, &OpenWars::OnRejoinFb);
    t.On<CtfRejoinFbMsg>(this, &OpenWars::OnRejoinFb);
    t.On<WoeRejoinFbMsg>(this, &OpenWars::OnRejoinFb);
    t.On<PbgRejoinFbMsg>(this, &OpenWars::OnRejoinFb);
    t.On<SchoolWarsScoreInfoMsg>(this, &OpenWars::OnScore);
    t.On<SchoolWarsScoreUpdateMsg>(this, &OpenWars::OnScore);
    t.On<CtfScoreInfoMsg>(this, &OpenWars::OnScore);
    // The ranking updates of these events make the banner's ranking line.
    t.On<RankingMsg<nc::GctrlSchoolWarsRankingUpdate>>(this, &OpenWars::OnRanking);
    t.On<RankingMsg<nc::GctrlCtfRankingUpdate>>(this, &OpenWars::OnRanking);
    t.On<RankingMsg<nc::GctrlPbgRankingUpdate>>(this, &OpenWars::OnRanking);
    t.On<RankingMsg<nc::GctrlPbgRankInfo>>(this, &OpenWars::OnRanking);
    t.On<RankingMsg<nc::GctrlWoeRankInfo>>(this, &OpenWars::OnRanking);
    t.On<SchoolWarsRankingEndMsg>(this, &OpenWars::OnRankingEnd);
    t.On<CtfRankingEndMsg>(this, &OpenWars::OnRankingEnd);
    t.On<PbgRankingEndMsg>(this, &OpenWars::OnRankingEnd);
    // These types are registered with an empty handler, so they count as handled though nothing is
    // done with them.
    t.On<CtfPlayerTeamBrdMsg>(this, &OpenWars::OnQuiet);
    t.On<CtfFlagPositionMsg>(this, &OpenWars::OnQuiet);
    t.On<WoeCrowOwnerMsg>(this, &OpenWars::OnQuiet);
    t.On<WoeCrowDamageMsg>(this, &OpenWars::OnQuiet);
    t.On(this, &OpenWars::OnCtfCapture);
    t.On<CtfFlagHoldMsg>(this, &OpenWars::OnFlagHold);
    t.On<CtfFlagHoldBrdMsg>(this, &OpenWars::OnFlagHold);
    t.On(this, &OpenWars::OnPbgQueueMoved);
    t.On(this, &OpenWars::OnPbgQueueUpdate);
    t.On(this, &OpenWars::OnPbgScore);
    t.On(this, &OpenWars::OnTowerCapture);
    t.On(this, &OpenWars::OnTowerInfo);
    t.On(this, &OpenWars::OnTowerWinner);
}

void OpenWars::Refreshed() const
{
    // Changed fires last, so its listeners run after the banner is renewed and the view marked.
    // This also runs when the event had no entry.
    _session.Get<EventRegistry>().RefreshEventBanner();
    _session.Mark(View::MenuEvents);
    _session.Get<EventRegistry>().Changed();
}

void OpenWars::OnSwBattleInfo(const SchoolWarsBattleInfoMsg& msg)
{
    PvpEvent* e = _session.Get<EventRegistry>().SchoolWars();
    ReadBattle(e, msg.Battle);
    if (e)
        e->Registered = msg.Registered;
    Refreshed();
}

void OpenWars::OnCtfBattleInfo(const CtfBattleInfoMsg& msg)
{
    PvpEvent* e = _session.Get<EventRegistry>().Ctf();
    ReadBattle(e, msg.Battle);
    if (e)
        e->Registered = msg.Registered;
    Refreshed();
}

void OpenWars::OnPbgBattleInfo(const PbgBattleInfoMsg& msg)
{
    PvpEvent* e = _session.Get<EventRegistry>().Pbg();
    ReadBattle(e, msg.Battle);
    if (e)
        e->Registered = msg.Registered;
    // The queue lives in this class and not in the entry, so it is stored even when the registry
    // has no PBG entry.
    PbgQueued = msg.Queued;
    PbgQueueNum = msg.QueueNum;
    Refreshed();
}

void OpenWars::OnWoeBattleInfo(const WoeBattleInfoMsg& msg)
{
    PvpEvent* e = _session.Get<EventRegistry>().Woe();
    ReadBattle(e, msg.Battle);
    if (e)
        e->Registered = msg.Registered;
    Refreshed();
}

template <class M>
void OpenWars::OnSchedule(const M&)
{
    _session.Mark(View::MenuEvents);
}

template <class M>
void OpenWars::OnRejoinFb(const M& msg)
{
    // M::Type is fixed for each instantiation, so every reply type has one table. PBG is the
    // fallback: a further rejoin type registered here without its own case would be read with
    // PBG's codes.
    const Wars::FbTable& table = M::Type == nc::GctrlSchoolWarsRejoinFb ? Wars::SchoolWarsRejoin
                                 : M::Type == nc::GctrlCtfRejoinFb      ? Wars::CtfRejoin
                                 : M::Type == nc::GctrlWoeRejoinFb      ? Wars::WoeRejoin
                                                                        : Wars::PbgRejoin;
    _session.Get<Wars>().OnFb(msg.Code, table);
}

template <class M>
void OpenWars::OnScore(const M&)
{
    // These messages arrive without decoded scores, so all that is done is to have the banner
    // renewed.
    _session.Get<EventRegistry>().RefreshEventBanner();
}

template <class M>
void OpenWars::OnRanking(const M& msg)
{
    _session.Get<Extras>().OnRanking(msg);
}

template <class M>
void OpenWars::OnRankingEnd(const M&)
{
    // PBG is the fallback here as well, so another ranking end needs its own case to get the right
    // name.
    _session.Say(M::Type == nc::GctrlSchoolWarsRankingEnd ? "School Wars ranking closed."
                 : M::Type == nc::GctrlCtfRankingEnd      ? "Capture the Flag ranking closed."
                                                          : "PBG ranking closed.");
}

template <class M>
void OpenWars::OnQuiet(const M&)
{
}

void OpenWars::OnCtfCapture(const CtfCaptureUpdateMsg& msg)
{
    _session.Say(fmt::format("Flag captured! Score {}-{}.", msg.ScoreA, msg.ScoreB));
}

template <class M>
void OpenWars::OnFlagHold(const M& msg)
{
    // Both flag messages share this body. An empty name means that nobody holds the flag.
    _session.Say(msg.Name.empty() ? "Flag dropped." : RichText::Escape(msg.Name) + " holds the flag!");
}

void OpenWars::OnPbgQueueMoved(const PbgQueueMovedMsg&)
{
    // Leaving the queue and becoming registered happen together: a player at place 4 goes to place
    // 0, and the entry, if there is one, is set to registered.
    PbgQueued = false;
    PbgQueueNum = 0;
    if (PvpEvent* e = _session.Get<EventRegistry>().Pbg())
        e->Registered = true;
    _session.Say("PBG: registered.");
    _session.Mark(View::MenuEvents);
}

void OpenWars::OnPbgQueueUpdate(const PbgQueueUpdateMsg& msg)
{
    PbgQueueNum = msg.Place;
    // The flag is derived from the place, so the two can't disagree. Place 3 sets it and says "PBG
    // queue: 3."; place 0 clears it silently.
    PbgQueued = PbgQueueNum != 0;
    if (PbgQueued)
        _session.Say(fmt::format("PBG queue: {}.", PbgQueueNum));
}

void OpenWars::OnPbgScore(const PbgPlayerScoreUpdateMsg& msg)
{
    _session.Say(fmt::format("PBG score: {}", msg.Score));
}

void OpenWars::OnTowerCapture(const WoeTowerCaptureMsg& msg)
{
    _session.Say("Tower captured by " + RichText::Escape(msg.Name) + "!");
}

void OpenWars::OnTowerInfo(const WoeTowerInfoMsg&)
{
    _session.Say("WOE tower info received.");
    // The message body isn't read, so the board is refreshed without any data from here.
    _session.Get<WarMap>().RefreshWarBoard();
}

void OpenWars::OnTowerWinner(const WoeTowerWinnerMsg& msg)
{
    // The winner is shown as a notice through Ask, unlike the captures, which are chat lines.
    _session.Ask().ShowNotice("WOE winner: " + RichText::Escape(msg.Name), UiGold);
}

} // namespace qel
