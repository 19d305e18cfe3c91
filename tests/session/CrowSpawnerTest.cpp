/*
 * Drives the crow spawner inside a test world and checks which actors stand afterwards. A test
 * feeds wire messages, or queues a crow straight into the actor registry, runs frames, then reads
 * the actors, the queues and the captured log. A report for a new id only waits in a queue; the
 * body is built in a later frame once the world is ready, so a check on a new actor needs both
 * Ready() and a frame. A report for an actor that already stands acts at once, without a frame.
 * Tests that write new data files must reset the cached data before they look again.
 */
#include "session/world/CrowSpawner.h"
#include "base/ByteWriter.h"
#include "data/AssetPaths.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "gamedata/GameData.h"
#include "net/NetConstants.h"
#include "platform/Files.h"
#include "session/core/Picking.h"
#include "session/social/Pets.h"
#include "session/world/PetSkins.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/pack/cast/PracticeCast.h"
#include "testbed/pack/tables/CrowWriter.h"
#include "testbed/pack/tables/TaggedBody.h"
#include "testbed/server/game/Crowd.h"
#include "testbed/server/game/Wire.h"
#include "tests/session/WorldRig.h"
#include "view/hud/GameHud.h"
#include "world/CrowActor.h"

#include <cmath>
#include <gtest/gtest.h>

