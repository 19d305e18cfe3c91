#pragma once

#include "base/Geometry.h"
#include "base/Handle.h"
#include "engine/widgets/RectTransform.h"

#include <optional>

namespace qel {

/// Places widgets over points of the world. Every world-anchored widget of the HUD (name plates, bubbles,
/// damage numbers, the talk and loot buttons) goes through this one mapping, so that they all agree on where a
/// point lies. Results are in layout units of the HUD's root box, measured from its lower-left corner, y up:
/// the anchored position of a widget anchored at that corner.
class HudProjector {
public:
    explicit HudProjector(RectTransform& hudRoot) : _root(hudRoot) {}

    /// Where `world` shows, seen by the main camera, plus `offset` units. None when there is no main camera,
    /// the root is gone, or the point lies behind the camera (depth <= 0).
    std::optional<Vec2> Project(Vec3 world, Vec2 offset = {}) const;

    /// The same, but also none when the point falls outside the screen.
    std::optional<Vec2> ProjectOnScreen(Vec3 world, Vec2 offset = {}) const;

    /// A window point, pixels from the bottom left, in the same units. None when the root is gone.
    std::optional<Vec2> FromScreen(Vec2 screen) const;

    /// Moves `widget` to `world` + `offset` and shows it, or hides it when the point cannot be seen. Returns
    /// whether it is shown.
    bool Place(RectTransform& widget, Vec3 world, Vec2 offset = {}) const;

private:
    Handle<RectTransform> _root;
};

} // namespace qel
