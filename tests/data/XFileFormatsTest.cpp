/*
 * Checks how text .x files turn into binary tokens and how MSZIP-compressed ones are inflated. The
 * text tests run a body through TextToBinary and compare mostly the tokens as Describe prints
 * them. The compressed tests take well-formed input from XFileWriter and otherwise build the bytes
 * by hand, with StreamBits packing single deflate fields and codes into a one-block file.
 */
#include "data/mesh/XFileFormats.h"
#include "base/ByteReader.h"
#include "testbed/pack/XFileWriter.h"

#include <gmock/gmock.h>
#include <zlib.h>

namespace qel {
namespace {

using testing::ThrowsMessage;

/// The tokens of a binary stream, as text: "N:name S:text I[1,2] F[1.5] { } G ;".
std::string Describe(const Bytes& stream)
{
    ByteReader reader(stream);
    // The header is 16 bytes, and tokens start right after it.
    reader.Seek(16);
    std::string out;
    while (reader.Remaining() >= 2) {
        const uint16_t code = reader.U16();
        if (code == 1 || code == 2) {
            out += fmt::format("{}:{} ", code == 1 ? 'N' : 'S', AsText(reader.Take(reader.I32())));
        } else if (code == 6 || code == 7) {
            const int32_t count = reader.I32();
            std::vector<std::string> values;
            for (int i = 0; i < count; ++i)
                values.push_back(code == 6 ? std::to_string(static_cast<int32_t>(reader.U32()))
                                           : fmt::format("{}", reader.F32()));
            out += fmt::format("{}[{}] ", code == 6 ? 'I' : 'F', fmt::join(values, ","));
        } else if (code == 5) {
            reader.Skip(16);
            out += "G ";
        } else {
            out += code == 10   ? "{ "
                   : code == 11 ? "} "
                   : code == 31 ? "T "
                   : code == 20 ? "; "
                                : fmt::format("#{} ", code);
        }
    }
    return out;
}

Bytes Text(std::string_view body)
{
    return ToBytes(std::string("xof 0303txt 0032") + std::string(body));
}

TEST(XFileText, NumbersGroupIntoRunsOfOneKind)
{
    // A point or an exponent makes a number a float, and a change of kind starts a new run: 7 -
    // 1.0, 2 gives I[7] F[1] I[2], the lone minus dropped. The last text is split into pieces
    // because a hex escape would swallow the digit after it.
    const struct {
        std::string_view Text;
        std::string_view Tokens;
    } cases[] = {
        {"3; 1.0, 2.0, 3.0;;", "I[3] F[1,2,3] "},
        {"4; 3; 0, 1, 2;", "I[4,3,0,1,2] "},
        {"-.5 1e-3 7 - 1.0, 2", "F[-0.5,0.001] I[7] F[1] I[2] "},
        {"+2 -1", "I[2,-1] "},
        {"Mesh m { 1; }", "N:Mesh N:m { I[1] } "},
        {"\"tex.dds\";", "S:tex.dds ; #0 "},
        {"<3D82AB44-62DA-11CF-AB39-0020AF71E433> [0] ( ) / template", "G I[0] T "},
        {"a_b-c.d9 _x", "N:a_b-c.d9 N:_x "},
        {"1 # two\n2 // three\n3", "I[1,2,3] "},
        {"1 // to the end", "I[1] "},
        {"... .", ""},
        // The no-break space is white space; 0x85 is an ellipsis, which ends the run.
        {"1\xA0"
         "2\x85"
         "3",
         "I[1,2] I[3] "},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(Describe(XFileFormats::TextToBinary(Text(text))), tokens) << text;

    // A string is its code, a 32-bit length, the characters, and then its terminator as 32 bits;
    // Describe reads those last four bytes as two codes, hence the ; #0 above.
    const Bytes binary = XFileFormats::TextToBinary(Text("\"abcde\";"));
    EXPECT_EQ(Bytes(binary.begin() + 16, binary.end()),
              (Bytes{2, 0, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 20, 0, 0, 0}));
    EXPECT_EQ(AsText(ByteSpan(binary).first(16)), "xof 0303bin 0032");
}

TEST(XFileText, ABadNumberIsInvalidData)
{
    // Two points, an exponent without digits, and a value past the largest 64-bit integer.
    for (const std::string_view text : {"1.2.3", "1e", "99999999999999999999"})
        EXPECT_THROW(XFileFormats::TextToBinary(Text(text)), InvalidData) << text;
}

TEST(XFileCompressed, InflatesEveryBlockWithTheHistoryOfTheOnesBefore)
{
    std::string body = "xof 0303bin 0032";
    for (int i = 0; i < 4000; ++i)
        body += fmt::format("frame {} repeats; ", i % 37);
    const Bytes plain = ToBytes(body);
    const Bytes packed = testbed::XFileWriter::Compress(plain, 5000);
    EXPECT_EQ(XFileFormats::DecompressMsZip(packed, false), plain);

    Bytes text = testbed::XFileWriter::Compress(Text("Mesh {}"));
    const Bytes unpacked = XFileFormats::DecompressMsZip(text, true);
    EXPECT_EQ(AsText(unpacked), "xof 0303txt 0032Mesh {}");
}

TEST(XFileCompressed, FramingEndsQuietlyOrFailsByName)
{
    const Bytes packed = testbed::XFileWriter::Compress(Text("Frame a {}"));
    Bytes header(packed.begin(), packed.begin() + 20);
    header[16] = 0; // A size field of 0 is only a hint.
    EXPECT_EQ(XFileFormats::DecompressMsZip(header, false).size(), 16u);

    // A block length of 1 can't hold the two signature bytes, and reading stops with just the
    // 16-byte header as output.
    Bytes shortBlock = header;
    shortBlock.insert(shortBlock.end(), {9, 0, 1, 0, 'C'});
    EXPECT_EQ(XFileFormats::DecompressMsZip(shortBlock, false).size(), 16u);
    Bytes pastEnd = header;
    pastEnd.insert(pastEnd.end(), {9, 0, 200, 0, 'C', 'K', 1, 2});
    EXPECT_EQ(XFileFormats::DecompressMsZip(pastEnd, false).size(), 16u);

    EXPECT_THAT([] { XFileFormats::DecompressMsZip(Bytes(19), false); },
                ThrowsMessage<InvalidData>("MSZIP .x truncated"));
    Bytes unsigned_ = packed;
    // The signature of the first block sits at 16 + 4 + 2 + 2 = 24, after the header, the size
    // field and the block's two 16-bit sizes.
    unsigned_[24] = 'X';
    EXPECT_THAT([&] { XFileFormats::DecompressMsZip(unsigned_, false); },
                ThrowsMessage<InvalidData>("MSZIP block missing CK signature at 24"));

    // A final block of type 3.
    Bytes badType = header;
    // 0x07 is 111 in bits: the lowest marks the final block and the next two give type 3, which
    // deflate reserves.
    badType.insert(badType.end(), {1, 0, 3, 0, 'C', 'K', 0x07});
    EXPECT_THAT([&] { XFileFormats::DecompressMsZip(badType, false); },
                ThrowsMessage<InvalidData>("invalid deflate block type 3"));
    // A stored block that promises more than the block holds.
    Bytes cut = header;
    // The stored length is 9 and 0xFFF6 is its right complement, but no data byte follows within
    // the block's 7.
    cut.insert(cut.end(), {9, 0, 7, 0, 'C', 'K', 0x01, 9, 0, 0xF6, 0xFF});
    EXPECT_THAT([&] { XFileFormats::DecompressMsZip(cut, false); },
                ThrowsMessage<InvalidData>("deflate stored block truncated"));
}

/// Bits of a stream as the format packs them: fields from their lowest bit, codes from their highest.
class StreamBits {
public:
    StreamBits& Field(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i)
            Put((value >> i) & 1);
        return *this;
    }
    StreamBits& Code(uint32_t code, int bits)
    {
        for (int i = bits; i-- > 0;)
            Put((code >> i) & 1);
        return *this;
    }
    /// A compressed file of one block holding the stream.
    Bytes File() const
    {
        // The block's packed size counts the two bytes of CK, hence the + 2; the other size fields
        // stay 0, which the reader accepts.
        ByteWriter file;
        file.Raw("xof 0303bzip0032").I32(0).U16(0).U16(static_cast<uint16_t>(_bytes.size() + 2)).Raw("CK").Raw(_bytes);
        return file.Take();
    }

private:
    // Fills each byte from its lowest bit and starts a new one after every eight; the three bits
    // of a fixed block's start, 1, 1, 0, yield 0x03.
    void Put(uint32_t bit)
    {
        if (_used % 8 == 0)
            _bytes.push_back(0);
        _bytes.back() |= static_cast<uint8_t>(bit << (_used % 8));
        ++_used;
    }
    Bytes _bytes;
    int _used = 0;
};

TEST(XFileCompressed, StreamsThatCannotBeInflatedFailByName)
{
    // A dynamic block whose code-length code gives symbols 0 and `other` one bit each (0 and 1).
    const auto dynamic = [](uint32_t other) {
        // Final block, type 2, then the smallest counts: 257 literal and length codes, 1 distance
        // code and 4 code-length codes, whose lengths come in the order 16, 17, 18, 0. So 258 code
        // lengths must follow.
        StreamBits bits;
        bits.Field(1, 1).Field(2, 2).Field(0, 5).Field(0, 5).Field(0, 4);
        for (const uint32_t symbol : {16u, 17u, 18u, 0u})
            bits.Field(symbol == other || symbol == 0 ? 1 : 0, 3);
        return bits;
    };
    const auto fixed = [] { return StreamBits().Field(1, 1).Field(1, 2); };
    // Two repeats of 11 + 127 = 138 zeros make 276, past the 258 lengths expected. Among the fixed
    // codes, 11000110 is symbol 286, which has no meaning, and 0000001 is length 3, here with
    // distance 1 before any output exists. The last stream stops after its literal with no
    // end-of-block code.
    const std::pair<StreamBits, const char*> cases[] = {
        {dynamic(16).Code(1, 1), "deflate repeat with no previous length"},
        {dynamic(18).Code(1, 1).Field(127, 7).Code(1, 1).Field(127, 7), "deflate code lengths overflow"},
        // A code-length code of the one symbol 0: a 1 bit begins no code at all.
        {dynamic(0).Field(0x7FFF, 15), "bad deflate huffman code"},
        {fixed().Code(0b11000110, 8), "bad deflate length symbol"},
        {fixed().Code(0b0000001, 7).Code(0, 5), "deflate distance beyond history"},
        {fixed().Code(0b00110000 + 'a', 8), "deflate stream ran out of input"},
    };
    for (const auto& [bits, message] : cases)
        EXPECT_THAT([&] { XFileFormats::DecompressMsZip(bits.File(), false); }, ThrowsMessage<InvalidData>(message))
            << message;

    // A literal, then three bytes copied from one back, each copy reading the one before it.
    const Bytes repeated = XFileFormats::DecompressMsZip(
        fixed().Code(0b00110000 + 'a', 8).Code(0b0000001, 7).Code(0, 5).Code(0, 7).File(), false);
    EXPECT_EQ(AsText(ByteSpan(repeated).subspan(16)), "aaaa");
}

TEST(XFileCompressed, AStoredBlockCopiesItsLengthWhateverItsComplementSays)
{
    // The 10 packed bytes are CK, the type byte, two 16-bit fields and abc; the true complement of
    // 3 would be 0xFFFC.
    ByteWriter file;
    file.Raw("xof 0303bzip0032").I32(0).U16(0).U16(10).Raw("CK");
    file.U8(0x01).U16(3).U16(0x1234).Raw("abc");
    EXPECT_EQ(AsText(ByteSpan(XFileFormats::DecompressMsZip(file.Take(), false)).subspan(16)), "abc");
}

TEST(XFileCompressed, TheOutputHasACeiling)
{
    // Zeros shrink a thousandfold, so a small file could otherwise ask for gigabytes.
    const Bytes zeros(64 * 1024, 0);
    Bytes stream(compressBound(static_cast<uLong>(zeros.size())));
    z_stream deflater{};
    // Negative window bits give raw deflate without the zlib header, which is what follows CK in a
    // block.
    deflateInit2(&deflater, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    deflater.next_in = const_cast<Bytef*>(zeros.data());
    deflater.avail_in = static_cast<uInt>(zeros.size());
    deflater.next_out = stream.data();
    deflater.avail_out = static_cast<uInt>(stream.size());
    deflate(&deflater, Z_FINISH);
    stream.resize(stream.size() - deflater.avail_out);
    deflateEnd(&deflater);

    ByteWriter file;
    file.Raw("xof 0303bzip0032").I32(-1);
    // Running while written is at most the limit adds the one block that passes it. The same
    // stream can be repeated because it refers to nothing before itself.
    for (int64_t written = 0; written <= XFileFormats::MaxInflatedSize; written += std::ssize(zeros))
        file.U16(0).U16(static_cast<uint16_t>(stream.size() + 2)).Raw("CK").Raw(stream);
    EXPECT_THAT([&] { XFileFormats::DecompressMsZip(file.Take(), false); },
                ThrowsMessage<InvalidData>(testing::HasSubstr("inflates to more than")));
}

} // namespace
} // namespace qel
