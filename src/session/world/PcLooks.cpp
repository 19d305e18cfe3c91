/*
 * Turns what a player wears into the list of pieces its body is built from, and answers the
 * questions about weapon sets and vehicles that come with it. PcEquipment starts from a player's
 * record, puts the weapon set in use into the hands through WithArmSub, sets the vehicle aside and
 * has EquipmentLooks resolve the rest. Nothing here keeps state, and the worn maps are copied
 * before they are changed, so the record stays as it was.
 */
#include "session/world/PcLooks.h"

#include "base/Text.h"
#include "data/character/ChfData.h"
#include "gamedata/GameData.h"
#include "session/world/PendingPc.h"

#include <algorithm>
#include <vector>

namespace qel {
namespace {

constexpr int SlotOf(WornSlot slot)
{
    return static_cast<int>(slot);
}

} // namespace

PcLooks::Worn PcLooks::WithArmSub(const Worn& worn)
{
    Worn swapped = worn;
    // Both hands are emptied first, so a second set with one weapon does not leave the first set's
    // other piece in hand: with slots 5, 6 and 11 filled, slot 5 takes the item of 11 and slot 6
    // ends up empty.
    swapped.erase(SlotOf(WornSlot::Weapon));
    swapped.erase(SlotOf(WornSlot::Ammo));
    if (const auto right = worn.find(SlotOf(WornSlot::WeaponSub)); right != worn.end())
        swapped[SlotOf(WornSlot::Weapon)] = right->second;
    if (const auto left = worn.find(SlotOf(WornSlot::AmmoSub)); left != worn.end())
        swapped[SlotOf(WornSlot::Ammo)] = left->second;
    return swapped;
}

bool PcLooks::SameWorn(const Worn& a, const Worn& b)
{
    // With equal sizes, finding each slot of `a` in `b` is enough; `b` can then hold no extra
    // slot.
    if (a.size() != b.size())
        return false;
    return std::ranges::all_of(a, [&b](const auto& entry) {
        const auto other = b.find(entry.first);
        return other != b.end() && other->second.Id == entry.second.Id &&
               other->second.Disguise == entry.second.Disguise && other->second.Grade == entry.second.Grade;
    });
}

bool PcLooks::IsBoardVehicle(const ItemInfo* vehicle, int vehicleType)
{
    if (vehicleType >= 0)
        return vehicleType == 0;
    if (!vehicle)
        return true;
    // The first file with either ending decides, and other names are passed over: an empty name,
    // then a .cps, then a .vcf makes a board.
    for (const std::string& file : vehicle->WearRight) {
        if (EndsWithIgnoreCase(file, ".vcf"))
            return false;
        if (EndsWithIgnoreCase(file, ".cps"))
            return true;
    }
    return true;
}

EquipmentLooks::Equipment PcLooks::PcEquipment(const PendingPc& pc, WornFx* fx)
{
    Worn worn = pc.UseArmSub ? WithArmSub(pc.Worn) : pc.Worn;
    std::optional<WornItem> vehicle;
    if (const auto ride = worn.find(SlotOf(WornSlot::Vehicle)); ride != worn.end()) {
        // The vehicle leaves the copy before the slots are resolved, so a player on foot does not
        // get its piece with the clothes.
        vehicle = ride->second;
        worn.erase(ride);
    }
    const std::vector<std::pair<int, WornItem>> slots(worn.begin(), worn.end());
    EquipmentLooks::Equipment list =
        EquipmentLooks::ResolveEquipment(slots, pc.ClassIndex, pc.Hair, pc.Face, false, fx);
    if (pc.Vehicle && vehicle && vehicle->Id != 0 && vehicle->Id != EquipmentLooks::NoItem) {
        // The id packs two 16-bit halves, the low one passed first: 0x00020005 looks up (5, 2).
        const ItemInfo* item = GameData::FindItem(vehicle->Id & 0xFFFF, vehicle->Id >> 16);
        const auto ci = static_cast<size_t>(std::clamp(pc.ClassIndex, 0, 15));
        if (item && !item->WearRight[ci].empty())
            list.emplace_back(static_cast<int>(DxPiece::Vehicle), item->WearRight[ci]);
    }
    return list;
}

} // namespace qel
