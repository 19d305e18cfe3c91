/*
 * Turns the lines of quest.lst into two maps keyed by quest id, one of titles and one of file
 * names, and answers lookups from them. Parse fills both maps, Current runs it over the installed
 * list, and the two getters only read. An id can stand in the title map alone, so each getter has
 * its own fallback.
 */
#include "gamedata/QuestList.h"

#include "base/Text.h"
#include "data/AssetPaths.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace qel {

QuestList QuestList::Parse(std::string_view text)
{
    QuestList list;
    for (std::string_view line : Split(text, "\n")) {
        line = Trim(line);
        if (!line.starts_with("QUEST"))
            continue;
        // At most three parts: the word, the id and the rest of the line.
        std::vector<std::string_view> parts;
        // Cut by hand because the third part keeps its inner blanks: "QUEST 12 a.qst // Lost ring"
        // gives "QUEST", "12" and "a.qst // Lost ring".
        std::string_view rest = line;
        while (!rest.empty() && parts.size() < 3) {
            rest = TrimStart(rest, " \t");
            if (rest.empty())
                break;
            if (parts.size() == 2) {
                parts.push_back(rest);
                break;
            }
            const size_t end = rest.find_first_of(" \t");
            parts.push_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        }
        if (parts.size() < 2)
            continue;
        const auto id = ParseNumber<uint32_t>(parts[1]);
        if (!id)
            continue;
        // In the line above the name ends at the blank, giving "a.qst". A line without a third
        // part leaves the id's earlier file in place.
        if (parts.size() == 3)
            if (const auto pieces = SplitWords(parts[2], " \t/"); !pieces.empty())
                list._files[*id] = std::string(pieces.front());
        const size_t comment = line.find("//");
        // Stored even when the line has no title, so a later line without one blanks the earlier
        // title and Title gives the numbered form.
        list._titles[*id] =
            comment == std::string_view::npos ? std::string() : std::string(Trim(line.substr(comment + 2)));
    }
    return list;
}

const QuestList& QuestList::Current()
{
    static LazyTable<QuestList> table;
    static const QuestList empty;
    const QuestList* list = table.Get("[DATA] ", "quest.lst", [] {
        const Path glogic = GameData::GlogicDir();
        const Path path =
            glogic.empty() ? Path() : AssetPaths::FindFile("quest.lst", {glogic / "Quest", glogic / "quest"});
        return path.empty() ? QuestList() : Parse(GameData::DecodeTextFile(path));
    });
    return list ? *list : empty;
}

std::string QuestList::Title(uint32_t questId) const
{
    const auto found = _titles.find(questId);
    if (found == _titles.end() || found->second.empty())
        return fmt::format("Quest #{}", questId);
    return found->second;
}

std::string QuestList::File(uint32_t questId) const
{
    const auto found = _files.find(questId);
    return found == _files.end() ? std::string() : found->second;
}

} // namespace qel
