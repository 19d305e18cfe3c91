#pragma once

#include "base/Bytes.h"
#include "gamedata/CrowInfo.h"
#include "platform/Folders.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qel {

/// The monster and NPC table of the PC data ("crow.mnsf"), and the merchants' sale lists.
class CrowTable {
public:
    using Map = std::unordered_map<uint32_t, CrowInfo>;

    static constexpr std::string_view FileName = "crow.mnsf";
    static constexpr std::string_view Kind2021 = "0437_GJMY_C2";
    static constexpr uint32_t Version2021 = 515;
    static constexpr uint32_t FileSBasic = 1;
    static constexpr uint32_t FileSAction = 2;

    /// The records of a deciphered body; none when the walk fails, a name key is not printable (a wrong
    /// cipher variant) or there is no record.
    static std::optional<Map> ParseCrows(ByteSpan body);
    static Map LoadCrows(const Path& path);

    /// The installed table; null while missing or broken (logged once).
    static const Map* Current();
    static const CrowInfo* Find(uint32_t mainId, uint32_t subId);

    /// One entry of a shop page: a 6 x 8 grid.
    struct SaleEntry {
        int32_t X = 0;
        int32_t Y = 0;
        uint32_t ItemId = 0;
        int32_t Count = 1;
    };
    struct SaleList {
        std::vector<SaleEntry> Entries;
        std::unordered_map<uint32_t, int64_t> Prices;
    };
    static constexpr int SaleColumns = 6;
    static constexpr int SaleRows = 8;

    /// Reads the rows of a sale file's text.
    static SaleList ParseSale(std::string_view text);
    /// A sale file of the glogic folder, read once; a broken one logs and keeps what it read.
    static const std::vector<SaleEntry>& CrowSale(std::string_view file);
    /// The price a sale file lists for an item, or 0.
    static int64_t CrowSalePrice(std::string_view file, uint32_t itemId);
};

} // namespace qel
