#pragma once

namespace qel {

class SessionContext;

/// What the session does when the app goes to the background or comes back, and when it loses or regains
/// focus: the settings are flushed and the stick let go on the way out; on the way back the settings are applied
/// again and the controls wired anew.
class AppFocus {
public:
    explicit AppFocus(SessionContext& session) : _session(session) {}

    /// `paused` true when the app went to the background.
    void OnPauseChanged(bool paused);
    void OnFocusChanged(bool focused);

private:
    /// Flushes the settings and centres the stick, whose release the system may have swallowed.
    static void GoneAway();
    /// The stick back, centred and current; the avatar steered by it again; the HUD's canvas on.
    void RewireControlsAfterResume();

    SessionContext& _session;
};

} // namespace qel
