#pragma once

#include "base/Handle.h"

#include <array>
#include <functional>

namespace qel {

class ImageWidget;
class ModalStack;
class RectTransform;
class TextLabel;

/// The modal window where the player sets the HP, MP and SP thresholds, in whole percent of the maximum, at
/// which the automatic potion use drinks. One row per resource with a draggable bar and the value; "Apply" hands
/// the three values to the caller and leaves the window open. Main thread only.
class AutoPotionWindow {
public:
    /// HP, MP and SP thresholds, percent.
    using Apply = std::function<void(float hp, float mp, float sp)>;

    explicit AutoPotionWindow(ModalStack& modals) : _modals(modals) {}

    /// Loads the values (floored and clamped to 1..100), keeps `apply` and shows the window, built on first use.
    void Show(float hp, float mp, float sp, Apply apply);
    void Hide();
    bool Shown() const;
    /// The value being edited of row 0..2.
    float Value(int row) const { return _value[static_cast<size_t>(row)]; }

private:
    void BuildAutoPotion();
    void RefreshAutoPotionRow(int row);

    ModalStack& _modals;
    Handle<RectTransform> _panel;
    std::array<float, 3> _value{100, 100, 100};
    std::array<Handle<ImageWidget>, 3> _fill;
    std::array<Handle<TextLabel>, 3> _text;
    Apply _apply;
};

} // namespace qel
