#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The chat's lines in the log (a linked item opens from its line), the speech bubbles over the speakers, and
/// the chat input when a link or a whisper was asked for.
class ChatPresenter : public Presenter {
public:
    explicit ChatPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;
    void Drop() override;

private:
    SessionContext& _session;
    int _linksSeen = 0;
    int _whispersSeen = 0;
};

} // namespace qel
