#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

/// The bus-route files of the game-logic folder: one destination a "Statin_Info" line, grouped by the map name
/// shown to the player. Each file is read once and kept until the installed data changes.
namespace BusRoutes {

struct Stop {
    uint16_t Mid = 0;
    uint16_t Sid = 0;
    /// Sent in the ride request.
    uint32_t LinkId = 0;
    std::string Map;
    std::string Station;
};

/// The stops of a route's text, in file order; lines that do not fit are skipped, hidden destinations left out.
std::vector<Stop> Parse(std::string_view text);
/// The cached route of a file name in any letter case; a file that cannot be read gives the stops read before
/// the failure (logged "[BUS] ").
const std::vector<Stop>& Find(std::string_view file);

/// A destination that players are not offered: either name contains "prison", in any letter case.
bool IsHiddenDestination(std::optional<std::string_view> map, std::optional<std::string_view> station);

} // namespace BusRoutes
} // namespace qel
