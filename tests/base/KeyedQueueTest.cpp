#include "base/KeyedQueue.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

std::vector<int> Drain(KeyedQueue<int, int>& queue)
{
    std::vector<int> taken;
    while (const auto value = queue.Take())
        taken.push_back(*value);
    return taken;
}

TEST(KeyedQueue, TakesInOrderAndErasesEveryEntryOfAKeyKeepingTheOthersOrder)
{
    KeyedQueue<int, int> queue;
    for (const auto& [key, value] : {std::pair{1, 10}, {2, 20}, {1, 11}, {3, 30}})
        queue.Push(key, value, 100);
    EXPECT_EQ(queue.Count(1), 2u);
    queue.Erase(1);
    queue.Erase(9);
    EXPECT_EQ(queue.Size(), 2u);
    EXPECT_FALSE(queue.Contains(1));
    EXPECT_THAT(queue.Values(), ElementsAre(20, 30));

    // A key pushed again after its erasure stands once, at the end: its older entries stay gone.
    queue.Push(1, 12, 100);
    EXPECT_THAT(queue.Values(), ElementsAre(20, 30, 12));
    EXPECT_THAT(Drain(queue), ElementsAre(20, 30, 12));
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(queue.Contains(1));
}

TEST(KeyedQueue, ABoundCountsTheLivingAndErasedEntriesFreeTheirPlaces)
{
    KeyedQueue<int, int> queue;
    EXPECT_TRUE(queue.Push(1, 1, 2));
    EXPECT_TRUE(queue.Push(2, 2, 2));
    EXPECT_FALSE(queue.Push(3, 3, 2));
    queue.Erase(1);
    EXPECT_TRUE(queue.Push(3, 3, 2));
    EXPECT_THAT(Drain(queue), ElementsAre(2, 3));

    // Keys that come and go without end leave a queue that holds only the living ones.
    for (int key = 0; key < 100000; ++key) {
        queue.Push(key, key, 10);
        if (key % 2 == 0)
            queue.Erase(key);
    }
    EXPECT_EQ(queue.Size(), 10u);
    EXPECT_THAT(Drain(queue), ElementsAre(1, 3, 5, 7, 9, 11, 13, 15, 17, 19));
}

} // namespace
} // namespace qel
