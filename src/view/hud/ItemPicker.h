#pragma once

#include "base/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class ModalStack;
class RectTransform;
struct ItemInfo;
struct SkillInfo;

/// One card of the picker, made by the caller.
struct PickCard {
    /// Its icon is shown; else the skill's; else an empty frame.
    const ItemInfo* Info = nullptr;
    const SkillInfo* Skill = nullptr;
    std::string Title;
    std::string Sub;
    /// Word-wrapped detail text.
    std::string Stat;
    /// A short tag in the top-right corner; none when empty.
    std::string Badge;
    /// Drawn highlighted, as the current choice.
    bool Selected = false;
    /// Runs when the card is tapped, after the picker has hidden.
    std::function<void()> Pick;
};

/// The modal card picker: choices as cards in two columns; tapping a card runs its action. The menus use it to
/// pick pet skills, upgrade cards and the item to reroll. Main thread only.
class ItemPicker {
public:
    static constexpr float CardW = 312, CardH = 66, ColumnStep = 320, RowStep = 74;

    explicit ItemPicker(ModalStack& modals) : _modals(modals) {}

    /// Builds the picker anew and shows it; with no cards it hides the picker instead. `onClear`, when given,
    /// adds a "Clear" button.
    void Show(std::string title, std::string subtitle, std::vector<PickCard> cards, std::function<void()> onClear);
    void Hide();
    bool Shown() const;

private:
    ModalStack& _modals;
    Handle<RectTransform> _panel;
    std::vector<PickCard> _cards;
    std::function<void()> _onClear;
};

} // namespace qel
