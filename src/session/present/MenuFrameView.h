#pragma once

#include <string>

namespace qel {

/// What the menu's own frame shows around its screens, every text made: the header's line over each kind of tab
/// and whether the chips that come and go are offered.
struct MenuFrameModel {
    /// A trade runs: its chip is offered, and closing the menu asks first, since it cancels the trade.
    bool Trading = false;
    /// The own shop has a title: its listing's chip is offered.
    bool MyShop = false;
    /// A shop visit is on, its merchant still there: the Shop chip is offered.
    bool Shop = false;
    /// Over Inventory: the gold carried, rich text.
    std::string Gold;
    /// Over Skills: "Skill Points 3", rich text.
    std::string SkillPoints;
    /// Over Character: the name, level and class, the name escaped.
    std::string Character;
    /// Over Trade: the partner and the gold carried, or that no trade runs.
    std::string Trade;
    /// Over every other tab: the school and the experience.
    std::string Progress;

    bool operator==(const MenuFrameModel&) const = default;
};

/// The menu's frame, as the session's presenters reach it.
class MenuFrameView {
public:
    virtual ~MenuFrameView() = default;

    virtual void PresentFrame(MenuFrameModel model) = 0;
};

} // namespace qel
