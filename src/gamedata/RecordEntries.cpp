/*
 * Loads the activity and codex records into maps keyed by record id. Activities and Codex each own
 * a lazy table and pass it to LoadRecords, which deciphers the file and hands the body to
 * ParseRecords with the record version that file must carry.
 */
#include "gamedata/RecordEntries.h"

#include "base/ByteReader.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/TaggedRecords.h"
#include "platform/Files.h"

namespace qel::RecordEntries {
namespace {

std::optional<std::string_view> LegacyTable(uint32_t version)
{
    // Version 0 bodies are stored plain, so no table is named.
    if (version == 0)
        return std::nullopt;
    return version == 1 ? "ACTIVITY_FILE_VER_1" : "ACTIVITY_FILE_VER_2";
}

const Map& LoadRecords(LazyTable<Map>& table, std::string_view file, uint32_t recordVersion)
{
    static const Map none;
    const Map* records = table.Get("[RECORDS] ", file, [&] {
        const Path path = GameData::Glogic(file);
        if (!Files::IsFile(path))
            return Map();
        // These files have no 2021 form; an empty name selects no table above the unreachable threshold.
        return RuleFile::Decode(path, LegacyTable, "", 0xFFFFFFFF,
                                [&](ByteSpan body) { return ParseRecords(body, recordVersion); });
    });
    return records ? *records : none;
}

} // namespace

std::optional<Map> ParseRecords(ByteSpan body, uint32_t recordVersion)
{
    const ByteReader in(body);
    if (in.Size() < 4 || in.U32At(0) > 100'000)
        return std::nullopt;
    const uint32_t count = in.U32At(0);
    // Bytes from Type to the next record, including the fields read below: with Type at 200, an
    // activity's next record starts at 264 and a codex record's at 274.
    const int64_t tail = recordVersion == CodexVersion ? 74 : 64;
    Map records;
    int64_t p = 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (in.U32At(p) != recordVersion) {
            if (records.empty())
                return std::nullopt;
            // A later record of another version ends the list early, and what was read before it
            // is kept.
            return records;
        }
        RecordEntry entry{.Id = in.U32At(p + 4)};
        int64_t at = p + 8;
        // Each call moves `at` past its string, so the three must stay in file order.
        entry.Title = TaggedRecords::ReadString(body, at);
        entry.Badge = TaggedRecords::ReadString(body, at);
        entry.Description = TaggedRecords::ReadString(body, at);
        entry.Type = in.I32At(at);
        entry.RewardPoint = in.U32At(at + 8);
        entry.RewardBadge = in.I32At(at + 12) != 0;
        // The first record of an id wins; later duplicates are ignored.
        records.try_emplace(entry.Id, std::move(entry));
        p = at + tail;
    }
    return records;
}

const Map& Activities()
{
    static LazyTable<Map> table;
    return LoadRecords(table, "activity.asf", ActivityVersion);
}

const Map& Codex()
{
    static LazyTable<Map> table;
    return LoadRecords(table, "Codex.asf", CodexVersion);
}

} // namespace qel::RecordEntries
