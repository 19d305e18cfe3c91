#pragma once

#include "engine/widgets/RectTransform.h"

#include <span>

namespace qel {

class Graphic;

/// What holds for a graphic where a walk over a canvas meets it.
struct WidgetContext {
    /// Group alpha: the product of the canvas groups above it.
    float Alpha = 1;
    /// False below a canvas group that lets taps through.
    bool BlocksRaycasts = true;
    /// The intersection of the rectangle masks above it, in window pixels; none when unmasked.
    std::optional<Rect> Clip;
    /// The masks above it, innermost last. Only valid during the visit.
    std::span<RectTransform* const> Masks;
    /// How many shape masks lie above it.
    int ShapeMaskDepth = 0;
};

/// The root of a tree of widgets, drawn over the world in window pixels. Its box covers the screen at
/// min(width / 959, height / 438) pixels a unit. Canvases draw by `SortingOrder`, equal ones in the order they
/// were made; a canvas inside another draws with its parent unless it overrides the sorting. A disabled canvas
/// is neither drawn nor hit, though its components run on. A canvas inside another that draws with it still
/// keeps its changes apart: what changes often (widgets that move every frame) on a canvas of its own is drawn
/// again without the rest.
class Canvas final : public Component {
public:
    /// The layout space that screens are designed in.
    static constexpr Vec2 ReferenceSize{959, 438};

    explicit Canvas(SceneObject& object);
    ~Canvas();

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    bool OverridesSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool override);

    /// No canvas above it.
    bool IsRoot() const;
    /// Draws as a group of its own: a root, or a nested canvas that overrides the sorting.
    bool IsDrawRoot() const { return IsRoot() || _overrideSorting; }

    /// Window pixels a canvas unit.
    float ScaleFactor() const;
    /// The root box in canvas units.
    Vec2 RootSize() const { return ScreenSize() / ScaleFactor(); }

    /// The window's size in pixels; tests without a window may set one.
    static Vec2 ScreenSize();
    static void SetScreenSizeOverride(std::optional<Vec2> size);

    /// Notes a change of look or layout at `object` on the canvases that hold it; false when there is none.
    static bool MarkChanged(const SceneObject& object);
    /// The nearest canvas at or above `object`, inactive ones included. A widget keeps what it found until a
    /// canvas comes or goes or an object moves to another parent, as a walk up the parents on every change
    /// of look or layout costs more than the change.
    static Canvas* Nearest(const SceneObject& object);
    /// Rises with every change below it, on canvases inside it too.
    uint64_t ChangeStamp() const { return _changeStamp; }
    Canvas& Root();

    /// Live draw roots, in drawing order. Valid until a canvas comes, goes or changes its order.
    static const std::vector<Canvas*>& DrawOrder();

    /// Visits its live graphics in drawing order, down to nested draw roots, which it leaves out.
    /// Keep the visitor's captures small: it is passed on without a copy to the heap. `leaveShapeMask`, when
    /// given, hears of each shape mask's object after everything below it. `nested`, when given, hears of each
    /// live canvas below that draws with this one, with the context where it stands, in place of its graphics.
    /// `from` is what holds where this canvas stands (for a canvas that draws with another).
    using Visitor = std::function<void(Graphic&, const WidgetContext&)>;
    using MaskVisitor = std::function<void(SceneObject&, const WidgetContext&)>;
    using CanvasVisitor = std::function<void(Canvas&, const WidgetContext&)>;
    void WalkGraphics(const Visitor& visit, const MaskVisitor* leaveShapeMask = nullptr,
                      const CanvasVisitor* nested = nullptr, const WidgetContext& from = {})
    {
        _maskStack.assign(from.Masks.begin(), from.Masks.end());
        WalkObject(Object(), from, {visit, leaveShapeMask, nested});
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Visitors {
        const Visitor& Visit;
        const MaskVisitor* Leave;
        const CanvasVisitor* Nested;
    };
    void WalkObject(SceneObject& object, WidgetContext context, const Visitors& visitors);
    /// The nearest canvas above it.
    Canvas* Outer() const;
    void Register();
    void Unregister();

    int _sortingOrder = 0;
    bool _overrideSorting = false;
    uint64_t _sequence;
    uint64_t _changeStamp = 0;
    std::vector<RectTransform*> _maskStack;
};

} // namespace qel
