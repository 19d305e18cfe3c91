#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

/// The quest list of the PC data ("quest.lst"): a title and a quest file per quest id.
class QuestList {
public:
    /// Reads lines "QUEST <id> [file] [// title]"; a later line of an id replaces an earlier one's parts.
    static QuestList Parse(std::string_view text);

    /// The installed list, read on first use from glogic/"Quest" or glogic/"quest", in any letter case. Empty
    /// while it is missing (logged once when it cannot be read).
    static const QuestList& Current();

    /// The title, or "Quest #id" when the list has none.
    std::string Title(uint32_t questId) const;
    /// The file name, or "".
    std::string File(uint32_t questId) const;

private:
    std::unordered_map<uint32_t, std::string> _titles;
    std::unordered_map<uint32_t, std::string> _files;
};

} // namespace qel
