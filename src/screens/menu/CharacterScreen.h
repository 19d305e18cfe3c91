#pragma once

#include "base/Signal.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/CharacterMenuView.h"
#include "view/hud/InspectWindow.h"

#include <array>
#include <memory>
#include <string_view>

namespace qel {

class GameMenu;
struct InvItem;

/// The paper doll: the worn gear in 18 slot cells beside the paged bag. Gear is put on by dragging a bag item
/// onto a slot and taken off by dragging it into the bag. It draws the model its presenter hands it.
class CharacterScreen : public MenuScreen, public CharacterMenuView {
public:
    using Slot = InspectWindow::EquipSlot;
    using Item = std::shared_ptr<InvItem>;
    /// The worn slots as the screen lays them out, the same as the inspect window's. The second weapon set's
    /// hands (11 and 12) have no cell; the "Ammo" cell shows the left hand in use.
    static constexpr const auto& Slots = InspectWindow::EquipSlots;

    explicit CharacterScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;
    void Present(CharacterMenuModel model) override;

    /// A worn piece was tapped: show it, with the way to take it off.
    Signal<int> WornTapped;
    /// A worn piece was dragged into the bag.
    Signal<int> TakeOffDropped;
    /// A bag item was dragged onto a worn slot.
    Signal<Item, int> EquipDropped;
    /// A bag item was tapped: offer what it can do.
    Signal<Item> BagItemTapped;
    /// A bag item was dropped on a bag cell, at (column, row).
    Signal<Item, int, int> MovedInBag;

private:
    GameMenu& _menu;
    CharacterMenuModel _model;
};

} // namespace qel
