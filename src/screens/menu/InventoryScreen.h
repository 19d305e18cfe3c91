#pragma once

#include "base/Handle.h"
#include "base/Signal.h"
#include "screens/menu/BagPanel.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/InventoryMenuView.h"

#include <array>
#include <memory>

namespace qel {

class GameMenu;
class TextLabel;
struct InvItem;
struct ItemInfo;

/// The bag: five pages of 5 x 10 cells, the six item quick slots above them and a pane that describes the
/// selected item and offers what can be done with it. Items are moved by dragging: onto another cell, onto a
/// quick slot, or out of the bag to drop them. It draws the model its presenter hands it; the pick and the
/// grid's offset last as long as the menu. A model that differs from the one shown only in counts and grades
/// changes those labels; any other change builds the screen anew.
class InventoryScreen : public MenuScreen, public InventoryMenuView {
public:
    using Item = std::shared_ptr<InvItem>;

    explicit InventoryScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(InventoryMenuModel model) override;
    Item Picked() const override { return _selected; }
    const Item& Selected() const { return _selected; }

    /// What the split dialog offers for a stack of `count`: the largest part (at least 1) and the proposal.
    struct SplitRange {
        int Max = 1;
        int Proposal = 1;
    };
    static SplitRange SplitRangeOf(int count);

    Signal<> TrashTapped;
    Signal<> SortTapped;
    /// A filled quick slot was tapped: offer to clear it.
    Signal<int> QuickSlotTapped;
    /// An item was dropped on a bag cell, at (column, row).
    Signal<Item, int, int> MovedInBag;
    /// An item was dropped on a quick slot.
    Signal<Item, int> DroppedOnQuickSlot;
    /// An item was dropped outside the bag.
    Signal<Item> DroppedOutside;
    /// Link the item in the chat; the menu has closed already.
    Signal<Item> LinkTapped;
    Signal<Item> ApplyCardTapped;
    Signal<> CancelCardTapped;
    Signal<Item> AddTradeTapped;
    Signal<Item> EquipTapped;
    Signal<Item> BindTapped;
    Signal<Item> UseTapped;
    Signal<Item> DropTapped;
    Signal<Item> SplitTapped;
    /// Choose a quick slot for the item.
    Signal<Item> QuickTapped;
    Signal<Item> ListTapped;
    /// Store the item on the open locker's page.
    Signal<Item, int> StoreTapped;

private:
    /// A quick slot as it was drawn: which widgets it has, the count it shows, and its count's label.
    struct DrawnQuick {
        const ItemInfo* Info = nullptr;
        int Held = 0;
        Handle<TextLabel> CountLabel;
    };
    /// Puts `model`'s bag counts and grades, quick slot counts and count line on the shown screen; false, with
    /// nothing changed, when it calls for other widgets.
    bool UpdateInPlace(const InventoryMenuModel& model);

    void BuildQuickSlots(RectTransform& content, float d);
    void BuildGrid(RectTransform& content, float top, float height);
    void BuildDetail(RectTransform& pane, float height);
    void Reshow();

    GameMenu& _menu;
    InventoryMenuModel _model;
    std::array<DrawnQuick, 6> _quick;
    BagPanel::Drawn _grid;
    Handle<TextLabel> _countLine;
    Item _selected;
    float _scrollY = 0;
};

} // namespace qel
