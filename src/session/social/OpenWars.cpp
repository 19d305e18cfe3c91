#include "session/social/OpenWars.h"

#include "base/ByteReader.h"
#include "base/RichText.h"
#include "base/Time.h"
#include "net/NetConstants.h"
#include "session/AskPort.h"
#include "session/SessionContext.h"
#include "session/social/EventRegistry.h"
#include "session/social/Extras.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"

#include <algorithm>
#include <fmt/format.h>

namespace qel {
namespace {

namespace nc = NetConstants;

/// The ranking updates of these events make the banner's ranking line.
template <int32_t Type>
void OwnRanking(SessionContext& session)
{
    session.Messages.Own(Type, [&session](ByteSpan msg) {
        if (const auto rows = MessageTable::Decode<RankingMsg<Type>>(msg))
            session.Get<Extras>().OnRanking(*rows);
    });
}
using State = EventRegistry::EventState;
using PvpEvent = EventRegistry::PvpEvent;

constexpr Color UiGold{0.91f, 0.76f, 0.42f, 1};

/// The state and its end from a battle information message.
void ReadBattle(PvpEvent* e, const ByteReader& r, int64_t stateAt)
{
    if (!e)
        return;
    const int32_t state = r.I32At(stateAt);
    e->State = state >= 1 && state <= 3 ? static_cast<State>(state) : State::Off;
    e->EndsAt = Time::Game() + std::max(0.f, r.F32At(stateAt + 4));
}

} // namespace

OpenWars::OpenWars(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    const auto battle = [this, &t](int32_t type, size_t minimum, void (OpenWars::*handler)(ByteSpan)) {
        t.Own(type, [this, minimum, handler](ByteSpan msg) {
            if (msg.size() >= minimum)
                (this->*handler)(msg);
        });
    };
    battle(nc::GctrlSchoolWarsBattleInfo, 60, &OpenWars::OnSwBattleInfo);
    battle(nc::GctrlCtfBattleInfo, 56, &OpenWars::OnCtfBattleInfo);
    battle(nc::GctrlPbgBattleInfo, 56, &OpenWars::OnPbgBattleInfo);
    battle(nc::GctrlWoeBattleInfo, 50, &OpenWars::OnWoeBattleInfo);
    // The schedules only matter to the events screen, which reads the registry afresh.
    for (const int32_t type :
         {nc::GctrlSchoolWarsNextSched, nc::GctrlCtfNextSched, nc::GctrlPbgNextSched, nc::GctrlWoeNextSched})
        t.Own(type, [this](ByteSpan) { _session.RefreshMenu(); });
    const auto rejoin = [this, &t](int32_t type, const Wars::FbTable& table) {
        t.Own(type, [this, &table](ByteSpan msg) { _session.WarNews().OnFb(msg, table); });
    };
    rejoin(nc::GctrlSchoolWarsRejoinFb, Wars::SchoolWarsRejoin);
    rejoin(nc::GctrlCtfRejoinFb, Wars::CtfRejoin);
    rejoin(nc::GctrlWoeRejoinFb, Wars::WoeRejoin);
    rejoin(nc::GctrlPbgRejoinFb, Wars::PbgRejoin);
    t.On(nc::GctrlSchoolWarsScoreInfo, this, &OpenWars::OnSwScore);
    t.On(nc::GctrlSchoolWarsScoreUpdate, this, &OpenWars::OnSwScore);
    OwnRanking<nc::GctrlSchoolWarsRankingUpdate>(_session);
    OwnRanking<nc::GctrlCtfRankingUpdate>(_session);
    OwnRanking<nc::GctrlPbgRankingUpdate>(_session);
    OwnRanking<nc::GctrlPbgRankInfo>(_session);
    OwnRanking<nc::GctrlWoeRankInfo>(_session);
    t.Own(nc::GctrlSchoolWarsRankingEnd, [this](ByteSpan) { _session.Say("School Wars ranking closed."); });
    t.Own(nc::GctrlCtfRankingEnd, [this](ByteSpan) { _session.Say("Capture the Flag ranking closed."); });
    t.Own(nc::GctrlPbgRankingEnd, [this](ByteSpan) { _session.Say("PBG ranking closed."); });
    t.Own(nc::GctrlCtfPlayerTeamBrd, [](ByteSpan) {});
    t.Own(nc::GctrlCtfScoreInfo, [this](ByteSpan msg) {
        if (msg.size() >= 12)
            _session.Events().RefreshEventBanner();
    });
    t.Own(nc::GctrlCtfCaptureUpdate, [this](ByteSpan msg) {
        if (msg.size() < 12)
            return;
        const ByteReader r(msg);
        _session.Say(fmt::format("Flag captured! Score {}-{}.", r.U16At(8), r.U16At(10)));
    });
    for (const int32_t type : {nc::GctrlCtfFlagHold, nc::GctrlCtfFlagHoldBrd})
        t.Own(type, [this](ByteSpan msg) {
            if (msg.size() < 45)
                return;
            const std::string name = ByteReader(msg).CStrAt(12, 33);
            _session.Say(name.empty() ? "Flag dropped." : RichText::Escape(name) + " holds the flag!");
        });
    t.Own(nc::GctrlCtfFlagPosition, [](ByteSpan) {});
    t.Own(nc::GctrlPbgQueueMoved, [this](ByteSpan) {
        PbgQueued = false;
        PbgQueueNum = 0;
        if (PvpEvent* e = _session.Events().Pbg())
            e->Registered = true;
        _session.Say("PBG: registered.");
        _session.RefreshMenu();
    });
    t.Own(nc::GctrlPbgQueueUpdate, [this](ByteSpan msg) {
        if (msg.size() < 10)
            return;
        PbgQueueNum = ByteReader(msg).U16At(8);
        PbgQueued = PbgQueueNum != 0;
        if (PbgQueued)
            _session.Say(fmt::format("PBG queue: {}.", PbgQueueNum));
    });
    t.Own(nc::GctrlPbgPlayerScoreUpdate, [this](ByteSpan msg) {
        if (msg.size() >= 12)
            _session.Say(fmt::format("PBG score: {}", ByteReader(msg).U16At(8)));
    });
    t.Own(nc::GctrlWoeTowerCapture, [this](ByteSpan msg) {
        if (msg.size() >= 45)
            _session.Say("Tower captured by " + RichText::Escape(ByteReader(msg).CStrAt(12, 33)) + "!");
    });
    t.Own(nc::GctrlWoeTowerInfo, [this](ByteSpan) {
        _session.Say("WOE tower info received.");
        _session.WarSide().RefreshWarBoard();
    });
    t.Own(nc::GctrlWoeTowerWinner, [this](ByteSpan msg) {
        if (msg.size() < 41)
            return;
        _session.Ask().ShowNotice("WOE winner: " + RichText::Escape(ByteReader(msg).CStrAt(8, 33)), UiGold);
    });
    t.Own(nc::GctrlWoeCrowOwner, [](ByteSpan) {});
    t.Own(nc::GctrlWoeCrowDamage, [](ByteSpan) {});
}

void OpenWars::Refreshed() const
{
    _session.Events().RefreshEventBanner();
    _session.RefreshMenu();
    _session.Events().Changed();
}

void OpenWars::OnSwBattleInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    PvpEvent* e = _session.Events().SchoolWars();
    ReadBattle(e, r, 38);
    if (e)
        e->Registered = r.U8At(58) != 0;
    Refreshed();
}

void OpenWars::OnCtfBattleInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    PvpEvent* e = _session.Events().Ctf();
    ReadBattle(e, r, 38);
    if (e)
        e->Registered = msg.size() >= 57 && r.U8At(56) != 0;
    Refreshed();
}

void OpenWars::OnPbgBattleInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    PvpEvent* e = _session.Events().Pbg();
    ReadBattle(e, r, 34);
    if (e)
        e->Registered = r.I32At(52) != 0;
    PbgQueued = msg.size() >= 60 && r.I32At(56) != 0;
    PbgQueueNum = msg.size() >= 62 ? r.U16At(60) : 0;
    Refreshed();
}

void OpenWars::OnWoeBattleInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    PvpEvent* e = _session.Events().Woe();
    ReadBattle(e, r, 34);
    if (e && msg.size() >= 47)
        e->Registered = r.U8At(46) != 0;
    Refreshed();
}

void OpenWars::OnSwScore(ByteSpan)
{
    _session.Events().RefreshEventBanner();
}

} // namespace qel
