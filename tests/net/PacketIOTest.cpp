#include "net/PacketIO.h"
#include "base/ByteReader.h"
#include "net/NetConstants.h"
#include "tests/net/NetTestSettings.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(PacketIO, FramesAHeaderAndAPayload)
{
    EXPECT_EQ(PacketIO::WithHeader(1659), (Bytes{8, 0, 0, 0, 0x7B, 6, 0, 0}));
    const Message message = PacketIO::WithHeader(-2, Bytes{1, 2, 3});
    EXPECT_EQ(message, (Bytes{11, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3}));
    EXPECT_EQ(PacketIO::ReadType(message), -2);
    EXPECT_EQ(PacketIO::ReadSize(message), 11u);
    EXPECT_THROW(PacketIO::ReadType(Bytes(7)), InvalidData);

    Bytes preallocated(12, 0xAA);
    PacketIO::WriteHeader(preallocated, 2361);
    EXPECT_EQ(preallocated, (Bytes{12, 0, 0, 0, 0x39, 9, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_THROW(PacketIO::WriteHeader(std::span(preallocated).first(4), 1), std::invalid_argument);

    const Message answer = PacketIO::HeartbeatAns();
    EXPECT_EQ(answer.size(), 24u);
    EXPECT_EQ(PacketIO::ReadType(answer), NetConstants::HeartbeatClientAns);
    EXPECT_TRUE(std::all_of(answer.begin() + 8, answer.end(), [](uint8_t b) { return b == 0; }));
}

TEST(PacketIO, WritesFixedFieldsAsAsciiAndReadsThemAsCodePage1252)
{
    struct Case {
        std::string Value;
        Bytes Field;
    };
    for (const Case& c : std::vector<Case>{{"abcd", {'a', 'b', 'c', 0, 0}},
                                           {"ab", {'a', 'b', 0, 0, 0}},
                                           {"", {0, 0, 0, 0, 0}},
                                           {"Ren\xC3\xA9", {'R', 'e', 'n', 0, 0}},
                                           {"\xC3\xA9t\xC3\xA9", {'?', 't', '?', 0, 0}},
                                           {"a\xF0\x9F\x98\x80", {'a', '?', '?', 0, 0}}}) {
        Bytes dest(7, 0xEE);
        PacketIO::WriteCString(dest, 1, 4, c.Value);
        EXPECT_EQ(Bytes(dest.begin() + 1, dest.begin() + 5), Bytes(c.Field.begin(), c.Field.begin() + 4)) << c.Value;
        EXPECT_EQ(dest[0], 0xEE);
        EXPECT_EQ(dest[5], 0xEE);
    }
    Bytes small(4);
    EXPECT_THROW(PacketIO::WriteCString(small, 2, 3, "x"), std::out_of_range);

    const Bytes source = {'h', 0xE9, 0, 'x', 'y', 'z', 0x80};
    EXPECT_EQ(PacketIO::ReadCString(source, 0, 5), "h\xC3\xA9");
    EXPECT_EQ(PacketIO::ReadCString(source, 2, 5), "");
    EXPECT_EQ(PacketIO::ReadCString(source, 3, 2), "xy");
    EXPECT_EQ(PacketIO::ReadCString(source, 3, 50), "xyz\xE2\x82\xAC");
    EXPECT_EQ(PacketIO::ReadCString(source, 9, 5), "");
}

TEST(PacketIO, PadsEachMessageWithAStringUnlikeTheTwoBefore)
{
    const testing_net::PracticeNet net;
    const auto& strings = NetConstants::Settings().GarbageData;
    const Message answer = PacketIO::HeartbeatAns();
    std::vector<std::string> used;
    for (int i = 0; i < 40; ++i) {
        const Message padded = PacketIO::AddGarbage(answer);
        ASSERT_GT(padded.size(), answer.size());
        const size_t length = padded.size() - answer.size();
        EXPECT_EQ(PacketIO::ReadSize(padded), padded.size());
        EXPECT_EQ(PacketIO::ReadType(padded), NetConstants::HeartbeatClientAns);
        const std::string padding(padded.begin() + 8, padded.begin() + 8 + static_cast<ptrdiff_t>(length));
        EXPECT_THAT(strings, testing::Contains(padding));
        EXPECT_TRUE(std::all_of(padded.begin() + 8 + static_cast<ptrdiff_t>(length), padded.end(),
                                [](uint8_t b) { return b == 0; }));
        for (size_t back = 1; back <= 2 && back <= used.size(); ++back)
            EXPECT_NE(padding, used[used.size() - back]);
        used.push_back(padding);
    }
    // Three strings may never be enough to vary, but five must all turn up in forty draws.
    EXPECT_EQ(std::set<std::string>(used.begin(), used.end()).size(), strings.size());

    const Message request = PacketIO::WithHeader(2470, Bytes{7, 0, 0, 0});
    const Message padded = PacketIO::AddGarbage(request);
    EXPECT_EQ(Bytes(padded.end() - 4, padded.end()), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(request, PacketIO::WithHeader(2470, Bytes{7, 0, 0, 0}));
}

TEST(PacketIO, LinksThatTakeTurnsEachKeepTheirOwnTwoStringsApart)
{
    const auto paddingOf = [](const Message& padded) { return std::string(padded.begin() + 8, padded.end()); };
    // Five strings keep both rules; of three, each link still keeps its own.
    for (const size_t count : {5, 3}) {
        NetSettings settings = testing_net::PracticeSettings();
        settings.GarbageData.resize(count);
        const testing_net::PracticeNet net(settings);
        PacketIO::PaddingRing rings[2];
        std::vector<std::string> all;
        std::vector<std::string> each[2];
        for (const int link : {0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0}) {
            const std::string padding = paddingOf(PacketIO::AddGarbage(PacketIO::WithHeader(3153), rings[link]));
            for (std::vector<std::string>* seen : {&all, &each[link]}) {
                if (seen == &all && count < 5)
                    continue;
                for (size_t back = 1; back <= 2 && back <= seen->size(); ++back)
                    EXPECT_NE(padding, (*seen)[seen->size() - back]) << count << (seen == &all ? " all" : " own");
            }
            all.push_back(padding);
            each[link].push_back(padding);
        }
    }
}

} // namespace
} // namespace qel
