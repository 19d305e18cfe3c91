#include "engine/input/Input.h"

#include <SDL.h>
#include <stdexcept>
#include <utility>

namespace qel {
namespace {

Input* current = nullptr;

/// SDL can turn fingers into a mouse and the mouse into a finger; either would deliver one press twice.
void KeepTouchAndMouseApart()
{
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

std::optional<Key> KeyOf(const SDL_Keysym& key)
{
    switch (key.sym) {
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_a:
        return (key.mod & KMOD_CTRL) ? std::optional(Key::SelectAll) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

Input::Input()
{
    KeepTouchAndMouseApart();
    current = this;
}

Input::~Input()
{
    if (_keyboardOpen && SDL_HasScreenKeyboardSupport() == SDL_TRUE)
        SDL_StopTextInput();
    if (current == this)
        current = nullptr;
}

Input& Input::Current()
{
    if (!current)
        throw std::logic_error("there is no input");
    return *current;
}

bool Input::Exists()
{
    return current != nullptr;
}

int Input::FingerId(int64_t device, int64_t native, bool pressing)
{
    for (const Finger& finger : _fingers) {
        if (finger.Device == device && finger.Native == native)
            return finger.Id;
    }
    if (!pressing)
        return -2;
    // The smallest id that no finger holds, so that ids stay small and stable while a finger is down.
    int id = 0;
    while (std::ranges::any_of(_fingers, [&](const Finger& finger) { return finger.Id == id; }))
        ++id;
    _fingers.push_back({device, native, id});
    return id;
}

void Input::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto& touch = event.tfinger;
        const int id = FingerId(touch.touchId, touch.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0)
            return;
        const auto kind = event.type == SDL_FINGERDOWN ? Pending::Down
                          : event.type == SDL_FINGERUP ? Pending::Up
                                                       : Pending::Move;
        _arrived.push_back({kind, id, {touch.x, touch.y}, true});
        if (kind == Pending::Up)
            std::erase_if(_fingers, [&](const Finger& f) { return f.Id == id; });
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        _arrived.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Pending::Down : Pending::Up,
                            Pointer::MouseId,
                            {event.button.x, event.button.y}});
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            _arrived.push_back({Pending::Move, Pointer::MouseId, {event.motion.x, event.motion.y}});
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
            _pendingWheel += Vec2(event.wheel.preciseX, event.wheel.preciseY);
        break;
    case SDL_TEXTINPUT:
        _arrived.push_back({.What = Pending::Text, .Typed = event.text.text});
        break;
    case SDL_KEYDOWN:
        if (const auto key = KeyOf(event.key.keysym))
            _arrived.push_back({.What = Pending::Key, .Press = {*key, (event.key.keysym.mod & KMOD_SHIFT) != 0}});
        break;
    default:
        break;
    }
}

Pointer* Input::FindMutable(int id)
{
    const auto found = std::ranges::find(_pointers, id, &Pointer::Id);
    return found == _pointers.end() ? nullptr : &*found;
}

const Pointer* Input::Find(int id) const
{
    const auto found = std::ranges::find(_pointers, id, &Pointer::Id);
    return found == _pointers.end() ? nullptr : &*found;
}

Vec2 Input::Pixels(const Pending& event, Vec2 windowSize) const
{
    return event.Fraction ? Vec2(event.At.x * windowSize.x, (1 - event.At.y) * windowSize.y)
                          : Vec2(event.At.x, windowSize.y - event.At.y);
}

void Input::Stream(const Pending& event, Vec2 windowSize)
{
    using Kind = InputEvent::Kind;
    if (event.What == Pending::Text) {
        _events.push_back({.What = Kind::Text, .Text = event.Typed});
        return;
    }
    if (event.What == Pending::Key) {
        _events.push_back({.What = Kind::Key, .Press = event.Press});
        return;
    }
    const Vec2 at = Pixels(event, windowSize);
    if (event.Id == Pointer::MouseId)
        _mouse = at;
    const auto tracked = std::ranges::find(_tracked, event.Id, &Tracked::Id);
    if (event.What == Pending::Down) {
        if (tracked != _tracked.end())
            return; // Already down: the platform said so twice.
        _tracked.push_back({event.Id, at, at});
        _events.push_back({.What = Kind::PointerDown, .PointerId = event.Id, .Position = at, .PressPosition = at});
        return;
    }
    if (tracked == _tracked.end())
        return; // A move or a release of a pointer that is not down.
    const InputEvent happened{.What = event.What == Pending::Up ? Kind::PointerUp : Kind::PointerMove,
                              .PointerId = event.Id,
                              .Position = at,
                              .Delta = at - tracked->Last,
                              .PressPosition = tracked->Pressed};
    tracked->Last = at;
    if (event.What == Pending::Up)
        _tracked.erase(tracked);
    _events.push_back(happened);
}

bool Input::Apply(const Pending& event, Vec2 windowSize)
{
    const Vec2 at = Pixels(event, windowSize);
    Pointer* pointer = FindMutable(event.Id);
    switch (event.What) {
    case Pending::Down:
        if (pointer && !pointer->IsDown())
            return false; // Lifted in this frame: the new press belongs to the next one.
        if (!pointer)
            _pointers.push_back({event.Id, PointerPhase::Began, at, {}, at});
        return true;
    case Pending::Move:
        if (pointer && pointer->IsDown()) {
            pointer->Delta += at - pointer->Position;
            pointer->Position = at;
            if (pointer->Phase == PointerPhase::Stationary)
                pointer->Phase = PointerPhase::Moved;
        }
        return true;
    case Pending::Up:
        if (!pointer || !pointer->IsDown())
            return true;
        if (pointer->Phase == PointerPhase::Began)
            return false; // Went down in this frame: it is seen down for one frame first.
        pointer->Delta += at - pointer->Position;
        pointer->Position = at;
        pointer->Phase = PointerPhase::Ended;
        return true;
    case Pending::Text:
    case Pending::Key:
        break;
    }
    return true;
}

void Input::DropTapsBehind()
{
    // A tap of a pointer that waits whole in the queue, pressed and released, while a later press of the same
    // pointer waits too, has reached the widgets already; showing it to the state would only make the state
    // fall further behind.
    for (size_t i = 0; i < _pending.size();) {
        const int id = _pending[i].Id;
        const auto next = [&](size_t from, Pending::Kind kind) {
            for (size_t j = from; j < _pending.size(); ++j)
                if (_pending[j].Id == id && _pending[j].What == kind)
                    return j;
            return _pending.size();
        };
        const size_t up = _pending[i].What == Pending::Down ? next(i + 1, Pending::Up) : _pending.size();
        if (up == _pending.size() || next(up + 1, Pending::Down) == _pending.size()) {
            ++i;
            continue;
        }
        // The tap from i to up goes; the others' events between stay, in their order.
        size_t kept = i;
        for (size_t j = i; j < _pending.size(); ++j)
            if (j > up || _pending[j].Id != id)
                _pending[kept++] = std::move(_pending[j]);
        _pending.resize(kept);
    }
}

void Input::BeginFrame(Vec2 windowSize)
{
    // The events: all that arrived, in order.
    _events.clear();
    for (const Pending& event : _arrived) {
        Stream(event, windowSize);
        if (event.What != Pending::Text && event.What != Pending::Key)
            _pending.push_back(event);
    }
    _arrived.clear();

    // The state: its queue applies in order up to the first event that must wait for the next frame, and
    // those after it wait with it, so that nothing overtakes it.
    std::erase_if(_pointers, [](const Pointer& pointer) { return !pointer.IsDown(); });
    for (Pointer& pointer : _pointers) {
        pointer.Phase = PointerPhase::Stationary;
        pointer.Delta = {};
    }
    DropTapsBehind();
    size_t applied = 0;
    while (applied < _pending.size() && Apply(_pending[applied], windowSize))
        ++applied;
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<ptrdiff_t>(applied));

    _wheel = std::exchange(_pendingWheel, {});
}

void Input::OpenKeyboard()
{
    if (!std::exchange(_keyboardOpen, true))
        SDL_StartTextInput();
}

void Input::CloseKeyboard()
{
    // Text keeps coming whatever the keyboard does: a press on another field closes the keyboard and opens
    // it again, and the letters typed after that press belong to the new field. Text that reaches no
    // focused field is dropped where it is delivered. Without an on-screen keyboard there is nothing to hide,
    // and stopping the text input would lose what is typed before the next field opens it again.
    if (std::exchange(_keyboardOpen, false) && SDL_HasScreenKeyboardSupport() == SDL_TRUE)
        SDL_StopTextInput();
}

bool Input::IsKeyboardVisible() const
{
    return _keyboardOpen && SDL_HasScreenKeyboardSupport() == SDL_TRUE;
}

} // namespace qel
