/*
 * Lays out small scenes on the ground plane with the caster at the origin and checks which actors
 * a skill picks, and in what order. Mob and Member add actors, Select wraps the fixture's vectors
 * in a SkillTargeting::Scene and asks for a pick, and Ids reduces the pick to ids. The skill gives
 * the shape and the side to hit, the level row the range, angle and counts. Actors have to be
 * added before the Select that should see them.
 */
#include "combat/SkillTargeting.h"

#include "combat/SkillExecution.h"
#include "gamedata/CrowInfo.h"
#include "gamedata/SkillHash.h"
#include "gamedata/SkillInfo.h"
#include "model/PlayerRecords.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using Exec = SkillExecution;
constexpr uint32_t Me = 500;

class SkillTargetingTest : public testing::Test {
protected:
    SkillTargetingTest()
    {
        // Mob and Member hand out pointers into this vector, and growing past its capacity would
        // move the elements and leave those pointers dangling. A test with more than 32 actors has
        // to raise the number.
        _actors.reserve(32);
        _mob.Kind = CrowKind::Mob;
        _pc.Kind = CrowKind::Pc;
    }

    const CombatActor* Mob(uint32_t id, float x, float z, bool foe = true)
    {
        _actors.push_back({.Kind = WireCrow::Mob, .Id = id, .Position = {x, 0, z}, .Info = &_mob, .Foe = foe});
        return &_actors.back();
    }
    const CombatActor* Member(uint32_t id, float x, float z)
    {
        _party.push_back({.GaeaId = id});
        _actors.push_back({.Kind = WireCrow::Pc, .Id = id, .Position = {x, 0, z}, .Info = &_pc});
        return &_actors.back();
    }
    SkillTargetPick Select(SkillInfo skill, SkillLevel row, const CombatActor* main)
    {
        const SkillTargeting::Scene scene{Vec3{0, 0, 0}, Me, _actors, _party, _selected};
        return SkillTargeting(scene).SelectSkillTargets(skill, row, main);
    }
    static std::vector<uint32_t> Ids(const SkillTargetPick& pick)
    {
        std::vector<uint32_t> ids;
        for (const SkillTarget& t : pick.Targets)
            ids.push_back(t.Id);
        return ids;
    }

    CrowInfo _mob, _pc;
    std::vector<CombatActor> _actors;
    std::vector<PartyMember> _party;
    const CombatActor* _selected = nullptr;
};

TEST_F(SkillTargetingTest, CapsFollowTheLevelCount)
{
    EXPECT_EQ(SkillTargeting::Cap(0), 1);
    EXPECT_EQ(SkillTargeting::Cap(5), 5);
    EXPECT_EQ(SkillTargeting::Cap(40), 23);
}

TEST_F(SkillTargetingTest, AreasAroundTheCasterListNearestFoesFirst)
{
    Mob(1, 30, 0);
    Mob(2, 15, 0);
    Mob(3, 0, 12, false);
    Mob(4, 200, 0);
    const SkillInfo nova{.ImpactTar = Exec::TarSelf, .ImpactRealm = Exec::RealmZone, .ImpactSide = Exec::SideEnemy};
    // Mob 2 at 15 comes before mob 1 at 30 although it was added later. Mob 3 at 12 would lead the
    // list if it were a foe.
    const auto pick = Select(nova, {.ApplyRange = 30, .TarNum = 5}, nullptr);
    EXPECT_TRUE(pick.Found);
    EXPECT_EQ(Ids(pick), (std::vector<uint32_t>{2, 1})) << "within range + 6 + body; non-foes never";
    EXPECT_EQ(pick.Targets[0].Kind, WireCrow::Mob);
    EXPECT_FALSE(Select(nova, {.ApplyRange = 1, .TarNum = 5}, nullptr).Found);

    const SkillInfo self{.ImpactTar = Exec::TarSelf, .ImpactRealm = Exec::RealmSelf, .ImpactSide = Exec::SideEnemy};
    const auto own = Select(self, {}, nullptr);
    EXPECT_TRUE(own.Found);
    EXPECT_EQ(own.Targets, (std::vector<SkillTarget>{{WireCrow::Pc, Me}}));
}

