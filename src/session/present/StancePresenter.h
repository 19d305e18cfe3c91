#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The stance button, drawn or sheathed, and the page of the skill tray.
class StancePresenter : public Presenter {
public:
    explicit StancePresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
