/*
 * Server messages about the land, the PK switches and the marked players are written into the PvP
 * state that CombatState holds. Each handler changes its part of that state first and then
 * refreshes the PK toggle. A land-info message also runs OnWarLand, which reads the stored flags
 * back, requests the boards and scores that fit the land and clears those that don't.
 */
#include "session/social/LandRules.h"

#include "base/Bounded.h"
#include "base/Log.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/View.h"
#include "session/combat/CombatState.h"
#include "session/combat/PkSwitch.h"
#include "session/social/WarMap.h"
#include "session/social/WarMapMessages.h"
#include "session/social/Wars.h"

namespace qel {
namespace {

namespace nc = NetConstants;

} // namespace

LandRules::LandRules(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.On(this, &LandRules::OnLandInfo);
    t.On(this, &LandRules::OnServerInfo);
    t.On(this, &LandRules::OnPkAdd);
    t.On(this, &LandRules::OnPkDel);
    t.On(this, &LandRules::OnBrightEvent);
}

void LandRules::RefreshPk() const
{
    _session.Get<PkSwitch>().RefreshPkToggleUi();
}

void LandRules::OnLandInfo(const LandInfoMsg& msg)
{
    LandWar& war = _session.Get<CombatState>().Pvp.War;
    // Replaces all the flags at once, so nothing of the previous land stays. It has to come before
    // OnWarLand, which reads them from the shared state.
    war = msg.War;
    OnWarLand();
    RefreshPk();
    _session.Notes.Write(LandInfoMsg::Type,
                         "[LIVE] LAND_INFO pk={} clubBattle={} cdm={} tyranny={} schoolWars={} ctf={} pbg={} woe={}",
                         war.Pk, war.ClubBattle, war.ClubDeathMatch, war.Tyranny, war.SchoolWars, war.CaptureTheFlag,
                         war.PbgBattle, war.Woe);
}

// Runs on every land-info message, also a repeated one for the same land, so the board requests
// are guarded against being sent twice.
void LandRules::OnWarLand()
{
    const LandWar& war = _session.Get<CombatState>().Pvp.War;
    Wars& wars = _session.Get<Wars>();
    WarMap& map = _session.Get<WarMap>();
    const uint32_t charId = _session.CharacterId();
    if (war.Tyranny) {
        // Sent with each message on such a land; only the boards below depend on Requested.
        _session.Send(TyrannyTowerInfoReqMsg{.CharId = charId});
        if (!wars.TyrannyBoards.Requested)
            map.RequestWarBoards();
    } else {
        wars.TyrannyBoards.Clear();
    }
    // This asks the map, not the land's ClubBattle flag, which only decides the free PK line
    // further down.
    if (map.InClubBattleMap()) {
        if (!wars.ClubWarBoards.Requested)
            map.RequestWarBoards();
    } else {
        wars.ClubWarBoards.Clear();
    }
    if (war.ClubDeathMatch) {
        // An empty club list stands for boards not received yet. The request and the line are
        // repeated with each message until clubs are listed.
        if (wars.CdmOldBoards.Clubs.empty()) {
            _session.Send(CdmRankListReqMsg{.MapKey = map.MapKey()});
            _session.Say(GameData::InText("CLUB_DEATHMATCH_LAND", "Club Challenge Area"));
        }
    } else {
        wars.CdmOldBoards.Clear();
    }
    // The lobby needs the scores as well as the battle itself, and one request serves both flags.
    if (war.CdmBattle || war.CdmLobby)
        _session.Send(PvpCdmScoreInfoReqMsg{.CharId = charId});
    if (war.ClubBattle)
        _session.Say(GameData::InText("CLUB_BATTLE_LAND", "This is a free PK zone."));
    // Tyranny picks tab 3 even when other flags are set too; any other land goes back to tab 0.
    map.WarTab = war.Tyranny ? 3 : 0;
    map.RefreshWarBoard();
    // The events screen offers the way out only on an event's own land.
    _session.Mark(View::MenuEvents);
}

void LandRules::ClearPkHostiles()
{
    // Only the marks go; the land's flags and the server-wide switches stay.
    _session.Get<CombatState>().Pvp.PkHostiles.clear();
    RefreshPk();
}

void LandRules::OnServerInfo(const ServerInfoMsg& msg)
{
    // A bare 8-byte message has no switch and keeps the stored value. With a ninth byte, 0 turns
    // it off and anything else on.
    if (msg.HasSwitch)
        _session.Get<CombatState>().Pvp.SchoolFreePk = msg.On;
    RefreshPk();
}

void LandRules::OnPkAdd(const PlayerKillingAddMsg& msg)
{
    // The list is capped at MaxPkHostiles, so a flood of marks can't make it grow without end.
    InsertBounded(_session.Get<CombatState>().Pvp.PkHostiles, MaxPkHostiles, msg.GaeaId);
    RefreshPk();
}

void LandRules::OnPkDel(const PlayerKillingDelMsg& msg)
{
    // Removing an id that isn't listed changes nothing, which covers players left out at the cap.
    _session.Get<CombatState>().Pvp.PkHostiles.erase(msg.GaeaId);
    RefreshPk();
}

void LandRules::OnBrightEvent(const ServerBrightEventInfoMsg& msg)
{
    // Follows the same rule as OnServerInfo but sets a separate switch, so neither message changes
    // the other's value.
    if (msg.HasSwitch)
        _session.Get<CombatState>().Pvp.BrightEvent = msg.On;
    RefreshPk();
}

} // namespace qel