namespace qel {
namespace {

using testbed::Crowd;
namespace wire = testbed::wire;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

/// A 3133 of the full length; `action` 1 walks it to `target`, above 10 reports it dead.
Bytes Drop(uint32_t id, uint16_t mid, uint16_t sid, Vec3 pos, int32_t action = 0, uint32_t hp = 0,
           Vec3 target = Vec3(0), Vec3 dir = Vec3(0, 0, 1), float scale = 1)
{
    // The order and the gaps are the format, as the writer knows no field names. With three floats
    // to a vector, the id starts at byte 12, the position at 16 and again at 56, the HP at 72, the
    // action at 84 and the target at 100. A field moved here would make every test below feed a
    // different report.
    return wire::Message(NetConstants::GctrlDropCrow, [&](ByteWriter& w) {
        w.U16(mid).U16(sid).Zeros(8).U32(id).V3(pos).V3(dir).F32(scale).Zeros(12).V3(pos).Zeros(4);
        w.U32(hp).Zeros(8).I32(action).U32(1).Zeros(8).V3(target);
    });
}

// The start counts as much as the end: tests read it back as the position the server last gave for
// the actor.
Bytes MoveTo(uint32_t id, Vec3 from, Vec3 to)
{
    return Crowd::CrowMoveTo(id, {from.x, from.y, from.z}, {to.x, to.y, to.z}, false);
}

class CrowSpawnerTest : public testing_session::WorldRig {
protected:
    // Null for a key that nobody holds and also for one that is kept without an actor; Contains()
    // tells the two apart.
    CrowActor* Actor(uint32_t key) { return Context().Actors.Find(key); }
    CrowSpawner& Spawner() { return Context().Get<CrowSpawner>(); }
};

TEST_F(CrowSpawnerTest, ReportsWaitForTheWorldThenTwelveAreBuiltAFrame)
{
    for (uint32_t id = 1; id <= 13; ++id)
        Feed(Drop(id, 2, 1, Vec3(10.f * static_cast<float>(id), 0, 0)));
    // Three frames would be enough to build all thirteen, so an empty registry shows that the
    // world is what they wait for.
    Frames(3);
    EXPECT_EQ(Spawner().PendingCrowCount(), 13u);
    EXPECT_EQ(Context().Actors.Size(), 0u);

    Ready();
    Frames(1);
    // Twelve of the thirteen go in the first frame, in the order they were reported, which leaves
    // id 13 for the next.
    EXPECT_EQ(Context().Actors.Size(), 12u);
    EXPECT_FALSE(Actor(13));
    Frames(1);
    ASSERT_TRUE(Actor(13));

    const CrowActor& golem = *Actor(1);
    // The name is made of the main id 2 and the sub id 1, each filled up to three digits, and the
    // actor's key.
    EXPECT_EQ(golem.Object().Name(), "Mob_CN_002_001_1");
    EXPECT_EQ(golem.Object().Parent()->Name(), "Crows");
    // The drop carried 0 HP and no death action, so the zero counts as unsent and the golem starts
    // at its maximum.
    EXPECT_EQ(golem.HpNow, 1000);
    EXPECT_EQ(golem.HpMax, 1000);
    EXPECT_TRUE(golem.Anim.Get());
    EXPECT_GE(golem.Height, 4);
    EXPECT_LE(golem.Height, 22);
    const auto* pick = golem.Object().Get<CapsuleCollider>();
    ASSERT_TRUE(pick);
    EXPECT_TRUE(pick->IsTrigger());
    EXPECT_GE(pick->Radius(), 3);
}

TEST_F(CrowSpawnerTest, AFloodOfMadeUpIdsBeforeTheWorldIsReadyQueuesNoMoreThanItsBound)
{
    // Two queues fill side by side: drops under ids from 1, and moves under ids from 100001 that
    // no drop names. The 200 extra passes go beyond both bounds, which holds only while the bound
    // on moves is no higher than this number.
    const uint32_t flood = CrowSpawner::MaxPendingCrows + 200;
    for (uint32_t id = 1; id <= flood; ++id) {
        Feed(Drop(id, 2, 1, Vec3(0)));
        Feed(MoveTo(100000 + id, Vec3(0), Vec3(40, 0, 0)));
    }
    EXPECT_EQ(Spawner().PendingCrowCount(), CrowSpawner::MaxPendingCrows);
    EXPECT_EQ(Context().Actors.CrowMoves().size(), CrowSpawner::MaxWaitingMoves);
    // A known id's move is still replaced by its latest, and the first reports are the ones built.
    Feed(MoveTo(100001, Vec3(0), Vec3(0, 0, 60)));
    EXPECT_NEAR(Context().Actors.CrowMoves().at(100001).Tar.z, 60, 0.01f);
    Ready();
    Frames(1);
    EXPECT_TRUE(Actor(1));
}

TEST_F(CrowSpawnerTest, AFloodOfMonstersStandsAtItsBoundAndOneThatLeavesMakesRoom)
{
    Ready();
    // One frame has to work off the whole queue here. At twelve a frame, the thousand reports
    // below could take 84 frames.
    Spawner().CrowBuildsPerFrame = 2 * CrowSpawner::MaxPendingCrows;
    Feed(Drop(1, 2, 1, Vec3(0)));
    Feed(Crowd::DropPc({.GaeaId = 8101, .Name = "Corrin", .Level = 1, .Pos = {20, 0, 0}}));
    Frames(1);
    // Ids of unknown records each keep a key: they fill the view as real monsters would.
    for (uint32_t id = 2; id <= CrowSpawner::MaxCrows + 1; ++id)
        Feed(Drop(id, 9, 9, Vec3(0)));
    Frames(1);
    // Golem 1 and the ids 2 to 1000 make up the thousand, so 1001 is the one turned away. Players
    // are taken off the total because they share the registry.
    EXPECT_EQ(Context().Actors.Size() - Context().Actors.PcCount(), CrowSpawner::MaxCrows);
    EXPECT_TRUE(Context().Actors.Pc(8101)) << "other players stand apart from the bound";
    EXPECT_FALSE(Context().Actors.Contains(CrowSpawner::MaxCrows + 1));
    Feed(Drop(5000, 2, 1, Vec3(0)));
    Frames(1);
    EXPECT_FALSE(Actor(5000));
    // Two reports have been turned away by now, 1001 and 5000, yet the line is written once.
    EXPECT_EQ(log.Count("not built: 1000 stand in view already"), 1);

    // What stands is still moved by its reports, and one that leaves makes room.
    Feed(Drop(1, 2, 1, Vec3(30, 0, 0)));
    EXPECT_EQ(Actor(1)->Object().Position(), Vec3(30, 0, 0));
    // A pair holds the crow type and then the id. Id 7 is one of the unknown records: it has no
    // actor, but its key took up a place, and giving that up is enough to let 5000 in.
    Feed(Crowd::DropOut({{2, 7}}));
    Feed(Drop(5000, 2, 1, Vec3(0)));
    Frames(1);
    EXPECT_TRUE(Actor(5000));
}

TEST_F(CrowSpawnerTest, UnknownRecordsKeepTheirKeyAndUnbuildableBodiesStandInAsCapsules)
{
    Ready();
    Feed(Drop(20, 9, 9, Vec3(0)));
    Feed(Drop(21, 2, 2, Vec3(5, 0, 0)));
    // Queued by hand because Drop() has no way to mark a crow as a summon. The bit in the id keeps
    // pet 7 apart from a monster with the same number.
    Context().Actors.QueueCrow({.Summon = true, .GlobId = 7 | ActorRegistry::PetKeyBit, .Mid = 99, .Sid = 99});
    Frames(1);

    EXPECT_TRUE(Context().Actors.Contains(20));
    EXPECT_FALSE(Actor(20));
    // Later reports of the unknown id are skipped without a word.
    Feed(Drop(20, 9, 9, Vec3(0)));
    Frames(1);
    EXPECT_FALSE(Actor(20));
    EXPECT_EQ(Spawner().PendingCrowCount(), 0u);

    CrowActor* mob = Actor(21);
    ASSERT_TRUE(mob);
    EXPECT_EQ(mob->Object().Name(), "Mob_CN_002_002_21");
    EXPECT_EQ(mob->Object().LocalScale(), Vec3(8, 12, 8));
    EXPECT_FALSE(mob->Anim.Get());
    EXPECT_TRUE(log.Has("[LIVE] crow CN_002_002 (gone_for_good.chf) using stand-in: "));

    CrowActor* pet = Actor(7 | ActorRegistry::PetKeyBit);
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->Object().Name(), fmt::format("Other_pet_{}", 7 | ActorRegistry::PetKeyBit));
    EXPECT_EQ(pet->Object().LocalScale(), Vec3(10, 14, 10));
    EXPECT_TRUE(pet->IsSummon);
    // There is no record 99/99 to give the pet its HP, so its maximum is 1.
    EXPECT_EQ(pet->HpMax, 1);
    const Renderer* body = pet->Object().Get<Renderer>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetMaterial()->MainColor(), Color(1, 0.82f, 0.25f, 1));
    // The brackets are empty because no skin file is known for this pet, while the monster above
    // names the file that could not be used.
    EXPECT_TRUE(log.Has("[LIVE] crow pet () using stand-in: no skin"));

