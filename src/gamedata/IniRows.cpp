/*
 * Turns INI-like text into a flat list of rows, carrying the latest section name forward so that
 * each row gets a copy; rows before the first header have an empty section.
 */
#include "gamedata/IniRows.h"

#include "base/Text.h"

namespace qel {

std::vector<IniRow> ParseIniRows(std::string_view text)
{
    std::vector<IniRow> rows;
    std::string section;
    for (std::string_view line : Split(text, "\n")) {
        line = Trim(line);
        if (const size_t comment = line.find(';'); comment != std::string_view::npos)
            line = Trim(line.substr(0, comment));
        if (line.empty())
            continue;
        const size_t equals = line.find('=');
        // The test for an equals sign keeps a line such as [1]=[2] from being taken for a header.
        if (line.starts_with('[') && line.ends_with(']') && equals == std::string_view::npos) {
            section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        if (equals == std::string_view::npos)
            continue;
        IniRow row{.Section = section, .Key = std::string(Trim(line.substr(0, equals)))};
        for (const std::string_view piece : Split(line.substr(equals + 1), ",[]\t"))
            if (const std::string_view value = Trim(piece); !value.empty())
                row.Values.emplace_back(value);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace qel
