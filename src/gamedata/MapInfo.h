#pragma once

#include "data/gate/LandGate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

/// A map's rules from the maps list, and the level file that names its map file.
struct MapInfo {
    uint16_t MainId = 0;
    uint16_t SubId = 0;
    bool Used = false;
    bool PeaceZone = false;
    bool PkZone = false;
    bool FreePk = false;
    bool PkMap = false;
    bool OpenPk = false;
    /// Ends in ".lev".
    std::string LevelFile;
    std::string LoadingImage;
    bool BossMap = false;
    bool PetActivity = true;
    bool VehicleActivity = true;
    bool OpenPrivateMarket = false;
    bool BlockTaxi = false;
    bool BlockFriendCard = false;
    bool BlockRecall = false;
    bool BlockTeleport = false;
    bool BlockHpPotion = false;
    bool BlockParty = false;
    bool TradeRestricted = false;
    bool BlockGeneralChat = false;
    bool ResetSkillDelayOnDie = false;
    std::string Name;

    uint32_t Id() const { return uint32_t{MainId} | uint32_t{SubId} << 16; }
    /// The map file's name from the level file, resolved on first use; "" when the level names none.
    /// Throws InvalidData when the level file exists but cannot be read; that is not kept, so it is retried.
    const std::string& WldFile() const;
    /// The gates of the level file, read on first use and kept; empty when it has none or cannot be read.
    const std::vector<LandGate>& Gates() const;
    /// Vehicles are allowed and neither the level nor the name says this is a market or trade zone.
    bool AllowsVehicle() const;

private:
    mutable std::optional<std::string> _wld;
    mutable std::optional<std::vector<LandGate>> _gates;
};

} // namespace qel
