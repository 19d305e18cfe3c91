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
/// the three values to the caller and leaves the window open. Below them the hunt row: the hunting radius on its
/// own bar and a switch that shows whether auto-hunt is on and hands the wish to turn it over to its caller.
/// Main thread only.
class AutoPotionWindow {
public:
    /// HP, MP and SP thresholds, percent.
    using Apply = std::function<void(float hp, float mp, float sp)>;
    /// Auto-hunt wished on or off, with the radius on the bar.
    using HuntSwitch = std::function<void(bool on, float range)>;

    /// The hunting radius the bar offers, in world units, and its step.
    static constexpr float HuntRangeMin = 20;
    static constexpr float HuntRangeMax = 200;
    static constexpr float HuntRangeStep = 5;

    explicit AutoPotionWindow(ModalStack& modals) : _modals(modals) {}

    /// Loads the values (floored and clamped to 1..100), keeps `apply` and shows the window, built on first use.
    void Show(float hp, float mp, float sp, Apply apply);
    void Hide();
    bool Shown() const;
    /// The value being edited of row 0..2.
    float Value(int row) const { return _value[static_cast<size_t>(row)]; }
    /// Whether auto-hunt is on and its radius, as the caller last said, and who hears the switch. The radius is
    /// clamped to the bar's range and to its steps. Kept for the first show when the window is not built yet.
    void SetHunt(bool on, float range, HuntSwitch toggle);
    bool HuntOn() const { return _huntOn; }
    /// The radius on the bar.
    float HuntRange() const { return _huntRange; }

private:
    void BuildAutoPotion();
    void RefreshAutoPotionRow(int row);
    void BuildHuntRow(RectTransform& box);
    void RefreshHuntRow();

    ModalStack& _modals;
    Handle<RectTransform> _panel;
    std::array<float, 3> _value{100, 100, 100};
    std::array<Handle<ImageWidget>, 3> _fill;
    std::array<Handle<TextLabel>, 3> _text;
    Apply _apply;
    bool _huntOn = false;
    float _huntRange = 80;
    HuntSwitch _huntSwitch;
    Handle<ImageWidget> _huntFill;
    Handle<TextLabel> _huntRangeText;
    Handle<TextLabel> _huntSwitchText;
};

} // namespace qel
