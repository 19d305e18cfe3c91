/*
 * Neither mask clips by itself here: each makes sure its object has a RectTransform and reports a
 * changed look when enabled, disabled or, for the shape, when its graphic is shown or hidden.
 */
#include "engine/widgets/Mask.h"

#include "engine/widgets/Graphic.h"

namespace qel {

RectMask::RectMask(SceneObject& object) : Component(object)
{
    object.GetOrAdd<RectTransform>();
}

void RectMask::OnEnable()
{
    Graphic::TouchLook(Object());
}

void RectMask::OnDisable()
{
    Graphic::TouchLook(Object());
}

ShapeMask::ShapeMask(SceneObject& object) : Component(object)
{
    object.GetOrAdd<RectTransform>();
}

void ShapeMask::SetShowsGraphic(bool show)
{
    _showGraphic = show;
    Graphic::TouchLook(Object());
}

void ShapeMask::OnEnable()
{
    Graphic::TouchLook(Object());
}

void ShapeMask::OnDisable()
{
    Graphic::TouchLook(Object());
}

} // namespace qel
