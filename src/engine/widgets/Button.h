#pragma once

#include "base/Signal.h"
#include "engine/widgets/Selectable.h"

namespace qel {

/// Raises Clicked when pressed and released on it. A handler may destroy the button or connect another.
class Button : public Selectable {
public:
    explicit Button(SceneObject& object) : Selectable(object) {}

    void OnClick(const PointerEvent&) override { Clicked(); }

    Signal<> Clicked;
};

} // namespace qel
