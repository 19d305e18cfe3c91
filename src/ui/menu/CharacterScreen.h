#pragma once

#include "ui/hud/InspectWindow.h"
#include "ui/menu/MenuScreen.h"

#include <array>
#include <string_view>

namespace qel {

class GameMenu;

/// The paper doll: the worn gear in 18 slot cells beside the paged bag. Gear is put on by dragging a bag item
/// onto a slot and taken off by dragging it into the bag.
class CharacterScreen : public MenuScreen {
public:
    using Slot = InspectWindow::EquipSlot;
    /// The worn slots as the screen lays them out, the same as the inspect window's. The second weapon set's
    /// hands (11 and 12) have no cell; the "Ammo" cell shows the left hand in use.
    static constexpr const auto& Slots = InspectWindow::EquipSlots;

    explicit CharacterScreen(GameMenu& menu) : _menu(menu) {}

    void Build(RectTransform& content) override;

private:
    GameMenu& _menu;
};

} // namespace qel
