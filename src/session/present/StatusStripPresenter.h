#pragma once

#include "session/present/Presenter.h"

namespace qel {

class SessionContext;

/// The player frame's status strip: the day period, the gathering line and the point counters.
class StatusStripPresenter : public Presenter {
public:
    explicit StatusStripPresenter(SessionContext& session) : _session(session) {}

    void Present(GameHud& hud, const ViewMarks& changed) override;

private:
    SessionContext& _session;
};

} // namespace qel
