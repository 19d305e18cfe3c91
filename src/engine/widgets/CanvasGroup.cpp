#include "engine/widgets/CanvasGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Graphic.h"

namespace qel {

void CanvasGroup::SetAlpha(float alpha)
{
    alpha = Clamp01(alpha);
    if (_alpha != alpha) {
        _alpha = alpha;
        Graphic::TouchLook(Object());
    }
}

bool IsInteractableInGroups(const SceneObject& object)
{
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        bool interactable = true;
        at->ForEach<CanvasGroup>([&](const CanvasGroup& group) {
            interactable = interactable && (!group.IsLive() || group.Interactable());
        });
        if (!interactable)
            return false;
    }
    return true;
}

} // namespace qel
