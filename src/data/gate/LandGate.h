#pragma once

#include "base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// A box in a map from which a player travels to another map. Scene coordinates.
struct LandGate {
    struct Exit {
        /// The target map's main and sub id.
        uint16_t Mid = 0;
        uint16_t Sid = 0;
        /// The gate's id in the target map.
        uint32_t ToGate = 0;
        /// The text key of the exit's name, and its index; empty and -1 where the record has none.
        std::string NameKey;
        int32_t NameIndex = -1;
    };

    std::string Name;
    uint32_t Id = 0;
    /// 1, 2 or 3. Bit 2 offers the travel prompt.
    uint32_t Flags = 0;
    bool NewSystem = false;
    Vec3 Min{};
    Vec3 Max{};
    std::vector<Exit> Exits;

    /// Inside the box, bounds included.
    bool Contains(Vec3 point) const;

    /// Within the box's height, and near its centre across: the half-widths are held to 1.5..12 units, so that
    /// small gates are easier to hit and large ones ask the player to come closer.
    bool ContainsForPrompt(Vec3 point) const;
};

} // namespace qel
