/*
 * Carries list offsets over a rebuild: saving files each list's offset under a key made from its
 * tab and place, and restoring looks up the same key among the new lists. Saving has to run while
 * the old lists still exist, and restoring once the new ones have their content size, since the
 * clamp depends on it.
 */
#include "screens/menu/ScrollMemory.h"

#include "base/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"

#include <cmath>
#include <functional>

namespace qel {

namespace {

/// Halves go to the even neighbour (the default rounding mode).
int Round(float value)
{
    return RoundToInt(value);
}

// Falls back to the list's own rectangle when it has no viewport. The result can be null, so
// callers check it.
RectTransform* ViewportOf(const ScrollView& list)
{
    return list.Viewport() ? list.Viewport() : list.Object().Get<RectTransform>();
}

} // namespace

size_t ScrollMemory::ScrollKeyHash::operator()(const ScrollKey& key) const
{
    size_t hash = std::hash<std::string>{}(key.Parent);
    // Each step multiplies before it mixes in the next part, so the order of the parts counts and
    // swapped X and Y normally hash apart.
    for (int part : {static_cast<int>(key.Tab), key.X, key.Y, key.W, key.H})
        hash = hash * 1000003u ^ std::hash<int>{}(part);
    return hash;
}

ScrollMemory::ScrollKey ScrollMemory::ScrollKeyOf(MenuTabs::Tab tab, const ScrollView& list)
{
    ScrollKey key{.Tab = tab};
    if (const RectTransform* viewport = ViewportOf(list)) {
        if (const SceneObject* parent = viewport->Object().Parent())
            key.Parent = parent->Name();
        const Vec2 at = viewport->AnchoredPosition(), size = viewport->SizeDelta();
        key.X = Round(at.x);
        key.Y = Round(at.y);
        key.W = Round(size.x);
        key.H = Round(size.y);
    }
    return key;
}

void ScrollMemory::SaveScrolls(const RectTransform& content, MenuTabs::Tab tab, bool clearVertical)
{
    content.Object().ForEachInChildren<ScrollView>([&](ScrollView& list) {
        if (!list.IsLive() || !list.Content())
            return;
        Vec2 at = list.Content()->AnchoredPosition();
        if (clearVertical && list.Vertical())
            at.y = 0;
        // Lists with equal keys share one entry, and the last one visited wins.
        _positions[ScrollKeyOf(tab, list)] = at;
    });
}

void ScrollMemory::RestoreScrolls(const RectTransform& content, MenuTabs::Tab tab) const
{
    if (_positions.empty())
        return;
    content.Object().ForEachInChildren<ScrollView>([&](ScrollView& list) {
        RectTransform* listContent = list.Content();
        const RectTransform* viewport = ViewportOf(list);
        if (!list.IsLive() || !listContent || !viewport)
            return;
        const auto stored = _positions.find(ScrollKeyOf(tab, list));
        if (stored == _positions.end())
            return;
        // Content 500 high in a viewport of 248 leaves room for 252, so a stored y of 300 becomes
        // 252. Content that fits leaves 0, which pins the list to its start. Offsets run from 0 up
        // to the room in y, but from minus the room to 0 in x.
        const Vec2 room = glm::max(listContent->Size() - viewport->Size(), Vec2(0));
        // An axis the list does not scroll keeps the position the build gave it.
        Vec2 at = listContent->AnchoredPosition();
        if (list.Horizontal())
            at.x = std::clamp(stored->second.x, -room.x, 0.f);
        if (list.Vertical())
            at.y = std::clamp(stored->second.y, 0.f, room.y);
        listContent->SetAnchoredPosition(at);
        list.StopMovement();
    });
}

} // namespace qel
