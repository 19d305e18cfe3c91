#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

/// A UI word file of the PC data: elements of one tag, each with an Id attribute and VALUE children whose
/// texts are HTML-escaped. The file is indexed once on loading; it is not parsed as an XML document.
class UiWords {
public:
    /// Indexes `text` (UTF-8) for the elements of `tag`. The first element of an id wins.
    static UiWords Index(std::string_view text, std::string_view tag);

    /// Every VALUE text of the element with that id, decoded; empty when there is no such element.
    const std::vector<std::string>& Values(std::string_view id) const;
    size_t Size() const { return _values.size(); }

    /// Resolves character entities: named ones of HTML's common set and numeric ones.
    static std::string DecodeEntities(std::string_view text);

private:
    std::unordered_map<std::string, std::vector<std::string>> _values;
};

} // namespace qel