    // A server that brings one unbuildable monster after another fills no log: one line, then a count.
    for (uint32_t id = 100; id < 130; ++id)
        Feed(Drop(id, 2, 2, Vec3(5, 0, 0)));
    // Thirty bodies at twelve a frame need three frames: 12, 12 and 6.
    Frames(3);
    EXPECT_TRUE(Actor(129));
    // Monster 21 wrote this line already, so the one line stands for 31 builds.
    EXPECT_EQ(log.Count("[LIVE] crow CN_002_002 (gone_for_good.chf) using stand-in: "), 1);
    EXPECT_EQ(log.Count(fmt::format("[LIVE] 10 warnings about message {} so far", NetConstants::GctrlDropCrow)), 1);
}

TEST_F(CrowSpawnerTest, ATapOnTheDrawnBodyPicksItsActor)
{
    Ready();
    Feed(Drop(1, 2, 1, Vec3(0, 0, 0)));
    Feed(Drop(21, 2, 2, Vec3(40, 0, 0)));
    Frames(2);
    // Golem 1 is drawn with its model and 21 as a plain capsule; both kinds must answer a tap.
    for (const uint32_t key : {1u, 21u}) {
        CrowActor* actor = Actor(key);
        ASSERT_TRUE(actor);
        const Vec3 feet = actor->Object().Position();
        // Rays from the front at the middle of the body and just above its feet, and one from above its head.
        for (const auto& [from, to] :
             {std::pair{feet + Vec3(0, actor->Height / 2, -60), feet + Vec3(0, actor->Height / 2, 0)},
              std::pair{feet + Vec3(0, 1, -60), feet + Vec3(0, 1, 0)},
              std::pair{feet + Vec3(0, 60, -30), feet + Vec3(0, actor->Height / 2, 0)}}) {
            SCOPED_TRACE(::testing::Message() << key << " from " << from.y << " " << from.z);
            const auto hit = Picking::ActorsOnRay(Ray{from, Normalized(to - from)});
            // A ray can meet several actors, so the wanted one has to be among the hits, not the
            // only one.
            EXPECT_NE(std::ranges::find(hit, actor), hit.end());
        }
    }
}

