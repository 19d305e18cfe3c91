#pragma once

#include "model/LandWar.h"
#include "model/PcAllegiance.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace qel {

/// What the war-event, land-info and appearance messages tell about who may fight whom on this map. The
/// session writes it; the PvP rules read it.
struct PvpState {
    /// The duel type whose foe set holds character ids; every other type holds global ids.
    static constexpr int32_t DuelByCharId = 3;

    LandWar War;
    /// Outdoor campus free PK: players of other schools may be attacked.
    bool SchoolFreePk = false;
    bool BrightEvent = false;
    /// Character ids that the player may attack.
    std::unordered_set<uint32_t> PkHostiles;
    bool DuelFight = false;
    int32_t DuelType = 0;
    std::unordered_set<uint32_t> DuelFoes;
    /// Other players' allegiances by global id.
    std::unordered_map<uint32_t, PcAllegiance> Allegiances;

    /// The allegiance of a player, or the defaults when none arrived.
    PcAllegiance AllegianceOf(uint32_t globId) const
    {
        const auto found = Allegiances.find(globId);
        return found == Allegiances.end() ? PcAllegiance{} : found->second;
    }
};

} // namespace qel
