/*
 * Tints a target graphic by whether the widget is disabled, pressed or neither. State changes call
 * Fade, which sets the two ends and the start time, and the frame callback then writes the blended
 * tint.
 */
#include "engine/widgets/Selectable.h"

#include "base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Graphic.h"

namespace qel {

Selectable::Selectable(SceneObject& object) : Component(object), _target(object.Get<Graphic>())
{
    EachFrame(Phase::LateWidgets, [this] {
        Graphic* target = _target.Get();
        // A group above can change the answer without a call to this object, so the wanted tint is
        // compared each frame.
        if (Wanted() != _to)
            Fade(false);
        if (!target)
            return;
        const float t = _tints.FadeSeconds > 0 ? (Time::Unscaled() - _fadeStart) / _tints.FadeSeconds : 1;
        target->SetTint(Lerp(_from, _to, t));
    });
}

bool Selectable::AnswersPointer() const
{
    return _interactable && _groups.Interactable(Object());
}

void Selectable::SetInteractable(bool on)
{
    _interactable = on;
    if (!on)
        _pressed = 0;
    Fade(false);
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    _target = graphic;
    Fade(true);
}

void Selectable::SetTints(const TintStates& tints)
{
    _tints = tints;
    Fade(true);
}

Color Selectable::Wanted() const
{
    if (!AnswersPointer())
        return _tints.Disabled;
    return _pressed > 0 ? _tints.Pressed : _tints.Normal;
}

void Selectable::Fade(bool instantly)
{
    Graphic* target = _target.Get();
    // Starting from the tint now shown keeps a press in mid-fade from jumping.
    _from = instantly || !target ? Wanted() : target->Tint();
    _to = Wanted();
    _fadeStart = instantly ? -Infinity : Time::Unscaled();
    if (target && instantly)
        target->SetTint(_to);
}

void Selectable::OnPress(const PointerEvent&)
{
    // A count, so that with two pointers down, lifting one still shows the pressed tint.
    ++_pressed;
    Fade(false);
}

void Selectable::OnRelease(const PointerEvent&)
{
    // Disabling clears the count while pointers may still be down; their late releases must not
    // take it below zero.
    _pressed = std::max(_pressed - 1, 0);
    Fade(false);
}

void Selectable::OnEnable()
{
    Fade(true);
}

void Selectable::OnDisable()
{
    _pressed = 0;
    if (Graphic* target = _target.Get())
        target->SetTint(Color::White);
}

} // namespace qel
