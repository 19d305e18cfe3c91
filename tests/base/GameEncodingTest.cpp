/*
 * Checks the conversion between the game's one-byte characters and UTF-8 in both directions. Every
 * byte stands for exactly one character, so decoding loses nothing, while encoding has to replace
 * characters that have no byte.
 */
#include "base/GameEncoding.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct Pair {
    uint8_t Byte;
    std::string_view Text;
};

TEST(GameEncoding, MapsTheWindowsRowAndTheUndefinedBytesToThemselves)
{
    const Pair pairs[] = {
        {0x41, "A"},      {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8D, "\u008D"}, {0x8F, "\u008F"},
        {0x90, "\u0090"}, {0x9D, "\u009D"}, {0x9F, "\u0178"}, {0x92, "\u2019"}, {0x99, "\u2122"},
        {0xA0, "\u00A0"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"},
    };
    // Each pair is tried both ways, so a byte and its character must belong to each other.
    for (const auto& [byte, text] : pairs) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(GameEncoding::Decode(ByteSpan(&byte, 1)), text);
        EXPECT_THAT(GameEncoding::Encode(text), testing::ElementsAre(byte));
    }
}

TEST(GameEncoding, GivesAQuestionMarkPerCharacterItLacks)
{
    // U+0080 is not in the table; U+1F600 counts as two, as a pair of surrogates would.
    EXPECT_EQ(AsText(GameEncoding::Encode("\u0080|\u0100|\u4E2D|\U0001F600")), "?|?|?|??");
    EXPECT_FALSE(GameEncoding::CanEncode("\u0100"));
    EXPECT_TRUE(GameEncoding::CanEncode("Æther €5"));
}

TEST(GameEncoding, EveryByteComesBackUnchanged)
{
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    // This holds only because the undefined bytes have characters of their own; a shared
    // replacement would make them come back as something else.
    EXPECT_EQ(GameEncoding::Encode(GameEncoding::Decode(all)), all);
}

TEST(GameEncoding, StopsAtTheFirstNulWhenAsked)
{
    const Bytes field{'a', 'b', 0, 'c'};
    EXPECT_EQ(GameEncoding::DecodeToNul(field), "ab");
    // The length is given because a string made from the literal alone would end at the NUL.
    EXPECT_EQ(GameEncoding::Decode(field), std::string("ab\0c", 4));
}

} // namespace
} // namespace qel
