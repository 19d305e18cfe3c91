#pragma once

#include "base/Bytes.h"
#include "gamedata/SkillInfo.h"
#include "platform/Folders.h"

#include <optional>
#include <unordered_map>

namespace qel {

/// The skill table of the PC data ("skill.ssf"), keyed by SkillInfo::Id.
///
/// Skill blocks changed layout often, so records are found by the pattern that separates them and fields are
/// picked at fixed offsets and by searching for the blocks' headers, each read checked against the record's end.
class SkillTable {
public:
    using Map = std::unordered_map<uint32_t, SkillInfo>;

    static constexpr std::string_view FileName = "skill.ssf";
    static constexpr std::string_view Kind2021 = "1913_RYOZP_H4";
    static constexpr uint32_t Version2021 = 515;
    static constexpr uint32_t MaxRecords = 100'000;

    /// The records of a deciphered body; none when the count is out of range or no record was found.
    static std::optional<Map> ParseSkills(ByteSpan body);
    /// Throws InvalidData or the file system's error.
    static Map LoadSkills(const Path& path);
    /// The legacy substitution of a skill file's version.
    static std::optional<std::string_view> LegacyTable(uint32_t version);

    /// The installed table, read on first use; null while missing or broken (logged once).
    static const Map* Current();
    static const SkillInfo* Find(uint32_t mainId, uint32_t subId);
};

} // namespace qel
