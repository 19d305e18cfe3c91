#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

/// Masks the words of the PC data's slang list in chat text with "*", one per character covered.
///
/// The words live in a character tree, so the text is scanned once for the longest word at each position.
/// Punctuation and spaces inside a word do not break a match ("b.a.d" is masked whole), but a match never
/// starts or ends on them. Matching ignores letter case.
class SlangFilter {
public:
    /// The 33 characters that words may be spelt apart with, and that no word may hold.
    static constexpr std::u32string_view SlangPunctuation = U" `~!@#$%^&*()-_=+\\|[]{};:'\",<.>/?";
    static constexpr size_t MaxWordLength = 256;

    /// Reads the lines of the "[CHAR]" section of a slang list; other sections are not slang.
    static SlangFilter Parse(std::string_view text);

    /// Adds one word; one that is too long or holds punctuation is left out.
    void AddSlang(std::string_view word);
    bool IsEmpty() const { return _root.Children.empty(); }

    /// The text with every slang occurrence masked.
    std::string Filter(std::string_view text) const;

    /// The characters covered by the longest word that starts at `start` of an upper-cased text; 0 when none.
    size_t SlangMatch(std::u32string_view upper, size_t start) const;

private:
    struct SlangNode {
        std::unordered_map<char32_t, std::unique_ptr<SlangNode>> Children;
        bool Leaf = false;
    };

    SlangNode _root;
};

} // namespace qel
