/*
 * Decides whether another player may be attacked, from the map, the player's own PK switch, duels,
 * wars and each side's school, club and party. The rules object is rebuilt from a scene for each
 * question, so a case edits the fixture's fields and simply asks again. A peaceful map overrules
 * everything, and a running duel works even with the switch off. Otherwise the map must allow PvP
 * before the switch and the zone or war rules count. Edits pile up within a case, so the order of
 * its steps matters.
 */
#include "combat/PvpRules.h"

#include "combat/CombatActor.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/MapInfo.h"
#include "model/PlayerState.h"
#include "model/PvpState.h"
#include "tests/gamedata/GameDataPack.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

class PvpRulesTest : public test::GameDataPack {
protected:
    // By default the two players differ in school, club and party. The other one has two ids, 100
    // as an actor and 900 as a character, and some lists use the first and some the second.
    PvpRulesTest()
    {
        _pc.Kind = CrowKind::Pc;
        _pc.Level = 10;
        _player.School = 0;
        _player.ClubId = 7;
        _player.PartyId = 3;
        _other = {.Kind = WireCrow::Pc, .Id = 100, .Info = &_pc};
        _state.Allegiances[100] = {.School = 1, .CharId = 900, .Club = 8, .Party = 4};
    }

    bool Hostile() const
    {
        // Built anew on each call, so changes to the peace flag and the switch take effect.
        const PvpRules::Scene scene{_state, _player, &_map, _mapPeace, _pkOn};
        return PvpRules(scene).IsHostilePlayer(&_other);
    }
    PvpRules::Scene Scene() const { return {_state, _player, &_map, _mapPeace, _pkOn}; }

    CrowInfo _pc;
    PlayerState _player;
    PvpState _state;
    MapInfo _map;
    CombatActor _other;
    bool _mapPeace = false;
    bool _pkOn = true;
};

TEST_F(PvpRulesTest, DuelFoesAreHostileEvenWithThePkSwitchOff)
{
    _pkOn = false;
    _player.Dueling = true;
    _state.DuelFight = true;
    _state.DuelFoes = {100};
    EXPECT_TRUE(Hostile());
    // The foe list still holds actor id 100, but this duel type compares it with character id 900,
    // so the match is lost until the list changes.
    _state.DuelType = PvpState::DuelByCharId;
    EXPECT_FALSE(Hostile()) << "type 3 names character ids";
    _state.DuelFoes = {900};
    EXPECT_TRUE(Hostile());
    _state.DuelFight = false;
    EXPECT_FALSE(Hostile());
    // Being an opponent does not depend on the fight having begun; being hostile does.
    EXPECT_TRUE(PvpRules(Scene()).IsDuelOpponent(&_other)) << "an opponent before the fight begins";
    _mapPeace = true;
    _state.DuelFight = true;
    EXPECT_FALSE(Hostile()) << "never on a peaceful map";
}

TEST_F(PvpRulesTest, OnlyPvpMapsLetTheSwitchMatter)
{
    _map.PkZone = true;
    EXPECT_FALSE(PvpRules(Scene()).PvpMap()) << "a PK zone needs a reason";
    EXPECT_FALSE(Hostile());
    // The zone alone is not enough; a free-PK flag on the map, or a school-wide one as in the next
    // case, supplies the reason.
    _map.FreePk = true;
    EXPECT_TRUE(PvpRules(Scene()).CanPkToggle());
    EXPECT_TRUE(Hostile());
    _pkOn = false;
    EXPECT_FALSE(Hostile());
    _pkOn = true;
    _state.War.HasLandInfo = true;
    EXPECT_FALSE(PvpRules(Scene()).PvpMap()) << "the land info overrides the record's zone";
    // Once land info is present, its own PK flag decides in place of the map record.
    _state.War.Pk = true;
    EXPECT_TRUE(Hostile());
    // Party members are matched by actor id, and that protection comes before the zone rules.
    _player.Party = {{.GaeaId = 100}};
    EXPECT_FALSE(Hostile()) << "party members are safe";
    _mapPeace = true;
    _player.Party.clear();
    EXPECT_FALSE(PvpRules(Scene()).CanPkToggle());
    EXPECT_FALSE(Hostile());
}

