/*
 * Checks the text helpers: number formatting, letter case, splitting and file names, number
 * parsing, UTF-8 and the escaping of rich text tags. They are plain functions that share no state
 * here, so each expectation stands alone. The inputs are chosen at the edges, such as exact
 * halves, bytes cut off in the middle of a character, and numbers that do not fit their type.
 */
#include "base/Text.h"
#include "base/CaseBlindMap.h"
#include "base/NumberFormat.h"
#include "base/RichText.h"
#include "base/Utf8.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;

TEST(NumberFormat, RoundsHalvesAwayFromZero)
{
    struct Case {
        double Value;
        int Decimals;
        std::string_view Fixed;
        std::string_view Short;
    };
    // Fixed keeps the asked number of decimals and Short drops trailing zeros. A result that
    // rounds to zero loses its minus sign (-0.4 gives "0"), and a carry may add a digit (99.96
    // gives "100.0").
    const Case cases[] = {
        {2.25, 1, "2.3", "2.3"},     {-2.25, 1, "-2.3", "-2.3"}, {2.5, 0, "3", "3"},
        {-0.4, 0, "0", "0"},         {3.0, 2, "3.00", "3"},      {0.05, 1, "0.1", "0.1"},
        {1234.5, 0, "1235", "1235"}, {0.0001, 2, "0.00", "0"},   {99.96, 1, "100.0", "100"},
    };
    for (const auto& [value, decimals, fixed, brief] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatFixed(value, decimals), fixed);
        EXPECT_EQ(FormatShort(value, decimals), brief);
    }
    EXPECT_EQ(FormatFixed(0.15f, 1), "0.2"); // Stored a little below 0.15, but a float vouches for 7 digits.
    EXPECT_EQ(FormatShort(2.5f, 1), "2.5");
}

TEST(NumberFormat, GroupsThousands)
{
    EXPECT_EQ(FormatGrouped(1234567), "1,234,567");
    EXPECT_EQ(FormatGrouped(-1234), "-1,234");
    EXPECT_EQ(FormatGrouped(999), "999");
    // Rounding comes before grouping, with the same rule for halves: 1234.5 becomes 1235, then
    // "1,235".
    EXPECT_EQ(FormatGrouped(1234.5), "1,235");
    EXPECT_EQ(FormatGrouped(int64_t{-9000000000}), "-9,000,000,000");
}

TEST(Text, LetterCaseCoversTheWesternLetters)
{
    EXPECT_EQ(ToLower("ÉCOLE Straße"), "école straße");
    EXPECT_EQ(ToUpper("àéîõü"), "ÀÉÎÕÜ");
    EXPECT_TRUE(EqualsIgnoreCase("Données/CAFÉ.TXT", "données/café.txt"));
    // Names that are equal apart from case must hash alike, or a hashed lookup that ignores case
    // would miss them.
    EXPECT_EQ(HashIgnoreCase("Map01.WLD"), HashIgnoreCase("map01.wld"));
    EXPECT_EQ(FindIgnoreCase("the Gate of Dawn", "GATE"), 4u);
    // A comparison by bytes would put the capital B (66) before the small a (97) and turn this
    // result round.
    EXPECT_LT(CompareIgnoreCase("apple", "BANANA"), 0);

    CaseBlindMap<int> map;
    map["Textures\\Sky.DDS"] = 3;
    EXPECT_EQ(map.count(std::string_view("textures\\sky.dds")), 1u);
}

TEST(Text, SplitsTrimsAndNamesFiles)
{
    // An empty field between two separators is kept, while SplitWords treats a run of blanks as
    // one gap and returns no empty words.
    EXPECT_THAT(Split("a,,b", ","), ElementsAre("a", "", "b"));
    EXPECT_THAT(SplitWords("  one\ttwo  "), ElementsAre("one", "two"));
    EXPECT_EQ(Trim("\t x \n"), "x");
    // The replacement contains the text being sought, so what was inserted must not be searched
    // again.
    EXPECT_EQ(ReplaceAll("a-b-c", "-", "--"), "a--b--c");
    // Both slashes separate folders, even mixed in one path.
    EXPECT_EQ(FileName("data\\maps/town.wld"), "town.wld");
    EXPECT_EQ(FileStem("data\\maps/town.wld"), "town");
    EXPECT_EQ(FileExtension("town.WLD"), ".WLD");
    EXPECT_EQ(WithExtension("a/b.x", ".mxf"), "a/b.mxf");
    // Blanks around the number and a leading plus are accepted; anything left over after it is
    // not. A value outside the type's range, such as 300 for a uint8_t, gives nothing instead of
    // wrapping to 44.
    EXPECT_EQ(ParseNumber<int>(" +42 "), 42);
    EXPECT_EQ(ParseNumber<int>("42x"), std::nullopt);
    EXPECT_EQ(ParseNumber<uint8_t>("300"), std::nullopt);
    EXPECT_EQ(ParseNumber<float>("-1.5"), -1.5f);
}

TEST(Utf8, CountsCharactersAndSurvivesBrokenBytes)
{
    EXPECT_EQ(Utf8::Length("é✓★"), 3u);
    EXPECT_EQ(Utf8::Left("é✓★", 2), "é✓");
    EXPECT_EQ(Utf8::Left("ab", 5), "ab");
    // After the "a" come a lead byte without its second byte, a byte that UTF-8 never uses, and
    // two bytes of a three-byte sequence. That makes 1 + 1 + 1 + 2 = 5 characters, and Repair()
    // puts one replacement character in place of each of the four bad bytes.
    const std::string broken = "a\xC3\xFF\xE2\x9C";
    EXPECT_EQ(Utf8::Length(broken), 5u); // A cut-off sequence is as many characters as it has bytes.
    EXPECT_EQ(Utf8::Repair(broken), "a\uFFFD\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8::Encode(Utf8::Decode("Ça va ❯")), "Ça va ❯");
}

TEST(RichText, EscapeDisarmsOurTagsInAnyCase)
{
    const std::string lt(RichText::EscapedLess);
    EXPECT_EQ(RichText::Escape("<color=#FF0000>red</color>"), lt + "color=#FF0000>red" + lt + "/color>");
    EXPECT_EQ(RichText::Escape("<B>bold</b> <SIZE=40>"), lt + "B>bold" + lt + "/b> " + lt + "SIZE=40>");
    // Escaping goes by the tag's name, not by the sign alone, so comparisons, spaced brackets and
    // <i> come through unchanged.
    EXPECT_EQ(RichText::Escape("HP<50% and < name > <i>"), "HP<50% and < name > <i>");
    // Escape first and colour afterwards: the other way round would disarm the colour tag just
    // added.
    EXPECT_EQ(RichText::Colored(RichText::Escape("<b>"), 0x00FF80), "<color=#00FF80>" + lt + "b></color>");
    EXPECT_EQ(RichText::Sized("x", 12), "<size=12>x</size>");
}

} // namespace
} // namespace qel