TEST_F(CrowSpawnerTest, MoveOrdersWaitForTheirActorAndTheLatestWins)
{
    Feed(MoveTo(30, Vec3(0), Vec3(40, 0, 0)));
    Feed(MoveTo(30, Vec3(0, 0, 5), Vec3(0, 0, 60)));
    Feed(Drop(30, 2, 1, Vec3(0)));
    Ready();
    Frames(1);
    CrowActor* golem = Actor(30);
    ASSERT_TRUE(golem);
    EXPECT_TRUE(golem->Moving());
    ASSERT_FALSE(golem->Path().empty());
    EXPECT_NEAR(golem->Path().back().z, 60, 0.01f);
    // The order leaves the waiting list when its actor takes it over.
    EXPECT_TRUE(Context().Actors.CrowMoves().empty());
    // The order's start is the server's latest word on where the actor stands, not the drop's.
    EXPECT_EQ(golem->ServerAnchor(), Vec3(0, 0, 5));
    Frames(30);
    EXPECT_GT(golem->Object().Position().z, 1);

    // A built actor takes its orders at once, and its start as the server's position.
    const Vec3 here = golem->Object().Position() + Vec3(2, 0, 0);
    // The start is put 2 units beside the golem. An anchor taken from the golem's own position
    // would miss by far more than the 0.01 allowed below.
    Feed(MoveTo(30, here, Vec3(-50, 0, 0)));
    EXPECT_NEAR(golem->Path().back().x, -50, 0.01f);
    EXPECT_NEAR(golem->ServerAnchor().x, here.x, 0.01f);
    EXPECT_NEAR(golem->ServerAnchor().z, here.z, 0.01f);
}

TEST_F(CrowSpawnerTest, ReportsOfBuiltActorsMoveThemAndADeadOneReportedAliveComesBack)
{
    Ready();
    Feed(Drop(40, 2, 1, Vec3(0)));
    Frames(1);
    CrowActor* first = Actor(40);
    ASSERT_TRUE(first);
    // Reported dead while alive: only placed.
    Feed(Drop(40, 2, 1, Vec3(12, 0, 3), 11));
    EXPECT_FALSE(first->Dead);
    EXPECT_EQ(first->Object().Position(), Vec3(12, 0, 3));
    EXPECT_EQ(first->ServerAnchor(), Vec3(12, 0, 3));
    // Reported walking: walks the route without a search.
    Feed(Drop(40, 2, 1, Vec3(12, 0, 3), 1, 0, Vec3(12, 0, 40)));
    EXPECT_TRUE(first->Moving());

    first->Kill();
    Feed(Drop(40, 2, 1, Vec3(20, 0, 0)));
    // The report removes the dead actor at once, and the new one comes only with the next frame.
    // In between the key has no actor, and afterwards it leads to a different one, so a pointer
    // must be looked up again after a return.
    EXPECT_FALSE(Actor(40));
    EXPECT_EQ(Spawner().PendingCrowCount(), 1u);
    Frames(1);
    CrowActor* second = Actor(40);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->Dead);

    // A monster that comes into view dead is built and dies at once.
    Feed(Drop(41, 2, 1, Vec3(30, 0, 0), 11));
    Frames(1);
    ASSERT_TRUE(Actor(41));
    // The death action counts when the body is built, although the same action changed nothing on
    // the living actor 40.
    EXPECT_TRUE(Actor(41)->Dead);
}

TEST_F(CrowSpawnerTest, OnlyALivingStopPlacesTheStopPads)
{
    Ready();
    Frames(1);
    constexpr std::string_view Pads = "[LIVE] buggy world_gate LandEffects";
    // Counted beforehand, so that lines written while the world came up are not put down to the
    // dead stop.
    const int before = log.Count(Pads);
    Feed(Drop(60, 9, 51, Vec3(0), 11));
    Frames(1);
    // Without this check a stop that was never built would also leave the count unchanged, and the
    // test would pass for the wrong reason.
    ASSERT_TRUE(Actor(60) && Actor(60)->Dead);
    EXPECT_EQ(log.Count(Pads), before);
    Feed(Drop(61, 9, 51, Vec3(20, 0, 0)));
    Frames(1);
    ASSERT_TRUE(Actor(61));
    EXPECT_TRUE(log.Has("[LIVE] buggy world_gate LandEffects: carts=2"));
}

