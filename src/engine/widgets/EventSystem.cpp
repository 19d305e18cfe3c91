/*
 * Turns one frame's queued input into calls on widget handlers, in the order the events happened.
 * Process hands a press to Begin, which hit-tests it and records the pointer either as a follow or
 * as a world pointer; later moves reach Move and the release reaches End through that record. A
 * pointer pressed over no graphic goes to the World signal until its release or cancel. Handlers
 * are held as handles and resolved again for each call, because an earlier call may have changed
 * the scene or the records.
 */
#include "engine/widgets/EventSystem.h"

#include "base/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"

#include <SDL.h>

namespace qel {
namespace {

// Enabled systems in the order they were enabled. The front one is current, so a second one takes
// over only when those before it are disabled.
std::vector<EventSystem*> liveSystems;

bool Takes(const Graphic& graphic, const WidgetContext& context, Vec2 screen)
{
    if (!graphic.RaycastTarget() || !context.BlocksRaycasts || !graphic.Layout().ContainsScreenPoint(screen))
        return false;
    // Each mask must contain the point too, so the clipped part of a graphic is not hit. With no
    // masks this is true.
    return std::ranges::all_of(context.Masks,
                               [&](const RectTransform* mask) { return mask->ContainsScreenPoint(screen); });
}

template <class Handler>
Handler* NearestHandler(Graphic* hit)
{
    // No hit gives no handler, so the result of Hit can be passed straight in.
    return hit ? hit->Object().GetInParents<Handler>() : nullptr;
}

// Asked when a pointer starts to be followed, and again before a click. Send does not ask it, so a
// followed handler that stops answering midway still hears its release while its handle resolves.
template <class Handler>
bool Answers(const Component* component)
{
    const auto* handler = dynamic_cast<const Handler*>(component);
    return component && handler && component->IsLive() && handler->AnswersPointer();
}

// Resolves the handle at the moment of the call; an empty handle, or a component that is not such
// a handler, is skipped.
template <class Handler, class Call>
void Send(const Handle<Component>& target, std::string_view what, Call&& call)
{
    if (auto* handler = dynamic_cast<Handler*>(target.Get()))
        Guarded(what, [&] { call(*handler); });
}

} // namespace

EventSystem::EventSystem(SceneObject& object) : Component(object)
{
    float dpi = 0;
    // Without SDL video or a usable reading the density stays 1. A display of 320 dots an inch
    // gives 2, so a drag starts after 20 pixels; one of 96 gives 0.6, which SetDensity raises to
    // 1.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        SetDensity(dpi / 160);
    EachFrame(Phase::Input, [this] {
        // Every system registers this step, but only the current one runs it; otherwise two
        // enabled systems would deliver each event twice.
        if (Current() == this && Input::Exists())
            Process(Input::Current());
    });
}

EventSystem* EventSystem::Current()
{
    return liveSystems.empty() ? nullptr : liveSystems.front();
}

EventSystem& EventSystem::EnsureExists()
{
    if (EventSystem* live = Current())
        return *live;
    return SceneObject::Create("EventSystem").Add<EventSystem>();
}

void EventSystem::OnEnable()
{
    liveSystems.push_back(this);
}

Signal<const WorldPointerEvent&>& EventSystem::World()
{
    // One signal for all systems, made on first use, so listeners stay connected when one system
    // replaces another.
    static Signal<const WorldPointerEvent&> world;
    return world;
}

void EventSystem::ToWorld(WorldPointerEvent::Kind what, const PointerEvent& event)
{
    World()({what, event});
}

void EventSystem::OnDisable()
{
    // Leaves the list before anyone is told, so whoever is called below already finds the next
    // system, or none, through Current().
    std::erase(liveSystems, this);
    // The world is told that these pointers are followed no longer, so that nothing waits for their release.
    for (const PointerEvent& pointer : std::exchange(_world, {}))
        ToWorld(WorldPointerEvent::Kind::Cancel, pointer);
    if (Component* focus = _focus.Get())
        if (auto* handler = dynamic_cast<FocusHandler*>(focus))
            Guarded("focus", [&] { handler->OnFocusLost(); });
    _focus = nullptr;
    _follows.clear();
}

Graphic* EventSystem::Hit(Vec2 screen)
{
    const auto& canvases = Canvas::DrawOrder();
    // Canvases are tried from the last drawn to the first. Within one, each graphic that takes the
    // point replaces the one before, so the last visited wins.
    for (size_t i = canvases.size(); i-- > 0;) {
        Graphic* top = nullptr;
        canvases[i]->WalkGraphics([&](Graphic& graphic, const WidgetContext& context) {
            if (Takes(graphic, context, screen))
                top = &graphic;
        });
        if (top)
            return top;
    }
    return nullptr;
}

std::vector<Graphic*> EventSystem::HitAll(Vec2 screen)
{
    std::vector<Graphic*> hits;
    for (Canvas* canvas : Canvas::DrawOrder()) {
        canvas->WalkGraphics([&](Graphic& graphic, const WidgetContext& context) {
            if (Takes(graphic, context, screen))
                hits.push_back(&graphic);
        });
    }
    // Collected from the bottom up, canvas by canvas, then turned round, so that the first entry
    // is the one Hit returns.
    std::ranges::reverse(hits);
    return hits;
}

bool EventSystem::IsPointerOverWidget(int pointerId)
{
    if (!Input::Exists())
        return false;
    const Pointer* pointer = Input::Current().Find(pointerId);
    const Vec2 at = pointer ? pointer->Position : Input::Current().MousePosition();
    // The mouse is tested at its current position even with no pointer record, which covers
    // hovering. Any other id without a record gives false.
    return (pointer || pointerId == Pointer::MouseId) && Hit(at) != nullptr;
}

void EventSystem::SetFocus(Component* handler)
{
    Component* before = _focus.Get();
    if (before == handler)
        return;
    // The new holder is stored before the old one is told, so code run from OnFocusLost already
    // sees the new focus. The new holder itself gets no call.
    _focus = handler;
    if (auto* lost = dynamic_cast<FocusHandler*>(before))
        Guarded("focus", [&] { lost->OnFocusLost(); });
}

void EventSystem::Process(const Input& input)
{
    // A frame's moves of a pointer make one step of a drag, taken before its release and at the end.
    std::vector<PointerEvent> moved;
    // Delivers the merged move of one pointer, if one waits. It is copied and removed first, so it
    // cannot be delivered twice; without a follow it is dropped.
    const auto step = [&](int id) {
        const auto move = std::ranges::find(moved, id, &PointerEvent::PointerId);
        if (move == moved.end())
            return;
        const PointerEvent event = *move;
        moved.erase(move);
        if (const auto follow = std::ranges::find(_follows, id, &Follow::Id); follow != _follows.end())
            Move(*follow, event);
    };
    // Presses, releases and typing in the order they happened: a press moves the focus, so what was typed
    // before it belongs to the field that had it, and a tap completes in the frame its release arrives.
    for (const InputEvent& happened : input.Events()) {
        const PointerEvent event{happened.PointerId, happened.Position, happened.Delta, happened.PressPosition};
        switch (happened.What) {
        case InputEvent::Kind::PointerDown:
            // Moves still waiting belong to the earlier press of this id, so they go out before
            // Begin drops its record.
            step(happened.PointerId);
            Begin(event);
            break;
        case InputEvent::Kind::PointerMove:
            if (const auto world = std::ranges::find(_world, happened.PointerId, &PointerEvent::PointerId);
                world != _world.end()) {
                // The stored place is what Held and Cancel report later. World moves are sent one
                // by one, not merged.
                world->Position = event.Position;
                ToWorld(WorldPointerEvent::Kind::Move, event);
            } else if (const auto move = std::ranges::find(moved, happened.PointerId, &PointerEvent::PointerId);
                       move != moved.end()) {
                // The last position stands and the deltas add up: moves of (3, 0) and (4, 1)
                // become one of (7, 1).
                move->Position = event.Position;
                move->Delta += event.Delta;
            } else {
                moved.push_back(event);
            }
            break;
        case InputEvent::Kind::PointerUp: {
            if (const auto world = std::ranges::find(_world, happened.PointerId, &PointerEvent::PointerId);
                world != _world.end()) {
                // Removed before listeners hear of it, so this pointer is not also reported as
                // held at the end of the frame.
                _world.erase(world);
                ToWorld(WorldPointerEvent::Kind::Release, event);
                break;
            }
            // A swipe that passes the threshold and ends within one frame becomes a drag here,
            // before End could count it as a click.
            step(happened.PointerId);
            const auto follow = std::ranges::find(_follows, happened.PointerId, &Follow::Id);
            if (follow == _follows.end())
                break;
            // Taken out of the list before End, whose handlers may change the list.
            Follow ended = *follow;
            _follows.erase(follow);
            End(ended, event);
            break;
        }
        case InputEvent::Kind::Text:
        case InputEvent::Kind::Key:
            Type(happened);
            break;
        }
    }
    while (!moved.empty())
        step(moved.front().PointerId);
    // What is still down over the world after the frame's events, where it is now.
    for (const PointerEvent& pointer : std::vector(_world))
        ToWorld(WorldPointerEvent::Kind::Held, {pointer.PointerId, pointer.Position, {}, pointer.PressPosition});
    if (input.Wheel() != Vec2(0)) {
        // The wheel goes to what lies under the mouse, whichever pointers are being followed.
        if (auto* handler = NearestHandler<WheelHandler>(Hit(input.MousePosition())))
            if (const auto* component = dynamic_cast<const Component*>(handler); component && component->IsLive())
                Guarded("wheel", [&] { handler->OnWheel(input.Wheel()); });
    }
}

void EventSystem::Type(const InputEvent& event)
{
    Component* focus = _focus.Get();
    auto* handler = dynamic_cast<FocusHandler*>(focus);
    if (!handler || !focus->IsLive())
        return; // Nothing holds the keyboard: the text goes nowhere.
    Guarded("keyboard", [&] {
        if (event.What == InputEvent::Kind::Text)
            handler->OnText(event.Text);
        else
            handler->OnKey(event.Press);
    });
}

void EventSystem::Begin(const PointerEvent& event)
{
    // A press that repeats an id without a release between them replaces the old record, so an id
    // has one record at most.
    std::erase_if(_follows, [&](const Follow& f) { return f.Id == event.PointerId; });
    std::erase_if(_world, [&](const PointerEvent& p) { return p.PointerId == event.PointerId; });
    Graphic* hit = Hit(event.Position);
    Follow follow{event.PointerId};
    // The two are looked up separately and may be different components, such as a button inside a
    // scrolling area.
    auto* press = dynamic_cast<Component*>(NearestHandler<PressHandler>(hit));
    auto* drag = dynamic_cast<Component*>(NearestHandler<DragHandler>(hit));
    // A press anywhere but on the focus holder takes the keyboard away, also when it hits nothing.
    // This comes before the new press is delivered.
    if (Component* focus = _focus.Get(); focus && focus != press)
        SetFocus(nullptr);
    if (!hit) {
        _world.push_back(event);
        ToWorld(WorldPointerEvent::Kind::Press, event);
        return;
    }
    if (Answers<PressHandler>(press)) {
        follow.Press = press;
        follow.Clickable = true;
    }
    if (Answers<DragHandler>(drag))
        follow.Drag = drag;
    // A graphic was hit but nothing answers: the pointer is neither followed nor passed to the
    // world, so the graphic still shields what is behind it.
    if (!follow.Press && !follow.Drag)
        return;
    _follows.push_back(follow);
    const Handle<Component> pressed = follow.Press, dragged = follow.Drag;
    Send<PressHandler>(pressed, "press", [&](PressHandler& h) { h.OnPress(event); });
    Send<DragHandler>(dragged, "drag", [&](DragHandler& h) { h.OnPotentialDrag(event); });
}

void EventSystem::Move(Follow& follow, const PointerEvent& event)
{
    if (!follow.Dragging && follow.Drag) {
        const Vec2 moved = event.Position - event.PressPosition;
        // Squared lengths avoid a root. At density 1 a pointer 6 and 7 pixels away (85) waits, and
        // one 6 and 8 away (100) starts the drag.
        if (glm::dot(moved, moved) < DragThresholdPixels() * DragThresholdPixels())
            return;
        follow.Dragging = true;
        follow.Clickable = false;
        // The press ends here, and emptying it keeps End from sending a second release. The
        // handles are copied because a handler may change the list that `follow` lives in.
        const Handle<Component> press = std::exchange(follow.Press, nullptr), drag = follow.Drag;
        Send<PressHandler>(press, "release", [&](PressHandler& h) { h.OnRelease(event); });
        Send<DragHandler>(drag, "drag", [&](DragHandler& h) { h.OnBeginDrag(event); });
        // The step that crossed the threshold also counts as a drag step, so its movement is not
        // lost.
        Send<DragHandler>(drag, "drag", [&](DragHandler& h) { h.OnDrag(event); });
        return;
    }
    if (follow.Dragging && event.Delta != Vec2(0)) {
        const Handle<Component> drag = follow.Drag;
        Send<DragHandler>(drag, "drag", [&](DragHandler& h) { h.OnDrag(event); });
    }
}

void EventSystem::End(Follow& follow, const PointerEvent& event)
{
    Send<PressHandler>(follow.Press, "release", [&](PressHandler& h) { h.OnRelease(event); });
    // The release is sent first and may have emptied the handle. A click also needs the pointer to
    // end over the same press handler, still answering; without a drag handler it may wander off
    // and come back.
    if (follow.Clickable && follow.Press) {
        auto* under = dynamic_cast<Component*>(NearestHandler<PressHandler>(Hit(event.Position)));
        if (under == follow.Press.Get() && Answers<PressHandler>(under))
            Send<PressHandler>(follow.Press, "click", [&](PressHandler& h) { h.OnClick(event); });
    }
    // Sent only after OnBeginDrag: a potential drag that stayed under the threshold ends without a
    // drag call.
    if (follow.Dragging)
        Send<DragHandler>(follow.Drag, "drag", [&](DragHandler& h) { h.OnEndDrag(event); });
}

} // namespace qel
