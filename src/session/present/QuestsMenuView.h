#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

/// What the Quests tab shows, every text made: the player's quests in the order the server told them.
struct QuestsMenuModel {
    struct Row {
        uint32_t Id = 0;
        /// The list's title, safe for a rich label.
        std::string Title;
        bool Done = false;
        /// The quest the HUD's quest card tracks.
        bool OnCard = false;
        /// The detail pane's rich text.
        std::string Detail;
        /// The reward items' keys (id << 16 | sub id).
        std::vector<uint32_t> Gifts;
    };

    std::vector<Row> Rows;
    /// Quests registered with the helper, of the five it takes.
    int Registered = 0;
    /// Whether the actions reach a session; a model without one offers none.
    bool Live = false;
};

/// The Quests screen, as its presenter hands it the model. Its taps leave as signals of the screen, which the
/// menu's binding takes to the Quests topic.
class QuestsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Quests;

    virtual void Present(QuestsMenuModel model) = 0;
};

} // namespace qel
