#pragma once

#include "character/EquipmentLooks.h"
#include "model/WornTable.h"

#include <map>

namespace qel {

struct ItemInfo;
struct PendingPc;
struct WornFx;

/// What a player character wears, as the body build needs it: the weapon set in the hands, whether the
/// vehicle is a board, and the pieces of another player's record. The own avatar shares the first two.
struct PcLooks {
    using Worn = std::map<int, WornItem>;

    /// A copy in which the hands (slots 5 and 6) hold the second weapon set (slots 11 and 12); the second set's
    /// slots stay as they are.
    static Worn WithArmSub(const Worn& worn);
    /// Both have the same slots, with equal ids, disguises and grades.
    static bool SameWorn(const Worn& a, const Worn& b);
    /// Whether a vehicle is ridden standing on a board: type 0 is, other known types are not; for an unknown
    /// type (negative) the item's first right wear file that is a vehicle or a piece file decides.
    static bool IsBoardVehicle(const ItemInfo* vehicle, int vehicleType);
    /// The pieces of another player: worn items with the weapon set in use, face and hair, and the vehicle's
    /// piece while riding. The grade looks go into `fx`.
    static EquipmentLooks::Equipment PcEquipment(const PendingPc& pc, WornFx* fx);
};

} // namespace qel
