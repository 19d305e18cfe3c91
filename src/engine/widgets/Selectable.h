#pragma once

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/PointerHandlers.h"

namespace qel {

class Graphic;

/// The tints of a button's states, multiplied over its target graphic's colour.
struct TintStates {
    Color Normal{1, 1, 1, 1};
    Color Highlighted{0.96f, 0.96f, 0.96f, 1};
    Color Pressed{0.78f, 0.78f, 0.78f, 1};
    Color Selected{0.96f, 0.96f, 0.96f, 1};
    Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};
    /// How long a change of state takes to fade in, in unscaled seconds.
    float FadeSeconds = 0.1f;
};

/// The common part of buttons, toggles and sliders: whether it answers, and the tint of its target graphic.
class Selectable : public Component, public PressHandler {
public:
    explicit Selectable(SceneObject& object);

    /// A disabled one swallows presses and shows its disabled tint.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// Also false below a canvas group that turns interaction off.
    bool AnswersPointer() const override;

    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const TintStates& Tints() const { return _tints; }
    void SetTints(const TintStates& tints);

    bool IsPressed() const { return _pressed > 0; }

    void OnPress(const PointerEvent&) override;
    void OnRelease(const PointerEvent&) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color Wanted() const;
    void Fade(bool instantly);

    Handle<Graphic> _target;
    TintStates _tints;
    Color _from = Color::White;
    Color _to = Color::White;
    float _fadeStart = 0;
    int _pressed = 0;
    bool _interactable = true;
    mutable GroupsAbove _groups;
};

} // namespace qel
