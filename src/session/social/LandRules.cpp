#include "session/social/LandRules.h"
#include "session/social/WarMapMessages.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Log.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "session/SessionContext.h"
#include "session/combat/CombatTopics.h"
#include "session/social/WarMap.h"
#include "session/social/Wars.h"

namespace qel {
namespace {

namespace nc = NetConstants;

} // namespace

LandRules::LandRules(SessionContext& session) : _session(session)
{
    MessageTable& t = session.Messages;
    t.Own(nc::GctrlLandInfo, [this](ByteSpan msg) {
        if (msg.size() > 16)
            OnLandInfo(msg);
    });
    t.On(nc::GctrlServerInfo, this, &LandRules::OnServerInfo);
    t.On(nc::GctrlPlayerKillingAdd, this, &LandRules::OnPkAdd);
    t.On(nc::GctrlPlayerKillingDel, this, &LandRules::OnPkDel);
    t.On(nc::GctrlServerBrightEventInfo, this, &LandRules::OnBrightEvent);
}

void LandRules::RefreshPk() const
{
    _session.Combat().Pk.RefreshPkToggleUi();
}

void LandRules::OnLandInfo(ByteSpan msg)
{
    const ByteReader r(msg);
    const auto flag = [&](int64_t at) { return r.Holds(at, 1) && r.U8At(at) != 0; };
    LandWar& war = _session.Combat().State.Pvp.War;
    war = {.HasLandInfo = true,
           .ClubBattle = flag(12),
           .ClubDeathMatch = flag(14),
           .Pk = flag(16),
           .Tyranny = flag(62),
           .SchoolWars = flag(63),
           .CaptureTheFlag = flag(64),
           .CdmBattle = flag(65),
           .CdmLobby = flag(66),
           .PbgBattle = flag(67),
           .PbgLobby = flag(68),
           .Woe = flag(69)};
    OnWarLand();
    RefreshPk();
    Log::Info("[LIVE] LAND_INFO pk={} clubBattle={} cdm={} tyranny={} schoolWars={} ctf={} pbg={} woe={}", war.Pk,
              war.ClubBattle, war.ClubDeathMatch, war.Tyranny, war.SchoolWars, war.CaptureTheFlag, war.PbgBattle,
              war.Woe);
}

void LandRules::OnWarLand()
{
    const LandWar& war = _session.Combat().State.Pvp.War;
    Wars& wars = _session.WarNews();
    WarMap& map = _session.WarSide();
    const uint32_t charId = _session.CharacterId();
    if (war.Tyranny) {
        _session.Send(TyrannyTowerInfoReqMsg{.CharId = charId});
        if (!wars.TyrannyBoards.Requested)
            map.RequestWarBoards();
    } else {
        wars.TyrannyBoards.Clear();
    }
    if (map.InClubBattleMap()) {
        if (!wars.ClubWarBoards.Requested)
            map.RequestWarBoards();
    } else {
        wars.ClubWarBoards.Clear();
    }
    if (war.ClubDeathMatch) {
        if (wars.CdmOldBoards.Clubs.empty()) {
            _session.Send(CdmRankListReqMsg{.MapKey = map.MapKey()});
            _session.Say(GameData::InText("CLUB_DEATHMATCH_LAND", "Club Challenge Area"));
        }
    } else {
        wars.CdmOldBoards.Clear();
    }
    if (war.CdmBattle || war.CdmLobby)
        _session.Send(PvpCdmScoreInfoReqMsg{.CharId = charId});
    if (war.ClubBattle)
        _session.Say(GameData::InText("CLUB_BATTLE_LAND", "This is a free PK zone."));
    map.WarTab = war.Tyranny ? 3 : 0;
    map.RefreshWarBoard();
}

void LandRules::ClearPkHostiles()
{
    _session.Combat().State.Pvp.PkHostiles.clear();
    RefreshPk();
}

void LandRules::OnServerInfo(ByteSpan msg)
{
    if (msg.size() > 8)
        _session.Combat().State.Pvp.SchoolFreePk = ByteReader(msg).U8At(8) != 0;
    RefreshPk();
}

void LandRules::OnPkAdd(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    _session.Combat().State.Pvp.PkHostiles.insert(ByteReader(msg).U32At(8));
    RefreshPk();
}

void LandRules::OnPkDel(ByteSpan msg)
{
    if (msg.size() < 12)
        return;
    _session.Combat().State.Pvp.PkHostiles.erase(ByteReader(msg).U32At(8));
    RefreshPk();
}

void LandRules::OnBrightEvent(ByteSpan msg)
{
    if (msg.size() > 8)
        _session.Combat().State.Pvp.BrightEvent = ByteReader(msg).U8At(8) != 0;
    RefreshPk();
}

} // namespace qel
