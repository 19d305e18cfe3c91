#pragma once

#include "testbed/server/game/Items.h"
#include "testbed/server/game/StandInServer.h"

#include <array>
#include <mutex>
#include <vector>

namespace qel::testbed {

/// The practice world's pet, on the stand-in field server: Pip comes out of its card (any pet card the client
/// uses), fetches what the desk grants it, eats food from the hand, takes one of its learned skills (or none) as its
/// active one, which it keeps when it comes out again, and goes back into its card when asked.
///
/// Its message layouts are written here on their own, from the protocol, so that a slip on either side fails.
class PetDesk {
public:
    static constexpr uint32_t Guid = 900;
    static constexpr uint32_t DbId = 4242;
    /// The golem's body.
    static constexpr uint32_t CrowId = 0x00010002;
    /// The practice skill "Fetch".
    static constexpr uint32_t FetchSkill = 0x00050001;
    static constexpr uint32_t FoodId = 0x00010008;
    static constexpr int32_t StartFull = 500;
    /// What one food adds, in tenths of a per cent.
    static constexpr int32_t FoodFull = 100;

    /// Installs its handlers on `field`; the item desk holds the bag and the hand. Both must outlive it.
    PetDesk(StandInServer& field, ItemDesk& items);

    /// Pip comes out here (server coordinates).
    void SpawnAt(std::array<float, 3> at);
    /// Loot that Pip may fetch, told when the client asks for pickup rights.
    void Grant(uint32_t globalId, std::array<float, 3> at);
    /// Refuse every feeding, leaving the food in the hand.
    void RefuseFood(bool refuse);
    int32_t Full() const;
    /// The active skill: FetchSkill, or NoSkill once the player turned it off.
    uint32_t SkillA() const;
    static constexpr uint32_t NoSkill = 0xFFFFFFFF;

private:
    struct Granted {
        uint32_t Id;
        std::array<float, 3> At;
    };

    StandInServer& _field;
    ItemDesk& _items;
    mutable std::mutex _mutex;
    std::array<float, 3> _spawn{};
    std::vector<Granted> _granted;
    bool _refuseFood = false;
    int32_t _full = StartFull;
    uint32_t _skillA = FetchSkill;
    /// Last, so that the answers are taken back before what they use goes.
    Answering _answers;
};

} // namespace qel::testbed
