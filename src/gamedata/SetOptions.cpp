#include "gamedata/SetOptions.h"

#include "base/ByteReader.h"
#include "base/Log.h"
#include "base/Text.h"
#include "data/container/SerialFile.h"
#include "gamedata/GameData.h"
#include "gamedata/ItemInfo.h"
#include "gamedata/LazyTable.h"
#include "gamedata/RuleFile.h"
#include "gamedata/TaggedRecords.h"
#include "platform/Files.h"

#include <algorithm>

namespace qel {
namespace {

constexpr uint32_t RecordVersion = 256;
constexpr uint32_t MaxCount = 10'000;

std::optional<std::string_view> LegacySetTable(uint32_t)
{
    return "OLD";
}

std::optional<std::string_view> LegacyTaxiTable(uint32_t version)
{
    if (version < 256)
        return std::nullopt;
    return version < 512 ? "OLD" : "TAXI_STATION_VER_1";
}

struct SetTables {
    SetOptions::Data Data;
    CaseBlindMap<std::vector<uint16_t>> Gens;
};

const SetTables& LoadSetOptions()
{
    static LazyTable<SetTables> table;
    static const SetTables none;
    const SetTables* sets = table.Get("[SETOPT] ", "set options", [] {
        SetTables loaded;
        std::string_view reading = "SetOptionData.sdsf";
        try {
            loaded.Data = RuleFile::Decode(GameData::Glogic(reading), LegacySetTable, SetOptions::Kind2021,
                                           SetOptions::Version2021, SetOptions::ParseSetOptionData);
            reading = "SetOptionGen.sgsf";
            loaded.Gens = RuleFile::Decode(GameData::Glogic(reading), LegacySetTable, SetOptions::Kind2021,
                                           SetOptions::Version2021, SetOptions::ParseSetOptionGen);
        } catch (const std::exception& error) {
            // The set details of a data file that did parse stay for the tooltips.
            Log::Warning("[SETOPT] {}: {}", reading, error.what());
            loaded.Data.PartsOf.clear();
            loaded.Gens.clear();
        }
        return loaded;
    });
    return sets ? *sets : none;
}

} // namespace

std::optional<SetOptions::Data> SetOptions::ParseSetOptionData(ByteSpan body)
{
    const ByteReader in(body);
    if (in.Size() < 4 || in.U32At(0) > MaxCount)
        return std::nullopt;
    const uint32_t count = in.U32At(0);
    Data data;
    int64_t p = 4;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t version = in.U32At(p);
            const int64_t end = p + 8 + int64_t{in.U32At(p + 4)};
            if (end > in.Size())
                return std::nullopt;
            if (version == RecordVersion) {
                // Reads stop at the record's end, not the body's.
                const ByteReader record(in.BytesAt(0, end));
                const uint16_t id = record.U16At(p + 8);
                int64_t at = p + 10;
                SetOptionInfo info{.Name = TaggedRecords::ReadString(record.All(), at)};
                for (size_t s = 0; s < info.Parts.size(); ++s)
                    info.Parts[s] = record.U8At(at + static_cast<int64_t>(s)) != 0;
                at += SetOptionSlots;
                for (size_t stage = 0; stage < SetOptionStages && at + 8 <= end; ++stage, at += 8) {
                    info.Types[stage] = record.I32At(at);
                    info.Vars[stage] = record.F32At(at + 4);
                }
                data.PartsOf[id] = info.Parts;
                data.InfoOf[id] = std::move(info);
            }
            p = end;
        }
    } catch (const InvalidData&) {
        // A record that does not hold its own fields: this variant is not the file's.
        return std::nullopt;
    }
    return data;
}

std::optional<CaseBlindMap<std::vector<uint16_t>>> SetOptions::ParseSetOptionGen(ByteSpan body)
{
    const ByteReader in(body);
    if (in.Size() < 4 || in.U32At(0) > MaxCount)
        return std::nullopt;
    const uint32_t count = in.U32At(0);
    CaseBlindMap<std::vector<uint16_t>> gens;
    int64_t p = 4;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t version = in.U32At(p);
            const int64_t end = p + 8 + int64_t{in.U32At(p + 4)};
            if (end > in.Size())
                return std::nullopt;
            if (version == RecordVersion) {
                const ByteReader record(in.BytesAt(0, end));
                int64_t at = p + 8;
                std::string name = TaggedRecords::ReadString(record.All(), at);
                const uint32_t sets = record.U32At(at + 4);
                if (sets > 1000 || !SerialFile::IsPrintableName(name))
                    return std::nullopt;
                std::vector<uint16_t> ids;
                for (uint32_t s = 0; s < sets; ++s)
                    ids.push_back(record.U16At(at + 8 + 6 * int64_t{s}));
                gens[std::move(name)] = std::move(ids);
            }
            p = end;
        }
    } catch (const InvalidData&) {
        return std::nullopt;
    }
    return gens;
}

