#pragma once

#include "base/Bytes.h"
#include "gamedata/MapInfo.h"
#include "platform/Folders.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

/// The maps list of the PC data ("mapslist.mst"), its level files and the party finder's maps.
///
/// The maps list is not walked record by record: records are recognised by their level-file names, which stand
/// at fixed distances from the other fields.
class MapTable {
public:
    using Map = std::unordered_map<uint32_t, MapInfo>;

    static constexpr std::string_view FileName = "mapslist.mst";
    static constexpr std::string_view Kind2021 = "4196_COXD_RDGL_W5";
    static constexpr uint32_t Version2021 = 514;
    static constexpr std::string_view LevelKind2021 = "8890_QWBZW_L2";
    static constexpr uint32_t LevelVersion2021 = 515;

    /// The records of a deciphered body; none when the count is out of range or no record was recognised.
    static std::optional<Map> ParseMapsList(ByteSpan body);
    static Map LoadMapsList(const Path& path);
    /// The installed table; null while missing or broken (logged once).
    static const Map* Current();
    static const MapInfo* Find(uint32_t mainId, uint32_t subId);

    /// A level file of the level folder by its name, its stem + ".Lev" or + ".LEV"; empty when none exists.
    static Path LevelPath(std::string_view levelFile);
    /// The map file named by a level file. Without a level file, the stem + ".wld" when the map folder has it.
    /// Throws InvalidData when the level file names none.
    static std::optional<std::string> WldForLevel(std::string_view levelFile);
    /// The gate list of a level file; none for an empty name, a missing file, or one that fails to decode or
    /// holds no list, which is logged.
    static std::optional<std::vector<LandGate>> LevelGates(std::string_view levelFile);
    /// The first printable ".wld" name within the first 4 KB of a deciphered level body.
    static std::optional<std::string> FindWldName(ByteSpan body);

    struct FinderMap {
        uint32_t Index = 0;
        uint32_t MapId = 0;
        std::string Name;
    };
    /// "MAP" rows of the "PARTY_FINDER" section of "PartyFinder.ini", in file order; read once.
    static const std::vector<FinderMap>& PartyFinderMaps();
};

} // namespace qel
