/*
 * Sends small hand-built messages through a MessageTable and checks who hears them, in what order,
 * and what is logged when one is refused. Handlers are registered under the type of the struct
 * they read, or under a type given by number. Dispatch reports whether an owner took the message,
 * while Feed swallows a failure and turns it into a log line and a count. That handlers of raw
 * bytes are rejected is checked at compile time.
 */
#include "session/MessageTable.h"
#include "base/ByteWriter.h"
#include "base/Handle.h"
#include "testbed/support/LogCapture.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

Message Msg(int32_t type, size_t payload = 0)
{
    // The header is two 32-bit values, the length of the whole message and its type. Msg(3163, 1)
    // is therefore 9 bytes long and says so in its first field.
    ByteWriter w;
    w.U32(static_cast<uint32_t>(8 + payload)).I32(type).Zeros(payload);
    return w.Take();
}

/// Any message of at least a header, under whatever type it is registered for.
struct HeaderMsg {
    static constexpr int32_t Type = 4648;
    static constexpr size_t MinSize = 8;
    void Read(ByteReader&) {}
};
// Only the type is replaced; the smallest size and Read come from the base.
struct OtherHeaderMsg : HeaderMsg {
    static constexpr int32_t Type = 4649;
};

// Owner and watchers write into one list, so its order is the order of the calls.
struct Topic : Tracked {
    void OnOwn(const HeaderMsg&) { Heard.push_back("owner"); }
    void OnWatch(const HeaderMsg&) { Heard.push_back("watcher"); }
    void OnOtherWatch(const OtherHeaderMsg&) { Heard.push_back("watcher"); }
    void OnBytes(ByteSpan) {}
    std::vector<std::string> Heard;
};

// A handler must name the struct it reads: one of raw bytes does not compile.
template <class T>
concept RegistersBytes = requires(MessageTable& table, T* topic) { table.On(topic, &T::OnBytes); } ||
                         requires(MessageTable& table, T* topic) { table.Observe(topic, &T::OnBytes); } ||
                         requires(MessageTable& table, T* topic) { table.On(4648, topic, &T::OnBytes); } ||
                         requires(MessageTable& table) { table.On<HeaderMsg>(4648, [](ByteSpan) {}); };
// This is the counterpart that must hold. Without it, RegistersBytes could be false just because
// no registration of that form compiles.
template <class T>
concept RegistersStructs = requires(MessageTable& table, T* topic) { table.On(topic, &T::OnOwn); } &&
                           requires(MessageTable& table) { table.On<HeaderMsg>(4648, [](const HeaderMsg&) {}); };
static_assert(RegistersStructs<Topic> && !RegistersBytes<Topic>);

auto Failing()
{
    return [](const HeaderMsg&) { throw InvalidData("count {} past the end", 9); };
}

TEST(MessageTable, OneOwnerATypeAndWatchersHearFirst)
{
    MessageTable table;
    Topic topic;
    table.On(&topic, &Topic::OnOwn);
    // The second owner is turned away with an exception and the first one stays, as the single
    // "owner" entry below shows.
    EXPECT_THROW(table.On(&topic, &Topic::OnOwn), std::logic_error);
    table.Observe(&topic, &Topic::OnWatch);
    table.Observe(&topic, &Topic::OnOtherWatch);

    EXPECT_TRUE(table.Dispatch(Msg(4648)));
    EXPECT_EQ(topic.Heard, (std::vector<std::string>{"watcher", "owner"}));
    // Watched but owned by nobody, and unknown: both go unclaimed.
    EXPECT_FALSE(table.Dispatch(Msg(4649)));
    EXPECT_FALSE(table.Dispatch(Msg(1234)));
    // Two entries come from message 4648 and one from the watcher of 4649; message 1234 adds none.
    EXPECT_EQ(topic.Heard.size(), 3u);
}

TEST(MessageTable, AFailingHandlerCostsOnlyItsMessage)
{
    MessageTable table;
    Topic topic;
    table.On<HeaderMsg>(3163, Failing());
    table.On<HeaderMsg>(3165, [&topic](const HeaderMsg& msg) { topic.OnOwn(msg); });
    testbed::LogCapture log;
    table.Feed(Msg(3163, 1));
    // Three bytes are too few for a header, so there is no type to read and the log gives -1. Feed
    // must not throw here, or the next message would never be sent.
    table.Feed(Bytes{1, 2, 3});
    table.Feed(Msg(3165));
    EXPECT_TRUE(log.Has("[LIVE] message 3163 (9 bytes): count 9 past the end"));
    EXPECT_TRUE(log.Has("[LIVE] message -1 (3 bytes)"));
    EXPECT_EQ(topic.Heard, std::vector<std::string>{"owner"});
}

// The smallest size is checked against the whole message: Msg(3166, 1) has 9 bytes and is refused,
// Msg(3166, 4) has exactly 12 and is heard.
struct TwelveMsg {
    static constexpr int32_t Type = 3166;
    static constexpr size_t MinSize = 12;
    void Read(ByteReader&) {}
};

struct Reader : Tracked {
    void OnTwelve(const TwelveMsg&) { ++Heard; }
    int Heard = 0;
};

TEST(MessageTable, RefusalsAreLoggedOnceATypeAndThenCounted)
{
    testbed::LogCapture log;
    Reader reader;
    Topic topic;
    {
        // The table lives in a block of its own because its end writes the last lines. The log is
        // declared outside and outlives it.
        MessageTable table;
        table.On(&reader, &Reader::OnTwelve);
        table.On<HeaderMsg>(3163, Failing());
        for (int i = 0; i < 1234; ++i)
            table.Feed(Msg(3166, 1));
        for (int i = 0; i < 3; ++i)
            table.Feed(Msg(3163));
        // Earlier refusals don't block a type: a good message still reaches its handler.
        table.Feed(Msg(3166, 4));
        EXPECT_EQ(reader.Heard, 1);
        EXPECT_EQ(table.RefusedCount(3166), 1234u);
        EXPECT_EQ(log.Count("[LIVE] message 3166 (9 bytes): TwelveMsg: shorter than its 12 bytes"), 1);
        EXPECT_EQ(log.Count("[LIVE] message 3163 (8 bytes): count 9 past the end"), 1);
        for (const char* line :
             {"[LIVE] 10 refusals of message 3166 so far", "[LIVE] 100 refusals of message 3166 so far",
              "[LIVE] 1000 refusals of message 3166 so far"})
            EXPECT_TRUE(log.Has(line)) << line;
        // Two first refusals, one for each type, and the three lines at 10, 100 and 1000. The end
        // of the table adds one total for each type, which makes seven.
        EXPECT_EQ(log.Lines().size(), 5u);
    }
    // What was not yet told is told when the table goes.
    EXPECT_TRUE(log.Has("[LIVE] 1234 refusals of message 3166 in all"));
    EXPECT_TRUE(log.Has("[LIVE] 3 refusals of message 3163 in all"));
    EXPECT_EQ(log.Lines().size(), 7u);
}

} // namespace
} // namespace qel