TEST_F(SkillTargetingTest, ConesMeasureTheAngleToTheMain)
{
    const CombatActor* main = Mob(1, 0, 20);
    const float r = 20;
    // ApplyAngle spans the whole cone, so 90 leaves 45 degrees on either side of the line to the
    // main. Both mobs stand 20 away like the main, so only their 44 and 46 degrees tell them
    // apart.
    Mob(2, r * std::sin(44 * DegToRad), r * std::cos(44 * DegToRad));
    Mob(3, r * std::sin(46 * DegToRad), r * std::cos(46 * DegToRad));
    const SkillInfo cone{.ImpactTar = Exec::TarSpec, .ImpactRealm = Exec::RealmFanwize, .ImpactSide = Exec::SideEnemy};
    const auto pick = Select(cone, {.ApplyRange = 30, .ApplyAngle = 90, .TarNum = 9}, main);
    EXPECT_EQ(Ids(pick), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(pick.Position, main->Position);
    EXPECT_FALSE(Select(cone, {}, nullptr).Found) << "needs a live main";
}

TEST_F(SkillTargetingTest, LinesPierceForwardOnly)
{
    const CombatActor* main = Mob(1, 0, 40);
    Mob(2, 2, 10);
    Mob(3, -3, 20);
    Mob(4, 1, 30);
    Mob(5, 0, -10);
    Mob(6, 28, 5);
    const SkillInfo line{.ImpactTar = Exec::TarSelfToSpec, .ImpactSide = Exec::SideEnemy};
    // The main comes first although it is farthest, then the others by distance. PierceNum 3
    // counts the main too, so mobs 2 and 3 use it up and mob 4 is dropped.
    const auto pick = Select(line, {.ApplyRange = 20, .PierceNum = 3, .TarNum = 9}, main);
    EXPECT_EQ(Ids(pick), (std::vector<uint32_t>{1, 2, 3}));
    // TarNum 1 does not shorten a line; PierceNum is the count that applies.
    const auto wide = Select(line, {.ApplyRange = 20, .PierceNum = 9, .TarNum = 1}, main);
    EXPECT_EQ(Ids(wide), (std::vector<uint32_t>{1, 2, 3, 4})) << "behind and beside are never listed";
}

TEST_F(SkillTargetingTest, ZonesAroundTheMainListOnlyFoesThere)
{
    const CombatActor* npc = Mob(1, 0, 50, false);
    Mob(2, 5, 50);
    Mob(3, 0, 0);
    const SkillInfo zone{.ImpactTar = Exec::TarZone, .ImpactSide = Exec::SideEnemy};
    // The zone is centred on the main at z 50: mob 2 is 5 away from it, mob 3 beside the caster is
    // 50 away.
    const auto pick = Select(zone, {.ApplyRange = 10, .TarNum = 5}, npc);
    EXPECT_EQ(Ids(pick), (std::vector<uint32_t>{2}));
    _actors[1].Dead = true;
    EXPECT_FALSE(Select(zone, {.ApplyRange = 10, .TarNum = 5}, npc).Found);
}

TEST_F(SkillTargetingTest, FriendlySkillsFallBackToThePlayerAndAddTheParty)
{
    const SkillInfo heal{.ImpactTar = Exec::TarSpec, .ImpactRealm = Exec::RealmZone, .ImpactSide = Exec::SideOur};
    auto pick = Select(heal, {.ApplyRange = 10, .TarNum = 3}, nullptr);
    EXPECT_EQ(pick.Targets, (std::vector<SkillTarget>{{WireCrow::Pc, Me}}));

    Member(10, 0, 19.5f);
    Member(11, 0, 12);
    Member(12, 0, 25);
    Member(13, 0, 5);
    _actors.back().Dead = true;
    // Member 13 at 5 is nearest but dead, so member 11 at 12 becomes the focus. Seen from there,
    // member 10 is 7.5 away and member 12 is 13 away, hence the order 11, 10, 12.
    pick = Select(heal, {.ApplyRange = 10, .TarNum = 3}, nullptr);
    EXPECT_EQ(Ids(pick), (std::vector<uint32_t>{11, 10, 12}))
        << "the nearest live member is the focus, then within 20 of it";
    pick = Select(heal, {.ApplyRange = 10, .TarNum = 2}, nullptr);
    EXPECT_EQ(Ids(pick), (std::vector<uint32_t>{11, 10}));

    _party.push_back({.GaeaId = Me});
    _selected = &_actors[0];
    const SkillTargeting::Scene scene{Vec3{0, 0, 0}, Me, _actors, _party, _selected};
    const SkillTargeting targeting(scene);
    // Member 10 at 19.5 is farther than member 11, so the selection wins over distance.
    EXPECT_EQ(targeting.ResolvePartyTarget(nullptr), &_actors[0]) << "the selected member";
    EXPECT_EQ(targeting.NearestPartyMember(12), nullptr) << "strictly below";
    std::vector<SkillTarget> list{{WireCrow::Pc, Me}};
    // The limit of 2 includes the entry already in the list, so only one member is added.
    targeting.AddPartyNear({0, 0, 0}, 100, list, 2);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(SkillTargetingTest, HitActorsSkipThePlayerTheGoneAndRepeats)
{
    const CombatActor* a = Mob(1, 0, 0);
    Mob(2, 0, 0);
    _actors.back().Dead = true;
    const CombatActor* other = Member(20, 5, 0); // another player, hit as anyone else
    const SkillTargeting::Scene scene{Vec3{0, 0, 0}, Me, _actors, _party, nullptr};
    // In order: the player, a live mob, a dead one, an id that no actor has, another player, and
    // the live mob again.
    const std::vector<SkillTarget> list{{WireCrow::Pc, Me},  {WireCrow::Mob, 1}, {WireCrow::Mob, 2},
                                        {WireCrow::Mob, 99}, {WireCrow::Pc, 20}, {WireCrow::Mob, 1}};
    const auto hits = SkillTargeting(scene).ResolveSkillHitActors(list, a);
    EXPECT_EQ(hits, (std::vector<const CombatActor*>{a, other}));
}

} // namespace
} // namespace qel
