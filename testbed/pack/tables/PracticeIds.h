#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The practice pack's item and crow ids, for the servers that hand them out and the writers that describe them.
namespace qel::testbed::PracticeIds {

/// An item id as the servers send it: the main id in the low half, the sub id in the high half.
constexpr uint32_t Item(uint16_t main, uint16_t sub)
{
    return main | static_cast<uint32_t>(sub) << 16;
}

constexpr uint32_t Blade = Item(1, 1), Coat = Item(2, 1), Tonic = Item(3, 1), PetCard = Item(7, 1),
                   PetFood = Item(8, 1), Ticket = Item(31, 1), Maul = Item(1, 2), Boots = Item(2, 2),
                   Necklace = Item(4, 1);
/// How many tonics pile in one bag cell.
constexpr uint16_t TonicPile = 30;

/// The experience a character gathers at each level before it reaches the next, from level 1 up to `TopLevel`, as
/// the pack's two experience tables tell it: the second, for class indexes 4 and 5, asks a little more.
constexpr int TopLevel = 150;
constexpr int64_t ExpNeed(int level, int classIndex)
{
    if (level < 1 || level > TopLevel)
        return 0;
    return int64_t{classIndex == 4 || classIndex == 5 ? 450 : 400} * level;
}

/// Crow main ids; every crow's sub id is 1.
constexpr uint16_t Keeper = 1, Moth = 2, Warden = 3, Driver = 4, Golem = 5;

/// The skills each group of classes learns, one on each of its four tabs: a strike, a bolt, a veil and a lore
/// (a passive), of skill main ids FirstMain to FirstMain + 3, sub id 1. Main id 1 is the first group's older set.
struct ClassSkills {
    int Index;
    uint16_t FirstMain;
    /// Class index bits.
    uint32_t Classes;
    std::array<std::string_view, 4> Names;
};

constexpr uint32_t Both(int a, int b)
{
    return (1u << a) | (1u << b);
}

inline constexpr std::array<ClassSkills, 8> ClassSkillGroups{{
    {0, 0, Both(0, 6), {"Iron Fist", "", "Stone Skin", "Harbor Grit"}},
    {1, 4, Both(1, 7), {"Cleave", "Blade Wave", "Steel Guard", "Sword Lore"}},
    {2, 8, Both(2, 8), {"Quick Shot", "Piercing Arrow", "Wind Step", "Keen Eye"}},
    {3, 12, Both(3, 9), {"Spirit Lash", "Lantern Bolt", "Blessing", "Calm Mind"}},
    {4, 30, Both(4, 5), {"Fury Strike", "Flame Wave", "Battle Cry", "Endurance"}},
    {5, 36, Both(10, 11), {"Shock Round", "Pulse Shot", "Field Shield", "Steady Aim"}},
    {6, 43, Both(12, 13), {"Shadow Cut", "Thrown Knife", "Smoke Veil", "Silent Step"}},
    {7, 56, Both(14, 15), {"Card Flick", "Star Burst", "Mirror Veil", "Sleight"}},
}};

/// Each group of classes fights with a weapon of its own kind, in the order of ClassSkillGroups: gauntlets for the
/// fists, the blade, a bow, a spirit staff, the extreme glove, twin guns, a dagger and throwing cards.
constexpr uint32_t Gauntlets = Item(1, 3), Bow = Item(1, 4), Staff = Item(1, 5), ExtremeGlove = Item(1, 6),
                   Guns = Item(1, 7), Dagger = Item(1, 8), Cards = Item(1, 9);
struct GroupWeapon {
    uint32_t Id;
    /// The item's attack kind, which picks the stance it is held and swung in.
    uint32_t Attack;
};
inline constexpr std::array<GroupWeapon, 8> GroupWeapons{{
    {Gauntlets, 6},
    {Blade, 1},
    {Bow, 7},
    {Staff, 5},
    {ExtremeGlove, 15},
    {Guns, 9},
    {Dagger, 3},
    {Cards, 8},
}};

/// The weapon a character of a class starts with and fights with: its group's.
constexpr uint32_t ClassWeapon(int classIndex)
{
    for (const ClassSkills& group : ClassSkillGroups)
        if (classIndex >= 0 && classIndex < 16 && (group.Classes >> classIndex & 1) != 0)
            return GroupWeapons[static_cast<size_t>(group.Index)].Id;
    return Blade;
}

/// The skills a trainer sells for gold, and their prices.
struct SkillOnSale {
    uint16_t Main, Sub;
    uint32_t Gold;
};
inline constexpr std::array<SkillOnSale, 2> SkillsOnSale{{{1, 2, 300}, {1, 5, 150}}};

} // namespace qel::testbed::PracticeIds