TEST_F(CrowSpawnerTest, DropOutRemovesEachEntryByItsCrowTypeAndSkipsUnknownTypes)
{
    Ready();
    Feed(Drop(50, 2, 1, Vec3(0)));
    Feed(Drop(51, 1, 1, Vec3(10, 0, 0)));
    Context().Actors.QueueCrow({.Summon = true, .GlobId = ActorRegistry::SummonKey(52), .Mid = 2, .Sid = 1});
    Feed(Drop(53, 2, 1, Vec3(20, 0, 0)));
    Frames(1);
    ASSERT_EQ(Context().Actors.Size(), 4u);
    // The fourth is still queued when it leaves.
    Feed(Drop(54, 2, 1, Vec3(30, 0, 0)));
    // Type 7 is unknown, so 50 stays. Types 1 and 2 use the id as it is, while type 6 has to be
    // turned into a summon key first, because 52 is stored under SummonKey(52).
    Feed(Crowd::DropOut({{7, 50}, {1, 51}, {6, 52}, {2, 54}}));
    EXPECT_TRUE(Actor(50));
    EXPECT_FALSE(Actor(51));
    EXPECT_FALSE(Actor(ActorRegistry::SummonKey(52)));
    EXPECT_TRUE(Actor(53));
    // The entry for 54 has to leave the queue too, or the next frame would build a monster that is
    // already gone.
    EXPECT_EQ(Spawner().PendingCrowCount(), 0u);
}

TEST_F(CrowSpawnerTest, RegenerationKeepsTheFractionSoSlowHealersHealAtAnyFrameRate)
{
    EXPECT_FLOAT_EQ(CrowSpawner::CrowHpRegenPerSec(nullptr), 0);
    Ready();
    Feed(Drop(60, 2, 1, Vec3(0), 0, 500));
    Feed(Drop(61, 57, 5, Vec3(20, 0, 0), 0, 100));
    Frames(1);
    CrowActor* slow = Actor(60);
    CrowActor* fast = Actor(61);
    ASSERT_TRUE(slow && fast);
    EXPECT_FLOAT_EQ(CrowSpawner::CrowHpRegenPerSec(&*slow->Info), 3);
    EXPECT_FLOAT_EQ(CrowSpawner::CrowHpRegenPerSec(&*fast->Info), 1200);
    const int64_t slowBefore = slow->HpNow;
    const int64_t fastBefore = fast->HpNow;
    // Three points a second come to a twentieth of a point a frame.
    Frames(120);
    // 120 frames are two seconds, so 3 points a second make 6. If each frame dropped its fraction,
    // 0.05 would become 0 and the golem would never heal.
    EXPECT_NEAR(static_cast<double>(slow->HpNow - slowBefore), 6, 1);
    // At 20 points a frame, the tolerance of 21 allows for one frame more or less and a point of
    // rounding.
    EXPECT_NEAR(static_cast<double>(fast->HpNow - fastBefore), 2400, 21);
    // Full is full.
    slow->HpNow = slow->HpMax - 2;
    // A second offers 3 points where only 2 are missing, so the healing has to stop at the
    // maximum.
    Frames(60);
    EXPECT_EQ(slow->HpNow, slow->HpMax);
}

TEST_F(CrowSpawnerTest, TheSelectedMonstersFrameFollowsItsHealing)
{
    GameHud& hud = GameHud::Create();
    Ready();
    Feed(Drop(62, 57, 5, Vec3(0), 0, 100));
    Frames(1);
    Context().SelectTarget(Actor(62));
    // Before the HUD is bound nothing is shown.
    Frames(1);
    EXPECT_THROW(driver.FindText("CN_057_005"), std::runtime_error);
    // The monster was selected before there was a HUD and is not selected again, so it is the
    // running frames that bring its name up.
    Context().Hud = &hud;
    Frames(2);
    EXPECT_NO_THROW(driver.FindText("CN_057_005"));
}

