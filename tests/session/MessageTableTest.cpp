#include "session/MessageTable.h"
#include "base/ByteWriter.h"
#include "base/Handle.h"
#include "testbed/support/LogCapture.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

Message Msg(int32_t type, size_t payload = 0)
{
    ByteWriter w;
    w.U32(static_cast<uint32_t>(8 + payload)).I32(type).Zeros(payload);
    return w.Take();
}

struct Topic : Tracked {
    void OnOwn(ByteSpan) { Heard.push_back("owner"); }
    void OnWatch(ByteSpan) { Heard.push_back("watcher"); }
    void OnFail(ByteSpan) { throw InvalidData("count {} past the end", 9); }
    std::vector<std::string> Heard;
};

TEST(MessageTable, OneOwnerATypeAndWatchersHearFirst)
{
    MessageTable table;
    Topic topic;
    table.On(4648, &topic, &Topic::OnOwn);
    EXPECT_THROW(table.On(4648, &topic, &Topic::OnOwn), std::logic_error);
    table.Observe(4648, &topic, &Topic::OnWatch);
    table.Observe(4649, &topic, &Topic::OnWatch);

    EXPECT_TRUE(table.Dispatch(Msg(4648)));
    EXPECT_EQ(topic.Heard, (std::vector<std::string>{"watcher", "owner"}));
    // Watched but owned by nobody, and unknown: both go unclaimed.
    EXPECT_FALSE(table.Dispatch(Msg(4649)));
    EXPECT_FALSE(table.Dispatch(Msg(1234)));
    EXPECT_EQ(topic.Heard.size(), 3u);
}

TEST(MessageTable, AFailingHandlerCostsOnlyItsMessage)
{
    MessageTable table;
    Topic topic;
    table.On(3163, &topic, &Topic::OnFail);
    table.On(3165, &topic, &Topic::OnOwn);
    testbed::LogCapture log;
    table.Feed(Msg(3163, 1));
    table.Feed(Bytes{1, 2, 3});
    table.Feed(Msg(3165));
    EXPECT_TRUE(log.Has("[LIVE] message 3163 (9 bytes): count 9 past the end"));
    EXPECT_TRUE(log.Has("[LIVE] message -1 (3 bytes)"));
    EXPECT_EQ(topic.Heard, std::vector<std::string>{"owner"});
}

} // namespace
} // namespace qel
