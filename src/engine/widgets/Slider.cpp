/*
 * Turns pointer positions into a value within a range and shows the value through the anchors of a
 * fill and a handle. Presses and drags go through FollowPointer to SetValue, which stores the
 * value, moves the rects and only then raises Changed, so a listener finds the slider already up
 * to date.
 */
#include "engine/widgets/Slider.h"

#include "engine/widgets/RectTransform.h"

namespace qel {

float Slider::NormalizedValue() const
{
    return InverseLerp(_min, _max, _value);
}

void Slider::SetValue(float value, bool notify)
{
    value = Clamp(value, _min, _max);
    if (_whole)
        value = std::round(value);
    if (value == _value)
        return;
    _value = value;
    Show();
    if (notify)
        Changed(value);
}

void Slider::SetRange(float min, float max)
{
    _min = min;
    _max = std::max(min, max);
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool whole)
{
    _whole = whole;
    SetValue(_value);
}

void Slider::SetFillRect(RectTransform* fill)
{
    _fill = fill;
    Show();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    _handle = handle;
    Show();
}

void Slider::Show()
{
    const float t = NormalizedValue();
    if (RectTransform* fill = _fill.Get())
        fill->SetAnchors({0, 0}, {t, 1});
    if (RectTransform* handle = _handle.Get())
        handle->SetAnchors({t, 0}, {t, 1});
}

void Slider::FollowPointer(Vec2 screen)
{
    // The handle's travel is its parent's width, or the slider's own when it has no handle.
    const RectTransform* handle = _handle.Get();
    const RectTransform* track = handle && handle->ParentRect() ? handle->ParentRect() : Object().Get<RectTransform>();
    if (!track)
        return;
    const auto local = track->ScreenToLocal(screen);
    const Rect box = track->LocalRect();
    if (!local || box.Width <= 0)
        return;
    // With a range of 0 to 10 and a box 200 wide from X -50, a local x of 0 gives 50 / 200 = 0.25
    // and the value 2.5, which SetValue still rounds in whole-number mode.
    SetValue(Lerp(_min, _max, (local->x - box.X) / box.Width));
}

void Slider::OnPress(const PointerEvent& event)
{
    Selectable::OnPress(event);
    FollowPointer(event.Position);
}

void Slider::OnDrag(const PointerEvent& event)
{
    FollowPointer(event.Position);
}

} // namespace qel
