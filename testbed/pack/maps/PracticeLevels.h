#pragma once

#include "base/Math.h"
#include "platform/Folders.h"
#include "testbed/pack/PackKeys.h"

#include <string_view>

namespace qel::testbed {

/// The practice maps as the game data lists them, for journeys that travel between them: a maps list of the
/// harbour of the practice tables (1/0, peaceful), the campus (2/0, "Old_Campus") and the field (3/0, "Wide
/// Field"), and level files that name the map files and carry their gates. Writes over the practice tables'
/// maps list, so call it after WritePracticeTables.
void WritePracticeLevels(const Path& root, const PackKeys& keys, std::string_view variant = "BuildCh");

namespace PracticeLevels {
/// The campus's north gate (id 1, to the field's gate 1) and the field's south gate (id 1, back).
inline constexpr uint32_t CampusNorth = 1, FieldSouth = 1;
inline const Vec3 CampusNorthMin{184, -10, 380}, CampusNorthMax{216, 30, 400};
inline const Vec3 FieldSouthMin{184, -10, 0}, FieldSouthMax{216, 30, 20};
/// Where a journey through either gate arrives, off the far gate's box.
inline const Vec3 FieldArrival{200, 0, 40}, CampusArrival{200, 0, 360};
} // namespace PracticeLevels

} // namespace qel::testbed
