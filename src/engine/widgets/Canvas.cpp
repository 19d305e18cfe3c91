/*
 * Keeps the live draw roots sorted, finds the canvas that holds an object, and walks a canvas's
 * widgets while passing alpha, clip and masks down. Outer, Root, IsDrawRoot and MarkChanged all
 * rest on Nearest, whose answers are kept in each RectTransform until canvasGeneration or the
 * reparent stamp moves on. Enabling a canvas or changing its sorting goes through Register, which
 * places it anew in the shared draw order.
 */
#include "engine/widgets/Canvas.h"

#include "engine/Engine.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Mask.h"

namespace qel {
namespace {

uint64_t nextSequence = 0;
/// Rises whenever a canvas is made or freed, or is found destroyed where a widget had kept it.
uint64_t canvasGeneration = 1;
std::vector<Canvas*> drawOrder;
std::optional<Vec2> screenOverride;

// The window rectangle around a box's corners. A function of its own, as the corners' loop beside the clip's
// optional makes clang-tidy 16's optional-access check run for an hour on some runs.
Rect ScreenBounds(const RectTransform& box)
{
    const auto corners = box.ScreenCorners();
    Vec2 min = corners[0], max = corners[0];
    for (const Vec2 corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    // For a turned box this is the rectangle that encloses it, larger than the box itself.
    return Rect::Between(min, max);
}

} // namespace

Canvas::Canvas(SceneObject& object) : Component(object), _sequence(nextSequence++)
{
    // Widgets may have kept a canvas farther up, or none; the new generation makes them search
    // again.
    ++canvasGeneration;
    object.GetOrAdd<RectTransform>();
}

Canvas::~Canvas()
{
    ++canvasGeneration;
    Unregister();
}

Canvas* Canvas::Nearest(const SceneObject& object)
{
    const RectTransform* layout = object.Get<RectTransform>();
    if (!layout)
        return object.GetInParents<Canvas>(Inactive::Include);
    const uint64_t reparents = SceneObject::ReparentStamp();
    if (layout->_canvasGeneration == canvasGeneration && layout->_canvasReparents == reparents) {
        // A kept null is an answer as well: there is no canvas above.
        if (!layout->_canvas || !layout->_canvas->IsDestroyed())
            return layout->_canvas;
        // Destroyed but not yet freed: searches pass over it at once, and so must what others kept of it.
        ++canvasGeneration;
    }
    layout->_canvas = object.GetInParents<Canvas>(Inactive::Include);
    layout->_canvasGeneration = canvasGeneration;
    layout->_canvasReparents = reparents;
    return layout->_canvas;
}

Vec2 Canvas::ScreenSize()
{
    if (screenOverride)
        return *screenOverride;
    return Engine::Exists() ? Engine::Current().GetWindow().Size() : ReferenceSize;
}

void Canvas::SetScreenSizeOverride(std::optional<Vec2> size)
{
    screenOverride = size;
    RectTransform::TouchLayout();
}

float Canvas::ScaleFactor() const
{
    const Vec2 screen = ScreenSize();
    // A 1918 by 1314 window gives min(2, 3) = 2. A window without extent would give 0, so 1 stands
    // in, because RootSize divides by this.
    const float scale = std::min(screen.x / ReferenceSize.x, screen.y / ReferenceSize.y);
    return scale > 0 ? scale : 1;
}

bool Canvas::IsRoot() const
{
    return !Outer();
}

Canvas* Canvas::Outer() const
{
    const SceneObject* parent = Object().Parent();
    return parent ? Nearest(*parent) : nullptr;
}

Canvas& Canvas::Root()
{
    Canvas* root = this;
    for (Canvas* above = Outer(); above; above = above->Outer())
        root = above;
    return *root;
}

bool Canvas::MarkChanged(const SceneObject& object)
{
    Canvas* nearest = Nearest(object);
    for (Canvas* canvas = nearest; canvas; canvas = canvas->Outer())
        ++canvas->_changeStamp;
    return nearest != nullptr;
}

const std::vector<Canvas*>& Canvas::DrawOrder()
{
    return drawOrder;
}

void Canvas::Register()
{
    // Taking it out first lets a change of order or override re-sort through here, and drops a
    // canvas that no longer qualifies.
    Unregister();
    if (!IsLive() || !IsDrawRoot())
        return;
    const auto before = [this](const Canvas* other) {
        return std::pair(_sortingOrder, _sequence) < std::pair(other->_sortingOrder, other->_sequence);
    };
    // Goes before the first canvas with a larger pair: order 0, sequence 5 lands between (0, 2)
    // and (1, 1). With none larger it goes last.
    drawOrder.insert(std::ranges::find_if(drawOrder, before), this);
    Graphic::TouchLook();
}

void Canvas::Unregister()
{
    if (std::erase(drawOrder, this))
        Graphic::TouchLook();
}

void Canvas::SetSortingOrder(int order)
{
    _sortingOrder = order;
    Register();
}

void Canvas::SetOverrideSorting(bool override)
{
    _overrideSorting = override;
    Register();
}

void Canvas::OnEnable()
{
    Register();
}

void Canvas::OnDisable()
{
    Unregister();
}

void Canvas::WalkObject(SceneObject& object, WidgetContext context, const Visitors& visitors)
{
    if (!object.IsActive())
        return;
    if (Canvas* canvas = object.Get<Canvas>(); canvas && canvas != this) {
        // A live draw root has its own place in drawOrder and would otherwise be drawn twice.
        if (!canvas->IsLive() || canvas->IsDrawRoot())
            return;
        if (visitors.Nested) {
            // Handed over before this object's groups count, since the nested canvas starts its
            // walk at this same object and applies them itself.
            context.Masks = _maskStack;
            (*visitors.Nested)(*canvas, context);
            return;
        }
    }

    object.ForEach<CanvasGroup>([&](const CanvasGroup& group) {
        if (group.IsLive()) {
            context.Alpha *= group.Alpha();
            context.BlocksRaycasts = context.BlocksRaycasts && group.BlocksRaycasts();
        }
    });
    // Taken anew at each object, as a push_back on the way down may have moved the stack's
    // storage.
    context.Masks = _maskStack;
    object.ForEach<Graphic>([&](Graphic& graphic) {
        if (graphic.IsLive())
            visitors.Visit(graphic, context);
    });

    const size_t masks = _maskStack.size();
    // Holds the effect of this object's groups but not of its own masks, which apply only to what
    // lies below it.
    const WidgetContext outer = context;
    const RectMask* rectMask = object.Get<RectMask>();
    const ShapeMask* shapeMask = object.Get<ShapeMask>();
    if ((rectMask && rectMask->IsLive()) || (shapeMask && shapeMask->IsLive())) {
        RectTransform* box = object.Get<RectTransform>();
        // One entry per object, even when it carries both kinds of mask.
        _maskStack.push_back(box);
        if (rectMask && rectMask->IsLive()) {
            const Rect own = ScreenBounds(*box);
            context.Clip = context.Clip ? context.Clip->Intersection(own) : own;
        }
        if (shapeMask && shapeMask->IsLive())
            ++context.ShapeMaskDepth;
    }
    // A visitor may not change the hierarchy, so the children can be walked in place.
    const auto& children = object.Children();
    for (size_t i = 0; i < children.size(); ++i)
        WalkObject(*children[i], context, visitors);
    _maskStack.resize(masks);
    if (visitors.Leave && shapeMask && shapeMask->IsLive()) {
        WidgetContext after = outer;
        after.Masks = _maskStack;
        (*visitors.Leave)(object, after);
    }
}

} // namespace qel
