/*
 * Builds a character tree from a slang list and uses it to star out words in a text. Parsing feeds
 * upper-cased words into the tree; filtering upper-cases the text the same way, asks for the
 * longest match at each position, and masks that span in a second copy that keeps the original
 * case. Words and text must go through the same upper-casing, or they would no longer meet in the
 * tree.
 */
#include "gamedata/SlangFilter.h"

#include "base/Text.h"
#include "base/Utf8.h"

namespace qel {
namespace {

bool IsPunctuation(char32_t c)
{
    return SlangFilter::SlangPunctuation.find(c) != std::u32string_view::npos;
}

// The length is given because the set holds a NUL, at which a view made from the bare literal
// would end.
constexpr std::string_view LineTrim{" \t\r\0", 4};

} // namespace

SlangFilter SlangFilter::Parse(std::string_view text)
{
    SlangFilter filter;
    bool inSection = false;
    for (std::string_view line : Split(text, "\n")) {
        line = Trim(line, LineTrim);
        if (line.empty())
            continue;
        if (line.starts_with('['))
            inSection = line == "[CHAR]";
        else if (inSection)
            filter.AddSlang(line);
    }
    return filter;
}

void SlangFilter::AddSlang(std::string_view word)
{
    const std::u32string characters = Utf8::Decode(ToUpper(word));
    if (characters.empty() || characters.size() > MaxWordLength)
        return;
    for (const char32_t c : characters)
        if (IsPunctuation(c))
            return;
    SlangNode* node = &_root;
    for (const char32_t c : characters) {
        // Words with a common beginning share nodes; the index creates an empty slot that the next
        // step fills.
        auto& child = node->Children[c];
        if (!child)
            child = std::make_unique<SlangNode>();
        node = child.get();
    }
    node->Leaf = true;
}

size_t SlangFilter::SlangMatch(std::u32string_view upper, size_t start) const
{
    if (start >= upper.size() || IsPunctuation(upper[start]))
        return 0;
    const SlangNode* node = &_root;
    size_t best = 0;
    for (size_t i = start; i < upper.size(); ++i) {
        if (IsPunctuation(upper[i]))
            continue;
        const auto child = node->Children.find(upper[i]);
        if (child == node->Children.end())
            break;
        node = child->second.get();
        // Set on a word's last character, so punctuation after it is not covered. With "BAD" in
        // the tree, "B.A.D." from 0 reaches the leaf at i = 4 and covers 5 characters.
        if (node->Leaf)
            best = i - start + 1;
    }
    return best;
}

std::string SlangFilter::Filter(std::string_view text) const
{
    if (text.empty() || IsEmpty())
        return std::string(text);
    const std::u32string upper = Utf8::Decode(ToUpper(text));
    std::u32string masked = Utf8::Decode(text);
    // Matches are found in one string and masked in the other by position, so a text whose
    // character count changes with its case is returned unmasked.
    if (masked.size() != upper.size())
        return std::string(text);
    size_t p = 0;
    while (p < upper.size()) {
        const size_t covered = SlangMatch(upper, p);
        if (covered == 0) {
            ++p;
            continue;
        }
        masked.replace(p, covered, covered, U'*');
        p += covered;
    }
    return Utf8::Encode(masked);
}

} // namespace qel
