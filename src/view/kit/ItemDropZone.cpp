/*
 * Marks UI objects as landing places for drags and gives them a graphic the pointer can hit.
 */
#include "view/kit/ItemDropZone.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"

namespace qel {

ItemDropZone& ItemDropZone::MarkDrop(RectTransform& rt, std::string kind, int32_t id)
{
    EnsureHit(rt);
    auto& zone = rt.Object().GetOrAdd<ItemDropZone>();
    // An object marked before keeps its zone, and the new kind and id replace the old ones.
    zone.Kind = std::move(kind);
    zone.Id = id;
    return zone;
}

void ItemDropZone::EnsureHit(RectTransform& rt)
{
    Graphic* graphic = rt.Object().Get<Graphic>();
    if (!graphic) {
        auto& clear = rt.Object().Add<ImageWidget>();
        clear.SetColor(Color::Clear);
        graphic = &clear;
    }
    graphic->SetRaycastTarget(true);
}

} // namespace qel
