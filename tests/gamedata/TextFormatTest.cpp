/*
 * Runs CFormat over pairs of format and arguments and compares the finished text. A table covers
 * the ordinary placeholders, and two further tests cover text given where a number is wanted and
 * widths or precisions far too large to honour.
 */
#include "gamedata/TextFormat.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

struct FormatCase {
    std::string Format;
    std::vector<FormatArg> Args;
    std::string Expected;
};

TEST(CFormat, FillsPlaceholdersLikeTheDataExpects)
{
    // Arguments may run out or be left over: a placeholder without one becomes empty, and a
    // surplus one is dropped. With no arguments at all the format comes back untouched, so %%
    // shrinks to % in one row and not in the next.
    const std::vector<FormatCase> cases = {
        {"%d of %d", {int64_t{3}}, "3 of "},
        {"%05d", {int64_t{42}}, "00042"},
        {"%05d", {int64_t{-42}}, "-00042"},
        {"%5s", {std::string("ab")}, "   ab"},
        {"%-5s|", {std::string("ab")}, "ab   |"},
        {"%.2f", {1.5}, "1.50"},
        {"%f", {int64_t{2}}, "2.000000"},
        {"%.1f", {std::string("2.25")}, "2.2"},
        {"100%%", {int64_t{1}}, "100%"},
        {"100%%", {}, "100%%"},
        {"%x stays, %s goes", {std::string("it")}, "%x stays, it goes"},
        {"%s and %s", {std::string("a"), std::string("b"), std::string("c")}, "a and b"},
        {"%3s|", {std::string("é")}, "  é|"},
        {"%u%i", {int64_t{7}, 2.0}, "72"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFormat(c.Format, c.Args), c.Expected) << c.Format;
}

TEST(CFormat, NonNumbersWhereNumbersAreWantedKeepTheirText)
{
    const std::vector<FormatArg> name = {std::string("Kara")};
    EXPECT_EQ(CFormat("%f", name), "Kara");
    // Kara has four letters in a field of five, so the absence of a zero shows that kept text is
    // not padded.
    EXPECT_EQ(CFormat("[%05d]", name), "[Kara]");
}

TEST(CFormat, CapsWidthAndPrecision)
{
    const std::vector<FormatArg> one = {1.0};
    EXPECT_EQ(CFormat("%999999999999s", one).size(), size_t{TextFormat::MaxWidth});
    EXPECT_EQ(CFormat("%.999999999f", one), "1." + std::string(TextFormat::MaxPrecision, '0'));
    EXPECT_EQ(CFormat("%0999999999d", one).size(), size_t{TextFormat::MaxWidth});
}

} // namespace
} // namespace qel
