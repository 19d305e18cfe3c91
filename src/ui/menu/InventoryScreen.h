#pragma once

#include "ui/menu/MenuScreen.h"

#include <memory>

namespace qel {

class GameMenu;
struct InvItem;

/// The bag: five pages of 5 x 10 cells, the six item quick slots above them and a pane that describes the
/// selected item and offers what can be done with it. Items are moved by dragging: onto another cell, onto a
/// quick slot, or out of the bag to drop them.
class InventoryScreen : public MenuScreen {
public:
    explicit InventoryScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    const std::shared_ptr<InvItem>& Selected() const { return _selected; }

    /// What the split dialog offers for a stack of `count`: the largest part (at least 1) and the proposal.
    struct SplitRange {
        int Max = 1;
        int Proposal = 1;
    };
    static SplitRange SplitRangeOf(int count);

private:
    void BuildQuickSlots(RectTransform& content, float d);
    void BuildGrid(RectTransform& content, float top, float height);
    void BuildDetail(RectTransform& pane, float height);
    void ShowSplit(const std::shared_ptr<InvItem>& item) const;
    void ShowQuickChoice(const std::shared_ptr<InvItem>& item);
    void Reshow();

    GameMenu& _menu;
    std::shared_ptr<InvItem> _selected;
    float _scrollY = 0;
};

} // namespace qel
