/*
 * Moves content by drags, wheel steps, gliding or a given normalized position, all through
 * MoveContent, which drops locked axes and clamps the rest. Measure brings view and content into
 * viewport units for that clamping and for the normalized position. OnDrag needs the start that
 * OnBeginDrag recorded. Glide runs each frame: it learns a velocity while dragging, spends it
 * after the release and raises Changed when the content has moved.
 */
#include "engine/widgets/ScrollView.h"

#include "base/Time.h"
#include "engine/widgets/RectTransform.h"

namespace qel {

ScrollView::ScrollView(SceneObject& object) : Component(object)
{
    object.GetOrAdd<RectTransform>();
    EachFrame(Phase::LateWidgets, [this] { Glide(); });
}

RectTransform* ScrollView::Viewport() const
{
    RectTransform* viewport = _viewport.Get();
    return viewport ? viewport : Object().Get<RectTransform>();
}

void ScrollView::SetContent(RectTransform* content)
{
    // Taking the new content's position as the last one keeps the swap itself from raising Changed
    // or counting as speed.
    _content = content;
    _velocity = {};
    if (content)
        _lastPosition = content->AnchoredPosition();
}

void ScrollView::SetViewport(RectTransform* viewport)
{
    _viewport = viewport;
}

void ScrollView::SetAxes(bool horizontal, bool vertical)
{
    _horizontal = horizontal;
    _vertical = vertical;
}

// The corners go by way of window pixels, so scaled or turned content is measured by its bounding
// box in viewport units. There is no result when a box is unset or the view is flattened.
std::optional<ScrollView::Span> ScrollView::Measure() const
{
    const RectTransform* content = _content.Get();
    const RectTransform* view = Viewport();
    if (!content || !view)
        return std::nullopt;
    Vec2 min{Infinity}, max{-Infinity};
    for (const Vec2 corner : content->ScreenCorners()) {
        const auto local = view->ScreenToLocal(corner);
        if (!local)
            return std::nullopt;
        min = glm::min(min, *local);
        max = glm::max(max, *local);
    }
    return Span{view->LocalRect(), Rect::Between(min, max)};
}

// Returns the correction to add to the move, not the corrected move. With a view from 0 to 100 and
// content from 0 to 300, a move of -250 leaves the right edge at 50, so the correction is 50 and
// the content moves by -200.
Vec2 ScrollView::ClampOffset(Vec2 move) const
{
    const auto span = Measure();
    if (!span)
        return {};
    const Rect view = span->View;
    const Rect content{span->Content.X + move.x, span->Content.Y + move.y, span->Content.Width, span->Content.Height};
    Vec2 offset{};
    // Content smaller than the view keeps to its top left; larger content may not uncover the view's edges.
    // NOLINTBEGIN(bugprone-branch-clone): a short content and one that slid past the edge go back the same way.
    if (content.Width <= view.Width)
        offset.x = view.X - content.X;
    else if (content.X > view.X)
        offset.x = view.X - content.X;
    else if (content.X + content.Width < view.X + view.Width)
        offset.x = view.X + view.Width - (content.X + content.Width);
    // With y up, the top is the far edge, so it is tested first, and short content lines up there.
    if (content.Height <= view.Height)
        offset.y = view.Y + view.Height - (content.Y + content.Height);
    else if (content.Y + content.Height < view.Y + view.Height)
        offset.y = view.Y + view.Height - (content.Y + content.Height);
    else if (content.Y > view.Y)
        offset.y = view.Y - content.Y;
    // NOLINTEND(bugprone-branch-clone)
    return offset;
}

void ScrollView::MoveContent(Vec2 move)
{
    RectTransform* content = _content.Get();
    if (!content)
        return;
    if (!_horizontal)
        move.x = 0;
    if (!_vertical)
        move.y = 0;
    Vec2 offset = ClampOffset(move);
    // Cleared again because the clamp can ask for a correction even where the move is zero.
    if (!_horizontal)
        offset.x = 0;
    if (!_vertical)
        offset.y = 0;
    content->SetAnchoredPosition(content->AnchoredPosition() + move + offset);
}

void ScrollView::OnBeginDrag(const PointerEvent& event)
{
    const RectTransform* view = Viewport();
    // From where the finger went down, so that the content stays under it once the drag is recognised.
    const auto local = view ? view->ScreenToLocal(event.PressPosition) : std::nullopt;
    if (!local || !_content)
        return;
    _dragging = true;
    _velocity = {};
    _pointerStart = *local;
    _contentStart = _content->AnchoredPosition();
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    RectTransform* content = _content.Get();
    const RectTransform* view = Viewport();
    const auto local = view ? view->ScreenToLocal(event.Position) : std::nullopt;
    if (!_dragging || !content || !local)
        return;
    // Measured from the drag's start rather than added up move by move, so after overrunning an
    // edge the content waits until the pointer has come back as far.
    const Vec2 wanted = _contentStart + (*local - _pointerStart);
    MoveContent(wanted - content->AnchoredPosition());
}

void ScrollView::OnWheel(Vec2 steps)
{
    if (!_content)
        return;
    // A list that scrolls only sideways takes the common vertical wheel as sideways.
    if (_horizontal && !_vertical && steps.x == 0)
        steps = {-steps.y, 0};
    StopMovement();
    // A step away from the user moves the content down, which brings what is above into view.
    MoveContent(Vec2(-steps.x, -steps.y) * _wheelSensitivity);
}

void ScrollView::Glide()
{
    RectTransform* content = _content.Get();
    if (!content)
        return;
    const float dt = Time::UnscaledDelta();
    if (_dragging) {
        if (dt > 0) {
            const Vec2 speed = (content->AnchoredPosition() - _lastPosition) / dt;
            // Blends towards the latest speed, so one uneven frame does not decide the fling: at
            // 0.02 seconds a frame, a fifth of the difference is taken. Holding still before the
            // release lets the speed fade.
            _velocity = Lerp(_velocity, speed, dt * 10);
        }
    } else if (_inertia && _velocity != Vec2(0) && dt > 0) {
        // The power makes the slowdown independent of frame rate: at 0.135, half a second keeps
        // about 0.367, and two halves keep 0.135 again.
        _velocity *= std::pow(_deceleration, dt);
        if (glm::length(_velocity) < 1)
            _velocity = {};
        const Vec2 before = content->AnchoredPosition();
        MoveContent(_velocity * dt);
        const Vec2 moved = content->AnchoredPosition() - before;
        // An edge stops the glide along its axis.
        for (int axis = 0; axis < 2; ++axis) {
            // Falling short of the distance asked for means that the clamp cut the move; the small
            // margin absorbs rounding.
            if (std::abs(moved[axis]) + 1e-4f < std::abs(_velocity[axis] * dt))
                _velocity[axis] = 0;
        }
    } else if (!_inertia) {
        _velocity = {};
    }
    // Comparing positions catches moves from any source, and raises Changed at most once a frame.
    if (content->AnchoredPosition() != _lastPosition) {
        _lastPosition = content->AnchoredPosition();
        Changed(NormalizedPosition());
    }
}

Vec2 ScrollView::NormalizedPosition() const
{
    const auto span = Measure();
    if (!span)
        return {};
    const Rect view = span->View, content = span->Content;
    const auto along = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        // Content 300 wide in a view of 100 has room 200; with its left edge 50 before the view's,
        // the result is 0.25.
        const float room = contentSize - viewSize;
        return room > 0 ? Clamp01((viewMin - contentMin) / room) : 0.f;
    };
    Vec2 position{along(view.X, view.Width, content.X, content.Width),
                  along(view.Y, view.Height, content.Y, content.Height)};
    if (content.Height <= view.Height)
        position.y = 1; // Nothing to scroll: the top is in view.
    return position;
}

void ScrollView::SetNormalizedPosition(Vec2 position)
{
    const auto span = Measure();
    if (!span)
        return;
    const Rect view = span->View, content = span->Content;
    const Vec2 room = glm::max(content.Size() - view.Size(), Vec2(0));
    // The reverse of NormalizedPosition. Changed follows from the next Glide, not from here.
    const Vec2 wantedMin = view.Min() - Vec2(Clamp01(position.x), Clamp01(position.y)) * room;
    StopMovement();
    MoveContent(wantedMin - content.Min());
}

} // namespace qel
