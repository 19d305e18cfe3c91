#pragma once

#include "engine/scene/Component.h"
#include "engine/widgets/PointerHandlers.h"
#include "engine/widgets/Sprite.h"

#include <functional>

namespace qel {

class ItemDropZone;
class RectTransform;
class ScrollView;

/// Turns an item cell into something that can be tapped or dragged onto an `ItemDropZone`. In a vertical list
/// the first movement decides, once per gesture, whether the finger scrolls the list or lifts the item: a
/// clearly vertical move scrolls, anything else lifts a 52 x 52 ghost of the icon. A gesture ends once: with
/// a tap, a drop on a zone of another object, a drop outside every zone, or nothing when the cell goes first.
class ItemDragSource : public Component, public PressHandler, public DragHandler {
public:
    /// Ghost side in layout units.
    static constexpr float GhostSize = 52;
    /// A vertical move beyond this many units that is 1.8 times the sideways one scrolls the list.
    static constexpr float ScrollSlop = 12;
    static constexpr float ScrollBias = 1.8f;

    explicit ItemDragSource(SceneObject& object) : Component(object) {}
    ~ItemDragSource() override;

    SpritePtr Icon;
    std::function<void()> OnTap;
    /// A drag that ends over a zone on another object.
    std::function<void(ItemDropZone&)> OnDrop;
    /// A drag that ends over no zone at all.
    std::function<void()> OnDropOutside;

    /// Makes the cell hit-testable and sets its source's callbacks, each of which may be empty.
    static ItemDragSource& BindDrag(RectTransform& cell, SpritePtr icon, std::function<void()> onTap,
                                    std::function<void(ItemDropZone&)> onDrop, std::function<void()> onDropOutside);
    /// The zone under a window position (pixels from the bottom left), nearest first; null when none.
    static ItemDropZone* ZoneUnder(Vec2 screen);

    /// Whether a first move of (dx, dy) layout units, y up, scrolls the list rather than lifting the item.
    bool ShouldScroll(float dx, float dy) const;
    bool IsLifted() const { return _dragging; }
    /// The gesture is running and hands its moves on to the list.
    bool IsScrollingList() const { return _scrolling && !_ended; }

    void OnPress(const PointerEvent& event) override;
    void OnClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool AnswersPointer() const override { return IsLive(); }

protected:
    void OnDestroy() override { DropGhost(); }

private:
    /// Chooses between scrolling and lifting once the finger has moved far enough; false while it waits.
    bool Decide(const PointerEvent& event);
    void BeginGhost(const PointerEvent& event);
    void MoveGhost(const PointerEvent& event);
    void Finish(const PointerEvent& event);
    void DropGhost();
    /// Window pixels a layout unit of the canvas the cell sits on.
    float PixelsPerUnit() const;

    Vec2 _down{};
    bool _decided = false, _scrolling = false, _dragging = false, _ended = false;
    Handle<ScrollView> _scroll;
    Handle<RectTransform> _ghost;
};

} // namespace qel
