/*
 * Checks how text becomes placed glyphs, from the font through the layout to the label widget. The
 * font tests ask for glyphs and compare how they are drawn at different scales. The layout tests
 * feed markup, long lines and broken bytes to TextLayout and read back its plain text, glyph
 * boxes, caret places and measures. The last test drives a real label on a canvas whose scale
 * changes.
 */
#include "engine/widgets/TextLabel.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Font.h"

#include "base/RichText.h"

#include "testbed/driver/Driver.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

TEST(Font, HasEveryCharacterTheScreensUseThroughTheSymbolFallback)
{
    const auto& font = Font::Default();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Family(), "Liberation Sans");
    std::u32string wanted = U"‑−→▸◎●★✓✖✦❮❯€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
    // The ranges start just after the space and the no-break space, which have no ink and would
    // fail the check for a glyph's area.
    for (char32_t c = 0x21; c < 0x7F; ++c)
        wanted += c;
    for (char32_t c = 0xA1; c <= 0xFF; ++c)
        wanted += c;
    for (const char32_t c : wanted) {
        const Glyph* glyph = font->Find(c, 12, false);
        ASSERT_NE(glyph, nullptr) << static_cast<uint32_t>(c);
        EXPECT_GT(glyph->Size.x * glyph->Size.y, 0) << static_cast<uint32_t>(c);
        EXPECT_NE(font->Find(c, 12, true), nullptr);
    }
    // The hair space draws nothing, so only its advance is checked: above zero, but narrower than
    // an ordinary space.
    const Glyph* hair = font->Find(0x200A, 20, false);
    ASSERT_NE(hair, nullptr);
    EXPECT_GT(hair->Advance, 0);
    EXPECT_LT(hair->Advance, font->Find(' ', 20, false)->Advance);
    // With no family found the result is null; an unknown name followed by a known one falls
    // through to the second.
    EXPECT_EQ(Font::Create({"No Such Family Anywhere"}), nullptr);
    EXPECT_TRUE(Font::Create({"No Such Family Anywhere", "serif"}));
}

TEST(Font, SmallTextIsRasterisedAtItsPixelSize)
{
    // Size 6 on a canvas of scale 2 is drawn from 12-pixel glyphs, not 6-pixel ones scaled up.
    const TextLayout small = TextLayout::Make("H", {.Size = 6}, {100, 20}, 2);
    const TextLayout direct = TextLayout::Make("H", {.Size = 12}, {100, 20}, 1);
    ASSERT_EQ(small.Glyphs.size(), 1u);
    // Equal texture coordinates mean that both layouts draw from the same glyph image.
    EXPECT_EQ(small.Glyphs[0].Uv, direct.Glyphs[0].Uv);
    // Boxes are in canvas units, so the same 12-pixel glyph is half as tall at scale 2 as at scale
    // 1.
    EXPECT_FLOAT_EQ(small.Glyphs[0].Box.Height * 2, direct.Glyphs[0].Box.Height);
}

// A text with markup and what is left of it once its tags have been read.
struct MarkupCase {
    std::string Text;
    std::string Plain;
};

TEST(TextLayout, AnEscapedNameShowsExactlyAsTypedInsideOurOwnMarkup)
{
    // Every tag the reader knows, opening and closing, some near misses, and a "<" that our own text could close.
    const std::string_view names[] = {
        "<b>Bo</b>",
        "</b>",
        "<color=#FF0000>Reds</color>",
        "<color=#FF000080>x",
        "</color>",
        "<size=40>Big</size>",
        "</size>",
        "<B>Bo</B>",
        "<Size=9>a <colour=#1>",
        "<i>Stall</i>",
        "a<b",
        "<<b>>",
        "<color=#FF0000",
    };
    const Color green = Color::FromRgb(0x00FF80);
    for (const std::string_view name : names) {
        // For "a<b" a closing ">" is added after escaping. Unescaped, the name and that ">" would
        // together read as a bold tag.
        const std::string rich =
            RichText::Colored(RichText::Escape(name) + (name.ends_with("<b") ? ">" : ""), 0x00FF80);
        const std::string typed = std::string(name) + (name.ends_with("<b") ? ">" : "");
        EXPECT_EQ(TextLayout::PlainText(rich), typed) << name;
        const TextLayout shown = TextLayout::Make(rich, {}, {600, 40}, 1);
        // The reference: the same characters with markup off and the colour given as the tint.
        // Equal boxes show that no size or bold tag inside a name took effect.
        const TextLayout plain = TextLayout::Make(typed, {.Tint = green, .RichText = false}, {600, 40}, 1);
        // Must stop the test on a mismatch, since the loop indexes both lists by the length of the
        // first.
        ASSERT_EQ(shown.Glyphs.size(), plain.Glyphs.size()) << name;
        for (size_t i = 0; i < shown.Glyphs.size(); ++i) {
            EXPECT_EQ(shown.Glyphs[i].Box, plain.Glyphs[i].Box) << name << " " << i;
            EXPECT_EQ(shown.Glyphs[i].Tint, plain.Glyphs[i].Tint) << name << " " << i;
        }
    }
}