TEST_F(PvpRulesTest, ZoneRulesInOrder)
{
    _map.PkZone = true;
    _state.SchoolFreePk = true;
    EXPECT_TRUE(Hostile()) << "another school";
    _state.Allegiances[100].School = 0;
    EXPECT_FALSE(Hostile());
    // The personal list holds character ids, hence 900, and makes even a schoolmate hostile.
    _state.PkHostiles = {900};
    EXPECT_TRUE(Hostile()) << "on the personal list";
    _state.PkHostiles.clear();
    // The record is shared through the actor's info pointer, so this edit reaches the other player
    // directly.
    _pc.Level = 31;
    EXPECT_TRUE(Hostile()) << "above the PK level limit";
    // The level is still 31, but under war rules both players now share a school, so they are on
    // one side.
    _state.War.HasLandInfo = _state.War.Pk = _state.War.CaptureTheFlag = true;
    EXPECT_FALSE(Hostile()) << "capture the flag drops the level rule and falls to the war's sides";
}

TEST_F(PvpRulesTest, WarSides)
{
    _state.War.HasLandInfo = true;
    _state.War.CaptureTheFlag = true;
    EXPECT_TRUE(Hostile()) << "other school, other party";
    _state.Allegiances[100].Party = 3;
    EXPECT_FALSE(Hostile()) << "other school but our party";

    _state.War = {.HasLandInfo = true, .Woe = true};
    // Replacing the whole entry also drops the character id and party set by the fixture.
    _state.Allegiances[100] = {.School = 0, .Club = 7};
    EXPECT_FALSE(Hostile()) << "same club";
    // Club 0 means no club, so sides fall back to schools, where both are 0.
    _player.ClubId = 0;
    EXPECT_FALSE(Hostile()) << "clubless: the school rule, and the school is ours";
    _state.Allegiances[100].School = 2;
    EXPECT_TRUE(Hostile());
    _player.School = 1;
    _state.Allegiances[100].School = 0;
    EXPECT_TRUE(Hostile()) << "school 0 is a school like the others";
    // School 0 is valid, so a missing school is -1 and has to be tested for separately.
    _state.Allegiances[100].School = -1;
    EXPECT_FALSE(Hostile()) << "a player of no known school is no school's foe";
    _player.School = 0;
    _state.Allegiances[100].School = 2;

    _state.War = {.HasLandInfo = true, .PbgLobby = true};
    _player.PartyId = 0;
    EXPECT_TRUE(Hostile()) << "without a party everyone is a foe";
    // Land info without a war or PK flag makes the map peaceful for players, whatever their
    // parties.
    _state.War = {.HasLandInfo = true};
    EXPECT_FALSE(Hostile());
    _state.War.ClubBattle = true;
    EXPECT_TRUE(Hostile()) << "clubless players fight everyone in a club battle";
}

TEST_F(PvpRulesTest, NotAPlayerOrDeadIsNeverHostile)
{
    _map.PkZone = _map.PkMap = true;
    EXPECT_TRUE(Hostile());
    _other.Dead = true;
    EXPECT_FALSE(Hostile());
    _other.Dead = false;
    // The actor's own kind still says player; the record it points to decides. Without a record
    // the actor is not treated as a player either.
    _pc.Kind = CrowKind::Mob;
    EXPECT_FALSE(Hostile());
    _other.Info = nullptr;
    EXPECT_FALSE(Hostile());
    EXPECT_FALSE(PvpRules(Scene()).IsHostilePlayer(nullptr));
}

TEST(CombatActor, RequestKindsFollowTheRecord)
{
    CrowInfo pc{.Kind = CrowKind::Pc}, npc{.Kind = CrowKind::Npc}, mob{.Kind = CrowKind::Mob, .BodyRadius = 9};
    EXPECT_EQ(CrowTypeOf(&pc), WireCrow::Pc);
    EXPECT_EQ(CrowTypeOf(&npc), WireCrow::Npc);
    EXPECT_EQ(CrowTypeOf(&mob), WireCrow::Mob);
    // Without a record the request kind is monster and the body radius falls back to 4.
    EXPECT_EQ(CrowTypeOf(nullptr), WireCrow::Mob);
    CombatActor summon{.IsSummon = true, .Info = &mob};
    EXPECT_FALSE(IsMob(&summon));
    summon.IsSummon = false;
    EXPECT_TRUE(IsMob(&summon));
    EXPECT_EQ(BodyRadius(&summon), 9);
    EXPECT_EQ(BodyRadius(nullptr), 4);
}

} // namespace
} // namespace qel
