/*
 * Works out a widget's box and its matrix to window pixels afresh on each call, by walking up the
 * parents to a root canvas or to an object whose parent has no box. The setters report through
 * TouchOwnLayout, which marks the canvas or, failing that, raises the stamp all boxes share. Hit
 * tests invert the same matrix that places the corners, so the two agree.
 */
#include "engine/widgets/RectTransform.h"

#include "engine/widgets/Canvas.h"

namespace qel {
namespace {

uint64_t layoutStamp = 1;

glm::mat3 Translation(Vec2 offset)
{
    glm::mat3 m{1};
    m[2] = {offset, 1};
    return m;
}

} // namespace

uint64_t RectTransform::LayoutStamp()
{
    return layoutStamp;
}

void RectTransform::TouchLayout()
{
    ++layoutStamp;
}

void RectTransform::TouchOwnLayout()
{
    if (!Canvas::MarkChanged(Object()))
        ++layoutStamp;
}

void RectTransform::SetRotation(float degrees)
{
    if (_rotation != degrees) {
        _rotation = degrees;
        TouchOwnLayout();
    }
}

void RectTransform::SetOffsetMin(Vec2 offset)
{
    // Read before the size changes, since OffsetMax derives from size and position. With position
    // 0, size 100 and pivot 0.5, an offset of -30 gives size 80 and position 10, so the upper edge
    // stays at 50.
    const Vec2 max = OffsetMax();
    _sizeDelta = max - offset;
    _position = offset + _sizeDelta * _pivot;
    TouchOwnLayout();
}

void RectTransform::SetOffsetMax(Vec2 offset)
{
    const Vec2 min = OffsetMin();
    _sizeDelta = offset - min;
    _position = min + _sizeDelta * _pivot;
    TouchOwnLayout();
}

RectTransform* RectTransform::ParentRect() const
{
    const Canvas* canvas = Object().Get<Canvas>();
    // A root canvas ends the walk even when its object has a parent with a box.
    if (canvas && canvas->IsRoot())
        return nullptr;
    SceneObject* parent = Object().Parent();
    return parent ? parent->Get<RectTransform>() : nullptr;
}

void RectTransform::Resolve(Vec2& size, Vec2& pivotInParent) const
{
    const RectTransform* parent = ParentRect();
    if (!parent) {
        // A canvas root covers the screen in canvas units, centred on it.
        const Canvas* canvas = Object().Get<Canvas>();
        size = canvas ? canvas->RootSize() : _sizeDelta;
        pivotInParent = {};
        return;
    }
    // LocalRect resolves the parent in turn, up to the root. In a parent 200 wide with its pivot
    // in the middle, anchors 0 and 1 and a size delta of -20 give a width of 180.
    const Rect box = parent->LocalRect();
    const Vec2 min = box.Min() + _anchorMin * box.Size();
    const Vec2 max = box.Min() + _anchorMax * box.Size();
    size = max - min + _sizeDelta;
    pivotInParent = min + (max - min) * _pivot + _position;
}

Rect RectTransform::LocalRect() const
{
    Vec2 size{}, at{};
    Resolve(size, at);
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size)
{
    const RectTransform* parent = ParentRect();
    // Without a parent there is no anchor span, so the size is stored as it is. Under a parent 200
    // wide with anchors 0 and 1, a width of 150 is stored as -50.
    const Vec2 span = parent ? (_anchorMax - _anchorMin) * parent->LocalRect().Size() : Vec2{};
    Set(_sizeDelta, size - span);
}

glm::mat3 RectTransform::ToScreen() const
{
    Rect localRect;
    return ToScreen(localRect);
}

glm::mat3 RectTransform::ToScreen(Rect& localRect) const
{
    // One walk up the parents gives each box's matrix and rectangle, which the box below it needs both of.
    Vec2 size{}, at{};
    glm::mat3 above(1);
    const RectTransform* parent = ParentRect();
    const Canvas* canvas = parent ? nullptr : Object().Get<Canvas>();
    if (parent) {
        Rect box;
        above = parent->ToScreen(box);
        const Vec2 min = box.Min() + _anchorMin * box.Size();
        const Vec2 max = box.Min() + _anchorMax * box.Size();
        size = max - min + _sizeDelta;
        at = min + (max - min) * _pivot + _position;
    } else {
        // A canvas root covers the screen in canvas units, centred on it.
        size = canvas ? canvas->RootSize() : _sizeDelta;
    }
    localRect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // Matrices apply from right to left: scale, then rotation, then the move to the pivot's place.
    // The local rectangle has its pivot at the origin, so both turn about the pivot.
    glm::mat3 own = Translation(at);
    if (_rotation != 0) {
        const float c = std::cos(_rotation * DegToRad), s = std::sin(_rotation * DegToRad);
        own = own * glm::mat3(c, s, 0, -s, c, 0, 0, 0, 1);
    }
    if (_scale != Vec2(1))
        own = own * glm::mat3(_scale.x, 0, 0, 0, _scale.y, 0, 0, 0, 1);
    if (parent)
        return above * own;
    if (!canvas)
        return own;
    const float scale = canvas->ScaleFactor();
    // Canvas units start at the screen's middle and window pixels at its lower left. On an 800 by
    // 600 screen at scale 2, (10, 0) lands on (420, 300).
    return Translation(canvas->ScreenSize() / 2.f) * glm::mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1) * own;
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const
{
    const glm::mat3 m = ToScreen();
    const float det = glm::determinant(m);
    // Written as a negated test so that a NaN determinant is refused as well.
    if (!(std::abs(det) > 1e-12f))
        return std::nullopt;
    const glm::vec3 local = glm::inverse(m) * glm::vec3(screen, 1);
    return Vec2(local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const
{
    Rect box;
    const glm::mat3 m = ToScreen(box);
    const float det = glm::determinant(m);
    if (!(std::abs(det) > 1e-12f))
        return false;
    const Vec2 local(glm::inverse(m) * glm::vec3(screen, 1));
    // Edges count as inside; a box of negative width or height contains no point.
    return local.x >= box.X && local.y >= box.Y && local.x <= box.X + box.Width && local.y <= box.Y + box.Height;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const
{
    Rect box;
    const glm::mat3 m = ToScreen(box);
    const auto at = [&](float x, float y) { return Vec2(m * glm::vec3(x, y, 1)); };
    return {at(box.X, box.Y), at(box.X, box.Y + box.Height), at(box.X + box.Width, box.Y + box.Height),
            at(box.X + box.Width, box.Y)};
}

} // namespace qel
