/*
 * Reports a group's alpha changes to the graphics and answers whether the groups above an object
 * allow interaction, from a list kept until groups or parents change.
 */
#include "engine/widgets/CanvasGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Graphic.h"

namespace qel {
namespace {

/// Rises whenever a group is made or freed.
uint64_t groupGeneration = 1;

} // namespace

CanvasGroup::CanvasGroup(SceneObject& object) : Component(object)
{
    ++groupGeneration;
}

CanvasGroup::~CanvasGroup()
{
    ++groupGeneration;
}

void CanvasGroup::SetAlpha(float alpha)
{
    alpha = Clamp01(alpha);
    if (_alpha != alpha) {
        _alpha = alpha;
        Graphic::TouchLook(Object());
    }
}

bool GroupsAbove::Interactable(const SceneObject& object)
{
    // The object is not part of this check, so one GroupsAbove must keep serving the same object.
    if (_generation != groupGeneration || _reparents != SceneObject::ReparentStamp()) {
        _groups.clear();
        // Disabled groups are listed too, because liveness is tested at each call.
        for (const SceneObject* at = &object; at; at = at->Parent())
            at->ForEach<CanvasGroup>([&](const CanvasGroup& group) { _groups.push_back(&group); });
        _generation = groupGeneration;
        _reparents = SceneObject::ReparentStamp();
    }
    return std::ranges::all_of(_groups,
                               [](const CanvasGroup* group) { return !group->IsLive() || group->Interactable(); });
}

} // namespace qel
