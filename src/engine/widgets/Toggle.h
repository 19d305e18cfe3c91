#pragma once

#include "base/Signal.h"
#include "engine/widgets/Selectable.h"

namespace qel {

/// A switch that a click flips. Its mark graphic shows only while it is on.
class Toggle : public Selectable {
public:
    explicit Toggle(SceneObject& object) : Selectable(object) {}

    bool IsOn() const { return _on; }
    /// Raises Changed when the state changes and `notify` is true.
    void SetIsOn(bool on, bool notify = true);

    Graphic* Mark() const { return _mark.Get(); }
    void SetMark(Graphic* mark);

    void OnClick(const PointerEvent&) override { SetIsOn(!_on); }

    Signal<bool> Changed;

private:
    void ShowMark();

    Handle<Graphic> _mark;
    bool _on = false;
};

} // namespace qel
