/*
 * Gathers the worn items' bonuses into one Sums, then joins them with the class constants, level
 * and base stats to give the ratings. The order in For matters: the item totals come first, the
 * stats are built from them, the powers from the stats, and the attack range from one of the
 * powers. Sums of unbounded parts are added in 64 bits, and shares worked out in floats are cut to
 * whole numbers one by one before they are added.
 */
#include "model/CombatRatings.h"

#include "base/Math.h"
#include "gamedata/ClassRules.h"
#include "gamedata/ItemInfo.h"
#include "model/PlayerState.h"
#include "model/WornTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace qel {
namespace {

// Indexed by grade. Grade 6 is 0 here because its value depends on the suit and EnergyDefense
// answers it before reading the table.
constexpr std::array<int32_t, 10> EnergyByGrade = {0, 0, 0, 0, 0, 5, 0, 10, 13, 15};
constexpr int WeaponSlot = 5;
constexpr int WeaponSubSlot = 11;

/// Single-precision work truncated toward zero, as the server's formulas are.
int32_t Trunc(float value)
{
    return ToInt<int32_t>(value);
}

/// A sum of parts held to what an int32 can hold: the stats a server sends may be anything.
int32_t Sum(std::initializer_list<int64_t> parts)
{
    int64_t sum = 0;
    for (const int64_t part : parts)
        sum += part;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

struct Sums {
    int32_t DamageLow = 0, DamageHigh = 0, Hit = 0, Avoid = 0, Defense = 0, Energy = 0;
    std::array<int32_t, 5> Resist{};
    std::array<int32_t, 6> Stats{};
    int32_t Pa = 0, Sa = 0, Ma = 0;
    bool Ranged = false;
};

void AddItem(Sums& sums, const ItemInfo& item, int slot, int32_t grade)
{
    sums.DamageLow += item.DamageLow;
    sums.DamageHigh += item.DamageHigh;
    sums.Hit += item.HitRate;
    sums.Avoid += item.AvoidRate;
    sums.Defense += item.Defense;
    for (size_t i = 0; i < sums.Resist.size(); ++i)
        sums.Resist[i] += item.Resist[i];
    sums.Energy += EnergyDefense(item, grade);
    // Slots are visited in rising order, so an item in slot 11 overrides what slot 5 set. The flag
    // later chooses between Sa and Pa for the attack range.
    if (slot == WeaponSlot || slot == WeaponSubSlot)
        sums.Ranged = CombatRatings::IsLongRange(item.Attack);
    // Kinds 8 to 13 map to stats 0 to 5, so kind 11 raises stat 3, the one used as dex below. Kind
    // 3 raises both ends of the damage range, and kinds not listed add nothing.
    for (const auto& [kind, value] : item.Addons) {
        if (kind == 1)
            sums.Hit += value;
        else if (kind == 2)
            sums.Avoid += value;
        else if (kind == 3) {
            sums.DamageLow += value;
            sums.DamageHigh += value;
        } else if (kind == 4)
            sums.Defense += value;
        else if (kind >= 8 && kind <= 13)
            sums.Stats[static_cast<size_t>(kind - 8)] += value;
        else if (kind == 14)
            sums.Pa += value;
        else if (kind == 15)
            sums.Sa += value;
        else if (kind == 16)
            sums.Ma += value;
    }
}

} // namespace

int32_t EnergyDefense(const ItemInfo& item, int32_t grade)
{
    if (item.ItemType != 0 || item.Suit < 1 || item.Suit > 4 || grade < 5 || (item.MainId != 900 && item.Level != 1))
        return 0;
    if (grade == 6)
        return item.Suit == 2 || item.Suit == 4 ? 7 : 8;
    // Grades above 9 count as 9: grade 12 gives 15. The test for grade < 5 above also keeps a
    // negative index out.
    return EnergyByGrade[static_cast<size_t>(std::min(grade, 9))];
}

int32_t CombatRatings::Word(float value)
{
    return std::clamp(Trunc(value), 0, 65535);
}

CombatRatings CombatRatings::For(const PlayerState& player, const WornTable* worn)
{
    const ClassConst* c = ClassRules::ConstFor(player.ClassIndex);
    if (!c)
        return {};
    // Growth counts the levels gained after the first, so level 1 gets the class's starting values
    // alone.
    const auto level = static_cast<float>(std::max(player.Level - 1, 0));

    Sums sums;
    if (worn)
        for (int slot = 0; slot < WornSlots; ++slot) {
            const ItemInfo* item = worn->ActiveWornSlot(slot) ? worn->InfoAt(slot) : nullptr;
            if (item)
                AddItem(sums, *item, slot, worn->At(slot)->Grade);
        }

    CombatRatings r;
    // The growth is truncated for each stat before the sum: 1.5 a level at level 4 adds 4, not
    // 4.5. Stats 0 and 3 must be final here, since the powers, defence, hit and avoid below use
    // them.
    for (size_t i = 0; i < r.Stats.size(); ++i)
        r.Stats[i] = Sum({c->BeginStats[i], Trunc(c->LvlUpStats[i] * level), player.Stats[i], sums.Stats[i]});
    const auto power = static_cast<float>(r.Stats[0]);
    const auto dex = static_cast<float>(r.Stats[3]);
    // The level share and the stat share are each cut to 0..65535 before they are added, so 10.6
    // and 5.7 give 15, not 16. The outer clamp is still needed: shares of 40000 and 30000 would
    // make 70000, and a negative item bonus could go below 0.
    r.Pa = std::clamp(Word(c->ConvPa * (c->LvlUpPa * level + static_cast<float>(c->BeginPa))) + sums.Pa +
                          Word(c->PaDex * dex + c->PaPow * power),
                      0, 65535);
    r.Sa = std::clamp(Word(c->ConvSa * (c->LvlUpSa * level + static_cast<float>(c->BeginSa))) + sums.Sa +
                          Word(c->SaPow * power + c->SaDex * dex),
                      0, 65535);
    // Magic power comes from item addons alone; class, level and stats give none.
    r.Ma = std::clamp(sums.Ma, 0, 65535);
    const int32_t ap = Word(c->ConvAp * (c->LvlUpAp * level + static_cast<float>(c->BeginAp)));
    const int32_t dp = Word(c->ConvDp * (c->LvlUpDp * level + static_cast<float>(c->BeginDp)));
    const int32_t attackPower = sums.Ranged ? r.Sa : r.Pa;
    // Both ends get the same class and power share, so before the floor of 1 the spread between
    // them comes from the items' damage alone.
    r.AttackMin = std::max(Sum({sums.DamageLow, ap, attackPower}), 1);
    r.AttackMax = std::max(Sum({sums.DamageHigh, ap, attackPower}), 1);
    r.Defense = Sum({sums.Defense, Trunc(c->DefenseDex * dex + static_cast<float>(dp))});
    r.Hit = Sum({sums.Hit, Trunc(c->HitDex * dex)});
    r.Avoid = Sum({sums.Avoid, Trunc(c->AvoidDex * dex)});
    r.Resist = sums.Resist;
    r.EnergyDef = sums.Energy;
    return r;
}

} // namespace qel
