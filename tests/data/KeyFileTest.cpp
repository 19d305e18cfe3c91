/*
 * Checks how a JSON key file is parsed, refused and looked up, and which entries of the installed
 * file the cipher table selectors reach. The KeyFile tests mostly build small files of their own.
 * One of them replaces the file behind KeyFile::Current, which CryptTables and CryptTablesGen read
 * from, so it has to put the old one back. The CryptTablesTest cases compare what the selectors
 * return with the entries of Keys(), by content or by storage address.
 */
#include "data/KeyFile.h"
#include "data/container/CryptTables.h"
#include "data/container/CryptTablesGen.h"
#include "testbed/support/TempFolder.h"
#include "tests/data/TestKeys.h"

#include <gmock/gmock.h>
#include <numeric>

namespace qel {
namespace {

using testing::HasSubstr;
using Variant = CryptTables::Variant;

// Gives 512 hex digits in which byte i has the value i, so byte 200 is "c8". Every value occurs
// once, which makes it the simplest content that passes the load check for tables.
std::string Identity()
{
    std::string hex;
    for (int i = 0; i < 256; ++i)
        hex += fmt::format("{:02x}", i);
    return hex;
}

TEST(KeyFile, LoadsTablesAndKeysFromTheFile)
{
    const testbed::TempFolder folder;
    // Doubled braces come out of fmt::format as single JSON braces; only the "{}" between the
    // quotes is filled. The key mixes letter cases on purpose, since both must parse.
    const Path file =
        folder.Write("keys.json", fmt::format(R"({{"tables": {{"T": "{}"}}, "keys": {{"K": "00Ff7a"}}}})", Identity()));
    const KeyFile keys = KeyFile::Load(file);
    EXPECT_EQ(keys.GetTable("T")[200], 200);
    EXPECT_THAT(keys.Get("K"), testing::ElementsAre(0x00, 0xFF, 0x7A));
    // The second argument is the length the caller demands. The key has 3 bytes, so 3 passes and 4
    // throws an error that names the entry.
    EXPECT_EQ(keys.Get("K", 3).size(), 3u);
    EXPECT_THAT([&] { keys.Get("K", 4); }, testing::ThrowsMessage<InvalidData>(HasSubstr("\"K\" must have 4 bytes")));
}

TEST(KeyFile, RefusesAtLoadWhatNoReaderCouldUse)
{
    std::string repeated = Identity();
    // The length stays at 256 bytes, so only the check for repeated values can refuse this table:
    // 0 occurs twice and 1 never.
    repeated.replace(2, 2, "00"); // Byte 1 becomes a second 0.
    const struct {
        std::string Json;
        std::string Problem;
    } cases[] = {
        {"[]", "must hold one JSON object"},
        {"{", "not valid JSON"},
        {R"({"tables": {"T": "0001"}})", "tables.T must be 256 bytes"},
        {fmt::format(R"({{"tables": {{"T": "{}"}}}})", repeated), "tables.T must be 256 bytes that hold every"},
        {R"({"keys": {"K": ""}})", "keys.K must not be empty"},
        {R"({"keys": {"K": "abc"}})", "keys.K must be a hexadecimal"},
        {R"({"keys": {"K": "zz"}})", "keys.K must be a hexadecimal"},
        {R"({"keys": {"K": 12}})", "keys.K must be a hexadecimal"},
        {R"({"keys": []})", "\"keys\" must be an object"},
    };
    // Each message must name both the source given to Parse and the faulty entry. ThrowsMessage
    // also accepts types derived from std::runtime_error, so the cases need not share one exact
    // type.
    for (const auto& [json, problem] : cases)
        EXPECT_THAT([&] { KeyFile::Parse(json, "deploy/keys.json"); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::AllOf(HasSubstr("deploy/keys.json"), HasSubstr(problem))))
            << json;
}

TEST(KeyFile, AMissingEntryIsAnErrorThatNamesIt)
{
    // A copy, because the installs below replace the file shared by the whole process. The checks
    // are EXPECT rather than ASSERT, so a failed one still lets the test reach the install that
    // restores it.
    const KeyFile before = KeyFile::Current();
    KeyFile::Install(KeyFile::Parse(testbed::PackKeys::Standard().Without("SkinCharBuildCh").ToJson(), "keys"));
    EXPECT_THAT([] { CryptTables::SkinCharEncrypt(Variant::BuildCh); },
                testing::ThrowsMessage<InvalidData>(HasSubstr("no entry \"SkinCharBuildCh\"")));
    EXPECT_NO_THROW(CryptTables::SkinCharEncrypt(Variant::Else));
    // With no entries at all, "OLD" fails as InvalidData, for lack of data. A name that Table does
    // not know throws std::invalid_argument instead.
    KeyFile::Install(KeyFile());
    EXPECT_THAT([] { CryptTablesGen::Table("OLD"); }, testing::ThrowsMessage<InvalidData>(HasSubstr("\"OLD\"")));
    KeyFile::Install(before);
}

TEST(KeyFile, AKeyIsNoTable)
{
    KeyFile keys;
    // SetKey takes these bytes although they could never be a table: the length fits, but 7
    // repeats. The refusal comes from GetTable, and the JSON round trip must still hand them back
    // as a key.
    keys.SetKey("K", Bytes(256, 7));
    EXPECT_THAT([&] { keys.GetTable("K"); },
                testing::ThrowsMessage<InvalidData>(HasSubstr("not a substitution table")));
    EXPECT_EQ(KeyFile::Parse(keys.ToJson(), "again").Get("K", 256)[255], 7);
}

class CryptTablesTest : public test::WithTestKeys {};

TEST_F(CryptTablesTest, SelectorsGiveTheVariantsTableAndElseForAnyOtherNumber)
{
    const auto same = [](CryptTables::Table a, const testbed::PackKeys::Table& b) {
        return std::equal(a.begin(), a.end(), b.begin());
    };
    EXPECT_TRUE(same(CryptTables::SkinPieceEncrypt(Variant::BuildCh), Keys().GetTable("SkinPieceBuildCh")));
    EXPECT_TRUE(same(CryptTables::AniBinEncrypt(Variant::BuildChy), Keys().GetTable("AniBinBuildChy")));
    EXPECT_TRUE(same(CryptTables::Wld1Encrypt(static_cast<Variant>(7)), Keys().GetTable("Wld1Else")));
    EXPECT_FALSE(same(CryptTables::Wld1Encrypt(Variant::BuildCh), Keys().GetTable("Wld1Else")));
    // Comparing data() asks for the same storage, not just equal bytes: both ways of asking must
    // end at one table.
    EXPECT_EQ(CryptTables::AttBoneDataEncrypt(Variant::BuildChy).data(),
              CryptTablesGen::Get2021("2021_ATT_BONE_DATA_V1", Variant::BuildChy)->data());
    EXPECT_NE(CryptTables::AttBoneDataEncrypt(Variant::BuildCh).data(),
              CryptTables::AttBoneDataEncrypt(Variant::Else).data());
}

TEST_F(CryptTablesTest, Get2021KnowsOnlyItsKindsInTheirExactCase)
{
    // An unknown kind gives an empty result here, whereas Table throws for an unknown name. Letter
    // case counts, so "nldy" does not find "NLDY".
    EXPECT_TRUE(CryptTablesGen::Get2021("6390_NLDY_Q2", Variant::BuildCh));
    EXPECT_FALSE(CryptTablesGen::Get2021("6390_nldy_Q2", Variant::Else));
    EXPECT_FALSE(CryptTablesGen::Get2021("2021_ITEM_V2", Variant::Else));
    EXPECT_FALSE(CryptTablesGen::Get2021("", Variant::Else));
    EXPECT_EQ(CryptTablesGen::Get2021("0300_UJS_HKSHNF_E0", static_cast<Variant>(9))->data(),
              CryptTablesGen::Get2021("0300_UJS_HKSHNF_E0", Variant::Else)->data());
    EXPECT_EQ(CryptTablesGen::Kinds2021().size(), 25u);
    // Each kind has three variants, so 25 kinds give 75 tables and the total of 127 leaves 52
    // legacy names.
    EXPECT_EQ(CryptTablesGen::LegacyNames().size() + 3 * CryptTablesGen::Kinds2021().size(), 127u);
    for (const std::string_view name : CryptTablesGen::LegacyNames())
        EXPECT_NO_THROW(CryptTablesGen::Table(name)) << name;
    EXPECT_THROW(CryptTablesGen::Table("ITEM_VER_9"), std::invalid_argument);
}

TEST_F(CryptTablesTest, InvertUndoesATable)
{
    std::array<uint8_t, 256> identity;
    std::iota(identity.begin(), identity.end(), uint8_t{0});
    EXPECT_EQ(CryptTables::Invert(identity), identity);

    const CryptTables::Table table = CryptTables::SkinCharEncrypt(Variant::Else);
    const CryptTables::Inverse inverse = CryptTables::Invert(table);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(inverse[table[b]], b);
    EXPECT_TRUE(std::ranges::equal(CryptTables::Invert(inverse), table));
}

} // namespace
} // namespace qel
