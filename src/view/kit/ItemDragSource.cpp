/*
 * Follows one pointer gesture on an item cell from press to end and turns it into a tap, a list
 * scroll or a drag with a ghost icon. OnPress resets the state, Decide makes the one choice
 * between scrolling and lifting, and Finish reports the result. The later handlers rely on the
 * flags and press position that OnPress sets, so it has to come first.
 */
#include "view/kit/ItemDragSource.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/ImageWidget.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "view/kit/ItemDropZone.h"
#include "view/kit/UiKit.h"

#include <cmath>

namespace qel {

namespace {

/// The gold square a cell without an icon lifts.
constexpr Color NoIconTint{0.85f, 0.7f, 0.3f, 0.9f};

// Walks to the top without stopping at the first canvas, so the outermost one wins and the ghost
// isn't confined to a nested canvas.
Canvas* RootCanvasOf(const SceneObject& object)
{
    Canvas* root = nullptr;
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (Canvas* canvas = at->Get<Canvas>())
            root = canvas;
    return root;
}

} // namespace

ItemDragSource::~ItemDragSource() = default;

ItemDragSource& ItemDragSource::BindDrag(RectTransform& cell, SpritePtr icon, std::function<void()> onTap,
                                         std::function<void(ItemDropZone&)> onDrop, std::function<void()> onDropOutside)
{
    ItemDropZone::EnsureHit(cell);
    // A cell that is bound again keeps its component, and with it the state of a running gesture;
    // that gesture then ends with the new callbacks.
    auto& source = cell.Object().GetOrAdd<ItemDragSource>();
    source.Icon = std::move(icon);
    source.OnTap = std::move(onTap);
    source.OnDrop = std::move(onDrop);
    source.OnDropOutside = std::move(onDropOutside);
    return source;
}

ItemDropZone* ItemDragSource::ZoneUnder(Vec2 screen)
{
    if (!EventSystem::Current())
        return nullptr;
    // Hits without a zone among their parents are passed over, so a plain graphic on top doesn't
    // hide the zone beneath it.
    for (Graphic* hit : EventSystem::HitAll(screen))
        if (auto* zone = hit->Object().GetInParents<ItemDropZone>())
            return zone;
    return nullptr;
}

float ItemDragSource::PixelsPerUnit() const
{
    const Canvas* canvas = RootCanvasOf(Object());
    // The lower bound keeps Decide from dividing by zero.
    return canvas ? std::max(canvas->ScaleFactor(), 1e-3f) : 1.f;
}

bool ItemDragSource::ShouldScroll(float dx, float dy) const
{
    const ScrollView* scroll = _scroll.Get();
    if (!scroll || !scroll->Vertical() || !scroll->Content())
        return false;
    const RectTransform* viewport = scroll->Viewport();
    if (!viewport)
        viewport = scroll->Object().Get<RectTransform>();
    // Content that overflows by 8 units or less counts as fitting, so there even a vertical move
    // lifts the item.
    if (!viewport || scroll->Content()->Size().y <= viewport->Size().y + 8)
        return false;
    // A move of (8, 20) scrolls, as 20 > 1.8 * 8 = 14.4; (12, 20) lifts, as 20 < 21.6.
    return std::abs(dy) > ScrollSlop && std::abs(dy) > ScrollBias * std::abs(dx);
}

void ItemDragSource::OnPress(const PointerEvent& event)
{
    // Removes a ghost left by a gesture that never got its end.
    DropGhost();
    _down = event.Position;
    _decided = _scrolling = _dragging = _ended = false;
    const SceneObject* parent = Object().Parent();
    _scroll = parent ? parent->GetInParents<ScrollView>() : nullptr;
}

void ItemDragSource::OnClick(const PointerEvent& event)
{
    // The engine clicks only a press that never became a drag.
    if (_ended || _decided)
        return;
    Finish(event);
}

bool ItemDragSource::Decide(const PointerEvent& event)
{
    // Measured from the press in layout units, so the slop feels alike at any canvas scale: 30
    // pixels at scale 2 are 15 units.
    const Vec2 moved = (event.Position - _down) / PixelsPerUnit();
    // The engine's drag threshold is shorter than the slop, so a slow finger would always lift the item:
    // the choice waits until the finger has left the slop in some direction.
    if (glm::length(moved) <= ScrollSlop)
        return false;
    _decided = true;
    if (ShouldScroll(moved.x, moved.y)) {
        _scrolling = true;
        _scroll->OnBeginDrag(event);
    } else {
        BeginGhost(event);
    }
    return true;
}

void ItemDragSource::OnBeginDrag(const PointerEvent& event)
{
    if (!_ended && !_decided)
        Decide(event);
}

void ItemDragSource::OnDrag(const PointerEvent& event)
{
    if (_ended)
        return;
    // The event that settles the choice is also handed on below as the first move.
    if (!_decided && !Decide(event))
        return;
    if (_scrolling) {
        if (ScrollView* scroll = _scroll.Get())
            scroll->OnDrag(event);
    } else if (_dragging) {
        MoveGhost(event);
    }
}

void ItemDragSource::OnEndDrag(const PointerEvent& event)
{
    Finish(event);
}

void ItemDragSource::BeginGhost(const PointerEvent& event)
{
    // Set before the canvas is looked up, so a drop still counts when no ghost can be shown.
    _dragging = true;
    Canvas* canvas = RootCanvasOf(Object());
    if (!canvas)
        return;
    RectTransform& root = *canvas->Object().Get<RectTransform>();
    ImageWidget& image = UiKit::Image(root, "DragGhost", Icon, Icon ? Color::White : NoIconTint);
    image.SetPreserveAspect(true);
    // The ghost lies under the finger and must not be hit itself when the drop looks for a zone.
    image.SetRaycastTarget(false);
    RectTransform& ghost = image.Layout();
    ghost.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    ghost.SetPivot({0.5f, 0.5f});
    ghost.SetSizeDelta({GhostSize, GhostSize});
    ghost.Object().SetAsLastSibling();
    _ghost = &ghost;
    MoveGhost(event);
}

void ItemDragSource::MoveGhost(const PointerEvent& event)
{
    RectTransform* ghost = _ghost.Get();
    RectTransform* parent = ghost ? ghost->ParentRect() : nullptr;
    if (!parent)
        return;
    // The ghost is anchored to its parent's centre, while the local point counts from the pivot.
    // With the centre at (960, 540), a point at (1000, 600) gives (40, 60).
    if (const auto local = parent->ScreenToLocal(event.Position))
        ghost->SetAnchoredPosition(*local - parent->LocalRect().Center());
}

void ItemDragSource::Finish(const PointerEvent& event)
{
    if (_ended)
        return;
    // Set before any callback, so a further end or click can't report the gesture twice.
    _ended = true;
    if (_scrolling) {
        if (ScrollView* scroll = _scroll.Get())
            scroll->OnEndDrag(event);
        return;
    }
    if (_dragging) {
        ItemDropZone* zone = ZoneUnder(event.Position);
        // Ghost and flag are cleared before the callbacks, which therefore see the item as no
        // longer lifted.
        DropGhost();
        _dragging = false;
        // A drop on the cell's own zone calls neither callback.
        if (zone && &zone->Object() != &Object()) {
            if (OnDrop)
                OnDrop(*zone);
        } else if (!zone && OnDropOutside) {
            OnDropOutside();
        }
        return;
    }
    // Also reached by a drag that never left the slop, so a slightly shaky tap still counts.
    if (OnTap)
        OnTap();
}

void ItemDragSource::DropGhost()
{
    // The handle is emptied first, so calling this again does nothing.
    if (RectTransform* ghost = std::exchange(_ghost, nullptr).Get())
        ghost->Object().Destroy();
}

} // namespace qel
