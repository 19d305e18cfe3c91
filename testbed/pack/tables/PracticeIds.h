#pragma once

#include <cstdint>

/// The practice pack's item and crow ids, for the servers that hand them out and the writers that describe them.
namespace qel::testbed::PracticeIds {

/// An item id as the servers send it: the main id in the low half, the sub id in the high half.
constexpr uint32_t Item(uint16_t main, uint16_t sub)
{
    return main | static_cast<uint32_t>(sub) << 16;
}

constexpr uint32_t Blade = Item(1, 1), Coat = Item(2, 1), Tonic = Item(3, 1), PetCard = Item(7, 1),
                   PetFood = Item(8, 1), Ticket = Item(31, 1);

/// Crow main ids; every crow's sub id is 1.
constexpr uint16_t Keeper = 1, Moth = 2, Warden = 3, Driver = 4, Golem = 5;

} // namespace qel::testbed::PracticeIds
