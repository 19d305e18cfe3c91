/*
 * Feeds small hand-written sources to four text readers and checks what they keep: a tab-separated
 * string table, XML word lists, ini rows and a list of words to mask. The samples mix good entries
 * with near misses, so a reader that accepts too much fails as surely as one that loses an entry.
 */
#include "gamedata/IniRows.h"
#include "gamedata/SlangFilter.h"
#include "gamedata/StringTable.h"
#include "gamedata/UiWords.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace std::string_view_literals;

TEST(StringTable, ReadsKeysTextsAndComments)
{
    // The sv suffix keeps the two zero bytes inside the literal, where a plain C string would end.
    // The bytes c9 and e9 are single-byte É and é, which the table must hand back as UTF-8.
    const std::string_view file = "IN_001_002\tLame du matin // a comment\r\n"
                                  "IN_001_002\tsecond wins nothing\n"
                                  "ID_001_002\tA blade\twith tabs\0\0\n"
                                  "NO_TAB line\n"
                                  "\tstarts with a tab\n"
                                  "CUT // before\tthe tab\n"
                                  "\xc9t\xe9\tcaf\xe9\n"sv;
    const auto table = StringTable::Parse(AsBytes(file));
    EXPECT_EQ(table.Lookup("IN_001_002"), "Lame du matin");
    EXPECT_EQ(table.Lookup("ID_001_002"), "A blade\twith tabs");
    EXPECT_EQ(table.Lookup("Été"), "café");
    // The comment is cut before the tab is looked for, so this line has no tab left and makes no
    // entry. A lookup that fails returns its key.
    EXPECT_EQ(table.Lookup("CUT"), "CUT");
    EXPECT_EQ(table.Lookup("MISSING_KEY"), "MISSING_KEY");
    EXPECT_EQ(table.Lookup(""), "");
    EXPECT_EQ(table.Size(), 3u);
}

TEST(UiWords, FindsTheFirstElementOfAnIdAndItsValues)
{
    const std::string xml = R"(<WORDS>
<WORD Ver="1" Id="SHOP_TITLE">
  <VALUE Lang="en">Wares &amp; Goods</VALUE>
  <VALUE>Second
line &#233;&#x41;</VALUE>
</WORD>
<WORD Id="SHOP_TITLE"><VALUE>later copy</VALUE></WORD>
<WORDLIST Id="OTHER"><VALUE>not this tag</VALUE></WORDLIST>
<WORD XId="X"><VALUE>not a whole-word Id</VALUE></WORD>
<WORD Id="BLANK"><VALUE>  </VALUE></WORD>
</WORDS>)";
    const auto words = UiWords::Index(xml, "WORD");
    EXPECT_THAT(words.Values("SHOP_TITLE"), ElementsAre("Wares & Goods", "Second\nline éA"));
    EXPECT_THAT(words.Values("OTHER"), IsEmpty());
    EXPECT_THAT(words.Values("X"), IsEmpty());
    EXPECT_THAT(words.Values("BLANK"), ElementsAre("  "));
    EXPECT_EQ(UiWords::DecodeEntities("a &bogus; &lt;b&gt; & c"), "a &bogus; <b> & c");
}

TEST(IniRows, ReadsSectionsRowsAndValues)
{
    // A bracketed line that holds an equals sign is a row, not a section: its key is "[NOT" and
    // the section stays SHOP. The loose line has no equals sign and gives no row, which leaves
    // three.
    const auto rows = ParseIniRows("; heading\n[SHOP]\nITEM = [1, 2], 3 ; note\nEMPTY =\n[NOT=SECTION]\nloose line\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Section, "SHOP");
    EXPECT_EQ(rows[0].Key, "ITEM");
    EXPECT_THAT(rows[0].Values, ElementsAre("1", "2", "3"));
    EXPECT_THAT(rows[1].Values, IsEmpty());
    EXPECT_EQ(rows[2].Key, "[NOT");
    EXPECT_EQ(rows[2].Section, "SHOP");
}

TEST(SlangFilter, MasksWordsSpeltApartAndPrefersTheLongest)
{
    // Words count from [CHAR] up to the next section, so nope and late stay unmasked. Listed words
    // with a space or hyphen inside do not mask either.
    const auto filter =
        SlangFilter::Parse("bad\n[OTHER]\nnope\n[CHAR]\n  bad \r\n\nbadge\nsp ace\nhy-phen\n[END]\nlate\n");
    EXPECT_EQ(filter.Filter("That is Bad!"), "That is ***!");
    // Dots between the letters are masked with them, giving five stars, while a dot after the word
    // stays.
    EXPECT_EQ(filter.Filter("b.a.d"), "*****");
    EXPECT_EQ(filter.Filter("bad."), "***.");
    EXPECT_EQ(filter.Filter("badge"), "*****");
    EXPECT_EQ(filter.Filter("nope late sp ace hy-phen"), "nope late sp ace hy-phen");
    EXPECT_EQ(filter.Filter("Ébad"), "É***");

    SlangFilter onlyLong;
    onlyLong.AddSlang("badge");
    // A text that ends partway through a listed word must come back whole.
    EXPECT_EQ(onlyLong.Filter("badg"), "badg");
    EXPECT_EQ(SlangFilter().Filter("bad"), "bad");
}

} // namespace
} // namespace qel
