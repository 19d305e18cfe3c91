#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"
#include "session/present/BagMenuView.h"

#include <vector>

namespace qel {

struct ItemInfo;

/// What the Character tab shows: each worn slot's cell and the bag beside them.
struct CharacterMenuModel {
    struct Worn {
        /// The worn slot the cell stands for: the Ammo cell stands for the left hand in use.
        int Slot = 0;
        /// What is worn there; null when nothing is.
        const ItemInfo* Info = nullptr;
        int Grade = 0;
        /// The charges of an anti-destroy charm or the rounds of ammunition; 0 draws none.
        int Count = 0;
    };

    /// One a cell, in the order of the screen's slots.
    std::vector<Worn> Cells;
    BagMenuModel Bag;
};

/// The Character screen, as its presenter hands it the model; its drags and taps leave as signals, which the
/// menu's binding takes to the topics.
class CharacterMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Character;

    virtual void Present(CharacterMenuModel model) = 0;
};

} // namespace qel
