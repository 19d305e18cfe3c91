#pragma once

#include <cstdint>

namespace qel {

/// The full-screen menu's screens that other layers open by name; the values are the menu's own tab numbers.
enum class MenuTab : int32_t {
    Character = 0,
    Skills = 1,
    Inventory = 2,
    Trade = 3,
    Quests = 4,
    Social = 5,
    Shop = 6,
    Locker = 7,
    ItemBank = 8,
    ItemShop = 9,
    Vote = 10,
    Attendance = 11,
    Market = 12,
    MyShop = 13,
    Club = 14,
    Events = 15,
    Rewards = 16,
    Rankings = 17,
    Bosses = 18,
    Records = 19,
    Pet = 20,
    Games = 21,
    Settings = 23,
    Upgrade = 24,
    Friends = 25,
    Stats = 26,
};

} // namespace qel
