#include "net/TeaCipher.h"
#include "net/PacketIO.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

constexpr std::string_view Phrase = "Amber Kettle Silent Oaks";

TEST(TeaCipher, GivesThePublishedAnswer)
{
    std::array<uint32_t, 2> words{0, 0};
    TeaCipher::EncryptWords(words, {0, 0, 0, 0});
    EXPECT_EQ(words, (std::array<uint32_t, 2>{0x053704AB, 0x575D8C80}));
    TeaCipher::DecryptWords(words, {0, 0, 0, 0});
    EXPECT_EQ(words, (std::array<uint32_t, 2>{0, 0}));

    std::array<uint32_t, 1> single{42};
    TeaCipher::EncryptWords(single, {1, 2, 3, 4});
    EXPECT_EQ(single[0], 42u);
}

TEST(TeaCipher, EnciphersAsMuchOfAFieldAsItsTextNeeds)
{
    const TeaCipher cipher(Phrase);
    struct Case {
        std::string Text;
        size_t Width;
        size_t Enciphered;
    };
    for (const Case& c : std::vector<Case>{{"", 21, 8},
                                           {"abcd", 21, 8},
                                           {"abcdefghi", 21, 12},
                                           {std::string(20, 'p'), 21, 20},
                                           {"abcdefghijkl", 13, 12},
                                           {"", 65, 8},
                                           {"123456", 7, 0}}) {
        Bytes field(c.Width);
        PacketIO::WriteCString(field, 0, c.Width, c.Text);
        const Bytes plain = field;
        cipher.EncryptInPlace(field, c.Width);
        EXPECT_EQ(Bytes(field.begin() + static_cast<ptrdiff_t>(c.Enciphered), field.end()),
                  Bytes(plain.begin() + static_cast<ptrdiff_t>(c.Enciphered), plain.end()))
            << c.Text;
        if (c.Enciphered > 0) {
            EXPECT_NE(field, plain) << c.Text;
            cipher.DecryptInPlace(field, c.Width);
            if (!c.Text.empty())
                EXPECT_EQ(field, plain) << c.Text;
        }
    }
}

TEST(TeaCipher, KeysFromThePhraseRepeatedOrCut)
{
    // A phrase of 4 bytes repeats four times; one of 24 gives its first 16 only.
    std::array<uint32_t, 2> expected{0, 0};
    TeaCipher::EncryptWords(expected, {0x64636261, 0x64636261, 0x64636261, 0x64636261});
    Bytes field(8);
    TeaCipher("abcd").EncryptInPlace(field, 8);
    EXPECT_EQ(std::memcmp(field.data(), expected.data(), 8), 0);

    Bytes a(21), b(21);
    PacketIO::WriteCString(a, 0, 21, "secret");
    PacketIO::WriteCString(b, 0, 21, "secret");
    TeaCipher(Phrase).EncryptInPlace(a, 21);
    TeaCipher(std::string(Phrase.substr(0, 16)) + "anything else").EncryptInPlace(b, 21);
    EXPECT_EQ(a, b);
    EXPECT_THROW(TeaCipher(""), std::invalid_argument);
}

} // namespace
} // namespace qel
