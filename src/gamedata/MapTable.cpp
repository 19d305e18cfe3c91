/*
 * Finds maps by id, and from a map's level file finds its map file and gates. The maps list is
 * scanned byte by byte: an offset is tested as the start of a level-file name, and a hit is read
 * from fields at fixed distances around it. MapInfo calls back into MapTable for the map file and
 * gates and keeps the results in itself. The list and the level files go through RuleFile::Decode
 * with different version tables, while the party finder's maps come from an ini file.
 */
#include "gamedata/MapTable.h"

#include "base/ByteReader.h"
#include "base/GameEncoding.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/AssetPaths.h"
#include "data/container/SerialFile.h"
#include "data/gate/LandGates.h"
#include "gamedata/GameData.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/TaggedRecords.h"
#include "platform/Files.h"

#include <algorithm>

namespace qel {
namespace {

constexpr uint32_t ExtendedVersion = 545;

// The value for a byte past the end is the caller's choice, so a short record forbids nothing:
// pets and vehicles fall back to true, the zone flags to false.
bool FlagAt(const ByteReader& in, int64_t at, bool beyond)
{
    return in.Holds(at, 1) ? in.U8At(at) != 0 : beyond;
}

/// An i32 length of 0 to 260 and the bytes; throws InvalidData otherwise.
std::string CountedString(const ByteReader& in, int64_t& at)
{
    const int32_t length = in.I32At(at);
    if (length < 0 || length > 260)
        throw InvalidData("string length {} at {}", length, at);
    std::string text = GameEncoding::DecodeToNul(in.BytesAt(at + 4, length));
    at += 4 + length;
    return text;
}

void ReadExtended(const ByteReader& in, int64_t s, MapInfo& map)
{
    int64_t at = s + 19;
    try {
        CountedString(in, at);
        CountedString(in, at);
        map.LoadingImage = CountedString(in, at);
    } catch (const InvalidData&) {
        // Older extended records end before these; their basic fields stand.
        return;
    }
    const int64_t e = at;
    // Offset 34 is the highest flag read, so this one test covers them all. A record that ends
    // earlier keeps the defaults of these flags.
    if (!in.Holds(e + 34, 1))
        return;
    const auto flag = [&](int64_t offset) { return in.U8At(e + offset) != 0; };
    map.PkMap = flag(5);
    map.OpenPrivateMarket = flag(9);
    map.BlockTaxi = flag(11);
    map.BlockFriendCard = flag(12);
    map.BlockRecall = flag(13);
    map.BlockTeleport = flag(14);
    map.BlockHpPotion = flag(16);
    map.BlockParty = flag(17);
    map.OpenPk = flag(19);
    map.TradeRestricted = flag(24);
    map.BlockGeneralChat = flag(32);
    map.ResetSkillDelayOnDie = flag(33);
    map.BossMap = flag(34);
}

/// The record whose level-file name's length word stands at `l`, or none.
std::optional<MapInfo> Candidate(const ByteReader& in, int64_t l, int64_t& next)
{
    const int32_t n = in.I32At(l);
    // The shortest name is one character, .lev and the closing zero, which makes 6 bytes.
    if (n < 6 || n > 260)
        return std::nullopt;
    // s is the first byte behind the name: l = 5 and n = 10 give 19. The ids and zone flags are
    // counted from s, the used byte and the version from l.
    const int64_t s = l + 4 + n;
    if (s + 4 > in.Size() || in.U8At(s - 1) != 0)
        return std::nullopt;
    std::string name = GameEncoding::DecodeToNul(in.BytesAt(l + 4, n));
    // The text must fill all bytes but the closing zero; a zero further forward shortens it and
    // rules out a chance match.
    if (static_cast<int64_t>(name.size()) != n - 1 || !EndsWithIgnoreCase(name, ".lev") ||
        !SerialFile::IsPrintableName(name))
        return std::nullopt;
    const uint8_t used = in.U8At(l - 1);
    if (used > 1)
        return std::nullopt;
    MapInfo map;
    map.MainId = in.U16At(s);
    map.SubId = in.U16At(s + 2);
    map.Used = used == 1;
    map.LevelFile = std::move(name);
    map.PeaceZone = FlagAt(in, s + 8, false);
    map.PkZone = FlagAt(in, s + 10, false);
    map.FreePk = FlagAt(in, s + 11, false);
    map.PetActivity = FlagAt(in, s + 15, true);
    map.VehicleActivity = FlagAt(in, s + 17, true);
    map.Name = TaggedRecords::NextString(in.All(), s + 8, 64);
    // The version word takes the four bytes from l - 5, just before the used byte at l - 1.
    if (l >= 5 && in.U32At(l - 5) == ExtendedVersion)
        ReadExtended(in, s, map);
    next = s + 1;
    return map;
}

std::optional<std::string_view> LegacyMapsTable(uint32_t version)
{
    if (version < 256)
        return std::nullopt;
    if (version < 512)
        return "OLD";
    return version == 512 ? "MAPS_LIST_VER_1" : "MAPS_LIST_VER_2";
}

std::optional<std::string_view> LegacyLevelTable(uint32_t version)
{
    if (version < 256)
        return std::nullopt;
    if (version < 512)
        return "OLD";
    if (version == 512)
        return "LEVEL_VER_1";
    return version == 513 ? "LEVEL_VER_2" : "LEVEL_VER_3";
}

uint32_t U(const std::vector<std::string>& values, size_t i)
{
    return i < values.size() ? ParseNumber<uint32_t>(values[i]).value_or(0) : 0;
}

} // namespace

const std::string& MapInfo::WldFile() const
{
    if (!_wld)
        _wld = MapTable::WldForLevel(LevelFile).value_or("");
    return *_wld;
}

const std::vector<LandGate>& MapInfo::Gates() const
{
    // LevelGates turns decoding errors into none, so a failure is kept here as an empty list and
    // not tried again, unlike in WldFile.
    if (!_gates)
        _gates = MapTable::LevelGates(LevelFile).value_or(std::vector<LandGate>());
    return *_gates;
}

bool MapInfo::AllowsVehicle() const
{
    return VehicleActivity && !ContainsIgnoreCase(LevelFile, "tradezone") && !ContainsIgnoreCase(Name, "Market") &&
           !ContainsIgnoreCase(Name, "Trade");
}

std::optional<MapTable::Map> MapTable::ParseMapsList(ByteSpan body)
{
    const ByteReader in(body);
    if (in.Size() < 4)
        return std::nullopt;
    const uint32_t count = in.U32At(0);
    if (count < 1 || count > 10'000)
        return std::nullopt;
    Map maps;
    // Starts at 5 because bytes 0 to 3 hold the count and the byte before the length word must be
    // the used flag. The count is not compared with the number of records found.
    for (int64_t l = 5; l + 4 <= in.Size();) {
        int64_t next = l + 1;
        if (auto map = Candidate(in, l, next)) {
            const uint32_t id = map->Id();
            // The first record with an id wins, where ItemTable lets the last one win.
            maps.try_emplace(id, std::move(*map));
        }
        l = next;
    }
    if (maps.empty())
        return std::nullopt;
    return maps;
}

MapTable::Map MapTable::LoadMapsList(const Path& path)
{
    return RuleFile::Decode(path, LegacyMapsTable, Kind2021, Version2021, ParseMapsList);
}

const MapTable::Map* MapTable::Current()
{
    static LazyTable<Map> table;
    return table.Get("[DATA] ", FileName, [] { return LoadMapsList(GameData::Glogic(FileName)); });
}

const MapInfo* MapTable::Find(uint32_t mainId, uint32_t subId)
{
    const Map* maps = Current();
    if (!maps)
        return nullptr;
    const auto found = maps->find(subId << 16 | (mainId & 0xFFFF));
    return found == maps->end() ? nullptr : &found->second;
}

Path MapTable::LevelPath(std::string_view levelFile)
{
    if (levelFile.empty())
        return {};
    const Path folder = GameData::LevelDir();
    if (folder.empty())
        return {};
    const std::string stem(FileStem(levelFile));
    for (const std::string& name : {std::string(levelFile), stem + ".Lev", stem + ".LEV"})
        if (Path found = AssetPaths::FindFile(name, {folder}); !found.empty())
            return found;
    return {};
}

std::optional<std::string> MapTable::WldForLevel(std::string_view levelFile)
{
    if (levelFile.empty())
        return std::nullopt;
    const Path level = LevelPath(levelFile);
    if (level.empty()) {
        const Path maps = AssetPaths::Map();
        const Path wld =
            maps.empty() ? Path() : AssetPaths::FindFile(std::string(FileStem(levelFile)) + ".wld", {maps});
        return wld.empty() ? std::nullopt : std::optional(wld.filename().string());
    }
    return RuleFile::Decode(level, LegacyLevelTable, LevelKind2021, LevelVersion2021, FindWldName);
}

std::optional<std::vector<LandGate>> MapTable::LevelGates(std::string_view levelFile)
{
    const Path level = LevelPath(levelFile);
    if (level.empty())
        return std::nullopt;
    try {
        // Standard exceptions from decoding are caught, so a bad level file costs its gates and a
        // log line, where WldForLevel lets the error reach its caller.
        return RuleFile::Decode(level, LegacyLevelTable, LevelKind2021, LevelVersion2021, LandGates::Scan);
    } catch (const std::exception& error) {
        Log::Warning("[DATA] gates in {}: {}", levelFile, error.what());
        return std::nullopt;
    }
}

std::optional<std::string> MapTable::FindWldName(ByteSpan body)
{
    const ByteReader in(body);
    // For a body under 4 bytes the end is negative and the loop does not run. The - 4 leaves room
    // for the length word at each p.
    const int64_t end = std::min<int64_t>(in.Size() - 4, 4096);
    for (int64_t p = 0; p < end; ++p) {
        const int32_t n = in.I32At(p);
        if (n < 5 || n > 260 || !in.Holds(p + 4, n))
            continue;
        std::string name = GameEncoding::DecodeToNul(in.BytesAt(p + 4, n));
        // More than 4 characters means that something stands before the extension: .wld with a
        // closing zero passes the length test at 5 but is refused here.
        if (name.size() > 4 && EndsWithIgnoreCase(name, ".wld") && SerialFile::IsPrintableName(name))
            return name;
    }
    return std::nullopt;
}

const std::vector<MapTable::FinderMap>& MapTable::PartyFinderMaps()
{
    static LazyTable<std::vector<FinderMap>> table;
    // Stands in after a failed load, so that there is still a list to return a reference to.
    static const std::vector<FinderMap> none;
    const auto* maps = table.Get("[DATA] ", "PartyFinder.ini", [] {
        std::vector<FinderMap> list;
        for (const IniRow& row : GameData::IniRows("PartyFinder.ini")) {
            // Values 0 to 2 are index, main id and sub id and the name begins at 3, so at least
            // four are needed. A row of 3, 12, 1, Green, Hill gives index 3, map id 65548 and the
            // name Green Hill.
            if (row.Section != "PARTY_FINDER" || row.Key != "MAP" || row.Values.size() <= 3)
                continue;
            std::string name;
            for (size_t i = 3; i < row.Values.size(); ++i)
                name += (i > 3 ? " " : "") + row.Values[i];
            list.push_back(
                {.Index = U(row.Values, 0), .MapId = U(row.Values, 1) | U(row.Values, 2) << 16, .Name = name});
        }
        return list;
    });
    return maps ? *maps : none;
}

} // namespace qel
