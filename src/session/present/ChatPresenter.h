#pragma once

#include "session/present/Presenter.h"

namespace qel {

class Chat;
class SessionContext;

/// The chat's lines in the log (a linked item opens from its line), the speech bubbles over the speakers, and
/// the chat input when a link or a whisper was asked for.
class ChatPresenter : public Presenter {
public:
    explicit ChatPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;
    void Drop() override;

    /// Puts the chat's waiting lines in the log now, in the order they came: a line that the session says at
    /// once comes after them.
    static void ShowLines(GameHud& hud, Chat& chat);

private:
    SessionContext& _session;
    int _linksSeen = 0;
    int _whispersSeen = 0;
};

} // namespace qel
