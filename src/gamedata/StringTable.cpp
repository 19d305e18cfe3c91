/*
 * Splits a decoded text table into trimmed key and text pairs, and answers lookups with either a
 * pointer or a fallback to the key.
 */
#include "gamedata/StringTable.h"

#include "base/GameEncoding.h"
#include "base/Text.h"

namespace qel {

StringTable StringTable::Parse(ByteSpan plain)
{
    StringTable table;
    const std::string text = GameEncoding::Decode(plain);
    for (std::string_view line : Split(text, "\n")) {
        // The explicit length keeps the NUL in the set of trimmed characters.
        line = TrimEnd(line, std::string_view("\r\0", 2));
        // Cut before the TAB is looked for, so a TAB inside a comment makes no entry.
        if (const size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            continue;
        const std::string_view key = Trim(line.substr(0, tab));
        // Leaves an existing entry alone, which is what makes the first line of a key win.
        if (!key.empty())
            table._texts.try_emplace(std::string(key), Trim(line.substr(tab + 1)));
    }
    return table;
}

const std::string* StringTable::Find(std::string_view key) const
{
    const auto found = _texts.find(std::string(key));
    return found == _texts.end() ? nullptr : &found->second;
}

std::string StringTable::Lookup(std::string_view key) const
{
    const std::string* text = Find(key);
    return text ? *text : std::string(key);
}

} // namespace qel