TEST_F(CrowSpawnerTest, PositionsThatAreNotPointsAreIgnoredAndBadDirectionsOrScalesCountAsUnsent)
{
    Ready();
    Feed(Drop(70, 2, 1, Vec3(NaN, 0, 0)));
    // The position is good and only the walk's target is out of range, yet the whole report is
    // dropped, as the empty queue below shows.
    Feed(Drop(71, 2, 1, Vec3(0), 1, 0, Vec3(0, 2e7f, 0)));
    // Coordinates lie strictly inside ten million units: the bound itself is no point.
    Feed(Drop(73, 2, 1, Vec3(0, 0, 1e7f)));
    EXPECT_EQ(Spawner().PendingCrowCount(), 0u);
    EXPECT_TRUE(log.Has("[LIVE] message 3133 (120 bytes): DropCrowMsg: crow position is not a sane point"));

    // Only the direction and the scale are bad here, and neither costs the monster its place: it
    // is built unturned and with a finite size.
    Feed(Drop(72, 2, 1, Vec3(4, 0, 4), 0, 0, Vec3(0), Vec3(NaN, 0, 1), std::numeric_limits<float>::infinity()));
    Frames(1);
    CrowActor* golem = Actor(72);
    ASSERT_TRUE(golem);
    EXPECT_EQ(golem->Object().Rotation(), Quat(1, 0, 0, 0));
    EXPECT_TRUE(std::isfinite(golem->Object().LocalScale().x));

    Feed(MoveTo(72, Vec3(4, 0, 4), Vec3(std::numeric_limits<float>::infinity(), 0, 0)));
    EXPECT_FALSE(golem->Moving());

    // A huge scale is held to the largest one, so that the body's pick capsule cannot take every tap.
    Feed(Drop(73, 2, 1, Vec3(40, 0, 40), 0, 0, Vec3(0), Vec3(0, 0, 1), 1e30f));
    // The twin at scale 1 gives the size the record has by itself, so the ratio below is the scale
    // factor alone. Id 73 can be used again because its refused report left nothing behind.
    Feed(Drop(74, 2, 1, Vec3(60, 0, 60), 0, 0, Vec3(0), Vec3(0, 0, 1), 1));
    Frames(1);
    ASSERT_TRUE(Actor(73) && Actor(74));
    EXPECT_FLOAT_EQ(Actor(73)->Object().LocalScale().x, Actor(74)->Object().LocalScale().x * CrowSpawner::MaxDropScale);
    EXPECT_TRUE(log.Has("[LIVE] message 3620 (40 bytes): CrowMoveToMsg: move order position is not a sane point"));
}

TEST_F(CrowSpawnerTest, AnOwnPetWithoutARecordIsNamedAfterItselfAndOthersArePets)
{
    Ready();
    // Guid 8 matches the first pet queued below once the key bit is left out; pet 9 matches
    // nothing and so belongs to someone else.
    Context().Get<Pets>().MyPet = Pets::PetInfo{.Name = "Snow Husky", .Guid = 8};
    Context().Actors.QueueCrow({.Summon = true, .GlobId = 8 | ActorRegistry::PetKeyBit, .Mid = 99, .Sid = 99});
    Context().Actors.QueueCrow({.Summon = true, .GlobId = 9 | ActorRegistry::PetKeyBit, .Mid = 99, .Sid = 99});
    Frames(1);
    CrowActor* mine = Actor(8 | ActorRegistry::PetKeyBit);
    CrowActor* other = Actor(9 | ActorRegistry::PetKeyBit);
    ASSERT_TRUE(mine && other);
    EXPECT_EQ(mine->Info->Name(), "Snow Husky");
    EXPECT_EQ(other->Info->Name(), "Pet");
}

TEST_F(CrowSpawnerTest, PetsFindABodyByTheirNameWhenTheirOwnIsMissing)
{
    struct Case {
        std::string_view Name, Chf;
    };
    // A word anywhere in the name decides, whatever its case, and several words may lead to one
    // file. A name without such a word, like the empty one, gives an empty answer.
    for (const Case c :
         {Case{"Snow Husky", "Pet_001.chf"}, Case{"wolf dog", "Pet_001.chf"}, Case{"Moon Fairy", "pet_Fairy.chf"},
          Case{"Grizzly Bear", "pet_bear.chf"}, Case{"SIAMESE", "pet_cat.chf"}, Case{"Stegosaurus", "pet_Dinosaur.chf"},
          Case{"Panther", "pet_Leopard.chf"}, Case{"Pebble", ""}, Case{"", ""}})
        EXPECT_EQ(PetSkins::GuessPetSkin(c.Name), c.Chf) << c.Name;

    const Path objects = data.Path() / "Data" / "skinobject";
    // The name points to Pet_001.chf, but that file does not exist yet, so the pet's own missing
    // file comes back unchanged.
    EXPECT_EQ(PetSkins::ResolvePetSkin("gone.chf", "Snow Husky"), "gone.chf");
    Files::Write(objects / "Pet_001.chf", Files::Read(objects / std::string(testbed::PracticeCast::Pet)));
    // Lets the next lookup see the file just written.
    AssetPaths::Reset();
    EXPECT_EQ(PetSkins::ResolvePetSkin("gone.chf", "Snow Husky"), "Pet_001.chf");
    // A body of the pet's own that exists comes before any guess from its name.
    EXPECT_EQ(PetSkins::ResolvePetSkin(testbed::PracticeCast::Crab, "Snow Husky"), testbed::PracticeCast::Crab);
    // A monster whose name the pet's shares lends its body.
    EXPECT_EQ(PetSkins::ResolvePetSkin("", "Little Dusk Moth"), std::string(testbed::PracticeCast::Golem));
    EXPECT_EQ(PetSkins::ResolvePetSkin("", "Pebble"), "");
}

