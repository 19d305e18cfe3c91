#pragma once

#include "model/MenuTab.h"
#include "session/MenuPort.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the Skills tab shows, every text made: the class's four categories with their trees, the picked skill's
/// text and the server's 40 skill quick slots.
struct SkillsMenuModel {
    static constexpr int Categories = 4;
    static constexpr int QuickSlots = 40;

    /// One skill of a tree.
    struct Row {
        /// The skill's key (main id | sub id << 16), which also names its icon.
        uint32_t Id = 0;
        /// "[name] Rank. 2 | (Passive)".
        std::string Title;
        /// What its next level needs, with its level in front once learned.
        std::string Need;
        /// The plain name, for the tray's hint.
        std::string Name;
        bool Learned = false;
        bool Passive = false;
        /// Whether its "+" is live: the next level's needs are met, or an unlearned skill's price can be paid.
        bool CanRaise = false;
    };
    /// The picked skill's pane.
    struct Detail {
        uint32_t Id = 0;
        std::string Name;
        bool Learned = false;
        /// The full description, rich text.
        std::string Text;
    };

    /// The categories' names (the class's own words where the data has them) and trees.
    std::array<std::string, Categories> Labels = {"POW", "DEX", "INT", "Etc"};
    std::array<std::vector<Row>, Categories> Trees;
    /// The skill picked in the view's category (the view's own pick while its tree holds it, else the tree's
    /// first); none for an empty tree.
    std::optional<Detail> Picked;
    /// The skill key each quick slot holds; 0 for an empty slot or a skill the data lacks.
    std::array<uint32_t, QuickSlots> Quick{};
    /// Whether the actions reach a session; a model without one offers none.
    bool Live = false;
};

/// The Skills screen, as its presenter hands it the model. It says its category and its pick, so that one
/// description is made; its taps leave as signals, which the menu's binding takes to the topics.
class SkillsMenuView : public MenuScreenView {
public:
    static constexpr MenuTab Tab = MenuTab::Skills;

    virtual void Present(SkillsMenuModel model) = 0;
    /// The category shown, 0 to 3.
    virtual int Category() const = 0;
    /// The key of the skill picked in it; 0 for none yet.
    virtual uint32_t Picked() const = 0;
};

} // namespace qel
