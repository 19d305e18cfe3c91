#pragma once

#include <array>
#include <string_view>

namespace qel {

/// The character classes' names, by the class's bit (0..15): men and women of each class in turn.
inline constexpr std::array<std::string_view, 16> CharClassNames{
    "Brawler", "Swordsman", "Archer", "Shaman", "Extreme",  "Extreme",  "Brawler",  "Swordsman",
    "Archer",  "Shaman",    "Gunner", "Gunner", "Assassin", "Assassin", "Magician", "Magician"};

} // namespace qel