TEST_F(CrowSpawnerTest, APetBorrowsTheBodyOfTheFirstMonsterOfTheTableThatSharesItsName)
{
    // Under the first data the golem lends its body. The crab expected at the end therefore also
    // shows that no answer was carried over from here.
    EXPECT_EQ(PetSkins::ResolvePetSkin("", "Little Dusk Moth"), std::string(testbed::PracticeCast::Golem));
    // Two monsters of one name, the higher id first in the file; the order follows the new data.
    testbed::TaggedBody body(true);
    for (const testbed::PracticeCrow& crow :
         {testbed::PracticeCrow{
              .Main = 9, .Sub = 1, .Kind = 2, .NameKey = "DUSKMOTH", .Skin = std::string(testbed::PracticeCast::Crab)},
          testbed::PracticeCrow{.Main = 2,
          .Sub = 1,
          .Kind = 2,
          .NameKey = "DUSKMOTH",
          .Skin = std::string(testbed::PracticeCast::Golem)}})
        body.Record()
            .Block(1, 1, testbed::CrowBasicBlock(crow))
            .Block(2, 1, testbed::CrowActionBlock(crow))
            .EndRecord();
    // The table is replaced whole, so after the reset these two records are the only monsters
    // there are.
    Files::Write(data.Path() / "Data" / "glogic" / "crow.mnsf",
                 testbed::PcContainer("CROW", 515, body.Build(),
                                      &testbed::PackKeys::Standard().GetTable("V2021_0437_GJMY_C2_BuildCh")));
    GameData::Reset();
    // Record 9/1 stands before 2/1 in the file and wins with its crab; sorting by id would give
    // the golem.
    EXPECT_EQ(PetSkins::ResolvePetSkin("", "little duskmoth"), std::string(testbed::PracticeCast::Crab));
}

TEST_F(CrowSpawnerTest, AnotherPlayersPetSearchesForABodyByItsRecordsKeyNotTheKeysText)
{
    // The pet's own record has no body and no radius; a monster of the same key, whose text is "Dusk Moth", has one.
    testbed::TaggedBody body(true);
    for (const testbed::PracticeCrow& crow :
         {testbed::PracticeCrow{
              .Main = 9, .Sub = 7, .Kind = 2, .NameKey = "CN_002_001", .Radius = 0, .Skin = "gone.chf"},
          testbed::PracticeCrow{.Main = 2,
          .Sub = 1,
          .Kind = 2,
          .NameKey = "CN_002_001",
          .Skin = std::string(testbed::PracticeCast::Golem)}})
        body.Record()
            .Block(1, 1, testbed::CrowBasicBlock(crow))
            .Block(2, 1, testbed::CrowActionBlock(crow))
            .EndRecord();
    Files::Write(data.Path() / "Data" / "glogic" / "crow.mnsf",
                 testbed::PcContainer("CROW", 515, body.Build(),
                                      &testbed::PackKeys::Standard().GetTable("V2021_0437_GJMY_C2_BuildCh")));
    GameData::Reset();
    // The test rests on this: the key's text differs from the key itself. A search by "Dusk Moth"
    // would find the golem and lend its body.
    ASSERT_EQ(GameData::FindCrow(9, 7)->Name(), "Dusk Moth");
    Ready();
    Context().Actors.QueueCrow({.Summon = true, .GlobId = 9 | ActorRegistry::PetKeyBit, .Mid = 9, .Sid = 7});
    Frames(1);
    const CrowActor* pet = Actor(9 | ActorRegistry::PetKeyBit);
    ASSERT_TRUE(pet);
    // "CN_002_001" names no monster, so nothing lends its body and the pet stands in.
    EXPECT_EQ(pet->Info->SkinChf, "gone.chf");
    EXPECT_FALSE(pet->Anim.Get());
    EXPECT_EQ(pet->Info->BodyRadius, 4) << "a record without a radius gives the pet the usual one";
}

} // namespace
} // namespace qel
