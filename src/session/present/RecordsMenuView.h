#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the Record tab shows, every text made: the activity records and the codex, each in progress first.
struct RecordsMenuModel {
    /// An item a codex entry asks for, by its slot.
    struct Need {
        int Slot = 0;
        /// "Blade +3 x2".
        std::string Name;
        bool Registered = false;
    };
    struct Row {
        uint32_t Id = 0;
        bool Done = false;
        /// The entry's title, "done" marked on a finished one; "#id" for one the data lacks.
        std::string Title;
        std::string Description;
        /// "12 / 40" while in progress; empty without a goal.
        std::string Progress;
        /// "+5 pts"; empty without reward points.
        std::string Points;
        /// A finished record with a title to wear: whether it is worn.
        std::optional<bool> TitleWorn;
        /// A codex entry in progress: the items it asks for.
        std::vector<Need> Needs;
    };
    struct List {
        /// "2 done, 1 in progress", with the worn title on the records.
        std::string Count;
        std::vector<Row> Rows;
    };

    /// Whether there is a session; without one the screen says the records wait for the world.
    bool Live = false;
    List Activity;
    List Codex;
};

/// The Record screen, as its presenter hands it the model. Its taps leave as signals of the screen, which the
/// menu's binding takes to the records' topic.
class RecordsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Records;

    virtual void Present(RecordsMenuModel model) = 0;
};

} // namespace qel
