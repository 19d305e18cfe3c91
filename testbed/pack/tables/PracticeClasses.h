#pragma once

#include "testbed/pack/tables/PracticeIds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

/// The practice pack's class rules and the fighting numbers of its gear, for the writers that put them in the
/// class and item files and the servers that count a character's stats, HP, MP and SP by them.
namespace qel::testbed::PracticeClasses {

/// Stats in the order the servers keep them: power, strength (vitality), spirit, dexterity, intellect, stamina.
using Stats = std::array<uint16_t, 6>;
constexpr size_t Pow = 0, Str = 1, Spi = 2, Dex = 3, Sta = 5;

/// One class's constants as its class file holds them.
struct Rules {
    float WalkVelo = 12, RunVelo = 40;
    /// Strength to HP, spirit to MP, stamina to SP.
    float HpStr = 3, MpSpi = 2, SpSta = 1;
    float HitDex = 1.5f, AvoidDex = 1, DefenseDex = 0.8f;
    float PaPow = 0.6f, PaDex = 0.2f, SaPow = 0.2f, SaDex = 0.6f;
    float MaDex = 0, MaSpi = 0.5f, MaInt = 0.5f;
    float ConvAp = 1, ConvDp = 1, ConvPa = 1, ConvSa = 1;
    uint16_t BeginAp = 6, BeginDp = 3, BeginPa = 4, BeginSa = 4;
    float LvlUpAp = 1.5f, LvlUpDp = 0.5f, LvlUpPa = 1, LvlUpSa = 1;
    /// The stats at level 1, and what each level adds to every one.
    Stats BeginStats{};
    float LvlUpStats = 0.5f;
};

/// Each class starts strong where its way of fighting needs it: the classes that share a skill group share
/// their start.
constexpr Rules For(int classIndex)
{
    constexpr std::array<Stats, 8> Starts{{
        {9, 8, 3, 5, 3, 7}, // fists
        {8, 7, 3, 6, 3, 8}, // blades
        {6, 5, 4, 9, 4, 7}, // bows
        {3, 5, 9, 5, 8, 5}, // spirits
        {8, 8, 4, 6, 4, 8}, // the extremes
        {5, 5, 5, 9, 5, 6}, // guns
        {7, 5, 3, 9, 3, 8}, // shadows
        {3, 4, 8, 6, 9, 5}, // cards
    }};
    Rules rules;
    for (const PracticeIds::ClassSkills& group : PracticeIds::ClassSkillGroups)
        if (classIndex >= 0 && classIndex < 16 && (group.Classes >> classIndex & 1) != 0)
            rules.BeginStats = Starts[static_cast<size_t>(group.Index)];
    return rules;
}

/// Levels of growth: none at level 1.
constexpr float Grown(int level)
{
    return static_cast<float>(std::max(level - 1, 0));
}

/// The stats a character has: its class's start, the growth of its levels and the points spent on each.
constexpr Stats Totals(int classIndex, int level, const Stats& spent)
{
    const Rules rules = For(classIndex);
    const auto growth = static_cast<int>(rules.LvlUpStats * Grown(level));
    Stats totals{};
    for (size_t i = 0; i < totals.size(); ++i)
        totals[i] = static_cast<uint16_t>(std::min(0xFFFF, rules.BeginStats[i] + growth + spent[i]));
    return totals;
}

/// HP, MP and SP at most: a base, a share for each level, and what strength, spirit and stamina give.
struct Maxima {
    uint16_t Hp = 0, Mp = 0, Sp = 0;
};
constexpr Maxima MaximaOf(int classIndex, int level, const Stats& spent)
{
    const Rules rules = For(classIndex);
    const Stats stats = Totals(classIndex, level, spent);
    const auto cap = [](int value) { return static_cast<uint16_t>(std::clamp(value, 1, 0xFFFF)); };
    return {.Hp = cap(200 + 20 * level + static_cast<int>(rules.HpStr * stats[Str])),
            .Mp = cap(80 + 6 * level + static_cast<int>(rules.MpSpi * stats[Spi])),
            .Sp = cap(40 + 2 * level + static_cast<int>(rules.SpSta * stats[Sta]))};
}

/// What every item of the pack adds, worn, to hit and avoid, and to the resistances (fire, ice, electricity,
/// poison, spirit).
constexpr int16_t ItemHitRate = 3, ItemAvoidRate = 4;
inline constexpr std::array<int16_t, 5> ItemResist{10, 20, 30, 40, 50};

/// What a piece of gear adds to a fight besides: its damage range and its defence.
struct Gear {
    uint32_t Id = 0;
    uint16_t DamageLow = 0, DamageHigh = 0;
    int16_t Defense = 0;
};
inline constexpr std::array<Gear, 11> Gears{{
    {.Id = PracticeIds::Blade, .DamageLow = 8, .DamageHigh = 14},
    {.Id = PracticeIds::Maul, .DamageLow = 14, .DamageHigh = 26},
    {.Id = PracticeIds::Gauntlets, .DamageLow = 7, .DamageHigh = 13},
    {.Id = PracticeIds::Bow, .DamageLow = 6, .DamageHigh = 14},
    {.Id = PracticeIds::Staff, .DamageLow = 5, .DamageHigh = 11},
    {.Id = PracticeIds::ExtremeGlove, .DamageLow = 9, .DamageHigh = 15},
    {.Id = PracticeIds::Guns, .DamageLow = 6, .DamageHigh = 12},
    {.Id = PracticeIds::Dagger, .DamageLow = 7, .DamageHigh = 12},
    {.Id = PracticeIds::Cards, .DamageLow = 5, .DamageHigh = 12},
    {.Id = PracticeIds::Coat, .Defense = 12},
    {.Id = PracticeIds::Boots, .Defense = 6},
}};
constexpr std::optional<Gear> GearOf(uint32_t id)
{
    const auto found = std::ranges::find(Gears, id, &Gear::Id);
    return found == Gears.end() ? std::nullopt : std::optional(*found);
}

} // namespace qel::testbed::PracticeClasses
