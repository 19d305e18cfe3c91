#pragma once

#include "base/Bytes.h"
#include "base/CaseBlindMap.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

struct ItemInfo;

/// Item sets whose pieces, worn together, give staged bonuses ("SetOptionData.sdsf"), and the generated-set
/// names that items carry ("SetOptionGen.sgsf").
class SetOptions {
public:
    static constexpr int SetOptionSlots = 13;
    static constexpr int SetOptionStages = 12;
    static constexpr std::string_view Kind2021 = "0300_UJS_HKSHNF_E0";
    static constexpr uint32_t Version2021 = 256;

    struct SetOptionInfo {
        std::string Name;
        std::array<bool, SetOptionSlots> Parts{};
        /// Stage i is the bonus for i + 2 worn pieces; type 0 is none.
        std::array<int32_t, SetOptionStages> Types{};
        std::array<float, SetOptionStages> Vars{};
    };
    using Parts = std::array<bool, SetOptionSlots>;

    struct Data {
        std::unordered_map<uint16_t, Parts> PartsOf;
        std::unordered_map<uint16_t, SetOptionInfo> InfoOf;
    };
    /// A deciphered data body; none when the count is out of range or a record runs past the body.
    static std::optional<Data> ParseSetOptionData(ByteSpan body);
    /// A deciphered generated-set body: name -> set ids; none when implausible.
    static std::optional<CaseBlindMap<std::vector<uint16_t>>> ParseSetOptionGen(ByteSpan body);

    /// The set slot of a suit value, or -1.
    static int SetSlotOf(uint32_t suit);
    /// The details of a set (the id's low 16 bits), or null.
    static const SetOptionInfo* Find(uint32_t setId);
    /// The generated set whose every slot the worn items cover exactly, or none.
    static std::optional<std::string> FullSetGen(std::span<const ItemInfo* const> worn);
};

/// The taxi stops by map, with the base fare ("taxistation.tsf").
class TaxiStations {
public:
    struct TaxiStation {
        /// Its index in its map's list.
        int32_t Idx = 0;
        uint32_t LinkId = 0;
        uint32_t MapId = 0;
        /// The surcharge for a station on another map.
        uint32_t MapCharge = 0;
        uint16_t X = 0;
        uint16_t Y = 0;
        std::string Map;
        std::string Name;
    };
    struct TaxiMap {
        int32_t Idx = 0;
        uint32_t MapId = 0;
        std::string Name;
        std::vector<TaxiStation> Stations;
    };
    struct Table {
        uint32_t BasicCharge = 0;
        std::vector<TaxiMap> Maps;
    };

    static std::optional<Table> ParseTaxi(ByteSpan body);
    /// The installed stops; empty while the file is missing (silently) or broken (logged once).
    static const Table& Current();
};

} // namespace qel
