#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qel {

struct InvItem;

/// The Upgrade tab's three slots.
enum class UpgradeSlot { Gear, Stone, Protect };

/// What the screen has chosen for the next try: bag items (or the worn necklace a try put on).
struct UpgradePicks {
    std::shared_ptr<InvItem> Gear;
    std::shared_ptr<InvItem> Stone;
    std::shared_ptr<InvItem> Protect;

    bool operator==(const UpgradePicks&) const = default;
};

/// What the Upgrade tab shows, every text made: the slots with what they hold, the next try's grade, cost and rate,
/// and the button's caption.
struct UpgradeMenuModel {
    static constexpr uint32_t ItemTypeGear = 0;
    static constexpr uint32_t ItemTypeStone = 6;
    static constexpr uint32_t ItemTypeNecklace = 43;
    static constexpr int NecklaceSlot = 7;
    static constexpr const char* BusyLine = "Upgrade in progress — wait for it to finish.";

    /// The item's type by its rule record; UINT32_MAX for none, or for an id the item table lacks.
    static uint32_t TypeOf(const InvItem* item);
    /// Gear refined with the cloth grind stones: armour, where weapons take the others.
    static bool IsArmour(const InvItem* gear);

    struct Slot {
        std::string Caption;
        /// What the slot holds, for its icon; none when it is empty.
        std::shared_ptr<InvItem> Item;
        /// Safe for a rich label; "—" when empty.
        std::string Name;
        /// "x5", for a stack's badge.
        std::optional<std::string> Quantity;
        /// The worn necklace guards the try.
        bool Equipped = false;

        /// The worn necklace is made anew at each look: an item is the same while its id is.
        bool operator==(const Slot& other) const;
    };

    /// Whether the actions reach a session.
    bool Live = false;
    /// A try runs: the screen keeps the menu on itself.
    bool Busy = false;
    /// The screen's picks as the bag holds them now; one the bag no longer holds is gone.
    UpgradePicks Picks;
    std::string Hint;
    /// Gear, refine stone, anti-destroy.
    std::array<Slot, 3> Slots;
    std::string Meta;
    std::string Button;
    bool Active = false;
    std::string Note;

    bool operator==(const UpgradeMenuModel&) const = default;
};

/// The Upgrade screen, as its presenter hands it the model. The screen keeps its picks and says which, so that
/// the model carries them as the bag holds them now; its taps leave as signals, which the menu's binding takes to
/// the Refining topic.
class UpgradeMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Upgrade;

    virtual void Present(UpgradeMenuModel model) = 0;
    virtual UpgradePicks Picks() const = 0;
};

} // namespace qel