TEST(TextLayout, ReadsOnlyItsOwnLowerCaseTagsAndLeavesTheRestLiteral)
{
    // An opening tag needs no closer to be read, but a closer with nothing open stays as text, and
    // so do capitals, colour names and an outsized size.
    const MarkupCase cases[] = {
        {"HP<50%", "HP<50%"},
        {"<color=#FF0000>red</color> plain", "red plain"},
        {"<b><size=20>big</size></b>", "big"},
        {"<B>shout</B>", "<B>shout</B>"},
        {"<b>never closed", "never closed"},
        {"</b>closed first", "</b>closed first"},
        {"<color=red>x</color>", "<color=red>x</color>"},
        {"<size=99999>x", "<size=99999>x"},
        {"<size=8><color=#00FF00>a</size></color>", "a</size>"}, // crossed tags: the stray closer is text
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(TextLayout::PlainText(text), plain) << text;
    EXPECT_EQ(TextLayout::PlainText("<b>x</b>", false), "<b>x</b>");

    // The bold tag keeps the red of the tag around it, and the closing colour tag brings back the
    // default white for "c".
    const TextLayout coloured = TextLayout::Make("<color=#FF0000>a<b>b</b></color>c", {}, {200, 20}, 1);
    ASSERT_EQ(coloured.Glyphs.size(), 3u);
    EXPECT_EQ(coloured.Glyphs[0].Tint, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(coloured.Glyphs[1].Tint, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(coloured.Glyphs[2].Tint, (Color32{255, 255, 255, 255}));
}

TEST(TextLayout, WrapsTruncatesAndMeasures)
{
    const std::string words = "one two three four five six";
    // Without Wrap the text runs past the 60 units on a single line, which gives the width and
    // line height used below.
    const TextLayout once = TextLayout::Make(words, {.Size = 10}, {60, 100}, 1);
    EXPECT_EQ(once.LineCount, 1);
    const TextLayout wrapped = TextLayout::Make(words, {.Size = 10, .Wrap = true}, {60, 100}, 1);
    EXPECT_GT(wrapped.LineCount, 2);
    EXPECT_FLOAT_EQ(wrapped.PreferredWidth, once.PreferredWidth); // the unwrapped width
    EXPECT_NEAR(wrapped.PreferredHeight, once.PreferredHeight * wrapped.LineCount, 0.01f);
    // One unit of slack beyond the width of 60.
    for (const PlacedGlyph& glyph : wrapped.Glyphs)
        EXPECT_LE(glyph.Box.X + glyph.Box.Width, 61);

    // The box is exactly two lines high, so Truncate drops the lines that do not fit.
    const TextLayout cut =
        TextLayout::Make(words, {.Size = 10, .Wrap = true, .Truncate = true}, {60, once.PreferredHeight * 2}, 1);
    EXPECT_EQ(cut.LineCount, 2);
    EXPECT_EQ(TextLayout::Make("a\nb\nc", {.Size = 10}, {60, 1}, 1).LineCount, 3); // overflow by default

    // A word longer than the line is cut where it must be.
    EXPECT_GT(TextLayout::Make("abcdefghijklmnopqrstuvwxyz", {.Size = 10, .Wrap = true}, {30, 100}, 1).LineCount, 3);

    const TextLayout centred =
        TextLayout::Make("ab", {.Size = 10, .Alignment = TextAnchor::MiddleCenter}, {100, 40}, 1);
    const TextLayout left = TextLayout::Make("ab", {.Size = 10, .Alignment = TextAnchor::UpperLeft}, {100, 40}, 1);
    EXPECT_NEAR(centred.CaretX[0], (100 - left.PreferredWidth) / 2, 1);
    // Y grows upwards, so text in the middle has a smaller Y than text at the top.
    EXPECT_LT(centred.Glyphs[0].Box.Y, left.Glyphs[0].Box.Y);
}

TEST(TextLayout, BadTextDoesNoHarm)
{
    const TextLayout broken = TextLayout::Make("a\xFF\xC3(b\xE2\x82", {}, {200, 20}, 1);
    // The text has seven characters: "a", two bad bytes, "(", "b" and the two bytes of a sequence
    // cut short. There is a caret place before each and one after the last, hence eight.
    EXPECT_EQ(broken.CaretX.size(), 8u); // each bad byte is one replacement character
    EXPECT_EQ(broken.Glyphs.size(), 7u);

    std::string huge(100'000, 'x');
    // A space at every seventh place gives the wrapping somewhere to break.
    for (size_t i = 0; i < huge.size(); i += 7)
        huge[i] = ' ';
    const TextLayout big = TextLayout::Make(huge, {.Size = 8, .Wrap = true}, {300, 40}, 2);
    EXPECT_GT(big.LineCount, 100);

    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<b>";
    // The first 32 tags are read; the other 968 stay as three characters each, and the "x" adds
    // one: 2905.
    EXPECT_EQ(TextLayout::PlainText(deep + "x").size(), 3 * (1000 - 32) + 1); // nesting stops at 32 tags
}

TEST(TextLabel, PreferredSizeIsReadyAtOnceAndFollowsTheCanvasScale)
{
    testbed::Driver driver{{.Width = 959, .Height = 438}};
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.Add<Canvas>();
    auto& label = canvas.CreateChild("Label").Add<TextLabel>();
    label.Layout().SetSizeDelta({200, 30});
    label.SetFontSize(10);
    label.SetText("Hello there");
    // The label is measured while inactive and before any frame has run, so the width cannot
    // depend on its having been drawn.
    canvas.SetActive(false);
    const float width = label.PreferredWidth();
    EXPECT_GT(width, 30);
    // Twice the size in both directions makes the canvas scale 2, and the inactive label must
    // follow it.
    driver.Resize(959 * 2, 438 * 2);
    EXPECT_EQ(label.PixelsPerUnit(), 2);
    EXPECT_NEAR(label.PreferredWidth(), width, width * 0.1f); // glyphs are bigger in pixels, not in units
    canvas.SetActive(true);
    // The label is found by a part of its text once the canvas is active again.
    EXPECT_EQ(&driver.FindText("there"), &label.Object());
}

} // namespace
} // namespace qel
