/*
 * Decides whether the held items suit a skill: WeaponFits takes the left and right slots of the
 * weapon set in use and needs HandFits to accept both.
 */
#include "combat/WeaponRules.h"

#include "gamedata/ItemInfo.h"
#include "gamedata/SkillInfo.h"
#include "model/WornTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qel {
namespace {

/// The item attack kinds that suit each skill item-use kind 0..18.
const std::array<std::vector<uint32_t>, 19> FittingAttacks = {{
    {0}, {1}, {2}, {1, 2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {9, 10, 11}, {10, 11}, {12}, {13}, {14}, {15},
}};

} // namespace

bool WeaponRules::HandFits(int32_t useKind, const ItemInfo* item, bool occupied, bool hiddenWeapon)
{
    // Tested before occupancy, so a hand without a requirement passes even when empty.
    if (useKind == AnyItem || useKind < 0)
        return true;
    if (!occupied)
        return false;
    // An occupied slot without a record passes, as there is no attack kind to compare.
    if (!item)
        return true;
    if (hiddenWeapon && item->Attack == HiddenWeaponAttack)
        return true;
    if (useKind >= static_cast<int32_t>(FittingAttacks.size()))
        return true;
    // Use kind 3 lists 1 and 2, so an Attack of 2 fits and an Attack of 3 does not.
    const auto& fitting = FittingAttacks[static_cast<size_t>(useKind)];
    return std::ranges::find(fitting, item->Attack) != fitting.end();
}

int WeaponRules::RSlot(const WornTable& worn)
{
    return static_cast<int>(worn.UseArmSub ? WornSlot::WeaponSub : WornSlot::Weapon);
}

int WeaponRules::LSlot(const WornTable& worn)
{
    return static_cast<int>(worn.UseArmSub ? WornSlot::AmmoSub : WornSlot::Ammo);
}

bool WeaponRules::WeaponFits(const SkillInfo& skill, const WornTable& worn)
{
    const int left = LSlot(worn), right = RSlot(worn);
    return HandFits(skill.UseLItem, worn.InfoAt(left), worn.Occupied(left), skill.HiddenWeapon) &&
           HandFits(skill.UseRItem, worn.InfoAt(right), worn.Occupied(right), skill.HiddenWeapon);
}

} // namespace qel
