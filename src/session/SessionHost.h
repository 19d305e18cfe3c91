#pragma once

#include "session/HandOver.h"

namespace qel {

class MenuPort;
class SessionContext;

/// What the session asks of whoever put it into the world (the front end, or the start-up driver). Held in memory
/// only; the host outlives the session.
class SessionHost {
public:
    virtual ~SessionHost() = default;

    /// The links are already closed. The host reloads the scene, which ends the session, and its next front end
    /// takes `record`.
    virtual void LeaveWorld(HandOver record) = 0;
    /// The links are already closed; ends the app.
    virtual void Quit() = 0;
    /// The game server in use, as an index into the login server's list, for the hand-over records.
    virtual int32_t ServerPick() const = 0;
    /// Makes the full-screen menu for `session`, once, when the session first binds the HUD; null where the app
    /// has none. The menu stands above the session, so the app supplies it, bound to the session.
    virtual MenuPort* MakeMenu(SessionContext&) { return nullptr; }
};

} // namespace qel
