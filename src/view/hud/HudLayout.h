#pragma once

#include "base/Geometry.h"

#include <concepts>
#include <string>

namespace qel {

class Graphic;
class RectTransform;

/// What the HUD's widget groups place themselves with, apart from the HUD itself: the screen's anchor points, the
/// drop shadow over the world and the scrolling list. GameHud carries them too, under its own name.
struct HudLayout {
    // Anchor points of the screen for UiKit::Place, x right and y up.
    static constexpr Vec2 TL{0, 1}, TR{1, 1}, BL{0, 0}, BR{1, 0}, TC{0.5f, 1}, BC{0.5f, 0};

    /// Adds a black drop shadow (alpha 0.75, 0.7 units right and down) to a label or image that lies straight
    /// over the world, and returns it.
    template <std::derived_from<Graphic> G>
    static G& Shadowed(G& graphic)
    {
        AddShadow(graphic);
        return graphic;
    }

    /// A clipped list that scrolls vertically inside (x, y, w, h) of `parent` (top left, layout units): a viewport
    /// `viewName` that takes the drags, and under it the content `listName`, as wide as the viewport and
    /// `contentHeight` tall, filled from its top. Returns the content; its parent is the viewport.
    static RectTransform& ScrollList(RectTransform& parent, std::string viewName, std::string listName, float x,
                                     float y, float w, float h, float contentHeight);

private:
    static void AddShadow(Graphic& graphic);
};

} // namespace qel
