#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// One row of an INI-like rule file: "key = values" under the last "[section]".
struct IniRow {
    std::string Section;
    std::string Key;
    /// The text after "=" cut at ",", "[", "]" and TAB, each piece trimmed, empty ones dropped.
    std::vector<std::string> Values;
};

/// The rows of an INI-like text in file order; ";" starts a comment. A bracketed line that holds "=" is a row.
std::vector<IniRow> ParseIniRows(std::string_view text);

} // namespace qel
