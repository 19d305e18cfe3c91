#pragma once

#include "model/MenuTab.h"
#include "model/PlayerRecords.h"
#include "session/MenuPort.h"
#include "session/present/BagMenuView.h"

#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the Item Bank tab shows, every text made: the bought items waiting to be taken, the picked one's name and
/// description, and the bag beside them.
struct ItemBankMenuModel {
    struct Pick {
        /// Where the picked entry stands in Entries.
        size_t Index = 0;
        /// Safe for a rich label.
        std::string Name;
        std::string Detail;
    };

    /// Whether the actions reach a session.
    bool Live = false;
    /// By row, then column.
    std::vector<BankItem> Entries;
    /// The screen's pick, or the first entry when the screen has none the bank still holds.
    std::optional<Pick> Picked;
    BagMenuModel Bag;
};

/// The Item Bank screen, as its presenter hands it the model. The screen says which entry it picked, so that only
/// that entry's texts are made; its taps leave as signals, which the menu's binding takes to the ItemBank topic.
class ItemBankMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::ItemBank;

    virtual void Present(ItemBankMenuModel model) = 0;
    virtual std::optional<BankItem> PickedEntry() const = 0;
};

} // namespace qel
