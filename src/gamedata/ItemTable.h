#pragma once

#include "base/Bytes.h"
#include "gamedata/ItemInfo.h"
#include "platform/Folders.h"

#include <optional>
#include <unordered_map>

namespace qel {

/// The item table of the PC data ("item.isf"), keyed by ItemInfo::Id.
class ItemTable {
public:
    using Map = std::unordered_map<uint32_t, ItemInfo>;

    static constexpr std::string_view FileName = "item.isf";
    static constexpr std::string_view Kind2021 = "6390_NLDY_Q2";
    static constexpr uint32_t Version2021 = 515;
    /// Block types of a record.
    static constexpr uint32_t ItemFileSBasic = 1;
    static constexpr uint32_t ItemFileSSuit = 2;
    static constexpr uint32_t ItemFileSDrug = 3;
    static constexpr uint32_t ItemFileSSkillBook = 4;
    static constexpr uint32_t ItemFileSGrinding = 5;
    static constexpr uint32_t ItemFileBox = 7;
    /// The only basic-block layout that is read; records of other layouts are left out.
    static constexpr uint32_t BasicVersion = 545;

    /// The records of a deciphered body; none when the walk fails or yields no record (a wrong cipher variant).
    /// Throws InvalidData for a string that runs out before the basic block's optional tail.
    static std::optional<Map> ParseItems(ByteSpan body);

    /// Reads and deciphers a file; throws InvalidData or the file system's error.
    static Map LoadItems(const Path& path);

    /// The installed table, read on first use; null while it is missing or broken (logged once).
    static const Map* Current();
    /// The item of main | sub << 16; null when unknown or when the table is missing.
    static const ItemInfo* Find(uint32_t mainId, uint32_t subId);
};

} // namespace qel
