#include "gamedata/TextCipher.h"

#include "testbed/pack/TextFileWriter.h"
#include "testbed/support/TempFolder.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gmock/gmock.h>

namespace qel {
namespace {

TextCipherKeys ClientKeys(const testbed::TextKeySet& set)
{
    TextCipherKeys keys;
    for (int i = 0; i < 10; ++i)
        keys.Keys[static_cast<size_t>(i)] = set.Keys[i];
    keys.V5Xor = set.V5Xor;
    keys.V5Add = set.V5Add;
    for (size_t t = 0; t < 4; ++t) {
        std::copy(std::begin(set.Tables[t]), std::end(set.Tables[t]), keys.Tables[t].begin());
        keys.Finals[t] = set.Finals[t];
    }
    keys.Subtrahend = set.Subtrahend;
    return keys;
}

TEST(TextCipher, EveryVersionDecodesWithAccents)
{
    const auto set = testbed::TextKeySet::Practice();
    const auto keys = ClientKeys(set);
    const std::string text = "Épée de l'aube\tcoûte 1200\n// crème brûlée";
    for (int version = 1; version <= 10; ++version) {
        EXPECT_EQ(TextCipher::KeyFor(keys, version).size(), version <= 2 ? 16u : 32u);
        EXPECT_EQ(TextCipher::Decode(testbed::EncipherText(text, set, version, 7), keys), text) << version;
    }
}

// Worked by hand from the transform rules, so that a fault the test cipher shares with the client still shows.
TEST(TextCipher, KeyDataIsTransformedForVersionsFiveToNineAndRepeatedToTheKeyLength)
{
    TextCipherKeys keys;
    keys.Keys.fill("AB");
    keys.V5Xor = 0x0F;
    keys.V5Add = 0xF3;
    keys.Tables[0][0] = 0x41;
    keys.Tables[0][1] = 0x02;
    keys.Tables[3][0] = 0x01;
    keys.Tables[3][1] = 0x01;
    keys.Finals = {0x80, 0x00, 0x00, 0x11};
    keys.Subtrahend = 5;
    const std::pair<int, Bytes> cases[] = {
        {1, {0x41, 0x42}},
        {4, {0x41, 0x42}},
        // (0x41 ^ 0x0F) + 0xF3 and (0x42 ^ 0x0F) + 0xF3 wrap past 255.
        {5, {0x41, 0x40}},
        // ((0x41 ^ 0x41) - 5) wraps below 0 before the final byte is applied.
        {6, {0x7B, 0xBB}},
        {7, {0x3C, 0x3D}},
        {9, {0x2A, 0x2F}},
        {10, {0x41, 0x42}},
    };
    for (const auto& [version, data] : cases) {
        EXPECT_EQ(TextCipher::RijndaelKeyData(keys, version), data) << version;
        const Bytes key = TextCipher::KeyFor(keys, version);
        ASSERT_EQ(key.size(), version <= 2 ? 16u : 32u) << version;
        for (size_t i = 0; i < key.size(); ++i)
            EXPECT_EQ(key[i], data[i % 2]) << version << " byte " << i;
    }
}

TEST(TextCipher, PlainAndShortFilesAreText)
{
    const auto keys = ClientKeys(testbed::TextKeySet::Practice());
    EXPECT_EQ(TextCipher::Decode(AsBytes("abc"), keys), "abc");
    EXPECT_EQ(TextCipher::Decode(AsBytes("QUEST 1 a.qst"), keys), "QUEST 1 a.qst");
    const Bytes eleven = {11, 0, 0, 0, 'x'};
    EXPECT_EQ(TextCipher::Decode(eleven, keys), std::string("\x0b\0\0\0x", 5));
    // A version but no whole block: nothing.
    const Bytes noBlock = {3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(TextCipher::Decode(noBlock, keys), "");
}

TEST(TextCipher, KeepsInnerNulsAndDropsTrailingOnes)
{
    const auto set = testbed::TextKeySet::Practice();
    const std::string inner("a\0b", 3);
    EXPECT_EQ(TextCipher::Decode(testbed::EncipherText(inner, set, 4), ClientKeys(set)), inner);
    EXPECT_EQ(TextCipher::DecipherBytes(testbed::EncipherText("ab", set, 4), ClientKeys(set)).size(), 16u);
}

// A file made by a tool that knows nothing of the client: the openssl program.
TEST(TextCipher, ReadsAFileEncipheredByTheOpensslProgram)
{
    const auto set = testbed::TextKeySet::Practice();
    const testbed::TempFolder folder;
    std::string plain = "Lanterne du pèlerin\t5 pièces";
    Bytes padded = ToBytes(std::string_view("Lanterne du p\xe8lerin\t5 pi\xe8"
                                            "ces"));
    padded.resize(32, 0);
    const Path input = folder.Write("plain.bin", padded);
    std::string hex;
    for (const uint8_t b : set.AesKey(2))
        hex += fmt::format("{:02x}", b);
    const Path output = folder / "cipher.bin";
    const std::string command =
        fmt::format("openssl enc -aes-128-ecb -nopad -K {} -in '{}' -out '{}'", hex, input.string(), output.string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    Bytes file = {2, 0, 0, 0};
    const Bytes cipher = Files::Read(output);
    file.insert(file.end(), cipher.begin(), cipher.end());
    EXPECT_EQ(TextCipher::Decode(file, ClientKeys(set)), plain);
}

} // namespace
} // namespace qel
