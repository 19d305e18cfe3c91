#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The security check's prompt: open with its code and deadline while the server waits for an answer, closed
/// otherwise. Each mark while open shows it again (after a wrong or unreadable answer).
class CaptchaPresenter : public Presenter {
public:
    explicit CaptchaPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
