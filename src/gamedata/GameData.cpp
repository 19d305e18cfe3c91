/*
 * Locates the PC data folders, reads and deciphers their text files, and answers name, word and
 * chat lookups from tables loaded on first use. A lookup finds its file through the folder helpers
 * and keeps the parsed result. Staleness is tracked by one generation counter, which Reset or a
 * changed data root moves on; the word files compare it with the number they were filled under and
 * start over when it differs.
 */
#include "gamedata/GameData.h"

#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/DataFile.h"
#include "gamedata/LazyTable.h"
#include "gamedata/QuestList.h"
#include "gamedata/SlangFilter.h"
#include "gamedata/StringTable.h"
#include "gamedata/TextCipher.h"
#include "gamedata/UiWords.h"
#include "platform/Files.h"

#include <optional>

namespace qel {
namespace {

// Starts at 1 because caches start at 0, which makes their first use count as a change.
uint64_t generation = 1;

std::string Lookup(LazyTable<StringTable>& table, std::string_view file, std::string_view key)
{
    // An empty key is answered before the table is touched, so it cannot trigger a load.
    if (key.empty())
        return {};
    const StringTable* texts =
        table.Get("[DATA] ", file, [&] { return GameData::LoadStringTable(GameData::Glogic(file)); });
    return texts ? texts->Lookup(key) : std::string(key);
}

/// A UI word file: a missing one reads as empty; one that cannot be read is tried again at the next lookup.
class UiWordFile {
public:
    // Both views are kept without copying the text, so they must refer to text that outlives the
    // object, as the literals below do.
    UiWordFile(std::string_view file, std::string_view tag) : _file(file), _tag(tag) {}

    const std::vector<std::string>& XmlValues(std::string_view id)
    {
        static const std::vector<std::string> none;
        if (_generation != DataGeneration::Current()) {
            _words.reset();
            _generation = DataGeneration::Current();
        }
        if (!_words) {
            // _words stays unset when this throws, which makes the next lookup retry and log
            // again; a missing file stores an empty index and is not retried until the generation
            // changes.
            try {
                const Path path = GameData::Find(GameData::GuiDir(), _file);
                _words =
                    path.empty() || !Files::IsFile(path) ? UiWords() : UiWords::Index(DataFile::ReadText(path), _tag);
            } catch (const std::exception& error) {
                Log::Warning("[TEXT] {} {}: {}", _file, id, error.what());
                return none;
            }
        }
        return _words->Values(id);
    }

private:
    std::string_view _file;
    std::string_view _tag;
    std::optional<UiWords> _words;
    uint64_t _generation = 0;
};

UiWordFile gameWords("gameword.xml", "WORD");
UiWordFile gameExText("gameextext.xml", "SENTENSE");
UiWordFile gameInText("gameintext.xml", "SENTENSE");

} // namespace

namespace DataGeneration {

uint64_t Current()
{
    static Path root = AssetPaths::DataRoot();
    // The root is compared on each call, so a switch needs no separate notice. Going from A to B
    // and back, with a call at each step, moves 1 to 3, so words cached on the first visit to A
    // are not reused.
    if (Path now = AssetPaths::DataRoot(); now != root) {
        root = std::move(now);
        ++generation;
    }
    return generation;
}

void Advance()
{
    ++generation;
}

} // namespace DataGeneration

Path GameData::GlogicDir()
{
    const Path root = AssetPaths::Root();
    // An empty root must stay empty: joining it would give the relative path Data/glogic under the
    // working folder.
    return root.empty() ? Path() : root / "Data" / "glogic";
}

Path GameData::LevelDir()
{
    const Path glogic = GlogicDir();
    return glogic.empty() ? Path() : glogic / "level";
}

Path GameData::GuiDir()
{
    const Path root = AssetPaths::Root();
    return root.empty() ? Path() : root / "Data" / "gui";
}

Path GameData::Find(const Path& folder, std::string_view file)
{
    // Without a data root nothing is looked for, rather than looked for in the working folder.
    if (folder.empty())
        return {};
    if (Path found = AssetPaths::FindFile(file, {folder}); !found.empty())
        return found;
    return AssetPaths::Join(folder, file);
}

Path GameData::Glogic(std::string_view file)
{
    return Find(GlogicDir(), file);
}

Bytes GameData::DecipherTextFile(const Path& path)
{
    Bytes file = DataFile::Read(path);
    // Version 0 marks a file that is not enciphered, so the key file is not read for it.
    const int version = TextCipher::VersionOf(file);
    if (version == 0)
        return file;
    return TextCipher::DecipherBytes(file, TextCipherKeys::FromKeyFile(version));
}

StringTable GameData::LoadStringTable(const Path& path)
{
    return StringTable::Parse(DecipherTextFile(path));
}

std::string GameData::DecodeTextFile(const Path& path)
{
    const Bytes file = DataFile::Read(path);
    const int version = TextCipher::VersionOf(file);
    if (version == 0)
        return TextCipher::Decode(file, {});
    return TextCipher::Decode(file, TextCipherKeys::FromKeyFile(version));
}

void GameData::Reset()
{
    AssetPaths::Reset();
    // No table is freed here; the word files and sale lists notice the new number at their next
    // use.
    DataGeneration::Advance();
}

std::string GameData::ItemName(std::string_view key)
{
    static LazyTable<StringTable> table;
    return Lookup(table, "ItemStrTable.txt", key);
}

std::string GameData::CrowName(std::string_view key)
{
    static LazyTable<StringTable> table;
    return Lookup(table, "CrowStrTable.txt", key);
}

std::string GameData::SkillName(std::string_view key)
{
    static LazyTable<StringTable> table;
    return Lookup(table, "SkillStrTable.txt", key);
}

std::vector<std::string> GameData::GameWords(std::string_view id)
{
    return gameWords.XmlValues(id);
}

std::vector<std::string> GameData::GameExText(std::string_view id)
{
    return gameExText.XmlValues(id);
}

std::string GameData::InText(std::string_view id, std::string_view fallback, std::span<const FormatArg> args)
{
    const auto& values = gameInText.XmlValues(id);
    const std::string_view text = values.empty() ? std::string_view() : Trim(values.front());
    return CFormat(text.empty() ? fallback : text, args);
}

std::vector<IniRow> GameData::IniRows(std::string_view file)
{
    return ParseIniRows(DecodeTextFile(Glogic(file)));
}

std::string GameData::ChatFilter(std::string_view text)
{
    static LazyTable<SlangFilter> table;
    const SlangFilter* filter = table.Get("[CHAT] ", "moblogic1.bin", [] {
        // Glogic gives a joined path even for a file that does not exist, so the check is needed:
        // a missing list becomes an empty filter instead of a load failure.
        const Path path = Glogic("moblogic1.bin");
        return Files::IsFile(path) ? SlangFilter::Parse(DecodeTextFile(path)) : SlangFilter();
    });
    return filter ? filter->Filter(text) : std::string(text);
}

std::string GameData::QuestTitle(uint32_t questId)
{
    return QuestList::Current().Title(questId);
}

std::string GameData::QuestFile(uint32_t questId)
{
    return QuestList::Current().File(questId);
}

} // namespace qel
