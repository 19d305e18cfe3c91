#pragma once

#include "engine/scene/Component.h"
#include "session/SessionContext.h"

#include <memory>
#include <string_view>
#include <vector>

namespace qel {

class AppFocus;
class CombinedMessages;
class Presenters;
struct WorldPointerEvent;

/// The game while a character stands in the world. It hears the taps on the world in the input phase; once a frame
/// it then feeds every message of both links through the message table, runs the per-frame updaters in their fixed
/// order and then the link watch. It owns the
/// topics, which do the work; it does none itself.
///
/// The front end adds it once the field server has taken the join, handing over both links.
class LiveSession : public Component {
public:
    LiveSession(SceneObject& object, SessionLinks links, std::string characterName, SessionHost& host);
    ~LiveSession() override;

    /// The session bound to the HUD; null when none.
    static LiveSession* Current() { return _current; }
    /// Makes this the session that the HUD and the menu reach.
    void Bind() { _current = this; }

    SessionContext& Context() { return _context; }
    /// Progress of the join or of a map change: a text and a fraction 0..1.
    Signal<std::string_view, float>& Loading() { return _context.Loading; }
    Signal<>& WorldReady() { return _context.WorldReady; }
    bool IsWorldReady() const { return _context.IsWorldReady; }

    /// The names of the per-frame updaters, in the order each tick runs them once the join is done.
    static std::vector<std::string_view> TickOrder();

    struct Topics;

private:
    /// A pointer over the world, heard in the input phase: a tap, a press or a long press.
    void ReadWorldTap(const WorldPointerEvent& event);
    void FrameStep();
    void Tick();
    void OnDestroy() override;

    SessionContext _context;
    std::unique_ptr<Topics> _topics;
    std::unique_ptr<Presenters> _presenters;
    static inline LiveSession* _current = nullptr;
};

} // namespace qel
