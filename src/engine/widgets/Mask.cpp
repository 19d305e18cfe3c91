#include "engine/widgets/Mask.h"

#include "engine/widgets/Graphic.h"

namespace qel {

RectMask::RectMask(SceneObject& object) : Component(object)
{
    object.GetOrAdd<RectTransform>();
}

void RectMask::OnEnable()
{
    Graphic::TouchLook();
}

void RectMask::OnDisable()
{
    Graphic::TouchLook();
}

ShapeMask::ShapeMask(SceneObject& object) : Component(object)
{
    object.GetOrAdd<RectTransform>();
}

void ShapeMask::SetShowsGraphic(bool show)
{
    _showGraphic = show;
    Graphic::TouchLook();
}

void ShapeMask::OnEnable()
{
    Graphic::TouchLook();
}

void ShapeMask::OnDisable()
{
    Graphic::TouchLook();
}

} // namespace qel
