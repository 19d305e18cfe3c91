#pragma once

#include "base/Handle.h"
#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"

#include <functional>

namespace qel {

class RectTransform;

/// Turns presses and drags on a touch area into a fraction 0..1 along a bar, left to right, for threshold rows.
class ThresholdSlider : public Component, public PressHandler, public DragHandler {
public:
    explicit ThresholdSlider(SceneObject& object) : Component(object) {}

    /// The bar measured against and who hears the fraction.
    void Init(RectTransform& bar, std::function<void(float)> set);

    void OnPress(const PointerEvent& event) override { Apply(event.Position); }
    void OnDrag(const PointerEvent& event) override { Apply(event.Position); }
    bool AnswersPointer() const override { return IsLive(); }

private:
    void Apply(Vec2 screen);

    Handle<RectTransform> _bar;
    std::function<void(float)> _set;
};

} // namespace qel
