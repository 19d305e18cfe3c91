/*
 * Checks how the registry files actors under keys, finds them again and lets go of them. Lookups
 * turn a crow type and an id into a key, so one id can stand for several actors at once. Removal
 * and clearing also reach the queue of pending crows and the map of moves, which are kept by the
 * same keys and may hold entries for actors that don't exist yet. The scene owns the actors'
 * objects, so the tests watch both the registry and the objects themselves.
 */
#include "world/ActorRegistry.h"
#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "testbed/driver/Driver.h"
#include "world/CrowActor.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

class ActorRegistryTest : public testing::Test {
protected:
    // The key is stored as given, so a caller that wants a player, a summon or a pet has to pass
    // the key with its bits already set. The actor gets a record, because its type is read from
    // there.
    CrowActor& Add(uint32_t key, CrowKind kind = CrowKind::Mob)
    {
        CrowActor& actor = SceneObject::Create("Crow", &_registry.CrowRoot()).Add<CrowActor>();
        actor.Info.emplace();
        actor.Info->Kind = kind;
        _registry.Register(key, &actor);
        return actor;
    }

    void Queue(uint32_t key) { _registry.QueueCrow({.GlobId = key}); }

    std::vector<uint32_t> Queued()
    {
        std::vector<uint32_t> keys;
        for (const auto& pending : _registry.PendingCrows())
            keys.push_back(pending.GlobId);
        return keys;
    }

    // Declared before the registry, so the engine and its scene exist when the registry is made
    // and are still there when it is destroyed.
    testbed::Driver _driver{{.Width = 64, .Height = 64}};
    ActorRegistry _registry;
};

TEST_F(ActorRegistryTest, CrowTypesFindTheirOwnKeys)
{
    // Four actors share id 5 and differ only in the bits added to the key, so none of them
    // replaces another.
    CrowActor& monster = Add(5);
    CrowActor& player = Add(ActorRegistry::PcKey(5), CrowKind::Pc);
    CrowActor& summon = Add(ActorRegistry::SummonKey(5));
    CrowActor& pet = Add(5 | ActorRegistry::PetKeyBit);
    EXPECT_EQ(ActorRegistry::PcKey(5), 0x80000005u);

    struct Case {
        int Type;
        CrowActor* Expected;
    };
    // Types 1 and 2 both look under the plain id. The pet has no type that leads to it and is
    // found only by its full key.
    for (const Case& c : {Case{0, &player}, Case{1, &monster}, Case{2, &monster}, Case{6, &summon}, Case{3, nullptr},
                          Case{4, nullptr}, Case{5, nullptr}, Case{7, nullptr}, Case{-1, nullptr}})
        EXPECT_EQ(_registry.CrowById(c.Type, 5), c.Expected) << c.Type;
    EXPECT_EQ(_registry.Find(5 | ActorRegistry::PetKeyBit), &pet);
    EXPECT_EQ(_registry.Pc(5), &player);
    EXPECT_EQ(_registry.Anyone(0, 5), &player);
    EXPECT_EQ(_registry.Anyone(2, 5), &monster);
    EXPECT_EQ(_registry.CrowTransform(6, 5), &summon.Object());
    EXPECT_EQ(_registry.CrowById(2, 6), nullptr);

    // The type comes from the actor's record, not from its key: 0 for a player, 1 for an NPC, and
    // 2 for other kinds, for an actor without a record and for null.
    EXPECT_EQ(ActorRegistry::CrowTypeOf(&player), 0);
    EXPECT_EQ(ActorRegistry::CrowTypeOf(&monster), 2);
    EXPECT_EQ(ActorRegistry::CrowTypeOf(&Add(9, CrowKind::Npc)), 1);
    EXPECT_EQ(ActorRegistry::CrowTypeOf(&Add(10, CrowKind::Other)), 2);
    monster.Info.reset();
    EXPECT_EQ(ActorRegistry::CrowTypeOf(&monster), 2);
    EXPECT_EQ(ActorRegistry::CrowTypeOf(nullptr), 2);
}

TEST_F(ActorRegistryTest, TheOwnAvatarIsOnlyFoundAsATransform)
{
    SceneObject& avatar = SceneObject::Create("Avatar");
    avatar.SetPosition({0, 2, 0});
    _registry.MyGaeaId = 77;
    EXPECT_EQ(_registry.CrowTransform(0, 77), nullptr); // before the avatar exists
    _registry.Avatar = &avatar;
    // Both the type and the id have to match: the same id under type 2 is somebody else.
    EXPECT_TRUE(_registry.IsMe(0, 77));
    EXPECT_FALSE(_registry.IsMe(2, 77));
    EXPECT_EQ(_registry.CrowById(0, 77), nullptr);
    EXPECT_EQ(_registry.Anyone(0, 77), nullptr);
    EXPECT_EQ(_registry.CrowTransform(0, 77), &avatar);
    // The height is added to the actor's own position, and this one stands at the origin.
    EXPECT_EQ(ActorRegistry::HeadOf(Add(1), 18), Vec3(0, 18, 0));
}

