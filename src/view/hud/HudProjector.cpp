/*
 * Turns a world point into a HUD position in two steps: the main camera gives pixels and a depth,
 * then FromScreen turns the pixels into root units. Place builds on Project, so a point in front
 * of the camera but past the screen's edge leaves its widget active.
 */
#include "view/hud/HudProjector.h"

#include "engine/render/Camera.h"
#include "engine/widgets/RectTransform.h"

namespace qel {

std::optional<Vec2> HudProjector::Project(Vec3 world, Vec2 offset) const
{
    const Camera* camera = Camera::Main();
    if (!camera || !_root)
        return std::nullopt;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    if (screen.z <= 0)
        return std::nullopt;
    const std::optional<Vec2> local = FromScreen({screen.x, screen.y});
    if (!local)
        return std::nullopt;
    return *local + offset;
}

std::optional<Vec2> HudProjector::ProjectOnScreen(Vec3 world, Vec2 offset) const
{
    const Camera* camera = Camera::Main();
    if (!camera || !_root)
        return std::nullopt;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    const Vec2 size = camera->PixelSize();
    // The edges count as on screen: x equal to the width still passes.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y)
        return std::nullopt;
    const std::optional<Vec2> local = FromScreen({screen.x, screen.y});
    if (!local)
        return std::nullopt;
    return *local + offset;
}

std::optional<Vec2> HudProjector::FromScreen(Vec2 screen) const
{
    RectTransform* root = _root.Get();
    if (!root)
        return std::nullopt;
    // For a 960 x 540 root with a central pivot, local (0, 0) becomes (480, 270).
    const std::optional<Vec2> local = root->ScreenToLocal(screen);
    if (!local)
        return std::nullopt;
    // Local points are about the pivot; callers anchor at the lower-left corner.
    return *local - root->LocalRect().Min();
}

bool HudProjector::Place(RectTransform& widget, Vec3 world, Vec2 offset) const
{
    const std::optional<Vec2> at = Project(world, offset);
    // A hidden widget keeps its last position.
    widget.Object().SetActive(at.has_value());
    if (at)
        widget.SetAnchoredPosition(*at);
    return at.has_value();
}

} // namespace qel
