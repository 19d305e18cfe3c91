#include "base/Task.h"
#include "net/NetConstants.h"
#include "session/items/GroundLootTable.h"
#include "testbed/pack/tables/PracticeIds.h"
#include "testbed/server/game/Items.h"
#include "testbed/server/game/PracticeCombat.h"
#include "testbed/server/game/PracticeStory.h"
#include "tests/net/PracticeWorld.h"
#include "tests/session/CombatRig.h"
#include "tests/support/PracticeJoin.h"
#include "world/CrowActor.h"
#include "world/GroundLoot.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace qel {
namespace {

using testbed::PracticeStory;
using testing_net::PracticeWorld;
using testing_session::CombatRig;
namespace ids = testbed::PracticeIds;

/// The practice story over real sockets: Ayla joins as the story has her, a moth of the story's crowd stands
/// ahead, and what it leaves when it falls is hers once picked up.
class StoryJourney : public CombatRig {
protected:
    StoryJourney()
    {
        PracticeStory::Hero ayla = PracticeStory::AtLevel(PracticeWorld::Accounts()[0].Characters[0], 700, 100);
        story.emplace(world.agent, items, fights, std::vector{ayla});
        story->MapOn = std::make_shared<std::atomic<uint16_t>>(PracticeStory::StartMid);
        story->RespawnSeconds = 1;
        testbed::Crowd crowd;
        crowd.StepSeconds = 0;
        crowd.Crows = {{.GlobId = 40, .Main = ids::Moth, .Sub = 1, .Pos = {60, 0, 0}}};
        story->Populate(world.field, {{PracticeStory::StartMid, crowd}});
        story->MonsterHpAndExp = {{ids::Moth, {120, 30}}};
        story->Slain = [this](testbed::Peer& peer, const testbed::Crowd::Crow& crow) {
            story->DropLoot(peer, crow, {.GoldLow = 25, .GoldHigh = 25, .Items = {{.Id = ids::Blade}}});
        };
        Connect(test::JoinAyla(world.clock));
        EXPECT_TRUE(Until([&] { return live->IsWorldReady(); }));
        Context().Map = {2, 0};
    }

    template <class Done>
    bool Until(Done done, int frames = 3000)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.clock.Advance(testbed::ManualClock::FrameSeconds);
            driver.Frames(1);
        }
        return done();
    }

    PracticeWorld world;
    testbed::ItemDesk items{world.field};
    testbed::PracticeCombat fights{world.field, MyId};
    std::optional<PracticeStory> story;
};

TEST_F(StoryJourney, AFallenMothLeavesGoldAndAnItemThatArePickedUpAndItStandsAgain)
{
    EXPECT_EQ(Context().State.Money, 700);
    Animate();
    CrowActor& moth = AddCrow(40, {60, 0, 0});
    Combat().BindHud(hud);
    driver.Tap(driver.Find("Attack"));
    ASSERT_TRUE(Until([&] { return moth.Dead; }));
    EXPECT_TRUE(Until([&] { return Context().State.ExpNow == 130; })) << "the kill adds to what she had";
    ASSERT_TRUE(Until([&] { return Context().Loot().Loot().size() == 2; })) << "gold and the blade";

    Context().Loot().LootNearest(true);
    EXPECT_TRUE(Until([&] { return Context().State.Money == 725; })) << "the gold is added, not set";
    EXPECT_TRUE(Until([&] { return items.Bag().size() == 1; }));
    EXPECT_EQ(items.Bag().begin()->second.Id, ids::Blade);
    EXPECT_EQ(story->HeroOf(101)->Holdings.Money, 725);

    // It stands again where it was, at full HP, and can be fought again: the fallen one leaves the client's view
    // first.
    ASSERT_TRUE(Until([&] { return fights.HpOf(40) == 120; }, 6000));
    EXPECT_TRUE(Until([&] {
        const CrowActor* fallen = Context().Actors.Find(40);
        return !fallen || !fallen->Dead;
    }));
}

} // namespace
} // namespace qel
