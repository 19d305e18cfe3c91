#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The player frame's duel bars, up from a duel's start to its end.
class DuelPresenter : public Presenter {
public:
    explicit DuelPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