TEST_F(ActorRegistryTest, PlaceholdersAndDestroyedActorsAreNotFoundAndWalksSkipThem)
{
    CrowActor& first = Add(1);
    _registry.Register(2, nullptr); // a monster whose record is unknown keeps its key taken
    CrowActor& third = Add(3);
    CrowActor& gone = Add(4);
    // Key 4 stays registered here; the lookup and the walk have to notice by themselves that the
    // object is gone.
    gone.Object().Destroy();
    EXPECT_TRUE(_registry.Contains(2));
    EXPECT_EQ(_registry.CrowById(2, 2), nullptr);
    EXPECT_EQ(_registry.CrowById(2, 4), nullptr);
    EXPECT_THAT(_registry.Crows(), ElementsAre(&first, &third));

    // Removing while walking is safe, and the order of the rest stands.
    for (CrowActor* actor : _registry.Crows()) {
        // The first actor goes during the first step, so the loop still has to reach the third
        // after the registry has changed under it.
        if (actor == &first)
            _registry.RemoveCrow(1, false);
    }
    EXPECT_THAT(_registry.Crows(), ElementsAre(&third));
    EXPECT_TRUE(first.Object().IsDestroyed());
}

TEST_F(ActorRegistryTest, RemovingPurgesTheQueuesAndFadesOrDestroys)
{
    CrowActor& fading = Add(1);
    CrowActor& dropped = Add(2);
    // Key 1 is queued twice, around key 7, so the purge has to take out every entry of that key
    // and keep the order of the others.
    Queue(1), Queue(7), Queue(1), Queue(8);
    _registry.CrowMoves()[1] = {};
    _registry.CrowMoves()[7] = {};
    _driver.Frames();

    _registry.RemoveCrow(1, true);
    EXPECT_THAT(Queued(), ElementsAre(7, 8));
    EXPECT_FALSE(_registry.CrowMoves().contains(1));
    EXPECT_FALSE(_registry.Contains(1));
    EXPECT_TRUE(fading.Dead);
    EXPECT_FALSE(fading.Object().IsDestroyed()); // it fades out on its own

    _registry.RemoveCrow(2, false);
    EXPECT_TRUE(dropped.Object().IsDestroyed());

    // A key that is not registered only purges the queues.
    _registry.RemoveCrow(7, true);
    // Key 7 had a queued crow and a move but no actor, and both are gone now.
    EXPECT_THAT(Queued(), ElementsAre(8));
    EXPECT_TRUE(_registry.CrowMoves().empty());
}

TEST_F(ActorRegistryTest, RemovingAnActorThatIsDyingLetsItFinishItsOwnFade)
{
    CrowActor& actor = Add(1);
    _driver.Frames();
    const float died = Time::Game();
    actor.Kill();
    // One second in, the fade is well under way. If the removal started it afresh, the body would
    // last until about 2.75 s after death.
    while (Time::Game() < died + 1)
        _driver.Frames();
    const Handle<SceneObject> body = &actor.Object();
    _registry.RemoveCrow(1, true);
    // The fade began 0.05 s after death and lasts 1.75 s: it ends at 1.8 s, not 1.75 s after the removal.
    while (Time::Game() < died + 1.78f)
        _driver.Frames();
    // A frame is a sixtieth of a second, so the clock stands at 1.797 s at the latest, just before
    // the end. The handle is used because it turns empty once the object goes, where a reference
    // would dangle.
    EXPECT_TRUE(body);
    while (Time::Game() < died + 1.82f)
        _driver.Frames();
    _driver.Frames();
    EXPECT_FALSE(body);
}

TEST_F(ActorRegistryTest, ClearingDestroysEveryActorAndKeepsTheQueueOnlyWhenAsked)
{
    CrowActor& a = Add(1);
    CrowActor& b = Add(ActorRegistry::PcKey(2), CrowKind::Pc);
    // A key without an actor has to get through the clearing too.
    _registry.Register(3, nullptr);
    Queue(4);
    _registry.CrowMoves()[4] = {};

    // False spares only the queue of pending crows; the moves are dropped either way.
    _registry.ClearCrows(false);
    EXPECT_TRUE(a.Object().IsDestroyed());
    EXPECT_TRUE(b.Object().IsDestroyed());
    EXPECT_EQ(_registry.Size(), 0u);
    EXPECT_TRUE(_registry.CrowMoves().empty());
    EXPECT_THAT(Queued(), ElementsAre(4));

    // The registry is already empty here, and the queue is still cleared.
    _registry.ClearCrows(true);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ActorRegistryTest, RootsAreMadeOnceAndAgainAfterTheyGo)
{
    SceneObject& crows = _registry.CrowRoot();
    EXPECT_EQ(crows.Name(), "Crows");
    EXPECT_EQ(&_registry.CrowRoot(), &crows);
    EXPECT_EQ(_registry.PcRoot().Name(), "Players");
    crows.Destroy();
    // Only the old root's address is compared: the next request has to make a new object and not
    // hand back the destroyed one.
    EXPECT_NE(&_registry.CrowRoot(), &crows);
}

} // namespace
} // namespace qel
