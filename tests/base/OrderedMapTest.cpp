/*
 * Pins down the order and lifetime rules of a map that keeps insertion order, the repeatability of
 * a seeded generator, and the clocks behind the static Time functions. The map tests read the keys
 * back by walking the map, so the walk itself is under test along with the lookups. The time test
 * moves a ManualClock by hand and then reads Time, which means each expectation depends on the
 * steps before it.
 */
#include "base/OrderedMap.h"
#include "base/Random.h"
#include "base/Time.h"

#include "testbed/support/ManualClock.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

std::vector<int> Keys(const OrderedMap<int, std::string>& map)
{
    std::vector<int> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

TEST(OrderedMap, WalksInInsertionOrderAndReplacesInPlace)
{
    OrderedMap<int, std::string> map;
    map.Set(3, "c");
    map.Set(1, "a");
    map.Set(2, "b");
    // Setting a key that is present swaps its value and leaves its place alone: 3 stays in front,
    // giving 3, 1, 2.
    map.Set(3, "C");
    EXPECT_THAT(Keys(map), ElementsAre(3, 1, 2));
    EXPECT_EQ(*map.Find(3), "C");
    EXPECT_TRUE(map.Erase(1));
    EXPECT_FALSE(map.Erase(1));
    // Erasing gives up the place, so key 1 comes back at the end and not between 3 and 2.
    map.Set(1, "again");
    EXPECT_THAT(Keys(map), ElementsAre(3, 2, 1));
}

TEST(OrderedMap, ToleratesChangeWhileWalked)
{
    OrderedMap<int, std::string> map;
    for (int key = 0; key < 5; ++key)
        map.Set(key, std::to_string(key));
    std::vector<std::string> seen;
    for (auto& [key, value] : map) {
        seen.push_back(value); // Erased entries stay alive while the walk holds them.
        // On key 1 the walk loses the entry it stands on and one ahead of it, and gains one at the
        // end. It must skip 3 and still reach 9; five entries less two plus one leaves the four of
        // Size().
        if (key == 1) {
            map.Erase(1);
            map.Erase(3);
            map.Set(9, "9");
        }
    }
    EXPECT_THAT(seen, ElementsAre("0", "1", "2", "4", "9"));
    EXPECT_THAT(Keys(map), ElementsAre(0, 2, 4, 9));
    EXPECT_EQ(map.Size(), 4u);
}

TEST(OrderedMap, AnErasedValueDiesAtOnceUnlessAWalkHoldsIt)
{
    OrderedMap<int, std::shared_ptr<int>> map;
    map.Set(1, std::make_shared<int>(1));
    map.Set(2, std::make_shared<int>(2));
    // Weak pointers watch the values without owning them, so expired() tells whether the map has
    // let go.
    const std::weak_ptr<int> first = *map.Find(1);
    const std::weak_ptr<int> second = *map.Find(2);
    map.Erase(1);
    EXPECT_TRUE(first.expired());
    for ([[maybe_unused]] const auto& entry : map) {
        map.Erase(2);
        EXPECT_FALSE(second.expired()) << "the walk still holds it";
    }
    EXPECT_TRUE(second.expired());
}

TEST(Random, OneSeedGivesOneSequenceAndRangesExcludeTheTop)
{
    Random first(42);
    Random second(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(first.Bits(), second.Bits());

    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // The seed is fixed, so the 1000 draws are the same on each run and the set cannot vary
        // from run to run.
        seen.insert(random.Range(2, 5));
        const float value = random.Value();
        EXPECT_TRUE(value >= 0 && value <= 1);
    }
    EXPECT_THAT(seen, ElementsAre(2, 3, 4));
    // An empty range gives back its bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    // The width of this range is 2^32 - 1, which does not fit in an int.
    EXPECT_EQ(random.Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);
    EXPECT_NEAR(glm::length(random.OnUnitSphere()), 1, 1e-5f);
}

TEST(Time, GameTimeIsCappedAfterAStallAndSkipsAPause)
{
    testbed::ManualClock clock;
    clock.NextFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::Game(), 0.1f);
    clock.NextFrame(5); // A stall.
    // Game time takes the capped delta for the 5 second frame, while unscaled time takes all of
    // it: 0.1 + 5 = 5.1.
    EXPECT_FLOAT_EQ(Time::Delta(), Time::MaxDelta);
    EXPECT_FLOAT_EQ(Time::Unscaled(), 5.1f);
    // Has to come before the frame that ends the pause. That frame's 60 seconds then add nothing
    // to game time, though unscaled time still counts them: 5.1 + 60 = 65.1.
    Time::SkipPause();
    clock.NextFrame(60);
    EXPECT_FLOAT_EQ(Time::Delta(), 0);
    EXPECT_FLOAT_EQ(Time::Game(), 0.1f + Time::MaxDelta);
    clock.Advance(0.5f);
    EXPECT_FLOAT_EQ(Time::Real(), 65.6f); // Real time runs on within the frame.
    EXPECT_FLOAT_EQ(Time::Unscaled(), 65.1f);
}

} // namespace
} // namespace qel
