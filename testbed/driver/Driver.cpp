/*
 * Acts as a scripted user: it looks up objects in the live scene, turns them into screen points,
 * queues input through Fingers and runs frames so that the client reads it. The input calls push
 * their events first and run a frame after, so their effect can be checked as soon as they return.
 * SetFocus is the exception and leaves the frame to the caller. Lookups run no frame and see the
 * scene as the last one left it.
 */
#include "testbed/driver/Driver.h"

#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/TextLabel.h"
#include "testbed/driver/Fingers.h"

#include <SDL.h>
#include <stdexcept>

namespace qel::testbed {
namespace {

// Depth-first, testing a parent before its children. An inactive object hides its whole subtree,
// even children that are active themselves.
SceneObject* FindActive(SceneObject& object, const std::function<bool(SceneObject&)>& matches)
{
    if (!object.IsActive())
        return nullptr;
    if (matches(object))
        return &object;
    for (SceneObject* child : object.Children()) {
        if (SceneObject* found = FindActive(*child, matches))
            return found;
    }
    return nullptr;
}

SceneObject* FindInScene(const std::function<bool(SceneObject&)>& matches)
{
    for (SceneObject* top : Scene::Current().TopLevel()) {
        if (SceneObject* found = FindActive(*top, matches))
            return found;
    }
    return nullptr;
}

} // namespace

Driver::Driver(Options options)
    : _engine(std::make_unique<Engine>(WindowOptions{.Width = options.Width, .Height = options.Height}))
{
    EventSystem::EnsureExists().Object().SurviveReloads();
    Frames();
}

Driver::~Driver() = default;

void Driver::Resize(int width, int height)
{
    _engine->GetWindow().Resize(width, height);
    Frames();
}

void Driver::Frames(int count, float seconds)
{
    for (int i = 0; i < count; ++i) {
        // The clock moves before the step, so the frame already sees the new time. A count of 0
        // runs nothing.
        _clock.Advance(seconds);
        _engine->Step();
    }
}

SceneObject& Driver::Find(std::string_view name) const
{
    if (SceneObject* found = FindInScene([&](SceneObject& object) { return object.Name() == name; }))
        return *found;
    throw std::runtime_error(fmt::format("no active widget named {}", name));
}

SceneObject& Driver::FindText(std::string_view text) const
{
    // The label must be live as well as its object active. Markup is stripped first, so "Buy now"
    // finds "<b>Buy</b> now" when rich text is on; an empty text matches the first live label.
    const auto shows = [&](SceneObject& object) {
        const auto* label = object.Get<TextLabel>();
        return label && label->IsLive() &&
               TextLayout::PlainText(label->Text(), label->Settings().RichText).find(text) != std::string::npos;
    };
    if (SceneObject* found = FindInScene(shows))
        return *found;
    throw std::runtime_error(fmt::format("no active label shows {}", text));
}

Vec2 Driver::CentreOf(const SceneObject& widget) const
{
    const auto* box = widget.Get<RectTransform>();
    if (!box)
        throw std::runtime_error(fmt::format("{} is not a widget", widget.Name()));
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 50) and (300,
    // 150) give (200, 100).
    const auto corners = box->ScreenCorners();
    return (corners[0] + corners[2]) / 2.f;
}

void Driver::Press(Vec2 at, int finger)
{
    Fingers::Down(finger, at);
    Frames();
}

void Driver::MoveTo(Vec2 at, int finger)
{
    Fingers::Move(finger, at);
    Frames();
}

void Driver::Release(Vec2 at, int finger)
{
    Fingers::Up(finger, at);
    Frames();
}

void Driver::Tap(Vec2 at, int finger)
{
    Press(at, finger);
    Release(at, finger);
}

void Driver::Drag(Vec2 from, Vec2 to, int steps, int finger, bool lift)
{
    Press(from, finger);
    // Counting starts at 1 because Press has already put the finger at `from`, and the last step
    // lands on `to`. From x 0 to 80 in 8 steps the finger stops at 10, 20 and so on to 80; with
    // the press and release that makes 10 frames.
    for (int i = 1; i <= steps; ++i)
        MoveTo(from + (to - from) * (static_cast<float>(i) / steps), finger);
    // Without the lift the finger stays down, and the caller ends the touch with Release on the
    // same finger number.
    if (lift)
        Release(to, finger);
}

void Driver::Pinch(Vec2 centre, float fromGap, float toGap, int steps)
{
    // Side is -1 for the left finger and 1 for the right: a gap of 100 about x 300 gives 250 and
    // 350.
    const auto at = [&](float gap, int side) { return centre + Vec2(side * gap / 2, 0); };
    // Both fingers are queued before the frame runs, so the client meets them together and not as
    // one touch followed by another.
    Fingers::Down(0, at(fromGap, -1));
    Fingers::Down(1, at(fromGap, 1));
    Frames();
    for (int i = 1; i <= steps; ++i) {
        const float gap = fromGap + (toGap - fromGap) * (static_cast<float>(i) / steps);
        Fingers::Move(0, at(gap, -1));
        Fingers::Move(1, at(gap, 1));
        Frames();
    }
    Fingers::Up(0, at(toGap, -1));
    Fingers::Up(1, at(toGap, 1));
    Frames();
}

void Driver::Click(Vec2 at)
{
    Fingers::MouseMove(at);
    Fingers::MouseDown(at);
    Frames();
    Fingers::MouseUp(at);
    Frames();
}

void Driver::Wheel(Vec2 at, Vec2 steps)
{
    // A wheel event carries no position here, so the pointer has to be moved to the target first.
    Fingers::MouseMove(at);
    Fingers::Wheel(steps);
    Frames();
}

void Driver::Screenshot(const std::filesystem::path& path)
{
    Frames();
    if (!_engine->GetRenderer().SaveScreenshot(path))
        throw std::runtime_error(fmt::format("no screenshot at {}", path.string()));
}

Image Driver::Capture()
{
    Frames();
    return _engine->GetRenderer().ReadScreen();
}

void Driver::Type(std::string_view text)
{
    Fingers::Type(text);
    Frames();
}

void Driver::Key(int keyCode, bool shift)
{
    Fingers::Key(keyCode, shift);
    Frames();
}

void Driver::SetFocus(bool focused)
{
    SDL_Event event{
        .window = {.type = SDL_WINDOWEVENT,
                   .event = static_cast<Uint8>(focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST)}};
    // No frame runs here, so losing and regaining the focus in two calls in a row reaches the
    // client within one step.
    SDL_PushEvent(&event);
}

} // namespace qel::testbed
