/*
 * Searches and totals the character's lists by linear scan, and resets the vehicle fields to their
 * "none" values.
 */
#include "model/PlayerState.h"

#include "gamedata/SkillInfo.h"

#include <algorithm>

namespace qel {

const LearnedSkill* PlayerState::FindSkill(uint32_t skillId) const
{
    // Entries whose skill record is missing are skipped, so they can't be found by id.
    const auto found =
        std::ranges::find_if(Skills, [&](const LearnedSkill& s) { return s.Info && s.Info->Id() == skillId; });
    return found == Skills.end() ? nullptr : &*found;
}

int32_t PlayerState::CountOf(uint32_t itemId) const
{
    int32_t count = 0;
    // Stacks add up: entries of 5 and 0 give 6.
    for (const auto& item : Inventory)
        if (item && item->Id == itemId)
            count += std::max(1, item->Count);
    return count;
}

void PlayerState::ClearVehicle()
{
    VehicleActive = false;
    VehicleDataReady = false;
    VehicleType = -1;
    VehicleFuel = -1;
    VehicleBoosting = false;
}

} // namespace qel
