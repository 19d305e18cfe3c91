#pragma once

#include <array>
#include <cstdint>

namespace qel {

struct ItemInfo;
struct PlayerState;
class WornTable;

/// The energy defence that graded armour adds: only for wearable upper, lower, hand and foot pieces of the
/// energy line (main id 900 or item level 1) refined to grade 5 or more.
int32_t EnergyDefense(const ItemInfo& item, int32_t grade);

/// The player's own attack, defence, hit, avoid, stats, powers and resistances, worked out as the server does
/// from the class constants, the level, the base stats and the worn items. Nothing is cached: each call is fresh.
struct CombatRatings {
    /// The worn slots that count.
    static constexpr int WornSlots = 20;

    /// At least 1 each.
    int32_t AttackMin = 0;
    int32_t AttackMax = 0;
    int32_t Defense = 0;
    int32_t Hit = 0;
    int32_t Avoid = 0;
    std::array<int32_t, 6> Stats{};
    /// Melee, missile and magic power, 0..65535.
    int32_t Pa = 0, Sa = 0, Ma = 0;
    std::array<int32_t, 5> Resist{};
    int32_t EnergyDef = 0;

    /// All zero when the class has no constants. Without worn items only the class and level count.
    static CombatRatings For(const PlayerState& player, const WornTable* worn);
    /// Attack kinds 7..11 shoot.
    static bool IsLongRange(uint32_t attack) { return attack >= 7 && attack <= 11; }
    /// Converted toward zero and clamped to 0..65535.
    static int32_t Word(float value);
};

} // namespace qel
