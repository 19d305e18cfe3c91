#pragma once

#include "base/Math.h"
#include "model/WornTable.h"

#include <cstdint>
#include <map>
#include <string>

namespace qel {

/// The last known appearance of another player in view: what the drop message said, kept up to date by the
/// player's broadcasts, and what the player's body is built from.
struct PendingPc {
    uint32_t GaeaId = 0;
    std::string Name;
    /// 0..15.
    int32_t ClassIndex = 0;
    uint16_t Level = 0;
    Vec3 Pos{};
    /// Zero: no facing.
    Vec3 Dir{};
    /// Where the player walks to while Action is Moving.
    Vec3 TarPos{};
    /// Bit 0 running, bit 2 peace mode.
    uint32_t ActState = 0;
    int32_t Action = 0;
    bool Dead = false;
    int32_t Hair = -1;
    int32_t Face = -1;
    /// Packed 15-bit colour.
    int32_t HairColor = 0;
    int32_t Bright = 0;
    /// The second weapon set is in the hands.
    bool UseArmSub = false;
    bool Vehicle = false;
    /// 0 none, 1 or 2.
    int32_t PremiumTier = 0;
    float Scale = 1;
    /// By equipment slot 0..19; other players' items carry no record.
    std::map<int, WornItem> Worn;

    static constexpr int32_t ActionMoving = 1;
    static constexpr uint32_t StateRunning = 1;
    static constexpr uint32_t StatePeace = 4;
};

} // namespace qel
