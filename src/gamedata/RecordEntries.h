#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qel {

/// One activity or codex record.
struct RecordEntry {
    uint32_t Id = 0;
    std::string Title;
    std::string Badge;
    std::string Description;
    int32_t Type = 0;
    uint32_t RewardPoint = 0;
    bool RewardBadge = false;
};

/// The activity ("activity.asf", record version 9) and codex ("Codex.asf", record version 16) records.
namespace RecordEntries {

using Map = std::unordered_map<uint32_t, RecordEntry>;

constexpr uint32_t ActivityVersion = 9;
constexpr uint32_t CodexVersion = 16;

/// The records of a deciphered body up to the first of another record version; none when the count is above
/// 100,000 or the first record already differs.
std::optional<Map> ParseRecords(ByteSpan body, uint32_t recordVersion);

/// The installed records; empty while missing (silently) or broken (logged once).
const Map& Activities();
const Map& Codex();

} // namespace RecordEntries
} // namespace qel
