/*
 * Judges from one scene of facts whether another player may be attacked. IsHostilePlayer is the
 * full test: a duel decides first, then the PK switch and PvpMap gate the rest, and WarRules has
 * the last word by event side. The scene is held by reference, so the caller must keep it alive as
 * long as the rules object.
 */
#include "combat/PvpRules.h"

#include "combat/CombatActor.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/GameRules.h"
#include "gamedata/MapInfo.h"
#include "model/PlayerState.h"
#include "model/PvpState.h"

#include <algorithm>

namespace qel {

bool PvpRules::DuelFoeSetHolds(const CombatActor& actor) const
{
    const PvpState& state = _scene.State;
    // DuelFoes holds character ids for this duel type and actor ids for the others, so here the
    // actor must first be mapped through its allegiance. An actor without an entry is no foe.
    if (state.DuelType != PvpState::DuelByCharId)
        return state.DuelFoes.contains(actor.Id);
    const auto found = state.Allegiances.find(actor.Id);
    return found != state.Allegiances.end() && state.DuelFoes.contains(found->second.CharId);
}

bool PvpRules::IsDuelFoe(const CombatActor* actor) const
{
    return actor && _scene.Player.Dueling && _scene.State.DuelFight && DuelFoeSetHolds(*actor);
}

bool PvpRules::IsDuelOpponent(const CombatActor* actor) const
{
    return actor && _scene.Player.Dueling && DuelFoeSetHolds(*actor);
}

bool PvpRules::InWarMap() const
{
    return _scene.State.War.InWarMap();
}

bool PvpRules::CurrentPkZone() const
{
    const LandWar& war = _scene.State.War;
    // Once land info is there, its flag wins even when it is false and the map record says PK
    // zone.
    if (war.HasLandInfo)
        return war.Pk;
    return _scene.Map && _scene.Map->PkZone;
}

bool PvpRules::PvpMap() const
{
    if (InWarMap())
        return true;
    if (!CurrentPkZone())
        return false;
    const MapInfo* map = _scene.Map;
    return _scene.State.SchoolFreePk || _scene.State.BrightEvent || (map && (map->PkMap || map->OpenPk || map->FreePk));
}

bool PvpRules::IsHostilePlayer(const CombatActor* actor) const
{
    if (!actor || !actor->Info || actor->Info->Kind != CrowKind::Pc || actor->Dead || _scene.MapPeace)
        return false;
    // Tested before the switch and the party, so a duel foe is hostile with PK off and even inside
    // the party.
    if (IsDuelFoe(actor))
        return true;
    if (!_scene.PkSwitchOn || !PvpMap())
        return false;
    const auto& party = _scene.Player.Party;
    if (std::ranges::any_of(party, [&](const PartyMember& member) { return member.GaeaId == actor->Id; }))
        return false;

    const PvpState& state = _scene.State;
    const PcAllegiance them = state.AllegianceOf(actor->Id);
    const MapInfo* map = _scene.Map;
    const bool ctf = state.War.CaptureTheFlag;
    if (CurrentPkZone()) {
        // Capture the flag turns off the free-PK, open-PK, school, bright event and level reasons;
        // PkMap and the personal list still count.
        if (map && (map->PkMap || (!ctf && (map->FreePk || map->OpenPk))))
            return true;
        if (state.SchoolFreePk && them.School >= 0 && !ctf && them.School != _scene.Player.School)
            return true;
        if (!ctf && state.BrightEvent)
            return true;
        if (state.PkHostiles.contains(them.CharId))
            return true;
        if (!ctf && actor->Info->Level > GameRules::Current().PkLimitLevel)
            return true;
        return WarRules(*actor);
    }
    return InWarMap() && WarRules(*actor);
}

// The first event flag set decides, so the order of the tests matters. A player without a club or
// party has everyone as club or party foe, while an unknown school (below 0) is never a school
// foe.
bool PvpRules::WarRules(const CombatActor& actor) const
{
    const LandWar& war = _scene.State.War;
    const PlayerState& player = _scene.Player;
    const PcAllegiance them = _scene.State.AllegianceOf(actor.Id);
    const bool clubFoe = !HasClub(player.ClubId) || them.Club != player.ClubId;
    const bool schoolFoe = them.School >= 0 && them.School != player.School;
    const bool partyFoe = player.PartyId == 0 || player.PartyId != them.Party;
    if (war.ClubBattle)
        return clubFoe;
    if (war.Woe)
        return HasClub(player.ClubId) && HasClub(them.Club) ? clubFoe : schoolFoe;
    if (war.ClubDeathMatch || war.CdmBattle || war.CdmLobby)
        return clubFoe;
    if (war.Tyranny || war.SchoolWars)
        return schoolFoe;
    if (war.CaptureTheFlag)
        return schoolFoe && partyFoe;
    if (war.PbgBattle || war.PbgLobby)
        return partyFoe;
    return false;
}

} // namespace qel
