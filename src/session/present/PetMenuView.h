#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

struct InvItem;

/// What the Pet tab shows, every text made: without a pet the bag's pet cards, with one its window.
struct PetMenuModel {
    /// A pet card of the bag, to summon from.
    struct Card {
        /// Safe for a rich label: a card's name may carry a player's choice.
        std::string Name;
        std::weak_ptr<InvItem> Item;
    };
    /// One of the two active-skill slots.
    struct Slot {
        /// "Skill B  (needs a Dual Skill card)" while it is locked.
        std::string Caption;
        /// The skill's name, or "None".
        std::string Skill;
        /// The skill key whose icon shows; 0 for none.
        uint32_t Icon = 0;
        bool Locked = false;
    };

    /// Whether there is a session; without one the screen says the pet waits for the world.
    bool Live = false;
    /// The first cards of the bag, while no pet is out.
    std::vector<Card> Cards;

    bool HasPet = false;
    /// The name, safe for a rich label ("Pet" when it has none), and the kind.
    std::string Name;
    std::string Kind;
    /// Fullness 0..1 for the bar, and its text ("52.5%").
    float Full = 0;
    std::string FullText;
    /// The built body's skin; empty while the body is not built yet.
    std::string Skin;
    Slot A, B;
};

/// The Pet screen, as its presenter hands it the model. Its taps leave as signals of the screen, which the
/// menu's binding takes to the pet topic, asking through the HUD's pickers where a choice is to be made.
class PetMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Pet;

    virtual void Present(PetMenuModel model) = 0;
};

} // namespace qel
