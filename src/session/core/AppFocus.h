#pragma once

namespace qel {

class SessionContext;

/// What the session does when the app goes to the background or comes back, and when it loses or regains
/// focus: the settings are flushed on the way out and applied again on the way back.
class AppFocus {
public:
    explicit AppFocus(SessionContext& session) : _session(session) {}

    /// `paused` true when the app went to the background.
    void OnPauseChanged(bool paused);
    void OnFocusChanged(bool focused);

private:
    SessionContext& _session;
};

} // namespace qel