int SetOptions::SetSlotOf(uint32_t suit)
{
    if (suit <= 8)
        return static_cast<int>(suit);
    if (suit >= 19 && suit <= 22)
        return static_cast<int>(suit) - 10;
    return -1;
}

const SetOptions::SetOptionInfo* SetOptions::Find(uint32_t setId)
{
    const auto& info = LoadSetOptions().Data.InfoOf;
    const auto found = info.find(static_cast<uint16_t>(setId & 0xFFFF));
    return found == info.end() ? nullptr : &found->second;
}

std::optional<std::string> SetOptions::FullSetGen(std::span<const ItemInfo* const> worn)
{
    const SetTables& sets = LoadSetOptions();
    if (sets.Data.PartsOf.empty() || sets.Gens.empty())
        return std::nullopt;
    std::vector<std::pair<std::string, uint32_t>> masks;
    for (const ItemInfo* item : worn) {
        if (!item || item->GenSetOption.empty())
            continue;
        const auto gen = sets.Gens.find(item->GenSetOption);
        if (gen == sets.Gens.end() || gen->second.size() != 1)
            continue;
        const auto parts = sets.Data.PartsOf.find(gen->second[0]);
        const int slot = SetSlotOf(item->Suit);
        if (parts == sets.Data.PartsOf.end() || slot < 0 || !parts->second[static_cast<size_t>(slot)])
            continue;
        auto entry = std::ranges::find_if(masks, [&](const auto& m) { return EqualsIgnoreCase(m.first, gen->first); });
        if (entry == masks.end())
            entry = masks.insert(masks.end(), {gen->first, 0});
        entry->second |= 1u << slot;
    }
    for (const auto& [name, mask] : masks) {
        const Parts& parts = sets.Data.PartsOf.at(sets.Gens.at(name)[0]);
        uint32_t wanted = 0;
        for (size_t s = 0; s < parts.size(); ++s)
            wanted |= parts[s] ? 1u << s : 0;
        if (wanted != 0 && wanted == mask)
            return name;
    }
    return std::nullopt;
}

std::optional<TaxiStations::Table> TaxiStations::ParseTaxi(ByteSpan body)
{
    const ByteReader in(body);
    if (in.Size() < 8)
        return std::nullopt;
    const uint32_t base = in.U32At(0);
    const uint32_t count = in.U32At(4);
    if (count > MaxCount)
        return std::nullopt;
    Table table;
    int64_t p = 8;
    try {
        for (uint32_t i = 0; i < count; ++i) {
            if (in.U32At(p) != RecordVersion)
                return std::nullopt;
            TaxiStation station{.LinkId = in.U32At(p + 4),
                                .MapId = in.U32At(p + 9),
                                .MapCharge = in.U32At(p + 21),
                                .X = in.U16At(p + 13),
                                .Y = in.U16At(p + 15)};
            const bool used = in.U8At(p + 8) != 0;
            int64_t at = p + 25;
            station.Map = TaggedRecords::ReadString(body, at);
            station.Name = TaggedRecords::ReadString(body, at);
            p = at;
            if (!SerialFile::IsPrintableName(station.Map))
                return std::nullopt;
            if (!used)
                continue;
            auto map = std::ranges::find(table.Maps, station.MapId, &TaxiMap::MapId);
            if (map == table.Maps.end())
                map = table.Maps.insert(table.Maps.end(), TaxiMap{.Idx = static_cast<int32_t>(table.Maps.size()),
                                                                  .MapId = station.MapId,
                                                                  .Name = station.Map});
            station.Idx = static_cast<int32_t>(map->Stations.size());
            map->Stations.push_back(std::move(station));
        }
    } catch (const InvalidData&) {
        return std::nullopt;
    }
    table.BasicCharge = base;
    return table;
}

const TaxiStations::Table& TaxiStations::Current()
{
    static LazyTable<Table> table;
    static const Table none;
    const Table* stations = table.Get("[TAXI] ", "taxistation.tsf", [] {
        const Path path = GameData::Glogic("taxistation.tsf");
        if (!Files::IsFile(path))
            return Table();
        return RuleFile::Decode(path, LegacyTaxiTable, "1160_ANCB_UUXLFPW_N4", 513, ParseTaxi);
    });
    return stations ? *stations : none;
}

} // namespace qel
