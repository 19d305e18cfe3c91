#pragma once

#include <cstdint>

namespace qel {

/// The full-screen menu's screens that other layers open by name; the values are the menu's own tab numbers.
enum class MenuTab : int32_t {
    Character = 0,
    Skills = 1,
    Inventory = 2,
    Trade = 3,
    Shop = 6,
    Locker = 7,
    Quests = 4,
    Social = 5,
    ItemBank = 8,
    ItemShop = 9,
    Locker = 7,
    Vote = 10,
    Attendance = 11,
    Market = 12,
    MyShop = 13,
    Rankings = 17,
    Friends = 25,
    Settings = 23,
    Stats = 26,
};

} // namespace qel
