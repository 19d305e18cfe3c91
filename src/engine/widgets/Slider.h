#pragma once

#include "base/Signal.h"
#include "engine/widgets/Selectable.h"

namespace qel {

class RectTransform;

/// A value picked by pressing or dragging along a bar, left to right.
class Slider : public Selectable, public DragHandler {
public:
    explicit Slider(SceneObject& object) : Selectable(object) {}

    float Value() const { return _value; }
    /// Clamped to the range, and rounded when whole numbers are asked for; raises Changed when it changes.
    void SetValue(float value, bool notify = true);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return _whole; }
    void SetWholeNumbers(bool whole);
    /// 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;

    /// The fill grows from the left to the value; the handle sits at the value.
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);

    void OnPress(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    bool AnswersPointer() const override { return Selectable::AnswersPointer(); }

    Signal<float> Changed;

private:
    void FollowPointer(Vec2 screen);
    void Show();

    Handle<RectTransform> _fill, _handle;
    float _value = 0, _min = 0, _max = 1;
    bool _whole = false;
};

} // namespace qel
