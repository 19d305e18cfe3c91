#pragma once

#include "model/MenuTab.h"
#include "model/PlayerRecords.h"
#include "session/MenuPort.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

struct InvItem;

/// What the Trade tab shows, every text made: both offers, the gold each side puts in, where the trade stands,
/// and the bag to offer from.
struct TradeMenuModel {
    struct Side {
        /// "You", or the partner's name as typed: the name of the side's widgets.
        std::string Title;
        /// "You: Ayla", safe for a rich label.
        std::string Heading;
        /// "Agreed", "Locked — waiting to agree" or "Open".
        std::string Status;
        /// "Your gold 300", rich text.
        std::string Gold;
        std::vector<TradeSlot> Slots;
    };
    struct BagCell {
        std::shared_ptr<InvItem> Item;
        /// Already in the own offer.
        bool Offered = false;
        bool Tradeable = false;
    };

    /// A trade runs with a session: without one the tab says there is none.
    bool Running = false;
    Side Ours, Theirs;
    bool Locked = false, Agreed = false;
    /// The bag by row, then column.
    std::vector<BagCell> Bag;
};

/// The Trade screen, as its presenter hands it the model; its taps leave as signals, which the menu's binding takes
/// to the Trade topic.
class TradeMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Trade;

    virtual void Present(TradeMenuModel model) = 0;
};

} // namespace qel
