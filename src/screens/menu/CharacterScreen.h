#pragma once

#include "base/Handle.h"
#include "base/Signal.h"
#include "screens/menu/BagPanel.h"
#include "screens/menu/MenuScreen.h"
#include "session/present/CharacterMenuView.h"
#include "view/hud/InspectWindow.h"

#include <array>
#include <memory>
#include <string_view>

namespace qel {

class GameMenu;
class TextLabel;
struct InvItem;

/// The paper doll: the worn gear in 18 slot cells beside the paged bag. Gear is put on by dragging a bag item
/// onto a slot and taken off by dragging it into the bag. It draws the model its presenter hands it: a model that
/// differs from the one shown only in grades and counts changes those labels, and one that shows other pieces or
/// items is built anew.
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
    /// A worn cell as it was drawn, and its labels.
    struct DrawnWorn {
        int Slot = 0;
        const ItemInfo* Info = nullptr;
        int Grade = 0, Count = 0;
        Handle<TextLabel> GradeLabel, CountLabel;
    };

    /// The worn cells `model` draws, without labels.
    static std::vector<DrawnWorn> WornOf(const CharacterMenuModel& model);
    /// Puts `model`'s grades and counts on the shown screen; false, with nothing changed, when it calls for other
    /// widgets.
    bool UpdateInPlace(const CharacterMenuModel& model);

    GameMenu& _menu;
    CharacterMenuModel _model;
    std::vector<DrawnWorn> _worn;
    BagPanel::Drawn _bag;
};

} // namespace qel
