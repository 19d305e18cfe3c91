#include "net/RecvFramer.h"
#include "base/ByteWriter.h"
#include "net/NetConstants.h"
#include "net/PacketIO.h"

#include <gmock/gmock.h>
#include <lzo/lzo1x.h>

namespace qel {
namespace {

Message Msg(int32_t type, size_t payload, uint8_t fill = 0)
{
    return PacketIO::WithHeader(type, Bytes(payload, fill));
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Message Combined(ByteSpan data, bool compressed)
{
    Bytes stored(data.begin(), data.end());
    if (compressed) {
        lzo_init();
        std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
        stored.assign(data.size() + data.size() / 16 + 64 + 3, 0);
        lzo_uint length = 0;
        EXPECT_EQ(lzo1x_1_compress(data.data(), data.size(), stored.data(), &length, work.data()), LZO_E_OK);
        stored.resize(length);
    }
    ByteWriter writer;
    writer.U32(static_cast<uint32_t>(12 + stored.size())).I32(NetConstants::Compress).U8(compressed ? 1 : 0);
    writer.Zeros(3).Raw(stored);
    return writer.Take();
}

std::vector<Bytes> PopAll(RecvFramer& framer)
{
    std::vector<Bytes> out;
    Bytes message;
    while (framer.TryPop(message))
        out.push_back(message);
    return out;
}

TEST(RecvFramer, HandsOutWholeMessagesOnly)
{
    const Bytes inner = Join({Msg(4, 30), Msg(5, 1)});
    const Bytes stream = Join({Msg(1, 5, 1), Msg(2, 0), Combined(inner, true), Msg(3, 3064, 3)});
    // Cut into reads of every small size: nothing is lost, nor handed out early.
    for (size_t piece = 1; piece <= 17; ++piece) {
        RecvFramer framer;
        std::vector<Bytes> out;
        for (size_t at = 0; at < stream.size(); at += piece) {
            framer.Add(ByteSpan(stream).subspan(at, std::min(piece, stream.size() - at)));
            for (Bytes& message : PopAll(framer))
                out.push_back(std::move(message));
        }
        EXPECT_THAT(out, testing::ElementsAre(Msg(1, 5, 1), Msg(2, 0), Msg(4, 30), Msg(5, 1), Msg(3, 3064, 3)))
            << piece;
    }

    RecvFramer framer;
    framer.Add(ByteSpan(stream).first(7));
    Bytes message{9};
    EXPECT_FALSE(framer.TryPop(message));
    EXPECT_EQ(framer.Held(), 7u);
}

TEST(RecvFramer, DropsEverythingHeldAfterAnImpossibleSize)
{
    for (const uint32_t size : {7u, 3073u, 4294967295u}) {
        RecvFramer framer;
        ByteWriter bad;
        bad.U32(size).I32(5).Zeros(8);
        framer.Add(Join({bad.Take(), Msg(6, 4)}));
        EXPECT_THAT(PopAll(framer), testing::IsEmpty()) << size;
        EXPECT_EQ(framer.Held(), 0u);
        framer.Add(Msg(7, 1));
        EXPECT_THAT(PopAll(framer), testing::ElementsAre(Msg(7, 1)));
    }
}

TEST(RecvFramer, UnpacksCombinedMessagesBeforeWhatFollows)
{
    const Bytes inner = Join({Msg(11, 2), Msg(12, 40, 0xAB), Msg(13, 0)});
    for (const bool compressed : {false, true}) {
        RecvFramer framer;
        framer.Add(Join({Combined(inner, compressed), Msg(14, 1)}));
        EXPECT_THAT(PopAll(framer), testing::ElementsAre(Msg(11, 2), Msg(12, 40, 0xAB), Msg(13, 0), Msg(14, 1)))
            << compressed;
    }
    // One inside another, and an unpacked size of exactly the largest message.
    RecvFramer framer;
    const Bytes largest = Msg(15, 3064, 0x5A);
    framer.Add(Combined(Combined(Join({Combined(largest, true), Msg(16, 3)}), false), true));
    EXPECT_THAT(PopAll(framer), testing::ElementsAre(largest, Msg(16, 3)));
}

TEST(RecvFramer, DropsACombinedMessageThatCannotBeUnpacked)
{
    Bytes corrupt = Combined(Join({Msg(21, 100), Msg(22, 100)}), true);
    std::fill(corrupt.begin() + 14, corrupt.end(), 0xFF);
    ByteWriter empty;
    empty.U32(12).I32(NetConstants::Compress).Zeros(4);
    ByteWriter tooBig;
    tooBig.U32(12).I32(NetConstants::Compress).U8(1).Zeros(3);

    Bytes deep = Msg(23, 1);
    for (int level = 0; level <= RecvFramer::MaxNesting; ++level)
        deep = Combined(deep, level % 2 == 1);

    struct Case {
        std::string Name;
        Bytes Combined;
    };
    for (const Case& c : std::vector<Case>{
             {"corrupt", corrupt},
             {"empty", empty.Take()},
             {"compressed, no data", tooBig.Take()},
             {"compressed, short", Bytes{10, 0, 0, 0, 170, 0, 0, 0, 1, 0}},
             {"bigger than a message", Combined(Join({Msg(24, 3000), Msg(25, 100)}), true)},
             {"nested too deep", deep},
         }) {
        RecvFramer framer;
        framer.Add(Join({c.Combined, Msg(26, 2)}));
        Bytes message;
        EXPECT_FALSE(framer.TryPop(message)) << c.Name;
        EXPECT_THAT(PopAll(framer), testing::ElementsAre(Msg(26, 2))) << c.Name;
    }
}

TEST(RecvFramer, KeepsItsBufferForASteadyStream)
{
    RecvFramer framer;
    const Bytes message = Msg(31, 3000);
    Bytes out;
    for (int i = 0; i < 1000; ++i) {
        framer.Add(ByteSpan(message).first(1500));
        framer.Add(ByteSpan(message).subspan(1500));
        ASSERT_TRUE(framer.TryPop(out));
    }
    EXPECT_EQ(framer.Capacity(), 8192u);

    for (int i = 0; i < 100; ++i)
        framer.Add(message);
    EXPECT_GE(framer.Capacity(), 300000u);
    EXPECT_EQ(PopAll(framer).size(), 100u);
    framer.Add(Msg(32, 1));
    framer.Reset();
    EXPECT_FALSE(framer.TryPop(out));
}

} // namespace
} // namespace qel
