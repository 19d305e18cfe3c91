/*
 * Checks the reader and writer of little-endian binary data against each other and at their
 * limits. The reader keeps a position that plain reads move forward, while the calls ending in At
 * take an offset and work on a const reader. A number that does not fit in the data throws
 * InvalidData, but a text field that runs past the end is cut short.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(ByteReader, ReadsWhatTheWriterWrote)
{
    ByteWriter writer;
    // The quaternion's constructor takes w first, so this is w 4, x 1, y 2, z 3.
    writer.U8(0xAB).I16(-2).U32(0xDEADBEEF).I64(-5).F32(1.5f).V3({1, 2, 3}).Quaternion(Quat(4, 1, 2, 3));
    writer.CStr("Café", 8).Raw("xyz");
    const Bytes bytes = writer.Take();
    // The text field takes its full 8 bytes though "Café" fills only 4 of them, and Raw adds its 3
    // bytes without a NUL. The sum is 58.
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 8 + 4 + 12 + 16 + 8 + 3);

    ByteReader reader(bytes);
    EXPECT_EQ(reader.U8(), 0xAB);
    EXPECT_EQ(reader.I16(), -2);
    EXPECT_EQ(reader.U32(), 0xDEADBEEF);
    EXPECT_EQ(reader.I64(), -5);
    EXPECT_EQ(reader.F32(), 1.5f);
    EXPECT_EQ(reader.V3(), Vec3(1, 2, 3));
    EXPECT_EQ(reader.Quaternion(), Quat(4, 1, 2, 3)); // Stored x, y, z, w.
    EXPECT_EQ(reader.CStr(8), "Café");
    EXPECT_EQ(AsText(reader.Take(3)), "xyz");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ByteReader, RefusesEveryReadThatCrossesAnyBound)
{
    const Bytes bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Tries every size from 0 to 10 with offsets from one before the start to one past the end.
    // With size 10 and width 4, offset 6 ends at 10 and is read, while offset 7 would end at 11
    // and is refused.
    for (int64_t size = 0; size <= 10; ++size) {
        const ByteReader whole(ByteSpan(bytes).first(static_cast<size_t>(size)));
        for (int64_t offset = -1; offset <= size + 1; ++offset) {
            for (const int64_t width : {1, 2, 4, 8}) {
                const bool fits = offset >= 0 && offset + width <= size;
                SCOPED_TRACE(fmt::format("size {}, offset {}, width {}", size, offset, width));
                // Each width is widened to uint64_t, because the branches of a lambda must all
                // return one type.
                const auto read = [&] {
                    switch (width) {
                    case 1:
                        return uint64_t{whole.U8At(offset)};
                    case 2:
                        return uint64_t{whole.U16At(offset)};
                    case 4:
                        return uint64_t{whole.U32At(offset)};
                    default:
                        return whole.U64At(offset);
                    }
                };
                if (fits)
                    EXPECT_NO_THROW(read());
                else
                    EXPECT_THROW(read(), InvalidData);
            }
        }
    }
}

TEST(ByteReader, AFailedReadLeavesThePositionAlone)
{
    const Bytes bytes{1, 0, 0, 0, 2, 0};
    ByteReader reader(bytes);
    reader.U32();
    // Only 2 bytes are left after the first read. The refused read must not use them up, so the
    // U16 below still finds its 2.
    EXPECT_THROW(reader.U32(), InvalidData);
    EXPECT_EQ(reader.Position(), 4);
    EXPECT_EQ(reader.U16(), 2);
    EXPECT_THROW(reader.Skip(1), InvalidData);
    EXPECT_THROW(reader.Take(-1), InvalidData);
    EXPECT_THROW(reader.Seek(7), InvalidData);
    EXPECT_NO_THROW(reader.Seek(6)); // The end itself is a place.
}

TEST(ByteReader, ChecksACountBeforeAnythingIsAllocated)
{
    const Bytes bytes(12, 0);
    ByteReader reader(bytes);
    // 3 entries of 4 bytes fill the 12 exactly, while 4 would need 16. The check takes nothing
    // from the reader, so the arrays below still have all 12 bytes.
    EXPECT_EQ(reader.CheckCount(3, 4), 3u);
    EXPECT_THROW(reader.CheckCount(4, 4), InvalidData);
    EXPECT_THROW(reader.CheckCount(-1, 4), InvalidData);
    // The size in bytes is 0x100000000, which would be 0 in 32 bits and seem to fit, so the check
    // needs wider arithmetic.
    EXPECT_THROW(reader.Array<float>(0x40000000), InvalidData); // Would be 4 GB.
    EXPECT_EQ(reader.Array<uint16_t>(6).size(), 6u);
    EXPECT_TRUE(reader.Array<uint32_t>(0).empty());
}

TEST(ByteReader, BlocksAreReadersOfTheirOwn)
{
    const Bytes bytes{3, 0, 'a', 'b', 'c', 9};
    ByteReader reader(bytes);
    // The length 3 is read first and the block starts right behind it. Taking the block moves the
    // outer reader past it, so that reader goes on at the 9, which the block itself cannot reach.
    ByteReader block = reader.Block(reader.U16());
    EXPECT_EQ(block.Size(), 3);
    EXPECT_EQ(block.CStr(3), "abc"); // No NUL: the whole field.
    EXPECT_THROW(block.U8(), InvalidData);
    EXPECT_EQ(reader.U8(), 9);
}

TEST(ByteReader, AFieldCutByTheEndHoldsTheBytesThatAreThere)
{
    const Bytes bytes{'n', 'a', 'm', 0, 'R', 'e', 'n', 0xE9};
    const ByteReader reader(bytes);
    // The field of 33 bytes is longer than the data, so it ends at the NUL or at the last byte.
    // The byte 0xE9 is é in the game's encoding and becomes two bytes of UTF-8. An offset at or
    // past the end gives an empty text, and only a negative one throws.
    EXPECT_EQ(reader.CStrAt(0, 33), "nam");
    EXPECT_EQ(reader.CStrAt(4, 33), "Ren\xC3\xA9");
    EXPECT_EQ(reader.CStrAt(7, 1), "\xC3\xA9");
    EXPECT_EQ(reader.CStrAt(8, 33), "");
    EXPECT_EQ(reader.CStrAt(20, 33), "");
    EXPECT_EQ(reader.CStrAt(4, 0), "");
    EXPECT_THROW(reader.CStrAt(-1, 4), InvalidData);
}

TEST(ByteWriter, LaysOutFieldsByOffsetAndCutsStringsForTheirNul)
{
    ByteWriter writer;
    // Writing at 6 first fills the bytes before it with zeros, and 0x0102 is stored low byte
    // first. The field of 4 then keeps three letters and its NUL, which leaves bytes 4 and 5 at
    // zero.
    writer.At(6).U16(0x0102).At(0).CStr("abcdef", 4);
    EXPECT_THAT(writer.Data(), testing::ElementsAre('a', 'b', 'c', 0, 0, 0, 2, 1));
}

} // namespace
} // namespace qel
