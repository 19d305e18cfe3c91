#pragma once

#include "base/Handle.h"

#include <functional>
#include <memory>
#include <string>

namespace qel {

class ModalStack;
class RectTransform;
class TextLabel;
struct InvItem;
struct PlayerState;

/// The modal window that shows one item: icon, name, kind line and full description, an optional quantity
/// stepper with its price line, and up to two actions chosen by the caller. The menus open it as the
/// confirmation step of acting on one item; the inspect window opens it with its close button alone. It keeps no
/// game state and hides itself before it calls back. Main thread only.
class ItemInfoWindow {
public:
    /// What the window offers. Every field may be empty.
    struct Actions {
        std::string ActionLabel;
        std::function<void()> OnAction;
        /// Asks for a quantity: with it and a stack of more than one the window shows the stepper, and the action
        /// passes the chosen quantity here instead of calling OnAction.
        std::function<void(int)> OnCount;
        /// The stepper's upper bound in place of the stack's count, for an item that is no stack of its own (a
        /// shop's ware, sold one by one); 0 for the stack's count.
        int MostCount = 0;
        /// Offered only without the stepper.
        std::string AltLabel;
        std::function<void()> OnAlt;
    };

    /// The modal canvas's order once the window has been shown: above every other modal panel's canvas.
    static constexpr int CanvasOrder = 120;

    explicit ItemInfoWindow(ModalStack& modals) : _modals(modals) {}

    /// Builds the window anew for `item` and shows it; nothing for no item. `player` reddens unmet requirements.
    void Show(std::shared_ptr<const InvItem> item, Actions actions, const PlayerState* player);
    void Hide();
    bool Shown() const;
    /// The quantity shown; 1 or the stack's count without the stepper.
    int Quantity() const { return _quantity; }

private:
    void Repaint();
    void Act();

    ModalStack& _modals;
    Handle<RectTransform> _panel;
    std::shared_ptr<const InvItem> _item;
    Actions _actions;
    int _quantity = 1;
    int _stack = 1;
    Handle<TextLabel> _qty;
    Handle<TextLabel> _price;
};

} // namespace qel
