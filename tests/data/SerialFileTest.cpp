/*
 * Checks how a binary container is opened and read, and how a reading is retried under several
 * cipher variants. Containers are laid out byte by byte in memory, so the expected offsets can be
 * counted by hand: the header takes 132 bytes and the body starts right behind it. The table test
 * relies on the installed test keys, and the tests of real files work in a temporary folder. The
 * retry helper runs a callback for one variant after another until one gives a value.
 */
#include "data/container/SerialFile.h"
#include "data/DataFile.h"
#include "data/container/VariantTrial.h"
#include "testbed/pack/PcContainer.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;
using Variant = CryptTables::Variant;

/// A container laid out by hand: type, version, body.
Bytes Container(std::string_view type, uint32_t version, Bytes body)
{
    // The type field is 128 bytes wide and padded with zeros, so a type has to fit into it.
    Bytes file(128, 0);
    std::copy(type.begin(), type.end(), file.begin());
    // Low byte first: version 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(version >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(SerialFile, ReadsTheHeaderInTheClear)
{
    SerialFile plain(Container("ABC", 0x0102'0304, {}));
    EXPECT_EQ(plain.FileType(), "ABC");
    EXPECT_EQ(plain.FileId(), 0x0102'0304u);
    EXPECT_EQ(plain.Tell(), 132);

    // The explicit length of 5 keeps the NUL inside the view. The reader drops only the padding at
    // the end and turns the non-ASCII byte into a question mark.
    SerialFile inner(Container(std::string_view("AB\0X\xE9", 5), 1, {}));
    EXPECT_EQ(inner.FileType(), std::string_view("AB\0X?", 5));

    // With false no header is expected, so reading starts at 0 and the id stays 0.
    SerialFile raw(Bytes{1, 2, 3}, false);
    EXPECT_EQ(raw.Tell(), 0);
    EXPECT_EQ(raw.FileId(), 0u);
    EXPECT_EQ(raw.ReadBuffer(3), (Bytes{1, 2, 3}));

    // One byte short of the 132-byte header.
    EXPECT_THROW(SerialFile(Bytes(131)), InvalidData);
    EXPECT_THROW(SerialFile(std::shared_ptr<const Bytes>()), std::invalid_argument);
}

TEST(SerialFile, CountedStringsStopAtNulAndHaveALimit)
{
    ByteWriter body;
    body.U32(0).U32(5).Raw(std::string_view("ab\0cd", 5)).U32(3).Raw("\xE9t\xE9");
    SerialFile file(Container("T", 1, body.Take()));
    EXPECT_EQ(file.ReadString(), "");
    EXPECT_EQ(file.Tell(), 136);
    // The NUL ends the text but not the read: 136 plus a 4-byte count plus 5 bytes gives 145.
    EXPECT_EQ(file.ReadString(), "ab");
    EXPECT_EQ(file.Tell(), 145);
    EXPECT_EQ(file.ReadCountedBuffer(), "\u00e9t\u00e9");
    EXPECT_EQ(file.Remaining(), 0);

    // One million is the highest length accepted. The accepted body is zeros and so reads as an
    // empty string; the refused one reports offset 136, just behind its length word.
    for (const uint32_t length : {1'000'000u, 1'000'001u}) {
        ByteWriter big;
        big.U32(length).Zeros(length);
        SerialFile limit(Container("T", 1, big.Take()));
        if (length == 1'000'000)
            EXPECT_EQ(limit.ReadString(), "");
        else
            EXPECT_THAT([&] { limit.ReadString(); }, ThrowsMessage<InvalidData>("string length 1000001 at 136"));
    }
}

TEST(SerialFile, AReadThatDoesNotFitConsumesNothing)
{
    SerialFile file(Container("T", 1, {1, 2}));
    EXPECT_THAT([&] { file.ReadU32(); }, ThrowsMessage<InvalidData>("ReadBuffer(4) at 132 of 134"));
    EXPECT_THAT([&] { file.ReadBuffer(-1); }, ThrowsMessage<InvalidData>("ReadBuffer(-1) at 132 of 134"));
    EXPECT_EQ(file.Tell(), 132);
    file.ReadBuffer(2);
    EXPECT_TRUE(file.ReadBuffer(0).empty());
    EXPECT_THAT([&] { file.ReadBuffer(1); }, ThrowsMessage<InvalidData>("ReadBuffer(1) at 134 of 134"));
    // Moving past the end is allowed in itself, but there even a read of no bytes fails, although
    // it works exactly at the end.
    file.SetOffset(500);
    EXPECT_THROW(file.ReadBuffer(0), InvalidData);

    // The length word itself could be read, so the offset of 132 afterwards shows that a failed
    // string read gives its count back too.
    ByteWriter huge;
    huge.U32(0xFFFF'FFF0);
    SerialFile raw(Container("T", 1, huge.Take()));
    EXPECT_THROW(raw.ReadRawString(), InvalidData);
    EXPECT_EQ(raw.Tell(), 132);
}

class SerialFileTables : public test::WithTestKeys {};

TEST_F(SerialFileTables, ATableMapsEveryLaterByteAndNoneStopsIt)
{
    const testbed::PackKeys::Table& table = Keys().GetTable("SkinCharElse");
    ByteWriter plain;
    plain.U32(0xA1B2'C3D4).U32(3).Raw("abc").F32(1.5f).U32(7);
    const Bytes stored = testbed::PcContainer("T", 99, plain.Take(), &table);
    SerialFile file(stored);
    // The constructor has already read the header, which is not enciphered, so the table affects
    // the body alone.
    file.SetDecryptTable(CryptTables::Invert(CryptTables::SkinCharEncrypt(Variant::Else)));
    EXPECT_EQ(file.FileId(), 99u);
    EXPECT_EQ(file.ReadU32(), 0xA1B2'C3D4u);
    EXPECT_EQ(file.ReadString(), "abc");
    EXPECT_EQ(file.ReadF32(), 1.5f);
    // Bytes are mapped as they are read. Without a table the last word shows its stored form: 7 is
    // 07 00 00 00, enciphered as table[7] and three times table[0].
    file.SetDecryptTable(std::nullopt);
    EXPECT_EQ(file.ReadU32(),
              uint32_t{table[7]} | uint32_t{table[0]} << 8 | uint32_t{table[0]} << 16 | uint32_t{table[0]} << 24);
}

TEST(SerialFile, PrintableNames)
{
    EXPECT_TRUE(SerialFile::IsPrintableName("a"));
    EXPECT_TRUE(SerialFile::IsPrintableName(std::string(128, '~')));
    for (const std::string& name :
         {std::string(), std::string(129, 'a'), std::string("a\tb"), std::string("a\x7F"), std::string("\u00e9")})
        EXPECT_FALSE(SerialFile::IsPrintableName(name)) << name;
}

TEST(SerialFile, OpenReadsTheWholeFileOnce)
{
    const testbed::TempFolder folder;
    const Path path = folder.Write("a.bin", Container("KIND", 5, {9, 8}));
    SerialFile file = SerialFile::Open(path);
    file.ReadBuffer(1);
    std::filesystem::remove(path);
    // The file is gone by now, so reopening must use the bytes already held. It starts at the body
    // again, not where the first reader stopped.
    SerialFile again = file.Reopen();
    EXPECT_EQ(again.Tell(), 132);
    EXPECT_EQ(again.ReadBuffer(2), (Bytes{9, 8}));
    EXPECT_THROW(SerialFile::Open(folder / "missing.bin"), std::system_error);
}

TEST(VariantTrial, TakesTheFirstPlausibleAndKeepsTheLastError)
{
    std::vector<Variant> tried;
    const auto outcome = TryVariants([&](Variant variant) -> std::optional<int> {
        tried.push_back(variant);
        if (variant == Variant::Else)
            throw InvalidData("first");
        if (variant == Variant::BuildCh)
            return std::nullopt;
        return 42;
    });
    EXPECT_EQ(outcome.Found, 42);
    EXPECT_THAT(tried, testing::ElementsAre(Variant::Else, Variant::BuildCh, Variant::BuildChy));
    // Neither the empty answer of the second variant nor the success of the third clears the error
    // of the first.
    EXPECT_EQ(outcome.LastError, "first");

    const std::array order{Variant::BuildCh, Variant::Else};
    const auto none = TryVariants(order, [](Variant variant) -> std::optional<int> {
        throw InvalidData("failed {}", CryptTables::VariantName(variant));
    });
    EXPECT_FALSE(none.Found);
    EXPECT_EQ(none.LastError, "failed Else");
    EXPECT_EQ(none.LastErrorText, "InvalidData: failed Else");

    // Any other failure of one variant also moves on to the next.
    const auto odd = TryVariants([](Variant variant) -> std::optional<int> {
        if (variant == Variant::Else)
            throw std::out_of_range("index");
        return 7;
    });
    EXPECT_EQ(odd.Found, 7);
    EXPECT_EQ(odd.LastError, "index");
}

TEST(SerialFile, AFileLargerThanAnyDataFileIsRefusedUnread)
{
    const testbed::TempFolder folder;
    const Path path = folder.Write("huge.wld", Container("KIND", 5, {}));
    // Sparse: the size is there, the bytes are not, and reading them would take gigabytes.
    std::filesystem::resize_file(path, DataFile::MaxSize + 1);
    EXPECT_THAT([&] { SerialFile::Open(path); }, ThrowsMessage<InvalidData>(HasSubstr("more than")));
    // The same path opens once its size is acceptable. The length of 200 counts the header as
    // well.
    std::filesystem::resize_file(path, 200);
    EXPECT_EQ(SerialFile::Open(path).Length(), 200);
}

} // namespace
} // namespace qel
