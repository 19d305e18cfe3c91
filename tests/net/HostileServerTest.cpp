/*
 * Checks how Hostile damages a burst of framed messages: the same seed gives the same bytes, and
 * the framing survives unless BreakEvery asks otherwise. Burst builds the input, Damage alters it,
 * and SizeAt walks the result from one size field to the next.
 */
#include "testbed/server/game/Hostile.h"
#include "testbed/server/game/Wire.h"

#include <cstring>
#include <gmock/gmock.h>

namespace qel::testbed {
namespace {

uint32_t SizeAt(const Bytes& bytes, size_t at)
{
    // The size is copied out because a message may start at an offset that is not aligned for a
    // uint32_t. The caller must leave four bytes after at.
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at, 4);
    return size;
}

// Three messages in one send, as a server writes a burst.
Bytes Burst()
{
    Bytes burst;
    for (int32_t type : {3200, 3201, 3202}) {
        const Bytes one = wire::Message(type, [&](ByteWriter& w) {
            w.F32(1.5f).U32(7).U16(3);
            // The explicit length 10 keeps the four zero bytes after the six characters; without
            // it the view would end at the first zero.
            w.Raw(AsBytes(std::string_view("a name\0\0\0\0", 10)));
        });
        burst.insert(burst.end(), one.begin(), one.end());
    }
    return burst;
}

TEST(HostileServer, TheSameSeedDamagesTheSameWayAndKeepsEachMessageWholeUnlessItBreaksTheFraming)
{
    Hostile first(42), second(42), other(43);
    // Zero turns framing damage off, which the walk below relies on.
    first.BreakEvery = second.BreakEvery = other.BreakEvery = 0;
    const Bytes burst = Burst();
    bool differs = false, changed = false;
    for (int round = 0; round < 200; ++round) {
        const Bytes damaged = first.Damage(burst);
        EXPECT_EQ(damaged, second.Damage(burst));
        // Once a difference is seen, the || skips further calls to other, so it falls out of step
        // with first; no later check depends on it.
        differs = differs || damaged != other.Damage(burst);
        changed = changed || damaged != burst;
        // Each message still says its own size and keeps its type, so the stream after it stays readable.
        size_t at = 0;
        int messages = 0;
        while (at < damaged.size()) {
            const uint32_t size = SizeAt(damaged, at);
            // Eight bytes hold the size and type. A smaller size would be no message, and a size
            // of zero would keep the walk in place forever.
            ASSERT_GE(size, 8u);
            ASSERT_LE(at + size, damaged.size());
            at += size;
            ++messages;
        }
        EXPECT_EQ(messages, 3);
    }
    EXPECT_TRUE(differs);
    EXPECT_TRUE(changed);
    // Damage is counted by message, not by call: 200 rounds of 3 messages give 600.
    EXPECT_EQ(first.Damaged(), 600u);
    EXPECT_EQ(first.Broken(), 0u);

    Hostile breaking(1);
    // At 1 each message has its framing broken, so one call on the burst counts 3.
    breaking.BreakEvery = 1;
    const Bytes broken = breaking.Damage(burst);
    EXPECT_NE(broken, burst);
    EXPECT_EQ(breaking.Broken(), 3u);
}

} // namespace
} // namespace qel::testbed
