#pragma once

#include <cstdint>

namespace qel {

struct ItemInfo;
struct SkillInfo;
class WornTable;

/// Which weapons a skill can be used with.
class WeaponRules {
public:
    /// The item-use kind that needs no weapon.
    static constexpr int32_t AnyItem = 25;
    /// The attack kind of a hidden weapon.
    static constexpr uint32_t HiddenWeaponAttack = 15;

    /// Whether one hand suits a skill's item-use kind. An empty hand suits only the kinds that need nothing; an
    /// item whose record is unknown suits everything, as the server will judge.
    static bool HandFits(int32_t useKind, const ItemInfo* item, bool occupied, bool hiddenWeapon);
    /// Both hands of the weapon set in use.
    static bool WeaponFits(const SkillInfo& skill, const WornTable& worn);
    /// The right- and left-hand slots of the weapon set in use.
    static int RSlot(const WornTable& worn);
    static int LSlot(const WornTable& worn);
};

} // namespace qel
